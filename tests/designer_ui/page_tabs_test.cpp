// The designer's page tabs dragged with the mouse: the report's pages take the
// order the drag ends with, in one step Undo takes back, and the tab bar is
// left alone while it still carries the tab.
#include "designer_ui/page_tab_drag.h"
#include "orders_window_fixture.h"

#include "designer/designer_controller.h"

#include <QAction>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

std::string PageNames(TqlxReport &report) {
  QStringList names;
  for (TqlxComponent *page : report.Objects())
    names << page->Name();
  return names.join(' ').toStdString();
}

// Presses on tab from, moves in small steps onto tab to, letting the event
// loop run between the steps as a user's slow drag does, and releases there.
void DragTab(QTabBar *tabs, int from, int to) {
  const QPoint start = tabs->tabRect(from).center(), end = tabs->tabRect(to).center();
  QTest::mousePress(tabs, Qt::LeftButton, {}, start);
  const int steps = 8;
  for (int i = 1; i <= steps; ++i) {
    QTest::mouseMove(tabs, start + (end - start) * i / steps);
    QTest::qWait(5);
  }
  QTest::mouseRelease(tabs, Qt::LeftButton, {}, end);
  QTest::qWait(20);
}

using DesignerPageTabs = qlx::test::OrdersWindowFixture;

TEST_F(DesignerPageTabs, ADraggedTabReordersThePagesOnceTheDragEnds) {
  window->Action(dcNewPage)->trigger();
  window->Action(dcNewPage)->trigger();
  ASSERT_EQ(PageNames(report), "Data Page1 Page2 Page3");
  QTabBar *tabs = window->Tabs();
  ASSERT_EQ(tabs->count(), 5);
  const int steps = form.UndoBuffer().UndoCount();

  // The last page, carried over two tabs: one move of the pages.
  DragTab(tabs, 4, 2);
  EXPECT_EQ(PageNames(report), "Data Page3 Page1 Page2");
  EXPECT_EQ(tabs->tabText(2).toStdString(), "Page3");
  EXPECT_EQ(tabs->currentIndex(), 2);
  EXPECT_EQ(form.Page(), report.FindObject("Page3"));
  EXPECT_EQ(form.UndoBuffer().UndoCount(), steps + 1);

  // Carried past one neighbour, the carried page is the one shown.
  DragTab(tabs, 4, 3);
  EXPECT_EQ(PageNames(report), "Data Page3 Page2 Page1");
  EXPECT_EQ(form.Page(), report.FindObject("Page2"));

  // Before the data page is no place for a report page: the tabs come back.
  DragTab(tabs, 2, 1);
  EXPECT_EQ(PageNames(report), "Data Page3 Page2 Page1");
  EXPECT_EQ(tabs->tabText(1).toStdString(), "Data");
  EXPECT_EQ(tabs->tabText(2).toStdString(), "Page3");

  form.Undo();
  EXPECT_EQ(PageNames(report), "Data Page3 Page1 Page2");
  form.Undo();
  EXPECT_EQ(PageNames(report), "Data Page1 Page2 Page3");
}

TEST(PageTabDrag, TheOrderAfterADragIsReadAsTheMoveOfOneTab) {
  using qlx::designer_ui::SingleMove;
  using TMove = std::optional<std::pair<int, int>>;
  const QStringList before{"Code", "Data", "A", "B", "C", "D"};
  struct Case {
    QStringList after;
    QString carried;
    TMove move;
  };
  for (const Case &c : {Case{{"Code", "Data", "D", "A", "B", "C"}, "D", std::pair{5, 2}},
                        Case{{"Code", "Data", "B", "C", "A", "D"}, "A", std::pair{2, 4}},
                        // Neighbours that changed places: the carried one moved.
                        Case{{"Code", "Data", "B", "A", "C", "D"}, "A", std::pair{2, 3}},
                        Case{{"Code", "Data", "B", "A", "C", "D"}, "B", std::pair{3, 2}},
                        Case{before, "A", std::nullopt},
                        Case{{"Code", "Data", "B", "A", "D", "C"}, "A", std::nullopt},
                        Case{{"Code", "Data", "A", "B", "C"}, "A", std::nullopt}})
    EXPECT_EQ(SingleMove(before, c.after, c.carried), c.move) << c.after.join(' ').toStdString();
}

} // namespace
