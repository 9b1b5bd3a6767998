// Playing Windows metafiles onto a canvas: the common records of a WMF
// (placeable or plain) or an EMF: window and viewport mapping, pens, brushes
// and fonts, lines, rectangles, ellipses, arcs, chords and pies, polygons
// (inner rings as holes), Bézier curves, paths (stroked, filled, or their
// bounds as clip), filled regions, clipping to rectangles (a region clips by
// its bounds), text (8-bit text in its font's code page) and stretched
// device-independent bitmaps. Other records (raster operations, text in
// paths, excluded rectangles) are passed over. Every record is checked against
// its size, and so is every count in it.
#pragma once

#include "platform/graphics/geometry.h"

#include <string_view>

class TCanvas;

// Plays data (a metafile's bytes) into target, the picture's frame mapped onto
// it and everything clipped to it; the canvas's tools, pen position,
// background and clip are as before afterwards. False when the data is no
// metafile this reads or holds no drawing, so that the caller can show a
// placeholder instead.
bool PlayMetafile(TCanvas &canvas, std::string_view data, const TRect &target);
