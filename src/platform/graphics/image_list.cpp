// Image lists and the cutting of a bitmap strip into their tiles.
#include "platform/graphics/image_list.h"

#include "platform/graphics/bitmap.h"

// Stores pixel copies, each with its mask colour, and fills such lists from a bitmap strip.
// SliceBitmapToImageLists reuses one tile bitmap for all cuts, which works because AddMasked takes
// a deep copy.
int TImageList::AddMasked(TBitmap &image, TColor maskColor) {
  images_.push_back({image.Image().copy(), maskColor});
  return Count() - 1;
}

void TImageList::Draw(TCanvas &canvas, int x, int y, int index) const {
  if (index < 0 || index >= Count())
    return;
  const TEntry &entry = images_[std::size_t(index)];
  TImageDrawing how;
  how.transparentColor = entry.mask;
  canvas.DrawImage(TRect{x, y, x + width_, y + height_}, entry.pixels, how);
}

void SliceBitmapToImageLists(TBitmap *bitmap, int tileWidth, int tileHeight, TImageList *secondList,
                             TImageList &firstList) {
  if (!bitmap || bitmap->Empty() || tileWidth <= 0 || tileHeight <= 0)
    return;
  const QImage &source = bitmap->Image();
  const TColor mask = bitmap->TransparentColor();
  TBitmap tile;
  tile.SetSize(tileWidth, tileHeight);
  bool toFirst = true;
  // Partial tiles at the right and bottom are dropped: 40 pixels cut by 16 give tiles at 0 and 16.
  for (int top = 0; top + tileHeight <= source.height(); top += tileHeight)
    for (int left = 0; left + tileWidth <= source.width(); left += tileWidth) {
      tile.SetImage(source.copy(left, top, tileWidth, tileHeight));
      TImageList &target = toFirst || !secondList ? firstList : *secondList;
      target.AddMasked(tile, mask);
      // The alternation runs on across row ends: with three tiles per row, the second row starts
      // in secondList.
      if (secondList)
        toFirst = !toFirst;
    }
}
