// The object inspector window as a user works it: the combo follows the
// selection and renames, typing and keys commit through the edit, a Boolean
// toggles with one click, long values show in a hint, drop-down lists, and
// the Events tab refused while a prepared page is edited.
#include "designer/inspector/editor_rows.h"
#include "designer_ui/designer_ui_steps.h"
#include "designer_ui/inspector/object_inspector.h"
#include "engine_ui/controls/popup_form.h"

#include "designer/inspector/editor_registries.h"
#include "designer/inspector/type_editors.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/exceptions.h"
#include "report/document/custom_designer.h"
#include "report/objects/memo_view.h"

#include <QComboBox>
#include <QCursor>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class TStubDesigner : public TqlxCustomDesigner {
public:
  using TqlxCustomDesigner::TqlxCustomDesigner;
  void GetScriptLines(TStrings &) override {}
  QString EditExpression(const QString &expression) override { return expression; }
  void SuspendEditing() override {}
  void RebuildPageTabs(int) override {}
  void LoadReportIntoDesigner() override {}
  void RefreshDataTree() override {}
  void RepaintPage() override {}
  void ShowModal() override {}
  void Show(std::unique_ptr<TqlxCustomDesigner>, bool) override {}
  void QueueStartupScreen() override {}
};

class ObjectInspector : public testing::Test {
protected:
  ObjectInspector() {
    Reset();
    memo1.SetName("Memo1");
    memo2.SetName("Memo2");
    inspector.OnModify = [this] { ++modified; };
    inspector.resize(260, 420);
    inspector.show();
    // A list closed by the test before must not swallow this one's first click.
    qlx::test::WaitPastListClose();
  }
  ~ObjectInspector() override { qlx::test::RegisterStartUpEditors(); }
  static void Reset() {
    FreeEditorRegistries();
    RegisterStandardPropertyEditors();
  }
  int IndexOf(const QString &caption) {
    for (int i = 0; i < inspector.Model().RowCount(); ++i)
      if (inspector.Model().Row(i)->Editor->GetPropName() == caption)
        return i;
    return -1;
  }
  QPoint RowPoint(int row, int x) { return QPoint(x, inspector.Model().Geometry.RowTop(row) + 4); }
  // Makes the row current by clicking its name, and types text.
  void Type(const QString &caption, const QString &text) {
    const int row = IndexOf(caption);
    inspector.SetItemIndex(row);
    inspector.Edit()->selectAll();
    QTest::keyClicks(inspector.Edit(), text);
  }

  TScopedHeadlessUI ui;
  TqlxMemoView memo1{nullptr}, memo2{nullptr};
  TqlxObjectInspector inspector{nullptr};
  int modified = 0;
};

TEST_F(ObjectInspector, ComboFollowsTheSelectionAndRenames) {
  inspector.SetObjectList({&memo2, &memo1});
  EXPECT_EQ(inspector.ObjectsCombo()->itemText(0), "Memo1: TqlxMemoView");
  inspector.SetObjects({&memo1, &memo2});
  EXPECT_EQ(inspector.ObjectsCombo()->currentIndex(), -1);

  inspector.SetObjects({&memo2});
  EXPECT_EQ(inspector.ObjectsCombo()->currentText(), "Memo2: TqlxMemoView");
  Type("Name", "Total");
  QTest::keyClick(inspector.Edit(), Qt::Key_Return);
  EXPECT_EQ(memo2.Name(), "Total");
  EXPECT_EQ(inspector.ObjectsCombo()->currentText(), "Total: TqlxMemoView");
  EXPECT_EQ(modified, 1);
  EXPECT_EQ(inspector.PropLabel()->text(), "Name");

  // Picking an entry selects that object alone.
  bool changed = false;
  inspector.OnSelectionChanged = [&changed] { changed = true; };
  inspector.SetObjects({&memo1, &memo2});
  emit inspector.ObjectsCombo()->activated(inspector.ObjectsCombo()->findText("Memo1: TqlxMemoView"));
  EXPECT_TRUE(changed);
  EXPECT_EQ(inspector.SelectedObjects(), std::vector<TObject *>{&memo1});
  EXPECT_EQ(inspector.ObjectsCombo()->currentText(), "Memo1: TqlxMemoView");
}

