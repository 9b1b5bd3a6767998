// The expression editor the designer's EditExpression runs, and the lines
// editor: a double click on a field replaces the selected part of the
// expression, OK hands the box back and Cancel nothing, the data tree opens
// where the last editor left it, and the lines editor confirms with Ctrl+Enter
// while Enter starts a line, its text box taking the typing from the start.
#include "designer_ui/dialogs/expression_editor.h"
#include "designer_ui/dialogs/strings_editor.h"
#include "designer_ui/orders_window_fixture.h"
#include "designer_ui/trees/data_tree_form.h"

#include "designer/dialogs/data_tree_place.h"
#include "platform/rtl/ini_files.h"
#include "report/data/data_set.h"
#include "report/data/report_data_sets.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

namespace {

using qlx::designer_ui::TqlxExprEditorForm;
using qlx::designer_ui::TqlxStringsEditorForm;

// Walks the whole tree depth first, children included, and compares the text of the first column
// exactly. A text that occurs twice gives the upper item, and nullptr means there is none.
QTreeWidgetItem *ItemOf(QTreeWidget *tree, const QString &text) {
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if ((*it)->text(0) == text)
      return *it;
  return nullptr;
}

// Runs step on the modal dialog the next call opens.
template <typename Dialog, typename Step> void OnNextDialog(bool &seen, Step step) {
  // A zero timer fires once an event loop runs, and the next loop is the one the modal dialog
  // starts, so this has to be called before the code that opens the dialog. The step is copied
  // into the timer, but seen is held by reference and must outlive the dialog. A failed ASSERT
  // leaves this lambda and not the test, which is why callers check seen afterwards.
  QTimer::singleShot(0, [&seen, step] {
    auto *dialog = dynamic_cast<Dialog *>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    seen = true;
    step(*dialog);
  });
}

struct ExpressionEditorFixture : qlx::test::OrdersWindowFixture {
  TqlxUserDataSet orders{nullptr};

  void BeforeDesigning() override {
    // The remembered place lives outside the fixture, so it is reset here; otherwise a test could
    // open the tree where the one before it stopped.
    RememberedDataTreePlace("TqlxExprEditorForm") = {};
    orders.SetUserName("Orders");
    // Names are padded to two digits, so i = 3 gives Field03 and the last is Field39. The many
    // rows make the tree long enough to scroll Field20 to the top.
    for (int i = 0; i < 40; ++i)
      orders.Fields()->Add(QStringLiteral("Field%1").arg(i, 2, 10, QChar('0')));
    report.DataSets().AddDataSet(&orders);
  }
};

TEST_F(ExpressionEditorFixture, ADoubleClickedFieldReplacesTheSelectionAndOkHandsTheBoxBack) {
  bool seen = false;
  OnNextDialog<TqlxExprEditorForm>(seen, [](TqlxExprEditorForm &dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Expression Editor");
    QPlainTextEdit *box = dialog.ExprMemo();
    EXPECT_EQ(box->toPlainText(), "1 + X");
    QTextCursor cursor = box->textCursor();
    // Position 4 of "1 + X" lies just before the X and 5 just after it, so moving with KeepAnchor
    // selects that one character for the field to replace.
    cursor.setPosition(4);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
    QTreeWidget *tree = dialog.DataTree()->Tree(dtTabData);
    QTreeWidgetItem *field = ItemOf(tree, "Field03");
    ASSERT_TRUE(field);
    // visualItemRect answers in viewport coordinates, so the clicks below go to the viewport and
    // not to the tree itself.
    const QPoint at = tree->visualItemRect(field).center();
    // A double click: the first click selects, the second inserts.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(box->toPlainText(), "1 + <Orders.\"Field03\">");
    EXPECT_EQ(dialog.focusWidget(), box);
    // The data set itself inserts nothing.
    const QPoint dataSet = tree->visualItemRect(ItemOf(tree, "Orders")).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, dataSet);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, dataSet);
    EXPECT_EQ(box->toPlainText(), "1 + <Orders.\"Field03\">");
    dialog.findChild<QPushButton *>("OkB")->click();
  });
  EXPECT_EQ(form.EditExpression("1 + X"), "1 + <Orders.\"Field03\">");
  EXPECT_TRUE(seen);

  // Escape is sent to the text box and still has to close the dialog. The result is then empty:
  // neither the changed text nor the "kept" that was passed in.
  OnNextDialog<TqlxExprEditorForm>(seen, [](TqlxExprEditorForm &dialog) {
    dialog.ExprMemo()->setPlainText("changed");
    QTest::keyClick(dialog.ExprMemo(), Qt::Key_Escape);
  });
  EXPECT_EQ(form.EditExpression("kept"), "");
}

