// The inspector's dialog rows in the designer window: the Memo row's "..."
// opens the memo dialog, where an inserted expression confirmed with
// Ctrl+Enter lands in the object; the Frame row serves a multiple selection;
// Enter on an event row shows the code page at the handler it wrote.
#include "designer/inspector/editor_rows.h"
#include "designer_ui/controls/unicode_memo.h"
#include "designer_ui/dialogs/expression_editor.h"
#include "designer_ui/dialogs/frame_editor.h"
#include "designer_ui/dialogs/memo_editor.h"
#include "designer/code/syntax_memo_model.h"
#include "designer_ui/code/code_page.h"
#include "designer_ui/code/syntax_memo.h"
#include "designer_ui/inspector/object_inspector.h"
#include "designer_ui/orders_window_fixture.h"

#include "designer/inspector/editor_registries.h"
#include "designer/inspector/inspector_model.h"
#include "designer/inspector/type_editors.h"
#include "designer/inspector/unit_editors.h"
#include "designer/inspector/property_editor.h"
#include "report/objects/memo_view.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Works inspector rows through the window's own widgets and checks the objects, the script and the
// code page afterwards. ClickDialogButton makes a row current through MakeCurrent, then clicks its
// "..." button. That click returns only when the modal dialog has closed, so each dialog test
// queues its answers with a zero timer before clicking; the timer fires inside the dialog's own
// event loop. The event test needs no dialog: it presses Enter in the row's edit.
struct DialogRows : qlx::test::OrdersWindowFixture {
  // Other tests leave only the standard editors registered; the designer's
  // come after them, as at start-up.
  void SetUp() override {
    // Registered before the base set-up runs, so the editors are already in place for whatever it
    // builds.
    qlx::test::RegisterStartUpEditors();
    OrdersWindowFixture::SetUp();
  }
  // Makes the inspector's row of that caption current.
  void MakeCurrent(const QString &caption) {
    // Only rows of the tab now shown are searched; -1 stands for no such row.
    TqlxObjectInspector *inspector = window->Inspector();
    int row = -1;
    for (int i = 0; i < inspector->Model().RowCount(); ++i)
      if (inspector->Model().Row(i)->Editor->GetPropName() == caption)
        row = i;
    ASSERT_GE(row, 0) << caption.toStdString();
    inspector->SetItemIndex(row);
  }
  // Clicks the "..." of the inspector's row of that caption.
  void ClickDialogButton(const QString &caption) {
    TqlxObjectInspector *inspector = window->Inspector();
    MakeCurrent(caption);
    ASSERT_TRUE(inspector->DialogButton()->isVisible()) << caption.toStdString();
    QTest::mouseClick(inspector->DialogButton(), Qt::LeftButton);
  }
};

TEST_F(DialogRows, TheMemoRowsDialogPutsAnInsertedExpressionIntoTheObject) {
  auto *memo = dynamic_cast<TqlxMemoView *>(report.FindObject("Cust"));
  ASSERT_TRUE(memo);
  memo->SetText("Name: ");
  Select({memo});
  // Without this flag, a click that opened no dialog would skip the checks inside the timer
  // unnoticed.
  bool seen = false;
  QTimer::singleShot(0, [&seen] {
    auto *dialog = dynamic_cast<qlx::designer_ui::TqlxMemoEditorForm *>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    seen = true;
    // The expression goes in at the caret, so it has to stand after "Name: ".
    dialog->Memo()->moveCursor(QTextCursor::End);
    // Queued before the trigger, which blocks in the expression editor's own modal loop until OK
    // is clicked there.
    QTimer::singleShot(0, [] {
      auto *editor = dynamic_cast<qlx::designer_ui::TqlxExprEditorForm *>(QApplication::activeModalWidget());
      ASSERT_NE(editor, nullptr);
      editor->ExprMemo()->setPlainText("<Invoices.\"Customer\">");
      editor->findChild<QPushButton *>("OkB")->click();
    });
    dialog->findChild<QAction *>("ExprB")->trigger();
    // Reached only after the expression editor has closed, so the key goes to the memo dialog.
    QTest::keyClick(dialog->Memo(), Qt::Key_Return, Qt::ControlModifier);
  });
  ClickDialogButton("Memo");
  EXPECT_TRUE(seen);
  // The expression confirmed in angle brackets arrives in the text in square ones. The trim allows
  // for a line break at the end.
  EXPECT_EQ(memo->Text().trimmed(), "Name: [Invoices.\"Customer\"]");
  EXPECT_TRUE(form.Modified());
}

TEST_F(DialogRows, TheFrameRowServesAMultipleSelection) {
  auto *cust = dynamic_cast<TqlxMemoView *>(report.FindObject("Cust"));
  auto *amount = dynamic_cast<TqlxMemoView *>(report.FindObject("Amt"));
  ASSERT_TRUE(cust && amount);
  Select({cust, amount});
  QTimer::singleShot(0, [] {
    auto *dialog = dynamic_cast<qlx::designer_ui::TqlxFrameEditorForm *>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->Click(feAllLines);
    dialog->findChild<QPushButton *>("OkB")->click();
  });
  ClickDialogButton("Frame");
  // Both objects must carry all four lines, not just the first one selected.
  for (TqlxMemoView *memo : {cust, amount})
    EXPECT_EQ(memo->Frame()->Typ(), (TqlxFrameTypes{ftLeft, ftRight, ftTop, ftBottom})) << memo->Name().toStdString();
}

TEST_F(DialogRows, EnterOnAnEventRowShowsTheCodePageAtItsNewHandler) {
  auto *memo = dynamic_cast<TqlxMemoView *>(report.FindObject("Cust"));
  ASSERT_TRUE(memo);
  Select({memo});
  TqlxObjectInspector *inspector = window->Inspector();
  // Tab 1 holds the events. It has to be chosen first, since MakeCurrent finds only rows of the
  // shown tab.
  inspector->Tabs()->setCurrentIndex(1);
  MakeCurrent("OnBeforePrint");
  QTest::keyClick(inspector->Edit(), Qt::Key_Return);
  QApplication::processEvents();

  // The handler's name is the object's name followed by the event's: "Cust" and "OnBeforePrint".
  EXPECT_EQ(memo->OnBeforePrint(), "CustOnBeforePrint");
  EXPECT_EQ(form.Page(), nullptr) << "the code page shows";
  EXPECT_TRUE(form.Modified());
  EXPECT_NE(report.ScriptText()->Text().indexOf("CustOnBeforePrint"), -1);
  const qlx::designer::TqlxTextPos caret = window->CodeHost()->Memo()->Model().CaretPos();
  EXPECT_EQ(caret.column, 3);
  EXPECT_EQ(form.ScriptLines().value(caret.line - 1).trimmed(), "") << "on the handler's empty body line";
  EXPECT_TRUE(form.ScriptLines().value(caret.line - 3).contains("CustOnBeforePrint"));
  EXPECT_EQ(inspector->Model().RowCount(), 0) << "the inspector shows the code page's empty selection";
}

} // namespace