TEST_F(ObjectInspector, EditKeysCommitRestoreAndMove) {
  memo1.SetLeft(8);
  inspector.SetObjects({&memo1});
  Type("Left", "4x");
  QTest::keyClick(inspector.Edit(), Qt::Key_Return);
  ASSERT_EQ(ui->messages.size(), 1u);
  EXPECT_EQ(inspector.Edit()->text(), "8");

  Type("Left", "20");
  QTest::keyClick(inspector.Edit(), Qt::Key_Escape);
  EXPECT_EQ(inspector.Edit()->text(), "8");
  QTest::keyClick(inspector.Edit(), Qt::Key_Return);
  EXPECT_EQ(memo1.Left(), 8);

  Type("Left", "20");
  QTest::keyClick(inspector.Edit(), Qt::Key_Down);
  EXPECT_EQ(memo1.Left(), 20);
  EXPECT_EQ(inspector.ItemIndex(), IndexOf("Left") + 1);
  EXPECT_EQ(inspector.Edit()->geometry().top(), inspector.Model().Geometry.RowTop(inspector.ItemIndex()) + 1);
  EXPECT_EQ(ui->messages.size(), 1u);
  EXPECT_EQ(modified, 1);
}

// Tab leaves the edit for the next control of the window: what was typed is
// taken as it is when the window is left, and a wrong value is still refused.
TEST_F(ObjectInspector, TabTakesTheTypedValue) {
  struct Case {
    Qt::Key key;
    QString typed;
    double left;
    size_t messages;
  };
  const Case cases[] = {{Qt::Key_Tab, "20", 20, 0}, {Qt::Key_Backtab, "30", 30, 0}, {Qt::Key_Tab, "4x", 30, 1}};
  memo1.SetLeft(8);
  int changes = 0;
  for (const Case &c : cases) {
    inspector.SetObjects({&memo1});
    Type("Left", c.typed);
    inspector.Edit()->setFocus();
    QTest::keyClick(inspector.Edit(), c.key);
    EXPECT_EQ(memo1.Left(), c.left) << c.typed.toStdString();
    EXPECT_EQ(ui->messages.size(), c.messages) << c.typed.toStdString();
    changes += c.messages == 0 ? 1 : 0;
    EXPECT_EQ(modified, changes) << c.typed.toStdString();
    // Nothing typed is left over for a later selection to drop or take.
    EXPECT_FALSE(inspector.Model().EditModified) << c.typed.toStdString();
  }
}

TEST_F(ObjectInspector, AnOwnersErrorIsShownNotThrownIntoTheEventLoop) {
  inspector.OnModify = [] { throw Exception("Cannot refresh"); };
  inspector.SetObjects({&memo1});
  Type("Left", "5");
  QTest::keyClick(inspector.Edit(), Qt::Key_Return);
  EXPECT_EQ(memo1.Left(), 5);
  ASSERT_EQ(ui->messages.size(), 1u);
  EXPECT_EQ(ui->messages[0].text, "Cannot refresh");
}

TEST_F(ObjectInspector, ClicksToggleBooleansAndExpandRows) {
  inspector.SetObjects({});
  inspector.SetObjects({&memo1});
  QCoreApplication::processEvents(); // the scroll area lays out its bar
  ASSERT_EQ(inspector.Grid()->width(), inspector.Grid()->parentWidget()->width()) << "the scroll bar took its room";
  EXPECT_EQ(inspector.SplitPos(), inspector.Grid()->width() / 2);
  const int current = inspector.ItemIndex();
  const int wordWrap = IndexOf("WordWrap");
  const bool before = memo1.WordWrap();
  QTest::mouseClick(inspector.Grid(), Qt::LeftButton, {}, RowPoint(wordWrap, inspector.SplitPos() + 5));
  EXPECT_EQ(memo1.WordWrap(), !before);
  EXPECT_EQ(inspector.ItemIndex(), current);

  const int font = IndexOf("Font");
  const int rows = inspector.Model().RowCount();
  const TRect box = inspector.Model().Geometry.ExpandBox(font, 0);
  QTest::mouseClick(inspector.Grid(), Qt::LeftButton, {}, QPoint(box.Left + 4, box.Top + 4));
  EXPECT_GT(inspector.Model().RowCount(), rows);
  EXPECT_EQ(inspector.ItemIndex(), font);
  EXPECT_EQ(inspector.Grid()->height(), inspector.Model().RowCount() * inspector.Model().Geometry.RowHeight);

  // The double-click that follows a click on the box does not fold the row again...
  const int expanded = inspector.Model().RowCount();
  QTest::mouseDClick(inspector.Grid(), Qt::LeftButton, {}, QPoint(box.Left + 4, box.Top + 4));
  EXPECT_EQ(inspector.Model().RowCount(), expanded);
  // ...but a double-click on the caption does.
  QTest::mouseDClick(inspector.Grid(), Qt::LeftButton, {}, RowPoint(font, 60));
  EXPECT_EQ(inspector.Model().RowCount(), rows);
}

