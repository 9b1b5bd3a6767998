// Checks that a drawing shows an image of an image list: every pixel of the
// image that is not its mask colour is found at the spot it was drawn to.
#pragma once

#include "platform/graphics/bitmap.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/image_list.h"

#include <QImage>
#include <memory>

namespace qlx::test {

inline bool ShowsListImage(const QImage &drawn, int x, int y, const TImageList &list, int index) {
  const QImage &image = list.Image(index);
  const QRgb mask = ColorToQColor(list.MaskColor(index)).rgb();
  int compared = 0;
  for (int row = 0; row < image.height(); ++row)
    for (int column = 0; column < image.width(); ++column) {
      const QRgb pixel = image.pixel(column, row) | 0xFF000000u;
      if (pixel == mask)
        continue;
      if ((drawn.pixel(x + column, y + row) | 0xFF000000u) != pixel)
        return false;
      ++compared;
    }
  return compared > 0;
}

// A white 32-bit canvas of width x height to draw on.
inline std::unique_ptr<TBitmap> WhiteCanvasBitmap(int width, int height) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf32bit);
  bitmap->SetSize(width, height);
  return bitmap;
}

} // namespace qlx::test
