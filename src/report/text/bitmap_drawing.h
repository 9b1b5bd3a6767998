// Drawing helpers for bitmaps and graphics that the designer, the preview and
// the report objects share.
#pragma once

#include "platform/graphics/geometry.h"

class TBitmap;
class TCanvas;
class TGraphic;
class TImageList;

// Cuts bitmap into tiles of tileWidth x tileHeight, row by row from the top and
// left to right, and adds each whole tile to firstList with the bitmap's
// transparent colour as mask. With a secondList the tiles go in pairs: the
// first of each pair to firstList, the second to secondList.
void SliceBitmapToImageLists(TBitmap *bitmap, int tileWidth, int tileHeight, TImageList *secondList,
                             TImageList &firstList);

// Draws bitmap at x, y in its own size, its transparent colour left out.
void DrawBitmapMasked(TCanvas &canvas, int x, int y, TBitmap *bitmap);

// Draws bitmap stretched into rect with smooth (halftone) scaling, as printers need.
void StretchBitmapToCanvas(TCanvas &canvas, const TRect &rect, TBitmap *bitmap);

// Metafiles, and any graphic when throughBitmap is off, are stretch-drawn as
// they are; otherwise the graphic is drawn into a 32-bit bitmap of its own
// size first and that bitmap is stretched into rect.
void DrawGraphicScaled(TCanvas &canvas, const TRect &rect, TGraphic *graphic, bool throughBitmap);
