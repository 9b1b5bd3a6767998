/*
 * Puts bitmaps and other graphics on a canvas, either masked at their own size or stretched into a
 * rectangle. Scaled drawing hands the graphic straight to the canvas or renders it into a
 * temporary bitmap that then takes the halftone stretch. A null or empty image draws nothing.
 */
#include "report/text/bitmap_drawing.h"

#include "platform/graphics/bitmap.h"
#include "platform/graphics/image_list.h"
#include "platform/graphics/metafile.h"

void DrawBitmapMasked(TCanvas &canvas, int x, int y, TBitmap *bitmap) {
  if (!bitmap || bitmap->Empty())
    return;
  TImageList list(bitmap->Width(), bitmap->Height());
  list.AddMasked(*bitmap, bitmap->TransparentColor());
  list.Draw(canvas, x, y, 0);
}

void StretchBitmapToCanvas(TCanvas &canvas, const TRect &rect, TBitmap *bitmap) {
  if (!bitmap || bitmap->Empty())
    return;
  TImageDrawing how;
  how.halftone = true;
  canvas.DrawImage(rect, bitmap->Image(), how);
}

void DrawGraphicScaled(TCanvas &canvas, const TRect &rect, TGraphic *graphic, bool throughBitmap) {
  if (!graphic || graphic->Empty())
    return;
  // Metafiles skip the bitmap, which would fix their drawing records to pixels before the stretch.
  if (!throughBitmap || dynamic_cast<TMetafile *>(graphic)) {
    canvas.StretchDraw(rect, graphic);
    return;
  }
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(graphic->Width(), graphic->Height());
  bitmap.Canvas()->Draw(0, 0, graphic);
  StretchBitmapToCanvas(canvas, rect, &bitmap);
}
