// Guides dragged out of the rulers onto the page, the field drop-down of a
// data-band text, and, under an X server with xdotool, a real drag from the
// ruler and non-Latin text typed in place.
#include "designer_ui/orders_window_fixture.h"
#include "designer_ui/rulers/ruler.h"

#include "designer/workspace/designer_workspace.h"
#include "report/data/data_set.h"
#include "report/data/report_data_sets.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives a designer window with hand-made Qt events and, on xcb with xdotool, with real pointer
// and keyboard input, then compares the page, the undo buffer and the saved template. DropGuide
// plays the ruler's part by sending the sheet a drag enter and a drop. Its points come from
// OnSheet, which shifts workspace pixels by the workspace origin. Saved writes the live report and
// reads one value back through xmllint, so callers ask HaveTool first. The xdotool tests start the
// tool detached and wait in the event loop, because its input must be handled by this same
// process.
struct GuidesWindowFixture : qlx::test::OrdersDataWindowFixture {
  // The cast is unchecked: it holds only while a report page is the one shown.
  TqlxReportPage *Page() { return static_cast<TqlxReportPage *>(form.Page()); }
  // A workspace pixel in sheet coordinates.
  QPoint OnSheet(int x, int y) { return window->Sheet()->WorkspaceOrigin() + QPoint(x, y); }
  // The value of an XPath over the saved template.
  std::string Saved(const QString &xpath) {
    // Each call overwrites the file with the report as it stands now. The trim drops the line
    // break xmllint prints after the value, which would fail an exact comparison.
    const QString file = dir.File("saved.qx3");
    report.SaveToFile(file);
    return QString::fromStdString(qlx::test::RunTool("xmllint", {"--xpath", xpath, file}).out).trimmed().toStdString();
  }
  // Sends a guide from a ruler over the sheet and drops it; whether the sheet took it.
  bool DropGuide(const char *kind, QPoint at) {
    // Both events keep only a pointer to this data, so it has to outlive the drop.
    QMimeData data;
    data.setData(TqlxRuler::GuideMimeType, kind);
    QWidget *sheet = window->Sheet();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(sheet, &enter);
    // Qt delivers no drop to a widget that refused the enter, so a refusal ends the drag here too.
    if (!enter.isAccepted())
      return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(sheet, &drop);
    return drop.isAccepted();
  }
};

TEST_F(GuidesWindowFixture, AGuideFromARulerIsShownWhileDraggedAndSavedWithThePage) {
  TqlxDesignerWorkspace &ws = form.Workspace();
  QMimeData data;
  data.setData(TqlxRuler::GuideMimeType, "V");
  QDragEnterEvent enter(OnSheet(301, 40), Qt::CopyAction, &data, Qt::LeftButton, {});
  QCoreApplication::sendEvent(window->Sheet(), &enter);
  ASSERT_TRUE(enter.isAccepted());
  EXPECT_TRUE(ws.RulerGuideVertical());
  EXPECT_GE(ws.RulerGuidePreview(), 0);
  QDragLeaveEvent leave;
  QCoreApplication::sendEvent(window->Sheet(), &leave);
  // -1 means that no preview is shown; a drag that leaves the sheet must not leave its line
  // behind.
  EXPECT_EQ(ws.RulerGuidePreview(), -1);

  // Read after the abandoned drag, so the step counted below is the drop's alone.
  const int undo = form.UndoBuffer().UndoCount();
  // Page units times the scale give workspace pixels: at a scale of 1.5, 250 becomes pixel 375.
  // The guide must come back as about 250, within one grid step.
  ASSERT_TRUE(DropGuide("H", OnSheet(200, int(250 * form.Scale()))));
  ASSERT_EQ(Page()->HGuides()->Count(), 1);
  const double value = Page()->HGuides()->Strings(0).toDouble();
  EXPECT_NEAR(value, 250, ws.GridY());
  EXPECT_EQ(form.UndoBuffer().UndoCount(), undo + 1);
  if (qlx::test::HaveTool("xmllint")) {
    EXPECT_EQ(Saved("string(//TqlxReportPage/@HGuides.Text)"), Page()->HGuides()->Strings(0).toStdString());
  }

  // With the guides switched off in the View menu, a ruler gives none.
  window->Action(dcShowGuides)->trigger();
  EXPECT_FALSE(ws.ShowGuides());
  EXPECT_FALSE(window->Action(dcShowGuides)->isChecked());
  EXPECT_FALSE(DropGuide("V", OnSheet(200, 200)));
  // The count also rules out a guide that was added although the drop was refused.
  EXPECT_EQ(Page()->VGuides()->Count(), 0);
}