TEST_F(ExpressionEditorFixture, OkHandsBackAnUntouchedExpressionAsItCame) {
  // A non-breaking space in a literal is part of the value compared with.
  const QString expression = QString::fromUtf16(u"<Orders.\"Customer\"> = 'Jean\u00A0Dupont'");
  bool seen = false;
  OnNextDialog<TqlxExprEditorForm>(seen, [](TqlxExprEditorForm &dialog) {
    dialog.findChild<QPushButton *>("OkB")->click();
  });
  // QPlainTextEdit::toPlainText turns a non-breaking space into an ordinary one, so an expression
  // read straight back from the box would no longer equal the one passed in.
  EXPECT_EQ(form.EditExpression(expression), expression);
  EXPECT_TRUE(seen);
}

TEST_F(ExpressionEditorFixture, TheDataTreeOpensOnTheTabAndPlaceTheLastEditorLeft) {
  bool seen = false;
  int top = -1;
  OnNextDialog<TqlxExprEditorForm>(seen, [&top](TqlxExprEditorForm &dialog) {
    QTreeWidget *tree = dialog.DataTree()->Tree(dtTabData);
    tree->scrollToItem(ItemOf(tree, "Field20"), QAbstractItemView::PositionAtTop);
    // Noted after the scroll and before the dialog closes, while the tree still exists. The dialog
    // is then rejected, so a cancelled editor has to leave its place behind too.
    top = dialog.DataTree()->TopNode();
    dialog.reject();
  });
  form.EditExpression("");
  // Shows that the scroll really moved the tree. With the top still at the start, the next dialog
  // would match it without anything having been remembered.
  ASSERT_GT(top, 1);
  EXPECT_EQ(RememberedDataTreePlace("TqlxExprEditorForm").TopNode, top);

  OnNextDialog<TqlxExprEditorForm>(seen, [top](TqlxExprEditorForm &dialog) {
    EXPECT_EQ(dialog.DataTree()->TopNode(), top);
    dialog.DataTree()->SetTab(dtTabFunctions);
    dialog.reject();
  });
  form.EditExpression("");
  OnNextDialog<TqlxExprEditorForm>(seen, [](TqlxExprEditorForm &dialog) {
    EXPECT_EQ(dialog.DataTree()->Tabs()->currentIndex(), int(dtTabFunctions));
    dialog.reject();
  });
  form.EditExpression("");
  // Its place in the settings store.
  auto store = report.OpenSettingsStore();
  // The fallbacks false and 0 are the failing values, so an entry that was never written fails
  // here as well.
  EXPECT_TRUE(store->ReadBool("Form4.TqlxExprEditorForm", "Visible", false));
  EXPECT_GT(store->ReadInteger("Form4.TqlxExprEditorForm", "Width", 0), 0);
}

TEST_F(ExpressionEditorFixture, TheLinesEditorConfirmsWithCtrlEnterAndStartsALineWithEnter) {
  bool seen = false;
  OnNextDialog<TqlxStringsEditorForm>(seen, [](TqlxStringsEditorForm &dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Lines");
    QPlainTextEdit *memo = dialog.Memo();
    // The box starts with "one" and "two" on separate lines. From the end, a plain Return opens
    // the third line, while the same key with Ctrl closes the dialog.
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "third");
    QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
  });
  EXPECT_EQ(qlx::designer_ui::EditLines(&report, {"one", "two"}, window), QStringList({"one", "two", "third"}));
  EXPECT_TRUE(seen);
  OnNextDialog<TqlxStringsEditorForm>(seen, [](TqlxStringsEditorForm &dialog) {
    QTest::keyClicks(dialog.Memo(), "lost");
    QTest::keyClick(dialog.Memo(), Qt::Key_Escape);
  });
  // A cancelled editor gives nullopt and not an empty list, so giving up stays distinct from
  // deleting the lines.
  EXPECT_EQ(qlx::designer_ui::EditLines(&report, {"one"}, window), std::nullopt);
}

TEST_F(ExpressionEditorFixture, TheLinesEditorTakesTypingInItsTextBoxAtOnce) {
  bool seen = false;
  OnNextDialog<TqlxStringsEditorForm>(seen, [](TqlxStringsEditorForm &dialog) {
    // Typing goes to whatever widget has the focus, since keys sent straight to the memo would
    // arrive there wherever the focus was. With no focus widget the dialog gets them, which avoids
    // a null pointer and lets the final comparison fail.
    QWidget *typedInto = dialog.focusWidget();
    EXPECT_EQ(typedInto, dialog.Memo());
    QTest::keyClicks(typedInto ? typedInto : &dialog, "first");
    QTest::keyClick(dialog.Memo(), Qt::Key_Return, Qt::ControlModifier);
  });
  EXPECT_EQ(qlx::designer_ui::EditLines(&report, {}, window), QStringList({"first"}));
  EXPECT_TRUE(seen);
}

} // namespace