TEST_F(ObjectInspector, ACutNameShowsWholeInAHintThatPassesThePointerToItsRow) {
  inspector.SetObjects({&memo1});
  inspector.SetSplitPos(40);
  const int row = IndexOf("AllowExpressions");
  QWidget *grid = inspector.Grid();
  const QPoint onName = RowPoint(row, 20), global = grid->mapToGlobal(onName);
  QCursor::setPos(global);
  QMouseEvent move(QEvent::MouseMove, onName, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(grid, &move);
  QLabel *hint = inspector.HintWindow();
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->text(), "AllowExpressions");

  // The hint lies under the pointer, so the pointer leaves the grid for it:
  // the hint stays, and a click on it reaches the row.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(grid, &leave);
  ASSERT_NE(inspector.HintWindow(), nullptr);
  QMouseEvent press(QEvent::MouseButtonPress, hint->mapFromGlobal(global), global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(hint, &press);
  EXPECT_EQ(inspector.Model().ItemIndex(), row);

  // Leaving the hint for a place off the grid hides it.
  QApplication::sendEvent(grid, &move);
  ASSERT_NE(inspector.HintWindow(), nullptr);
  QCursor::setPos(grid->mapToGlobal(QPoint(-40, -40)));
  QApplication::sendEvent(inspector.HintWindow(), &leave);
  EXPECT_EQ(inspector.HintWindow(), nullptr);
}

TEST_F(ObjectInspector, LongValuesShowInAHintExceptOnTheCurrentRow) {
  memo1.SetTagStr(QString(80, 'x'));
  inspector.SetObjects({&memo1});
  const int tag = IndexOf("TagStr");
  QMouseEvent move(QEvent::MouseMove, RowPoint(tag, inspector.SplitPos() + 10), QPointF(), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(inspector.Grid(), &move);
  ASSERT_NE(inspector.HintWindow(), nullptr);
  EXPECT_EQ(inspector.HintWindow()->text(), memo1.TagStr());

  inspector.SetItemIndex(tag);
  QApplication::sendEvent(inspector.Grid(), &move);
  EXPECT_EQ(inspector.HintWindow(), nullptr);
}

TEST_F(ObjectInspector, DropDownListsPickValues) {
  inspector.SetObjects({&memo1});
  inspector.SetItemIndex(IndexOf("Cursor"));
  ASSERT_TRUE(inspector.ListButton()->isVisible());
  QTest::mouseClick(inspector.ListButton(), Qt::LeftButton);
  auto *list = inspector.DropDown() ? inspector.DropDown()->findChild<QListWidget *>() : nullptr;
  ASSERT_NE(list, nullptr);
  EXPECT_GT(list->count(), DropDownMaxVisible);
  EXPECT_EQ(list->verticalScrollBar()->isVisible(), true);
  EXPECT_EQ(list->height(), DropDownMaxVisible * inspector.Model().Geometry.RowHeight + 2);
  const int pick = list->count() - 1;
  const QString text = list->item(pick)->text();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(pick)).center());
  // The value is taken once the click is over.
  QCoreApplication::processEvents();
  EXPECT_EQ(inspector.Edit()->text(), text);
  EXPECT_EQ(modified, 1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(inspector.DropDown(), nullptr);

  // The click that closes a list reaches the button right after: no new list.
  QTest::mouseClick(inspector.ListButton(), Qt::LeftButton);
  EXPECT_EQ(inspector.DropDown(), nullptr);
}

// The list opened from the button is worked with the keys too: arrows move,
// Enter takes the entry, Escape closes the list and keeps the value.
TEST_F(ObjectInspector, DropDownListsTakeEnterAndEscape) {
  struct Case {
    Qt::Key key;
    bool taken;
  };
  for (const Case &c : {Case{Qt::Key_Return, true}, Case{Qt::Key_Enter, true}, Case{Qt::Key_Escape, false}}) {
    qlx::test::WaitPastListClose();
    memo1.SetCursor(0);
    modified = 0;
    inspector.SetObjects({&memo1});
    inspector.SetItemIndex(IndexOf("Cursor"));
    QTest::mouseClick(inspector.ListButton(), Qt::LeftButton);
    auto *list = inspector.DropDown() ? inspector.DropDown()->findChild<QListWidget *>() : nullptr;
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->currentItem()->text(), "crDefault");
    QTest::keyClick(list, Qt::Key_Down);
    const QString next = list->currentItem()->text();
    ASSERT_NE(next, "crDefault");
    QTest::keyClick(list, c.key);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(inspector.DropDown(), nullptr) << c.key;
    EXPECT_EQ(inspector.Edit()->text(), c.taken ? next : QString("crDefault")) << c.key;
    EXPECT_EQ(memo1.Cursor() != 0, c.taken) << c.key;
    EXPECT_EQ(modified, c.taken ? 1 : 0) << c.key;
  }
}

