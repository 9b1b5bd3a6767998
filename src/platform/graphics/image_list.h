// TImageList: a list of equally sized images, each drawn with its mask colour
// left out (toolbar and tree icons).
#pragma once

#include "platform/graphics/colors.h"

#include <QImage>
#include <vector>

class TBitmap;
class TCanvas;

class TImageList {
public:
  TImageList(int width = 16, int height = 16) : width_(width), height_(height) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Count() const { return int(images_.size()); }

  // Adds a copy of the bitmap's pixels; pixels of maskColor are transparent
  // when drawn (clNone keeps every pixel). Returns the new index.
  int AddMasked(TBitmap &image, TColor maskColor);
  const QImage &Image(int index) const { return images_.at(std::size_t(index)).pixels; }
  TColor MaskColor(int index) const { return images_.at(std::size_t(index)).mask; }
  void Clear() { images_.clear(); }

  // Draws image index at x, y in the list's size; nothing for an index out of range.
  void Draw(TCanvas &canvas, int x, int y, int index) const;

private:
  struct TEntry {
    QImage pixels;
    TColor mask;
  };
  int width_;
  int height_;
  std::vector<TEntry> images_;
};

// Cuts bitmap into tiles of tileWidth x tileHeight, row by row from the top and
// left to right, and adds each whole tile to firstList with the bitmap's
// transparent colour as mask. With a secondList the tiles go in pairs: the
// first of each pair to firstList, the second to secondList.
void SliceBitmapToImageLists(TBitmap *bitmap, int tileWidth, int tileHeight, TImageList *secondList,
                             TImageList &firstList);
