// A dialog control's Edit goes to its click handler in every script dialect:
// the first Edit writes the handler once, a second only moves the caret, and
// an OnClick naming a procedure the script lacks gets it written.
#include "designer/code/code_templates.h"
#include "designer/fake_designer.h"
#include "designer/workspace/page_popup.h"
#include "objects/dialog_controls.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/exceptions.h"
#include "report/dialogs/dialog_page.h"
#include "report/document/report.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogControlEditor, EditGoesToTheClickHandlerInEveryDialect) {
  for (const char *dialect : {"PascalScript", "C++Script", "BasicScript", "JScript"}) {
    SCOPED_TRACE(dialect);
    TScopedHeadlessUI ui;
    TqlxReport report;
    report.SetScriptLanguage(dialect);
    QStringList script;
    qlx::designer::MakeEmptyScript(script, dialect);
    report.ScriptText()->SetText(script.join("\r\n"));
    auto *page = new TqlxDialogPage(&report);
    page->SetName("DialogPage1");
    auto *button = new TqlxButtonControl(page);
    button->SetName("Button1");
    qlx::test::TCaretDesigner designer{nullptr};
    designer.Setup(&report, false);
    designer.LoadReportIntoDesigner();
    designer.SetPage(page);
    designer.SelectedObjects() = {button};

    ASSERT_TRUE(CanEditSelectedObject(designer));
    EXPECT_TRUE(EditSelectedObject(designer));
    EXPECT_EQ(button->OnClick(), "Button1OnClick");
    EXPECT_EQ(designer.Page(), nullptr) << "the code page shows";
    const int body = designer.line;
    EXPECT_EQ(designer.column, 3);
    ASSERT_EQ(qlx::test::CountDeclarations(designer.ScriptLines(), "Button1OnClick"), 1);
    EXPECT_EQ(designer.ScriptLines().value(body - 1).trimmed(), "") << "the caret is on the empty body line";
    EXPECT_NE(report.ScriptText()->Text().indexOf("Button1OnClick"), -1) << "the change is the report's";

    // Again: only the caret moves, to the body line's start.
    designer.SetPage(page);
    designer.SelectedObjects() = {button};
    EXPECT_FALSE(EditSelectedObject(designer));
    EXPECT_EQ(qlx::test::CountDeclarations(designer.ScriptLines(), "Button1OnClick"), 1);
    EXPECT_EQ(designer.column, 1);

    // A name the script lacks is written.
    button->SetOnClick("Confirm");
    designer.SetPage(page);
    designer.SelectedObjects() = {button};
    EXPECT_TRUE(EditSelectedObject(designer));
    EXPECT_EQ(qlx::test::CountDeclarations(designer.ScriptLines(), "Confirm"), 1);
    EXPECT_EQ(button->OnClick(), "Confirm");
  }
}

TEST(DialogControlEditor, AHandlerThatCannotBePlacedClearsOnClick) {
  TScopedHeadlessUI ui;
  TqlxReport report;
  report.SetScriptLanguage("PascalScript");
  // No main block: nowhere to put a handler.
  report.ScriptText()->SetText("procedure Other;\r\nbegin\r\nend;");
  auto *page = new TqlxDialogPage(&report);
  page->SetName("DialogPage1");
  auto *button = new TqlxButtonControl(page);
  button->SetName("Button1");
  button->SetOnClick("Missing");
  qlx::test::TCaretDesigner designer{nullptr};
  designer.Setup(&report, false);
  designer.LoadReportIntoDesigner();
  designer.SetPage(page);
  designer.SelectedObjects() = {button};
  EXPECT_THROW(EditSelectedObject(designer), Exception);
  EXPECT_EQ(button->OnClick(), "");
}

} // namespace