// A value picked from the list may raise an error whose message box runs
// events while it is shown; the list must not be freed under its own click.
TEST_F(ObjectInspector, AnErrorFromAPickedValueIsShownAfterTheListsClick) {
  inspector.OnModify = [] { throw Exception("Cannot refresh"); };
  ui->onMessage = [] {
    QEventLoop box;
    QTimer::singleShot(0, &box, &QEventLoop::quit);
    box.exec();
  };
  inspector.SetObjects({&memo1});
  inspector.SetItemIndex(IndexOf("WordWrap"));
  const QString before = inspector.Edit()->text();
  QTest::mouseClick(inspector.ListButton(), Qt::LeftButton);
  auto *list = inspector.DropDown() ? inspector.DropDown()->findChild<QListWidget *>() : nullptr;
  ASSERT_NE(list, nullptr);
  const QList<QListWidgetItem *> other = list->findItems(before == "True" ? "False" : "True", Qt::MatchExactly);
  ASSERT_EQ(other.size(), 1);
  const QString picked = other[0]->text();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(other[0]).center());
  QCoreApplication::processEvents();
  EXPECT_EQ(memo1.WordWrap() ? QString("True") : QString("False"), picked);
  EXPECT_EQ(inspector.Edit()->text(), picked);
  ASSERT_EQ(ui->messages.size(), 1u);
  EXPECT_EQ(ui->messages[0].text, "Cannot refresh");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(inspector.DropDown(), nullptr);
}

TEST_F(ObjectInspector, ADropDownListWiderThanTheValueColumnShowsItsWidestEntryWhole) {
  // A value column narrower than the list's entries.
  inspector.SetSplitPos(inspector.Grid()->width() - 40);
  inspector.SetObjects({&memo1});
  inspector.SetItemIndex(IndexOf("Cursor"));
  // A click right after another list closed would only close that one.
  while (TqlxPopupForm::IsCloseClick(TqlxPopupForm::Now()))
    QTest::qWait(10);
  QTest::mouseClick(inspector.ListButton(), Qt::LeftButton);
  auto *list = inspector.DropDown() ? inspector.DropDown()->findChild<QListWidget *>() : nullptr;
  ASSERT_NE(list, nullptr);
  // An item draws its text between the style's text margins.
  const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
  qreal widest = 0;
  for (int i = 0; i < list->count(); ++i)
    widest = std::max(widest, QFontMetricsF(list->font()).horizontalAdvance(list->item(i)->text()));
  EXPECT_GE(list->viewport()->width(), widest + margins);
}

TEST_F(ObjectInspector, KeepsTheStoredLayoutWhenResized) {
  TqlxObjectInspector fresh(nullptr);
  fresh.SetHintPanelHeight(90);
  fresh.SetSplitPos(70);
  fresh.resize(300, 500);
  fresh.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(fresh.HintPanelHeight(), 90);
  EXPECT_EQ(fresh.SplitPos(), 70);
  EXPECT_EQ(fresh.DescriptionLabel()->parentWidget()->height(), 90);
}

TEST_F(ObjectInspector, EventsTabStaysOnPropertiesForAPreparedPage) {
  inspector.SetObjects({&memo1});
  inspector.Tabs()->setCurrentIndex(1);
  EXPECT_EQ(inspector.Model().Tab(), TqlxInspectorTab::Events);
  EXPECT_NE(IndexOf("OnBeforePrint"), -1);

  TStubDesigner designer(nullptr);
  designer.Setup(nullptr, true);
  TqlxObjectInspector prepared(&designer);
  prepared.SetObjects({&memo1});
  prepared.Tabs()->setCurrentIndex(1);
  EXPECT_EQ(prepared.Tabs()->currentIndex(), 0);
  EXPECT_EQ(prepared.Model().Tab(), TqlxInspectorTab::Properties);
}

} // namespace
