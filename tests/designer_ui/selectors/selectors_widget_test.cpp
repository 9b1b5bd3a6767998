// The colour and line-style pickers as a user clicks them: a cell or a row is
// chosen on release inside, "Other..." goes through the colour dialog into the
// palette, and a release outside chooses nothing.
#include "designer_ui/selectors/color_selector.h"
#include "designer_ui/selectors/line_selector.h"

#include "designer/selectors/color_palette.h"
#include "engine_ui/controls/popup_form.h"
#include "platform/forms/ui_services.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct SelectorsFixture : testing::Test {
  TScopedHeadlessUI ui;
  QPushButton button{"Colour"};
  void SetUp() override {
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
  }
};

TEST_F(SelectorsFixture, AColourCellClickedChoosesItsColourAndClosesThePopup) {
  auto *selector = new TqlxColorSelector(&button);
  QPointer<TqlxPopupForm> popup = selector->PopupForm();
  ASSERT_TRUE(popup->isVisible());
  // The popup opens under the button.
  EXPECT_EQ(popup->pos(), button.mapToGlobal(QPoint(0, button.height() + 2)));
  std::vector<TColor> chosen;
  selector->OnColorChanged = [&](TColor c) { chosen.push_back(c); };
  // A release outside the palette chooses nothing.
  QTest::mouseRelease(selector, Qt::LeftButton, {}, QPoint(-5, 200));
  EXPECT_TRUE(chosen.empty());
  QTest::mouseClick(selector, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(chosen, std::vector<TColor>{clNone});
  EXPECT_FALSE(popup && popup->isVisible());
}

TEST_F(SelectorsFixture, OtherAddsTheDialogsColourToThePaletteAndCancelChoosesNothing) {
  ui->colorAnswers = {0x123456};
  auto *selector = new TqlxColorSelector(&button);
  TColor chosen = clNone;
  selector->OnColorChanged = [&](TColor c) { chosen = c; };
  QTest::mouseClick(selector, Qt::LeftButton, {}, QPoint(70, 125));
  EXPECT_EQ(chosen, TColor(0x123456));
  bool inPalette = false;
  for (int i = 0; i < TqlxColorPalette::Count; ++i)
    inPalette = inPalette || SharedColorPalette()[i] == TColor(0x123456);
  EXPECT_TRUE(inPalette);
  auto *again = new TqlxColorSelector(&button);
  bool changed = false;
  again->OnColorChanged = [&](TColor) { changed = true; };
  // No answer left: the dialog is cancelled.
  QTest::mouseClick(again, Qt::LeftButton, {}, QPoint(70, 125));
  EXPECT_FALSE(changed);
}

TEST_F(SelectorsFixture, ALineStyleRowClickedChoosesItsStyle) {
  auto *selector = new TqlxLineSelector(&button);
  std::vector<int> styles;
  selector->OnStyleChanged = [&](int style) { styles.push_back(style); };
  QTest::mouseRelease(selector, Qt::LeftButton, {}, QPoint(40, 300));
  QTest::mouseClick(selector, Qt::LeftButton, {}, QPoint(40, 2 * 16 + 12));
  EXPECT_EQ(styles, std::vector<int>{2});
}

} // namespace
