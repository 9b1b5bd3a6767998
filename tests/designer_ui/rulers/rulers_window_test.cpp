// The rulers around the page in the designer window: they follow zoom, units
// and scrolling, the Rulers command hides them, and keys reach the workspace
// through the scroll box.
#include "designer_ui/designer_window.h"
#include "designer_ui/orders_window_fixture.h"
#include "designer_ui/rulers/ruler.h"
#include "designer_ui/rulers/scroll_box.h"

#include "platform/forms/ui_services.h"
#include "report/document/report.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

struct RulersWindowFixture : qlx::test::OrdersWindowFixture {
  TqlxRuler *top = nullptr, *left = nullptr;

  void SetUp() override {
    OrdersWindowFixture::SetUp();
    top = window->findChild<TqlxRuler *>("TopRuler");
    left = window->findChild<TqlxRuler *>("LeftRuler");
    ASSERT_TRUE(top && left);
  }
};

TEST_F(RulersWindowFixture, RulersFollowZoomUnitsAndScrolling) {
  EXPECT_TRUE(top->isVisible());
  EXPECT_FALSE(top->Vertical());
  EXPECT_TRUE(left->Vertical());
  form.SetScale(2);
  window->RefreshPage();
  EXPECT_EQ(top->Scale(), 2);
  EXPECT_EQ(left->Scale(), 2);
  EXPECT_EQ(top->Units(), TqlxRulerUnits(form.Units()));
  // The page area is as long as the printable area at this zoom.
  EXPECT_EQ(top->Size(), form.Workspace().WorkspaceWidth());
  const int offset = top->Offset();
  EXPECT_EQ(top->Start(), 0);
  // Scrolled by 30 pixels, the scale's zero moves 30 pixels left with the page.
  auto *box = window->findChild<TqlxScrollBox *>("ScrollBox");
  box->horizontalScrollBar()->setValue(offset + 30);
  EXPECT_EQ(top->Offset() - top->Start(), -30);
  box->horizontalScrollBar()->setValue(0);
  EXPECT_EQ(top->Offset(), offset);
  // Every label of the top ruler lies on the page area.
  for (const TqlxRulerLabel &label : top->Layout().Labels)
    EXPECT_GE(label.At, top->Offset());
}

// In a right-to-left user interface the page and its rulers keep their
// left-to-right drawing: the top ruler's zero still lies over the page's edge.
struct MirroredRulersWindowFixture : RulersWindowFixture {
  void BeforeDesigning() override { QApplication::setLayoutDirection(Qt::RightToLeft); }
  void TearDown() override {
    QApplication::setLayoutDirection(Qt::LeftToRight);
    RulersWindowFixture::TearDown();
  }
};

TEST_F(MirroredRulersWindowFixture, TheRulersStayOverThePage) {
  qlx::designer_ui::TSheetWidget *sheet = window->Sheet();
  ASSERT_TRUE(sheet);
  window->RefreshPage();
  const QPoint page = sheet->mapToGlobal(sheet->WorkspaceOrigin());
  EXPECT_EQ(top->mapToGlobal(QPoint(top->Offset(), 0)).x(), page.x());
  EXPECT_EQ(left->mapToGlobal(QPoint(0, left->Offset())).y(), page.y());
  // The left ruler is left of the page.
  EXPECT_LT(left->mapToGlobal(QPoint(0, 0)).x(), page.x());
}

TEST_F(RulersWindowFixture, TheRulersCommandHidesThemAndTheCodePageHasNone) {
  QAction *rulers = window->Action(dcShowRulers);
  ASSERT_TRUE(rulers->isEnabled());
  EXPECT_TRUE(rulers->isChecked());
  rulers->trigger();
  EXPECT_FALSE(top->isVisible());
  EXPECT_FALSE(rulers->isChecked());
  EXPECT_FALSE(form.SettingsValues().ShowRulers);
  rulers->trigger();
  EXPECT_TRUE(left->isVisible());
  form.SelectTab(0);
  EXPECT_FALSE(top->isVisible());
}

TEST_F(RulersWindowFixture, KeysThatReachTheScrollBoxMoveTheSelection) {
  auto *memo = dynamic_cast<TqlxMemoView *>(report.FindObject("Cust"));
  ASSERT_TRUE(memo);
  Select({memo});
  const double before = memo->Left();
  auto *box = window->findChild<TqlxScrollBox *>("ScrollBox");
  const int scrolled = box->horizontalScrollBar()->value();
  QTest::keyClick(box, Qt::Key_Right, Qt::ControlModifier);
  EXPECT_GT(memo->Left(), before);
  // The view itself did not scroll.
  EXPECT_EQ(box->horizontalScrollBar()->value(), scrolled);
}

// Ctrl and the wheel zoom wherever the pointer is over the scroll box: on the
// page and on the empty area beside a page zoomed out; the wheel alone zooms nowhere.
TEST_F(RulersWindowFixture, CtrlAndTheWheelZoomOverThePageAndBesideIt) {
  form.SetScale(0.5);
  window->RefreshPage();
  auto *box = window->findChild<TqlxScrollBox *>("ScrollBox");
  qlx::designer_ui::TSheetWidget *sheet = window->Sheet();
  ASSERT_TRUE(box && sheet);
  QWidget *viewport = box->viewport();
  const QPoint beside(viewport->width() - 5, viewport->height() / 2);
  ASSERT_FALSE(sheet->geometry().contains(beside));
  const struct {
    QWidget *target;
    QPoint at;
    Qt::KeyboardModifiers keys;
    int steps;
    double zoom;
  } cases[] = {
      {viewport, beside, Qt::ControlModifier, 1, 0.55},
      {viewport, beside, Qt::ControlModifier, -2, 0.45},
      {sheet, QPoint(20, 20), Qt::ControlModifier, 1, 0.5},
      {viewport, beside, Qt::NoModifier, 1, 0.5},
  };
  for (const auto &c : cases) {
    const QPoint notch(0, c.steps > 0 ? 120 : -120);
    QWheelEvent wheel(QPointF(c.at), QPointF(c.target->mapToGlobal(c.at)), QPoint(), notch, Qt::NoButton, c.keys,
                      Qt::NoScrollPhase, false);
    for (int i = 0; i < std::abs(c.steps); ++i)
      QCoreApplication::sendEvent(c.target, &wheel);
    EXPECT_NEAR(form.Scale(), c.zoom, 1e-9) << c.steps;
  }
}

TEST(Ruler, AScaleOfZeroBecomesTheSmallestAndStillPaints) {
  TqlxRuler ruler(Qt::Horizontal, nullptr);
  ruler.resize(300, TqlxRuler::Thickness);
  ruler.SetScale(0);
  EXPECT_EQ(ruler.Scale(), MinRulerScale);
  EXPECT_FALSE(ruler.grab().isNull());
  ruler.SetScale(1);
  ruler.SetUnits(ruPixels);
  EXPECT_EQ(ruler.Layout().Labels.front().Text, "0");
}

} // namespace
