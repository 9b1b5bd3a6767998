// Where clicks land in the colour and line-style selectors, and the custom colours.
#include "designer/selectors/color_palette.h"
#include "designer/selectors/line_style_rows.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorSelector, CellsRowsAndTheOtherButtonUnderThePoint) {
  struct Case {
    int x, y;
    TqlxColorHit hit;
  };
  const Case cases[] = {
      {8, 8, {false, 0, 0}},        // the first cell: no colour
      {0, 0, {false, 0, 0}},        // the frame around it
      {23, 8, {false, 0, 1}},       // one cell to the right
      {150, 60, {false, 3, 7}},     // right of the last column: the last column
      {60, 100, {false, 5, 3}},     // the custom colours' row
      {60, 118, {true, 0, 0}},      // "Other..."
      {-40, -40, {false, 0, 0}},    // dragged out above and left: still a cell of the palette
  };
  for (const Case &c : cases)
    EXPECT_EQ(ColorSelectorHitAt(c.x, c.y), c.hit) << c.x << "," << c.y;
  const TqlxColorPalette palette;
  EXPECT_EQ(palette[ColorSelectorHitAt(8, 8).Index()], clNone);
  EXPECT_EQ(palette[ColorSelectorHitAt(60, 60).Index()], TColor(0xCAE4FF));
}

TEST(ColorSelector, AReleaseOutsideTheSelectorPicksNothing) {
  EXPECT_EQ(ColorSelectorReleaseAt(8, 8), (TqlxColorHit{false, 0, 0}));
  for (auto [x, y] : {std::pair{-1, 8}, std::pair{8, -1}, std::pair{155, 8}, std::pair{8, 143}, std::pair{-300, -300}})
    EXPECT_FALSE(ColorSelectorReleaseAt(x, y).has_value()) << x << "," << y;
}

TEST(ColorSelector, NineCustomColoursKeepTheLastEightInTheLastRow) {
  TqlxColorPalette palette;
  for (TColor c = 1; c <= 9; ++c)
    palette.AddCustomColor(0x10000 + c);
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(palette[40 + i], TColor(0x10000 + 2 + i)) << i;
  // A colour already there changes nothing, also one of the fixed rows.
  palette.AddCustomColor(0x10005);
  palette.AddCustomColor(0x0000FF);
  EXPECT_EQ(palette[47], TColor(0x10009));
  EXPECT_EQ(palette[40], TColor(0x10002));
  // The fixed rows are untouched; button face at 32 is no free slot.
  EXPECT_EQ(palette[32], clBtnFace);
  EXPECT_EQ(palette[39], TColor(0xFFF4CC));
}

TEST(LineSelector, RowsFromTheVerticalPositionStayWithinTheStyles) {
  struct Case {
    int y, row;
  };
  for (const Case c : {Case{-20, 0}, {-100, 0}, {0, 0}, {4, 0}, {5, 0}, {21, 1}, {100, 5}, {200, 5}})
    EXPECT_EQ(LineSelectorRowAt(c.y), c.row) << c.y;
  EXPECT_EQ(LineSelectorReleaseAt(10, 40), 2);
  EXPECT_FALSE(LineSelectorReleaseAt(10, -20).has_value());
  EXPECT_FALSE(LineSelectorReleaseAt(98, 40).has_value());
}

} // namespace
