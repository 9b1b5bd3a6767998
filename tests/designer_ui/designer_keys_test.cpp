// The keys the designer window takes besides the commands' own shortcuts:
// Shift+Delete cuts, Shift+Insert pastes, Ctrl+E shows the code page.
#include "designer_ui/orders_window_fixture.h"

#include <gtest/gtest.h>

namespace {

using KeysFixture = qlx::test::OrdersWindowFixture;

TEST_F(KeysFixture, ShiftDeleteCutsShiftInsertPastesAndCtrlEShowsTheCode) {
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  Select({report.FindObject("Cust")});
  window->Sheet()->setFocus();
  QTest::keyClick(window->Sheet(), Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(report.FindObject("Cust"), nullptr);
  window->RefreshPaste();
  QTest::keyClick(window->Sheet(), Qt::Key_Insert, Qt::ShiftModifier);
  // The cut object comes back from the clipboard under its name.
  EXPECT_NE(report.FindObject("Cust"), nullptr);
  QTest::keyClick(window->Sheet(), Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(form.TabIndex(), 0);
  EXPECT_EQ(form.Page(), nullptr);
}

} // namespace
