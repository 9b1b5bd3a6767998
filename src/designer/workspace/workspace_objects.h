// Kind tests and absolute rectangles of the objects the workspace shows.
#pragma once

#include "report/components/design_registries.h"
#include "report/components/rect_area.h"

#include <cmath>

class TqlxComponent;

// A page coordinate rounded to the nearest whole pixel.
inline int RoundPixel(double value) { return int(std::nearbyint(value)); }

// A report object that draws itself on the page (views and bands).
bool IsPrintable(const TqlxComponent *object);
bool IsReportObject(const TqlxComponent *object);
// A horizontal or vertical band.
bool IsBand(const TqlxComponent *object);
bool IsHorizontalBand(const TqlxComponent *object);
// (AbsLeft, AbsTop, AbsLeft + Width, AbsTop + Height), normalised.
FloatRect AbsoluteBounds(const TqlxComponent *object);
// The kind of page for palette and clipboard: data, dialog, dot-matrix or report.
TqlxPageKind PageKindOf(TqlxComponent *page);
