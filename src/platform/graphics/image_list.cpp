#include "platform/graphics/image_list.h"

#include "platform/graphics/bitmap.h"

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
