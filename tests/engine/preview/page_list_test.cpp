// The preview's page layout: rows, the page at an offset, placeholders and the
// range of pages a window shows.
#include "engine/preview/page_list.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TqlxPageList Layout(const std::vector<std::pair<int, int>> &sizes, int clientWidth, double zoom = 1) {
  TqlxPageList list;
  for (auto [w, h] : sizes)
    list.AddPageRect(w, h, zoom);
  list.LayoutPages(clientWidth);
  return list;
}

TEST(PageList, RowsAreCentredWithTenPixelGaps) {
  const struct {
    std::vector<std::pair<int, int>> sizes;
    int clientWidth;
    std::vector<std::pair<int, int>> leftTop;
    int rowsWidth;
  } cases[] = {
      // Three narrow pages share a row: x = 630, shift (700 - 630 + 10) / 2 + 10.
      {{{200, 300}, {200, 300}, {200, 300}}, 700, {{50, 10}, {260, 10}, {470, 10}}, 630},
      // A page wider than the window is a row of its own at 10; the next row
      // starts below the tallest page of the row before.
      {{{900, 100}, {200, 50}, {200, 80}}, 500, {{10, 10}, {55, 120}, {265, 120}}, 910},
      // Pages one per row when two do not fit.
      {{{300, 100}, {300, 100}}, 500, {{110, 10}, {110, 120}}, 310},
  };
  for (const auto &c : cases) {
    TqlxPageList list = Layout(c.sizes, c.clientWidth);
    ASSERT_EQ(list.Count(), int(c.leftTop.size()));
    for (int i = 0; i < list.Count(); ++i) {
      EXPECT_EQ(list.Items(i).Left, c.leftTop[std::size_t(i)].first) << c.clientWidth << " page " << i;
      EXPECT_EQ(list.Items(i).Top, c.leftTop[std::size_t(i)].second) << c.clientWidth << " page " << i;
    }
    EXPECT_EQ(list.RowsWidth(), c.rowsWidth);
  }
}

TEST(PageList, ZoomRoundsHalvesToEvenAndExtentCoversTheLastPage) {
  TqlxPageList list = Layout({{5, 7}, {794, 1123}}, 300, 0.5);
  EXPECT_EQ(list.Items(0).Width, 2);  // 2.5
  EXPECT_EQ(list.Items(0).Height, 4); // 3.5
  EXPECT_EQ(list.Items(1).Width, 397);
  EXPECT_EQ(list.LayoutExtent(), (TSize{407, list.Items(1).Top + 562}));
  EXPECT_EQ(TqlxPageList().LayoutExtent(), (TSize{0, 0}));
}

TEST(PageList, PageAtPointFollowsAFifthOfThePageInScrollModeAndHitsInHitMode) {
  // Two rows: pages 0 and 1 (200 x 500) side by side, page 2 below at top 520.
  TqlxPageList list = Layout({{200, 500}, {200, 500}, {200, 500}}, 420);
  ASSERT_EQ(list.Items(2).Top, 520);
  const struct {
    int y, x, page;
  } cases[] = {
      {0, 0, 1},      // top row: the last page of the row
      {419, 0, 1},    // 419 + 100 < 520
      {420, 0, 2},    // page 2's top within a fifth of its height
      {-200, 0, -1},  // above the first page
      {100, list.Items(0).Left + 5, 0},  // hit mode finds the page under the point
      {100, list.Items(0).Left + 205, 1}, // gap between the pages: the row's candidate
      {700, list.Items(2).Left + 1, 2},
  };
  for (const auto &c : cases)
    EXPECT_EQ(list.PageAtPoint(c.y, c.x), c.page) << c.y << "," << c.x;
}

TEST(PageList, PageRectMirrorsRightToLeftAndGivesAPlaceholderBeyondTheList) {
  TqlxPageList list = Layout({{200, 300}}, 700);
  EXPECT_EQ(list.PageRect(0, 700, false, 1), Rect(260, 10, 460, 310));
  EXPECT_EQ(list.PageRect(0, 700, true, 1), Rect(240, 10, 440, 310));
  // An A4 placeholder centred in the width, or at 10 when it does not fit.
  EXPECT_EQ(list.PageRect(5, 1000, false, 1), Rect(103, 10, 897, 1133));
  EXPECT_EQ(list.PageRect(5, 300, false, 0.5), Rect(10, 5, 407, 567));
}

TEST(PageList, VisibleRangeHoldsEveryPageThatShowsAtAnyZoom) {
  // 300 small pages, 10 a row: many more than 81 show at once at a small zoom.
  TqlxPageList small;
  for (int i = 0; i < 300; ++i)
    small.AddPageRect(794, 1123, 0.05);
  small.LayoutPages(500);
  const TqlxPageRange all = small.VisibleRange(0, 2000);
  EXPECT_EQ(all.First, 0);
  EXPECT_EQ(all.Last, 299);

  // One page a row, 110 pixels apart: rows at 10, 120, 230, ...
  TqlxPageList column = Layout({{100, 100}, {100, 100}, {100, 100}, {100, 100}}, 150);
  const struct {
    int y, height, first, last;
  } cases[] = {
      {0, 10, 0, -1},   // only the gap above the first page: nothing
      {0, 11, 0, 0},
      {110, 10, 1, 0},  // the gap between pages 0 and 1
      {109, 12, 0, 1},
      {250, 200, 2, 3},
      {1000, 50, 0, -1},
  };
  for (const auto &c : cases) {
    const TqlxPageRange range = column.VisibleRange(c.y, c.height);
    if (c.last < c.first) {
      EXPECT_TRUE(range.Empty()) << c.y;
      continue;
    }
    EXPECT_EQ(range.First, c.first) << c.y;
    EXPECT_EQ(range.Last, c.last) << c.y;
  }
}

} // namespace
