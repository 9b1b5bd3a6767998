// The inspector's event rows in every script dialect: Edit writes a handler
// once (and the saved template then runs it), a second Edit only moves the
// caret, a name the script lacks is written, a typed name it cannot declare is
// refused, the list offers the handlers that fit, and a designer that may not
// edit the script does nothing.
#include "designer/code/code_templates.h"
#include "designer/fake_designer.h"
#include "designer/inspector/editor_rows.h"
#include "designer/inspector/event_editor.h"
#include "designer/settings/designer_component.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

// A report in one dialect with an empty script and two text objects on its
// title, open in the designer on its page.
struct TEventScene {
  TqlxReport report;
  qlx::test::TCaretDesigner designer{nullptr};
  TqlxReportPage *page = nullptr;
  TqlxMemoView *memo = nullptr, *other = nullptr;
  TqlxPropertyList list{&designer};

  explicit TEventScene(const QString &dialect) {
    report.SetScriptLanguage(dialect);
    QStringList script;
    qlx::designer::MakeEmptyScript(script, dialect);
    report.ScriptText()->SetText(script.join("\r\n"));
    page = new TqlxReportPage(&report);
    page->SetName("Page1");
    auto *title = new TqlxReportTitle(page);
    title->SetName("ReportTitle1");
    title->SetBounds(0, 0, 700, 30);
    memo = new TqlxMemoView(title);
    memo->SetName("Memo1");
    memo->SetBounds(0, 0, 200, 20);
    memo->SetText("before");
    other = new TqlxMemoView(title);
    other->SetName("Memo2");
    designer.Setup(&report, false);
    designer.LoadReportIntoDesigner();
    designer.SetPage(page);
  }
  TqlxPropertyEditor &EventRow(TObject *object, const char *event) {
    TqlxPropertyEditor &row = qlx::test::RowOf(list, object, event);
    if (!dynamic_cast<TqlxEventProperty *>(&row))
      throw std::runtime_error(std::string("no event editor on ") + event);
    return row;
  }
  // What the inspector does after a change: the designer takes it into the report.
  bool EditAndCommit(TqlxPropertyEditor &row) {
    const bool changed = row.Edit();
    if (changed)
      designer.ObjectModified(TqlxDesignerController::lmInspector);
    return changed;
  }
};

struct EventEditor : testing::Test {
  TScopedHeadlessUI ui;
  void SetUp() override { qlx::test::RegisterStartUpEditors(); }
  void TearDown() override { qlx::test::RegisterStartUpEditors(); }
};

// A statement that gives Memo1 the text "ran", in each dialect.
struct DialectCase {
  const char *dialect;
  const char *statement;
};

