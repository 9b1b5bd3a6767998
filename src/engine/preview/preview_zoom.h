// The preview's zoom rules: the zoom of a zoom mode for a page and a window,
// the floors of the zoom buttons and the wheel, the zoom box's text and how
// often a running build refreshes the view.
#pragma once

#include "report/data/report_options.h"

#include <QSizeF>
#include <QString>
#include <optional>

// Margin the workspace keeps around a page laid out to fit it.
inline constexpr int PreviewFitMargin = 26;
// The smallest zoom that SetZoom takes.
inline constexpr double MinPreviewZoom = 0.25;

// The zoom a mode gives for a page (pixels at zoom 1) in a workspace of
// clientWidth x clientHeight with a vertical bar scrollBarWidth wide. Fixed
// modes keep current, and so does a fitted mode whose window or page has no
// area: a zoom is never computed from an empty client area and never <= 0.
double ZoomForMode(TqlxZoomMode mode, double current, QSizeF page, int clientWidth, int clientHeight,
                   int scrollBarWidth);
// The zoom SetZoom keeps.
double ClampZoom(double value);
// The largest zoom at which a layout of pages whose heights at zoom 1 add up to
// totalHeight, the widest being widestPage, still has pixel sizes and scroll
// positions that fit an int (with room for the gaps and the window beside them).
double LayoutZoomCeiling(double totalHeight, double widestPage);
// One wheel step with the zoom key: +-0.1 by the delta's sign, not below 0.3.
double WheelZoom(double current, int delta);
// The zoom box text for a zoom: "150%".
QString ZoomText(double zoom);
// The zoom typed into the zoom box: "150 %" gives 1.5, "33,5" gives 0.335;
// nothing for an empty or malformed text.
std::optional<double> ParseZoomText(const QString &text);
// Pages between view refreshes during a build, from the milliseconds that the
// second page took after the first.
int RefreshStepFor(unsigned elapsedMs);
