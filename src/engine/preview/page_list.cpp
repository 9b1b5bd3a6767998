// The preview's page layout: rows, lookups by offset and the visible range.
#include "engine/preview/page_list.h"

#include "platform/rtl/conversions.h"

#include <algorithm>
#include <cmath>

// Holds page positions in two stages: sizes are collected first, already scaled and rounded, and a
// layout pass then places them in centred rows. A rebuild runs Clear, one AddPageRect for each
// page in document order, then LayoutPages; until that pass a new item sits at 0, 0. Tops never
// decrease along the list, and the lookups by offset and by window rely on that order.
void TqlxPageList::Clear() {
  items_.clear();
  rowsWidth_ = 0;
}

void TqlxPageList::AddPageRect(double width, double height, double zoom) {
  TqlxPageItem item;
  item.Width = int(Round(zoom * width));
  item.Height = int(Round(zoom * height));
  items_.push_back(item);
}

void TqlxPageList::LayoutPages(int clientWidth) {
  rowsWidth_ = 0;
  int rowTop = 10;
  std::size_t i = 0;
  while (i < items_.size()) {
    int x = 0;
    int rowHeight = 0;
    std::size_t j = i;
    for (; j < items_.size(); ++j) {
      TqlxPageItem &item = items_[j];
      // A page wider than the window still opens its row, because x is 0 there; without that test
      // the outer loop would never advance.
      if (x > 0 && x + item.Width > clientWidth)
        break;
      item.Left = x;
      item.Top = rowTop;
      x += item.Width + 10;
      rowHeight = std::max(rowHeight, item.Height);
    }
    rowsWidth_ = std::max(rowsWidth_, x);
    // x still counts the gap after the last page, so 10 is added back before halving. Two pages of
    // 300 in a width of 1000 give x = 620 and a shift of 205, placing them at 205 and 515.
    const int shift = std::max(0, (clientWidth - x + 10) / 2) + 10;
    for (std::size_t k = i; k < j; ++k)
      items_[k].Left += shift;
    rowTop += rowHeight + 10;
    i = j;
  }
}

int TqlxPageList::PageAtPoint(int y, int x) const {
  int low = 0;
  int high = Count() - 1;
  while (high >= low) {
    const int mid = (low + high) / 2;
    const TqlxPageItem &item = items_[std::size_t(mid)];
    // In scroll mode a page 1000 high already counts once its top is 200 pixels below y.
    const int probe = x == 0 ? y + int(Round(item.Height / 5.0)) : y;
    if (probe < item.Top)
      high = mid - 1;
    else
      low = mid + 1;
  }
  if (x == 0)
    return high;
  // Only the rows around the candidate can hold the point.
  for (int i = std::max(0, high - 20); i <= std::min(Count() - 1, high + 20); ++i) {
    const TqlxPageItem &item = items_[std::size_t(i)];
    if (x >= item.Left && x < item.Left + item.Width && y >= item.Top && y < item.Top + item.Height)
      return i;
  }
  return high;
}

TRect TqlxPageList::PageRect(int index, int clientWidth, bool rightToLeft, double zoom) const {
  if (index < 0 || index >= Count()) {
    const double width = zoom * 794;
    const int left = clientWidth >= width ? int(Round((clientWidth - width) / 2)) : 10;
    const int top = int(Round(zoom * 10));
    return Rect(left, top, left + int(Round(width)), top + int(Round(zoom * 1123)));
  }
  const TqlxPageItem &item = items_[std::size_t(index)];
  // Right to left mirrors the page: Left 205 and width 300 in a client width of 1000 become 495.
  const int left = rightToLeft ? clientWidth - item.Width - item.Left : item.Left;
  return Rect(left, item.Top, left + item.Width, item.Top + item.Height);
}

TSize TqlxPageList::LayoutExtent() const {
  if (items_.empty())
    return {};
  return TSize{rowsWidth_, items_.back().Top + items_.back().Height};
}

TqlxPageRange TqlxPageList::VisibleRange(int y, int height) const {
  TqlxPageRange range;
  if (items_.empty() || height <= 0)
    return range;
  // Rows are stacked: every page of a row shares its top, and earlier rows end
  // above it. Start at the first page of the last row whose top is at or above y.
  auto byTop = std::upper_bound(items_.begin(), items_.end(), y,
                                [](int value, const TqlxPageItem &item) { return value < item.Top; });
  int first = int(byTop - items_.begin()) - 1;
  if (first < 0)
    first = 0;
  // The search lands on the last page of a row, so step back to the first one sharing its top.
  while (first > 0 && items_[std::size_t(first - 1)].Top == items_[std::size_t(first)].Top)
    --first;
  const int bottom = y + height;
  for (int i = first; i < Count() && items_[std::size_t(i)].Top < bottom; ++i) {
    const TqlxPageItem &item = items_[std::size_t(i)];
    // Pages of one row may differ in height: a short one can end above y while its taller
    // neighbour still shows.
    if (item.Top + item.Height <= y)
      continue;
    if (range.Empty())
      range.First = i;
    range.Last = i;
  }
  return range;
}