TEST_F(EventEditor, EditWritesTheHandlerOnceAndTheSavedTemplateRunsIt) {
  const DialectCase cases[] = {{"PascalScript", "Memo1.Text := 'ran';"},
                               {"C++Script", "Memo1.Text = \"ran\";"},
                               {"BasicScript", "Memo1.Text = \"ran\""},
                               {"JScript", "Memo1.Text = \"ran\";"}};
  for (const DialectCase &c : cases) {
    SCOPED_TRACE(c.dialect);
    TEventScene s(c.dialect);

    EXPECT_TRUE(s.EditAndCommit(s.EventRow(s.memo, "OnBeforePrint")));
    EXPECT_EQ(s.memo->OnBeforePrint(), "Memo1OnBeforePrint");
    EXPECT_EQ(s.designer.Page(), nullptr) << "the code page shows";
    EXPECT_EQ(s.designer.column, 3);
    const int body = s.designer.line;
    ASSERT_EQ(qlx::test::CountDeclarations(s.designer.ScriptLines(), "Memo1OnBeforePrint"), 1);
    EXPECT_EQ(s.designer.ScriptLines().value(body - 1).trimmed(), "") << "the caret is on the empty body line";
    TqlxPropertyEditor &otherRow = s.EventRow(s.other, "OnBeforePrint");
    otherRow.FillValueList();
    EXPECT_EQ(otherRow.Values, QStringList{"Memo1OnBeforePrint"}) << "the handler that fits is offered";

    // Again: only the caret moves, to the start of the body line.
    s.designer.SetPage(s.page);
    EXPECT_FALSE(s.EditAndCommit(s.EventRow(s.memo, "OnBeforePrint")));
    EXPECT_EQ(qlx::test::CountDeclarations(s.designer.ScriptLines(), "Memo1OnBeforePrint"), 1);
    EXPECT_EQ(s.designer.line, body);
    EXPECT_EQ(s.designer.column, 1);

    // The template as saved compiles and runs the handler.
    QStringList lines = s.report.ScriptText()->Text().split("\r\n");
    ASSERT_EQ(lines.value(body - 1).trimmed(), "") << "the report holds the designer's script";
    lines[body - 1] = QString("  ") + c.statement;
    s.report.ScriptText()->SetText(lines.join("\r\n"));
    qlx::test::ScratchDir dir;
    s.report.SaveToFile(dir.File("events.qx3"));
    const auto run = qlx::test::RunTool(qlx::test::ReportDriverPath(), {dir.File("events.qx3"), "--errors", "--dump"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const QString dump = QString::fromStdString(run.out);
    EXPECT_TRUE(dump.contains("ran")) << run.out;
    EXPECT_FALSE(dump.contains("before")) << run.out;
  }
}

// The report's dialogs handler is called with one variable argument, the
// answer whether the report is built: the handler written declares it, and
// one that sets it false stops the build of the saved template.
TEST_F(EventEditor, TheRunDialogsHandlerTakesTheAnswerAsItsArgument) {
  const DialectCase cases[] = {{"PascalScript", "Result := False;"},
                               {"C++Script", "Result = false;"},
                               {"BasicScript", "Result = False"},
                               {"JScript", "Result = false;"}};
  for (const DialectCase &c : cases) {
    SCOPED_TRACE(c.dialect);
    TEventScene s(c.dialect);
    s.report.SetName("Report");
    EXPECT_TRUE(s.EditAndCommit(s.EventRow(&s.report, "OnRunDialogs")));
    EXPECT_EQ(s.report.OnRunDialogs(), "ReportOnRunDialogs");
    const int body = s.designer.line;
    const QStringList written = s.designer.ScriptLines();
    EXPECT_TRUE(written.value(body - 3).endsWith(qlx::designer::GetEventParams("TqlxRunDialogsEvent", c.dialect)))
        << written.value(body - 3).toStdString();
    TqlxPropertyEditor &row = s.EventRow(&s.report, "OnRunDialogs");
    row.FillValueList();
    EXPECT_EQ(row.Values, QStringList{"ReportOnRunDialogs"});

    QStringList lines = s.report.ScriptText()->Text().split("\r\n");
    lines[body - 1] = QString("  ") + c.statement;
    s.report.ScriptText()->SetText(lines.join("\r\n"));
    qlx::test::ScratchDir dir;
    s.report.SaveToFile(dir.File("dialogs.qx3"));
    const auto run = qlx::test::RunTool(qlx::test::ReportDriverPath(), {dir.File("dialogs.qx3"), "--dump"});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find("stopped before it was built"), std::string::npos) << run.err;
  }
}

TEST_F(EventEditor, ANameTheScriptLacksIsWrittenAndASelectionSharesTheNewHandler) {
  TEventScene s("PascalScript");
  s.memo->SetOnBeforePrint("Highlight");
  EXPECT_TRUE(s.EditAndCommit(s.EventRow(s.memo, "OnBeforePrint")));
  EXPECT_EQ(s.memo->OnBeforePrint(), "Highlight");
  EXPECT_EQ(qlx::test::CountDeclarations(s.designer.ScriptLines(), "Highlight"), 1);

  // Two objects without a handler: both are named after the first.
  s.designer.SetPage(s.page);
  auto merged = MergePropertyLists({s.memo, s.other}, &s.designer);
  EXPECT_TRUE(merged->FindItem("OnAfterPrint")->Editor->Edit());
  EXPECT_EQ(s.memo->OnAfterPrint(), "Memo1OnAfterPrint");
  EXPECT_EQ(s.other->OnAfterPrint(), "Memo1OnAfterPrint");
  EXPECT_EQ(qlx::test::CountDeclarations(s.designer.ScriptLines(), "Memo1OnAfterPrint"), 1);
}

TEST_F(EventEditor, ATypedNameTheScriptCannotDeclareIsRefused) {
  TEventScene s("PascalScript");
  // A handler the script itself declares stays choosable, whatever its name.
  s.report.ScriptText()->SetText(
      QString::fromUtf8("procedure Größe(Sender: TqlxComponent);\r\nbegin\r\nend;\r\n\r\nbegin\r\n\r\nend."));
  s.designer.LoadReportIntoDesigner();
  s.designer.SetPage(s.page);
  struct TypedCase {
    const char *typed;
    const char *stored; // nullptr: refused, the event keeps its handler
  };
  const TypedCase cases[] = {{"bad name!", nullptr}, {"1st", nullptr},   {"Memo1.Go", nullptr},
                             {"Grö", nullptr},
                             {" Shown ", "Shown"},   {"_Mine2", "_Mine2"}, {"Größe", "Größe"}, {"", ""}};
  for (const TypedCase &c : cases) {
    SCOPED_TRACE(c.typed);
    s.memo->SetOnBeforePrint("Kept");
    TqlxPropertyEditor &row = s.EventRow(s.memo, "OnBeforePrint");
    if (c.stored) {
      row.SetValueText(QString::fromUtf8(c.typed));
      EXPECT_EQ(s.memo->OnBeforePrint(), QString::fromUtf8(c.stored));
    } else {
      EXPECT_THROW(row.SetValueText(QString::fromUtf8(c.typed)), Exception);
      EXPECT_EQ(s.memo->OnBeforePrint(), "Kept");
    }
  }
}

TEST_F(EventEditor, NothingIsWrittenWhenTheScriptOrObjectMayNotChangeOrTheHandlerHasNoPlace) {
  TEventScene s("PascalScript");
  const QStringList script = s.designer.ScriptLines();
  {
    TqlxDesigner settings(nullptr);
    settings.SetRestrictions({drDontEditReportScript});
    EXPECT_FALSE(s.EditAndCommit(s.EventRow(s.memo, "OnBeforePrint")));
    EXPECT_EQ(s.designer.Page(), s.page) << "the code page does not show";
  }
  s.memo->SetRestrictions({rfDontModify});
  EXPECT_FALSE(s.EditAndCommit(s.EventRow(s.memo, "OnBeforePrint")));
  EXPECT_EQ(s.memo->OnBeforePrint(), "");
  EXPECT_EQ(s.designer.ScriptLines(), script);
  s.memo->SetRestrictions({});

  // A script without its main block: the name is taken back.
  s.report.ScriptText()->SetText("procedure Other;\r\nbegin\r\nend;");
  s.designer.LoadReportIntoDesigner();
  s.designer.SetPage(s.page);
  EXPECT_THROW(s.EventRow(s.memo, "OnBeforePrint").Edit(), Exception);
  EXPECT_EQ(s.memo->OnBeforePrint(), "");
}

} // namespace
