// Bitmap helpers: tiles into image lists, masked and smooth stretched drawing.
#include "platform/graphics/bitmap.h"
#include "platform/graphics/image_list.h"
#include "platform/graphics/recording_surface.h"
#include "report/text/bitmap_drawing.h"

#include <gtest/gtest.h>

namespace {

struct BitmapRecordingCanvas {
  BitmapRecordingCanvas() {
    auto owned = std::make_unique<TRecordingSurface>();
    surface = owned.get();
    canvas.SetSurface(std::move(owned));
  }
  TRecordingSurface *surface;
  TCanvas canvas;
};

// A bitmap of width x height whose pixel at each tile's top left holds the
// tile's number as its red value, on white.
std::unique_ptr<TBitmap> NumberedTiles(int width, int height, int tileWidth, int tileHeight) {
  auto bitmap = std::make_unique<TBitmap>();
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  int number = 0;
  for (int top = 0; top < height; top += tileHeight)
    for (int left = 0; left < width; left += tileWidth)
      image.setPixel(left, top, qRgb(number++, 0, 0));
  bitmap->SetImage(image);
  return bitmap;
}

std::vector<int> TileNumbers(const TImageList &list) {
  std::vector<int> numbers;
  for (int i = 0; i < list.Count(); ++i)
    numbers.push_back(qRed(list.Image(i).pixel(0, 0)));
  return numbers;
}

TEST(SliceBitmapToImageLists, WholeTilesRowByRowAndInPairsWithASecondList) {
  // 10 x 5 in tiles of 3 x 2: three whole tiles across, two down; the partial
  // column and row are left out (tile numbers 3, 7, 8, ... are partial ones).
  auto bitmap = NumberedTiles(10, 5, 3, 2);
  TImageList single(3, 2);
  SliceBitmapToImageLists(bitmap.get(), 3, 2, nullptr, single);
  EXPECT_EQ(TileNumbers(single), (std::vector<int>{0, 1, 2, 4, 5, 6}));
  EXPECT_EQ(single.Image(0).size(), QSize(3, 2));
  EXPECT_EQ(single.MaskColor(0), bitmap->TransparentColor());

  TImageList first(3, 2), second(3, 2);
  SliceBitmapToImageLists(bitmap.get(), 3, 2, &second, first);
  EXPECT_EQ(TileNumbers(first), (std::vector<int>{0, 2, 5}));
  EXPECT_EQ(TileNumbers(second), (std::vector<int>{1, 4, 6}));

  TImageList none;
  SliceBitmapToImageLists(bitmap.get(), 11, 2, nullptr, none);
  SliceBitmapToImageLists(nullptr, 3, 2, nullptr, none);
  SliceBitmapToImageLists(bitmap.get(), 0, 0, nullptr, none);
  EXPECT_EQ(none.Count(), 0);
}

TEST(BitmapDrawing, MaskedAtItsSizeAndSmoothWhenStretched) {
  auto bitmap = NumberedTiles(8, 4, 8, 4);
  bitmap->SetTransparentColor(clWhite);
  BitmapRecordingCanvas out;
  DrawBitmapMasked(out.canvas, 5, 6, bitmap.get());
  StretchBitmapToCanvas(out.canvas, TRect{0, 0, 80, 40}, bitmap.get());
  DrawBitmapMasked(out.canvas, 0, 0, nullptr);
  EXPECT_EQ(out.surface->Lines(), (QStringList{"DrawImage 5,6,13,10 8x4 transparent=clWhite",
                                               "DrawImage 0,0,80,40 8x4 halftone"}));
}

TEST(BitmapDrawing, GraphicsGoThroughABitmapOnlyWhenAsked) {
  auto bitmap = NumberedTiles(8, 4, 8, 4);
  BitmapRecordingCanvas out;
  DrawGraphicScaled(out.canvas, TRect{0, 0, 16, 8}, bitmap.get(), false);
  DrawGraphicScaled(out.canvas, TRect{0, 0, 16, 8}, bitmap.get(), true);
  ASSERT_EQ(out.surface->Lines().size(), 2);
  EXPECT_FALSE(out.surface->Lines()[0].contains("halftone")) << out.surface->Lines()[0].toStdString();
  EXPECT_EQ(out.surface->Lines()[1], "DrawImage 0,0,16,8 8x4 halftone");
}

} // namespace
