// The memo dialog on a text object of the designer: every script's characters
// typed in reach the saved template unchanged, an expression from the
// expression editor goes in between the delimiters and Ctrl+Enter confirms,
// the format and highlight tabs apply only on OK, and the aggregate-only
// system text dialog refuses, and says why, a total lacking its function or value.
#include "designer_ui/controls/unicode_memo.h"
#include "designer_ui/dialogs/expression_editor.h"
#include "designer_ui/dialogs/format_editor.h"
#include "designer_ui/dialogs/memo_editor.h"
#include "designer_ui/dialogs/system_text_editor.h"
#include "designer_ui/orders_window_fixture.h"

#include "report/objects/memo_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using qlx::designer_ui::TqlxMemoEditorForm;

struct MemoEditorFixture : qlx::test::OrdersWindowFixture {
  TqlxMemoView *Cust() { return dynamic_cast<TqlxMemoView *>(report.FindObject("Cust")); }
};

TEST_F(MemoEditorFixture, EveryScriptTypedInReachesTheSavedTemplate) {
  // Mixes accented Latin, Cyrillic, Han and Katakana with two characters beyond U+FFFF, each of
  // which takes two UTF-16 units in a QString.
  const QString typed = QString::fromUtf8("Čćžšđ Жизнь 漢字テスト ") + QString::fromUcs4(U"\U0001F600\U00020BB7");
  TqlxMemoView *memo = Cust();
  ASSERT_TRUE(memo);
  memo->Font()->SetCharset(204);
  QTimer::singleShot(0, [&typed] {
    auto *dialog = dynamic_cast<TqlxMemoEditorForm *>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->Memo()->selectAll();
    // One key press per character, as a keyboard of that script sends it.
    for (char32_t c : typed.toUcs4()) {
      // The loop runs over code points, so a character such as U+1F600 arrives as one event
      // carrying both of its UTF-16 units. A loop over the QString would split it into two halves,
      // neither of them a character.
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUcs4(&c, 1));
      QApplication::sendEvent(dialog->Memo(), &press);
    }
    QTest::keyClick(dialog->Memo(), Qt::Key_Return, Qt::ControlModifier);
  });
  ASSERT_TRUE(qlx::designer_ui::EditMemo(form, *memo, window));
  const QString file = dir.File("typed.qx3");
  report.SaveToFile(file);
  // A second report reads the file back, so the comparison sees what was saved and not the text
  // still held in memory. Both sides are trimmed, so blanks or a line break at the end make no
  // difference.
  TqlxReport loaded;
  ASSERT_TRUE(loaded.LoadFromFile(file));
  auto *again = dynamic_cast<TqlxMemoView *>(loaded.FindObject("Cust"));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Text().trimmed(), typed.trimmed());
}

TEST_F(MemoEditorFixture, AnInsertedExpressionLandsBetweenTheDelimitersAndCtrlEnterConfirms) {
  TqlxMemoView *memo = Cust();
  memo->SetText("Sum: ");
  // Sets a known starting kind, so that fkNumeric at the end can only have come from the dialog.
  memo->DisplayFormat()->SetKind(fkText);
  QTimer::singleShot(0, [] {
    auto *dialog = dynamic_cast<TqlxMemoEditorForm *>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->Memo()->moveCursor(QTextCursor::End);
    // This inner timer is queued before InsertExpression opens the expression editor on top of the
    // memo dialog. While it runs, the active modal widget is that editor; clicking OkB ends it and
    // lets InsertExpression go on.
    QTimer::singleShot(0, [] {
      auto *editor = dynamic_cast<qlx::designer_ui::TqlxExprEditorForm *>(QApplication::activeModalWidget());
      ASSERT_NE(editor, nullptr);
      editor->ExprMemo()->setPlainText("<Invoices.\"Amount\">");
      editor->findChild<QPushButton *>("OkB")->click();
    });
    dialog->InsertExpression();
    // The angle brackets of the expression give way to the memo's square ones: <Invoices."Amount">
    // goes in as [Invoices."Amount"], at the cursor that was moved behind "Sum: ".
    EXPECT_EQ(dialog->Memo()->toPlainText(), "Sum: [Invoices.\"Amount\"]");
    // The format tab: a number, applied with OK.
    dialog->findChild<QListWidget *>("CategoryLB")->setCurrentRow(fkNumeric);
    dialog->findChild<QListWidget *>("FormatLB")->setCurrentRow(1);
    dialog->findChild<QCheckBox *>("BoldCB")->setChecked(true);
    QTest::keyClick(dialog->Memo(), Qt::Key_Return, Qt::ControlModifier);
  });
  ASSERT_TRUE(qlx::designer_ui::EditMemo(form, *memo, window));
  EXPECT_EQ(memo->Text().trimmed(), "Sum: [Invoices.\"Amount\"]");
  EXPECT_EQ(memo->DisplayFormat()->Kind(), fkNumeric);
  EXPECT_EQ(memo->DisplayFormat()->FormatStr(), "%2.2f");
  EXPECT_TRUE(memo->Highlight()->Font()->Style().Contains(fsBold));
}

