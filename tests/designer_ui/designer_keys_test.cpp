// The keys the designer window takes besides the commands' own shortcuts:
// Shift+Delete cuts, Shift+Insert pastes, Ctrl+E shows the code page, and
// Ctrl+arrows nudge the selection.
#include "designer_ui/designer_ui_steps.h"
#include "designer_ui/orders_window_fixture.h"

#include "designer_ui/inspector/object_inspector.h"
#include "designer_ui/trees/data_tree_form.h"
#include "designer_ui/trees/report_tree_form.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTreeWidget>
#include <cmath>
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

// The window's commands answer their keys from the tool windows too, not only
// from the page.
TEST_F(KeysFixture, CtrlSSavesFromEveryToolWindow) {
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  Select({report.FindObject("Cust")});
  // The data tab shows a note instead of its tree for a report without data.
  window->DataTree()->SetTab(dtTabVariables);
  struct Case {
    const char *where;
    QWidget *widget;
  };
  for (const Case &c : {Case{"sheet", window->Sheet()}, Case{"inspector", window->Inspector()->Grid()},
                        Case{"inspector edit", window->Inspector()->Edit()},
                        Case{"report tree", window->ReportTree()->Tree()},
                        Case{"data tree", window->DataTree()->Tree(dtTabVariables)}}) {
    const QString file = dir.File(QString(c.where).replace(' ', '_') + ".qx3");
    report.SetFileName(file);
    // Save is offered for a changed report only.
    form.SetModified(true);
    ASSERT_TRUE(window->Action(dcSave)->isEnabled()) << c.where;
    c.widget->setFocus();
    ASSERT_TRUE(c.widget->hasFocus()) << c.where;
    QTest::keyClick(c.widget, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(QFileInfo::exists(file)) << c.where;
  }
}

// Ctrl+S in the middle of typing a value saves the report with that value,
// as leaving the edit box would take it.
TEST_F(KeysFixture, CtrlSSavesTheValueBeingTypedInTheInspector) {
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  Select({report.FindObject("Cust")});
  const QString file = dir.File("typed.qx3");
  report.SetFileName(file);
  TqlxObjectInspector *inspector = window->Inspector();
  const int row = RowOf(inspector, "Name");
  ASSERT_GE(row, 0);
  inspector->SetItemIndex(row);
  inspector->Edit()->setFocus();
  inspector->Edit()->selectAll();
  QTest::keyClicks(inspector->Edit(), "Customer");
  QTest::keyClick(inspector->Edit(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_NE(report.FindObject("Customer"), nullptr);
  QFile saved(file);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(saved.readAll().contains("Name=\"Customer\""));
}

// While the inspector's edit box takes typing, Ctrl+Z takes back the typing,
// not a step of the report.
TEST_F(KeysFixture, CtrlZInTheInspectorsEditBoxUndoesTheTyping) {
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  Select({report.FindObject("Cust")});
  QLineEdit *edit = window->Inspector()->Edit();
  ASSERT_TRUE(edit->isVisible());
  edit->setFocus();
  const QString before = edit->text();
  QTest::keyClicks(edit, "xyz");
  const int steps = form.UndoBuffer().UndoCount();
  QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(edit->text(), before);
  EXPECT_EQ(form.UndoBuffer().UndoCount(), steps);
  EXPECT_NE(report.FindObject("Cust"), nullptr);
}

// The orders list with a vertical band beside its horizontal ones.
struct BandKeysFixture : KeysFixture {
  void BeforeDesigning() override {
    auto *column = new TqlxMasterData(report.FindObject("Page1"));
    column->SetName("Column1");
    column->SetVertical(true);
    column->SetBounds(600, 0, 40, 100);
  }
  // The attribute as the template file stores it; NaN when it is not there.
  double Saved(const QString &band, const QString &attribute) {
    report.SaveToFile(dir.File("nudged.qx3"));
    QFile file(dir.File("nudged.qx3"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QRegularExpression element("<\\w+ Name=\"" + band + "\"[^>]* " + attribute + "=\"([^\"]*)\"");
    const QRegularExpressionMatch match = element.match(QString::fromUtf8(file.readAll()));
    return match.hasMatch() ? match.captured(1).toDouble() : std::nan("");
  }
};

TEST_F(BandKeysFixture, ABandNudgedAcrossThePageKeepsThePagesSize) {
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  auto *page = static_cast<TqlxReportPage *>(report.FindObject("Page1"));
  // The page's printable area in pixels, as the file stores it.
  const double printableWidth = page->PaperWidth() - page->LeftMargin() - page->RightMargin();
  const double printableHeight = page->PaperHeight() - page->TopMargin() - page->BottomMargin();
  const double width = printableWidth * qx01cm, height = printableHeight * qx01cm;
  struct Case {
    const char *band;
    Qt::Key key;
    const char *size;
  };
  for (const Case &c : {Case{"MasterData1", Qt::Key_Left, "Width"}, Case{"MasterData1", Qt::Key_Right, "Width"},
                        Case{"Column1", Qt::Key_Up, "Height"}, Case{"Column1", Qt::Key_Down, "Height"}}) {
    Select({report.FindObject(c.band)});
    window->Sheet()->setFocus();
    // The workspace paints between the key's press and its release, as a held key lets it.
    QTest::keyPress(window->Sheet(), c.key, Qt::ControlModifier);
    QTest::qWait(50);
    QTest::keyRelease(window->Sheet(), c.key, Qt::ControlModifier);
    const bool across = QString(c.size) == "Width";
    EXPECT_NEAR(Saved(c.band, c.size), across ? width : height, 1e-4) << c.band << " " << c.key;
    EXPECT_EQ(Saved(c.band, across ? "Left" : "Top"), 0) << c.band << " " << c.key;
  }
}

} // namespace
