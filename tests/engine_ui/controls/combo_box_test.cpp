// The flat combo box: colour mixing and the drop-down list's height.
#include "engine_ui/controls/combo_box.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// 300 per mille must give the same grey as 30 percent. At 50 percent each full channel becomes
// (255 x 50 + 50) div 100 = 128, hex 80.
TEST(ComboBox, BlendColorsTakesPercentOrPerMille) {
  EXPECT_EQ(BlendColors(clWhite, clBlack, 30), TColor(0x4D4D4D)); // (255 x 30 + 50) div 100 = 77
  EXPECT_EQ(BlendColors(clWhite, clBlack, 300), TColor(0x4D4D4D));
  EXPECT_EQ(BlendColors(TColor(0x0000FF), TColor(0xFF0000), 50), TColor(0x800080));
}

TEST(ComboBox, DropDownHeightCountsTheItemsUpToTheDropDownCount) {
  TqlxComboBox box;
  EXPECT_EQ(box.DropDownCount(), 8);
  // An empty list still gets one line: 1 x 15 + 2 = 17.
  EXPECT_EQ(box.DropDownHeight(15), 17);
  box.addItems({"a", "b", "c"});
  EXPECT_EQ(box.DropDownHeight(15), 47);
  for (int i = 0; i < 10; ++i)
    box.addItem("x");
  // 13 items are capped at the count of 8: 8 x 15 + 2 = 122.
  EXPECT_EQ(box.DropDownHeight(15), 122);
  box.SetReadOnly(true);
  EXPECT_TRUE(box.lineEdit()->isReadOnly());
}

} // namespace