TEST_F(MemoEditorFixture, CancelLeavesTextFormatAndHighlight) {
  TqlxMemoView *memo = Cust();
  memo->SetText("kept");
  QTimer::singleShot(0, [] {
    auto *dialog = dynamic_cast<TqlxMemoEditorForm *>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->Memo(), "lost");
    // Changes both tabs as well as the text before Escape, so that an edit written through to the
    // object at once would show in the checks after the dialog.
    dialog->findChild<QListWidget *>("CategoryLB")->setCurrentRow(fkDateTime);
    dialog->findChild<QCheckBox *>("ItalicCB")->setChecked(true);
    QTest::keyClick(dialog->Memo(), Qt::Key_Escape);
  });
  EXPECT_FALSE(qlx::designer_ui::EditMemo(form, *memo, window));
  EXPECT_EQ(memo->Text().trimmed(), "kept");
  EXPECT_EQ(memo->DisplayFormat()->Kind(), fkText);
  EXPECT_FALSE(memo->Highlight()->Font()->Style().Contains(fsItalic));
}

TEST_F(MemoEditorFixture, TheFormatTabShowsEveryCategoryAndSampleWhole) {
  TqlxMemoEditorForm dialog(form, *Cust(), window);
  dialog.show();
  // Item widths and scroll ranges mean something only once the window is laid out, so the test
  // waits for it to be exposed and then brings the format tab to the front before measuring.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  dialog.Tabs()->setCurrentIndex(1);
  auto *categories = dialog.findChild<QListWidget *>("CategoryLB");
  auto *samples = dialog.findChild<QListWidget *>("FormatLB");
  for (int category = fkText; category <= fkBoolean; ++category) {
    categories->setCurrentRow(category);
    // Choosing a category refills the samples, and the pending layout work has to run before the
    // lists are measured, or the sizes would be those of the category before.
    QApplication::processEvents();
    for (const QListWidget *list : {categories, samples})
      for (int row = 0; row < list->count(); ++row)
        EXPECT_LE(list->visualItemRect(list->item(row)).width(), list->viewport()->width())
            << list->item(row)->text().toStdString();
    for (const QListWidget *list : {categories, samples}) {
      // A horizontal maximum of 0 means there is nothing to scroll sideways to. The category is
      // printed because the same checks run for each one.
      EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0) << category;
      // Nor does the dialog cut off the list.
      EXPECT_LE(list->mapTo(&dialog, list->rect().bottomRight()).x(), dialog.width()) << category;
    }
  }
  dialog.reject();
}

TEST_F(MemoEditorFixture, TheAggregateDialogRefusesATotalWithoutFunctionOrValue) {
  QTimer::singleShot(0, [this] {
    auto *dialog = dynamic_cast<qlx::designer_ui::TqlxSysMemoEditorForm *>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Insert Aggregate");
    dialog->findChild<QComboBox *>("DataBandCB")->setCurrentText("MasterData1");
    dialog->findChild<QLineEdit *>("ExpressionE")->setText("<Invoices.\"Amount\">");
    // No function is chosen yet, so the sample starts directly with the bracket: the value and the
    // band are there, the name in front is missing.
    EXPECT_EQ(dialog->Sample(), "(<Invoices.\"Amount\">,MasterData1)");
    dialog->findChild<QPushButton *>("OkB")->click();
    // A refused OK leaves the dialog open, so the same dialog can be completed further down. The
    // message count is asserted before back() is used, as back() on an empty list is undefined.
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages.back().text, "Choose the aggregate function.");
    dialog->findChild<QComboBox *>("FunctionCB")->setCurrentText("SUM");
    // The running total adds the third argument: SUM over MasterData1 becomes
    // [SUM(<Invoices."Amount">,MasterData1,2)] instead of ending after the band.
    dialog->findChild<QCheckBox *>("RunningTotalCB")->setChecked(true);
    // Nor a sum of nothing.
    dialog->findChild<QLineEdit *>("ExpressionE")->clear();
    dialog->findChild<QPushButton *>("OkB")->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(ui->messages.size(), 2u) << "the missing value is told too";
    dialog->findChild<QLineEdit *>("ExpressionE")->setText("<Invoices.\"Amount\">");
    // With function, band and value all given, this third click closes the dialog and lets
    // EditSystemText return the text in its square brackets.
    dialog->findChild<QPushButton *>("OkB")->click();
  });
  EXPECT_EQ(qlx::designer_ui::EditSystemText(form, "", true, window),
            QString("[SUM(<Invoices.\"Amount\">,MasterData1,2)]"));
}

} // namespace
