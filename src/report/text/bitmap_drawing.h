// Drawing helpers for bitmaps and graphics that the designer, the preview and
// the report objects share.
#pragma once

#include "platform/graphics/geometry.h"

class TBitmap;
class TCanvas;
class TGraphic;

// Draws bitmap at x, y in its own size, its transparent colour left out.
void DrawBitmapMasked(TCanvas &canvas, int x, int y, TBitmap *bitmap);

// Draws bitmap stretched into rect with smooth (halftone) scaling, as printers need.
void StretchBitmapToCanvas(TCanvas &canvas, const TRect &rect, TBitmap *bitmap);

// Metafiles, and any graphic when throughBitmap is off, are stretch-drawn as
// they are; otherwise the graphic is drawn into a 32-bit bitmap of its own
// size first and that bitmap is stretched into rect.
void DrawGraphicScaled(TCanvas &canvas, const TRect &rect, TGraphic *graphic, bool throughBitmap);
