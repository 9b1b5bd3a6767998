// TqlxPageList: the rectangles of the prepared pages as the preview lays them
// out, in workspace pixels at one zoom: centred rows separated by 10 pixels,
// a row holding as many pages as fit the width (at least one).
#pragma once

#include "platform/graphics/geometry.h"

#include <vector>

struct TqlxPageItem {
  int Height = 0;
  int Width = 0;
  int Left = 0;
  int Top = 0;
};

// First and last index of the pages that show in a window; empty when last < first.
struct TqlxPageRange {
  int First = 0;
  int Last = -1;
  bool Empty() const { return Last < First; }
};

class TqlxPageList {
public:
  int Count() const { return int(items_.size()); }
  const TqlxPageItem &Items(int index) const { return items_.at(std::size_t(index)); }
  void Clear();
  // Appends a page of width x height pixels at zoom 1, scaled by zoom.
  void AddPageRect(double width, double height, double zoom);
  // Places the pages in rows for a client width.
  void LayoutPages(int clientWidth);
  // Scroll mode (x = 0): the page that counts as current at offset y, that is
  // the last one whose top lies within a fifth of its height below y (-1 above
  // the first). Hit mode: the page around that one containing (x, y), else the
  // same candidate.
  int PageAtPoint(int y, int x) const;
  // The rectangle of a page; beyond the list an A4 placeholder centred in the width.
  TRect PageRect(int index, int clientWidth, bool rightToLeft, double zoom) const;
  // (widest row including its trailing gap, bottom of the last page); (0, 0) when empty.
  TSize LayoutExtent() const;
  int RowsWidth() const { return rowsWidth_; }
  // The pages that intersect the rows y .. y + height - 1 of the layout.
  TqlxPageRange VisibleRange(int y, int height) const;

private:
  std::vector<TqlxPageItem> items_;
  int rowsWidth_ = 0;
};