TEST_F(GuidesWindowFixture, TheDropDownOfADataBandTextBindsItToTheChosenField) {
  TqlxDesignerWorkspace &ws = form.Workspace();
  auto *cust = static_cast<TqlxMemoView *>(report.FindObject("Cust"));
  // The fields offered depend on the band's data set, so this is checked before the list is
  // opened.
  ASSERT_EQ(static_cast<TqlxDataBand *>(cust->Parent())->DataSet(), &orders);
  const double s = form.Scale();
  // Hovers 20 units right of and 8 below the text's corner; the button appears only for the text
  // under the pointer.
  QTest::mouseMove(window->Sheet(), OnSheet(int((cust->AbsLeft() + 20) * s), int((cust->AbsTop() + 8) * s)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return ws.DropDownMemo() == cust; }, 3000));
  const int undo = form.UndoBuffer().UndoCount();
  const TRect button = ws.DropDownButton();
  QTest::mouseClick(window->Sheet(), Qt::LeftButton, {}, OnSheet(button.Left + 8, button.Top + 8));
  auto *list = window->Sheet()->findChild<QListWidget *>("FieldDropDown");
  ASSERT_TRUE(list);
  ASSERT_TRUE(list->isVisible());
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->text(), "OrderNo");
  // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to the
  // list itself.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
  EXPECT_EQ(cust->DataSet(), &orders);
  EXPECT_EQ(cust->DataField(), "OrderNo");
  // Data set and field change together, yet one Undo must cover both.
  EXPECT_EQ(form.UndoBuffer().UndoCount(), undo + 1);
  // The closed list is freed by a deferred delete; sending those events now lets the lookup below
  // see it gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(window->Sheet()->findChild<QListWidget *>("FieldDropDown"), nullptr);
}

// --- Under an X server, as a person does it ------------------------------------------------------------

bool UnderX() { return QGuiApplication::platformName() == "xcb" && qlx::test::HaveTool("xdotool"); }

// Runs xdotool commands one after the other once the event loop has had a moment to start.
void Xdotool(const QStringList &commands) {
  // Must return at once: waiting for the tool would block the event loop that handles its input.
  // The commands "a" and "b" become "sleep 0.3; xdotool a; xdotool b", read by a shell, so an
  // argument with spaces brings its own quotes.
  QProcess::startDetached("sh", {"-c", "sleep 0.3; xdotool " + commands.join("; xdotool ")});
}

QString Xy(QPoint p) { return QString::number(p.x()) + " " + QString::number(p.y()); }

TEST_F(GuidesWindowFixture, UnderXARealDragOutOfTheTopRulerLeavesAGuideInTheSavedTemplate) {
  if (!UnderX())
    GTEST_SKIP() << "needs an X server (QT_QPA_PLATFORM=xcb) and xdotool";
  window->activateWindow();
  auto *ruler = window->findChild<TqlxRuler *>("TopRuler");
  ASSERT_TRUE(ruler);
  const QPoint from = ruler->mapToGlobal(QPoint(300, 10));
  const QPoint to = window->Sheet()->mapToGlobal(OnSheet(300, int(200 * form.Scale())));
  // The button stays down over several moves with pauses between them, so that the ruler sees
  // movement, starts a drag and the sheet gets its events before the release.
  Xdotool({"mousemove " + Xy(from) + " mousedown 1 sleep 0.2 mousemove " + Xy(from + QPoint(0, 20)) +
           " sleep 0.2 mousemove " + Xy(to - QPoint(0, 10)) + " sleep 0.2 mousemove " + Xy(to) + " sleep 0.3 mouseup 1"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return Page()->HGuides()->Count() == 1; }, 10000));
  EXPECT_NEAR(Page()->HGuides()->Strings(0).toDouble(), 200, form.Workspace().GridY() + 1);
  if (qlx::test::HaveTool("xmllint")) {
    EXPECT_EQ(Saved("string(//TqlxReportPage/@HGuides.Text)"), Page()->HGuides()->Strings(0).toStdString());
  }
}

TEST_F(GuidesWindowFixture, UnderXNonLatinTextTypedInPlaceIsSavedAsUtf8) {
  if (!UnderX())
    GTEST_SKIP() << "needs an X server (QT_QPA_PLATFORM=xcb) and xdotool";
  window->activateWindow();
  auto *cust = static_cast<TqlxMemoView *>(report.FindObject("Cust"));
  form.Workspace().EditInPlace(cust);
  const QString typed = QString::fromUtf8("Заказ Ωμέγα żółw");
  // Typed, then a click on the page away from the text finishes the editor.
  const QPoint away = window->Sheet()->mapToGlobal(OnSheet(600, int(300 * form.Scale())));
  // The second command starts only when the typing has ended. The 16 characters at 150 ms each
  // take about 2.4 seconds, well inside the 15 allowed below.
  Xdotool({"type --delay 150 '" + typed + "'", "sleep 0.3 mousemove " + Xy(away) + " click 1"});
  // Waits on the object's text, not the editor's; on a timeout the message shows what the editor
  // held.
  ASSERT_TRUE(QTest::qWaitFor([&] { return cust->Text().contains(typed); }, 15000)) << cust->Text().toStdString() << " editor " << (qobject_cast<QPlainTextEdit *>(QApplication::focusWidget()) ? qobject_cast<QPlainTextEdit *>(QApplication::focusWidget())->toPlainText().toStdString() : "") << " active " << (QApplication::activeWindow() != nullptr);
  if (qlx::test::HaveTool("xmllint")) {
    EXPECT_EQ(Saved("string(//TqlxMemoView[@Name='Cust']/@Text)"), typed.toStdString());
  }
}

} // namespace
