// Database access from report scripts: filter and get-text events, bookmarks
// as handles, parameters, record counts through the adapter and through the
// report data set, members of components without a platform data set, and the
// dialog controls' list members.
#include "objects/db/ado_components.h"
#include "objects/dialog_controls.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/exceptions.h"
#include "report/data/report_data_sets.h"
#include "report/data/report_options.h"
#include "report/dialogs/dialog_page.h"
#include "report/document/report.h"
#include "report/document/run_machinery_support.h"
#include "report/objects/report_page.h"
#include "script/methods.h"
#include "script/script.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

class DatabaseScript : public ::testing::Test {
protected:
  // Builds a small shop database and the report objects that reach it. The names set here are the
  // identifiers the scripts use, so renaming an object breaks the script texts below.
  DatabaseScript() {
    report.EngineOptions().SetNewSilentMode(simSilent);
    auto *data = new TqlxDataPage(&report);
    data->SetName("Data");
    database = new TqlxADODatabase(data);
    database->SetName("ShopDB");
    database->SetConnectionText("Provider=SQLite;Data Source=" + dir.File("shop.db"));
    // The connection is given the text read back from the database object, not the literal passed
    // in above.
    database->Connection()->SetConnectionString(database->DatabaseName());
    // A new file: the driver opens existing files only, so sqlite3 makes it.
    qlx::test::RunTool("sqlite3", {dir.File("shop.db")},
                       "CREATE TABLE item(id INTEGER, name TEXT, qty INTEGER);"
                       "INSERT INTO item VALUES (1, 'pen', 5), (2, 'ink', 1), (3, 'cup', 9);");
    query = new TqlxADOQuery(data);
    query->SetName("Items");
    query->SetUserName("Items");
    query->SetDatabase(database);
    // The parameter in this text is what the scripts later find as least in Params; it needs a
    // value before the query is opened.
    query->SQL()->SetText("SELECT * FROM item WHERE qty >= :least ORDER BY id");
    // Adding the query to the report's data sets lets a script also find it through
    // Report.GetDataset, not only by its object name.
    report.DataSets().AddDataSet(query);
    bare = new TqlxADOTable(data);
    bare->SetName("Bare");
    report.Script().AddMethod("procedure WriteLn(Value: Variant)",
                              [this](TObject *, const TvnHostClass *, const AnsiString &, TvnMethodHelper &caller) {
                                output += VarToStr(caller.ParamValue(0)).toStdString() + "\n";
                                return Variant::Null();
                              });
  }
  // An empty result means that the script compiled and ran to its end. A compile error carries a
  // prefix, while a run-time error is returned as the bare message, which lets tests compare it
  // exactly.
  QString Run(const char *text) {
    output.clear();
    report.ScriptText()->SetText(text);
    if (!report.CompileScript())
      return "compile: " + report.Errors().Text();
    try {
      report.Script().Execute();
    } catch (const Exception &e) {
      return e.Message();
    }
    return {};
  }
  // Skipping here keeps googletest from running the test body, which would find no table without
  // the tool.
  void SetUp() override {
    if (!qlx::test::HaveTool("sqlite3"))
      GTEST_SKIP() << "the sqlite3 program is not installed";
  }

  TScopedHeadlessUI ui;
  qlx::test::TRunMachinery machinery;
  // The folder with the database file is declared before the report, so the report and its
  // connection are destroyed before the folder goes.
  qlx::test::ScratchDir dir;
  TqlxReport report;
  TqlxADODatabase *database;
  TqlxADOQuery *query;
  TqlxADOTable *bare;
  std::string output;
};

TEST_F(DatabaseScript, EventsParametersAndCounts) {
  // With least = 1 all three rows qualify. KeepBig then keeps pen (5) and cup (9), giving 2
  // through the adapter and through the report data set alike. The text filter alone would keep
  // pen and ink, so together with the event only pen remains, and its name is displayed as PEN!.
  // The parameter search finds LEAST at index 0 in spite of its case and gives -1 for an unknown
  // name, while ParamByName below raises an error for one. The doubled quotes are Pascal's way to
  // write a quote inside a string.
  EXPECT_EQ(Run("procedure KeepBig(DataSet: TDataSet; var Accept: Boolean);\n"
                "begin Accept := DataSet.FieldByName('qty').AsInteger > 4; end;\n"
                "procedure Shout(Sender: TField; var Text: String; DisplayText: Boolean);\n"
                "begin Text := UpperCase(Sender.AsString) + '!'; end;\n"
                "begin\n"
                "  Items.ParamByName('least').Value := 1;\n"
                "  Items.Active := True;\n"
                "  WriteLn(Items.RecordCount);\n"
                "  WriteLn(Items.Params.IndexOf('LEAST'));\n"
                "  WriteLn(Items.Params.IndexOf('Missing'));\n"
                "  Items.Query.OnFilterRecord := 'KeepBig';\n"
                "  Items.Query.Filtered := True;\n"
                "  WriteLn(Items.RecordCount);\n"
                "  WriteLn(Report.GetDataset('Items').RecordCount);\n"
                "  Items.Query.Filtered := False;\n"
                "  Items.Query.Filter := 'name LIKE ''%n%''';\n"
                "  Items.Query.Filtered := True;\n"
                "  WriteLn(Items.Query.RecordCount);\n"
                "  Items.FieldByName('name').OnGetText := 'Shout';\n"
                "  WriteLn(Items.FieldByName('name').DisplayText);\n"
                "  WriteLn(Items.Locate('NAME', 'PE', [loCaseInsensitive, loPartialKey]));\n"
                "end.")
                .toStdString(),
            "");
  // Through the report data set the count is the adapter's too; the text filter
  // and the filter event both have to pass.
  EXPECT_EQ(output, "3\n0\n-1\n2\n2\n1\nPEN!\nTrue\n");
  EXPECT_EQ(Run("begin Items.ParamByName('Missing'); end."), "Parameter \"Missing\" not found");
}

TEST_F(DatabaseScript, BookmarksAreHandles) {
  // Ordered by id, the rows are pen, ink and cup. The bookmark is taken on ink, Last moves on to
  // cup, and going back to the bookmark has to land on ink again.
  EXPECT_EQ(Run("var b: TBookmark;\n"
                "begin\n"
                "  Items.ParamByName('least').Value := 0;\n"
                "  Items.Active := True;\n"
                "  Items.Query.Next;\n"
                "  b := Items.Query.GetBookmark;\n"
                "  Items.Last;\n"
                "  Items.Query.GotoBookmark(b);\n"
                "  WriteLn(Items.FieldByName('name').AsString);\n"
                "  Items.Query.FreeBookmark(b);\n"
                "end.")
                .toStdString(),
            "");
  EXPECT_EQ(output, "ink\n");
  // A handle already freed, a number that was never a handle and an object that is no bookmark:
  // each has to end in an error instead of being used as a pointer.
  const char *const misuses[] = {
      "var b: TBookmark; begin Items.Active := True; b := Items.Query.GetBookmark; Items.Query.FreeBookmark(b); "
      "Items.Query.GotoBookmark(b); end.",
      "begin Items.Active := True; Items.Query.GotoBookmark(12345); end.",
      "begin Items.Active := True; Items.Query.GotoBookmark(Items); end.",
  };
  for (const char *script : misuses)
    EXPECT_FALSE(Run(script).isEmpty()) << script;
}

TEST_F(DatabaseScript, ExecSQLAppliesTheReportParameters) {
  // Replacing the text also replaces the parameters, so which can be looked up on the next line.
  query->SQL()->SetText("UPDATE item SET qty = qty + 100 WHERE id = :which");
  // The value is an expression that has to be evaluated when the statement is executed: 1 + 1
  // selects the row with id 2.
  query->ParamByName("which")->SetExpression("1 + 1");
  EXPECT_EQ(Run("begin Items.ExecSQL; end."), "");
  query->SQL()->SetText("SELECT qty FROM item WHERE id = 2");
  EXPECT_EQ(Run("begin Items.Active := True; WriteLn(Items.FieldByName('qty').AsInteger); end."), "");
  // Ink started with a quantity of 1, so one update gives 101; an update run twice would give 201.
  EXPECT_EQ(output, "101\n");
}

TEST_F(DatabaseScript, ComponentsWithoutADataSetRaise) {
  // The base data set class is created directly, so there is no table or query behind it to answer
  // the calls.
  TqlxDBDataset *lonely = new TqlxDBDataset(report.FindObject("Data"));
  lonely->SetName("Lonely");
  for (const char *script : {"begin WriteLn(Lonely.RecordCount); end.", "begin WriteLn(Lonely.IsEmpty); end.",
                             "begin Lonely.Locate('a', 1, [loPartialKey]); end."})
    EXPECT_TRUE(Run(script).contains("has no platform data set")) << script;
}

TEST_F(DatabaseScript, ListControlsOfDialogPages) {
  auto *page = new TqlxDialogPage(&report);
  page->SetName("Dialog1");
  auto *list = new TqlxCheckListBoxControl(page);
  list->SetName("Checks");
  list->Items()->SetText("a\nb\nc");
  auto *box = new TqlxListBoxControl(page);
  box->SetName("Box");
  box->Items()->SetText("x\ny");
  // Indexes count from 0, so Checked[1] is the item b and State[2] is c. Ticking or greying an
  // item is separate from selecting it: ItemIndex is set on its own and stays 2 whatever the boxes
  // show.
  EXPECT_EQ(Run("begin\n"
                "  Checks.Checked[1] := True;\n"
                "  Checks.State[2] := cbGrayed;\n"
                "  Checks.ItemIndex := 2;\n"
                "  Box.ItemIndex := 1;\n"
                "  WriteLn(Checks.Checked[1]); WriteLn(Checks.Checked[0]); WriteLn(Checks.State[2] = cbGrayed);\n"
                "  WriteLn(Checks.ItemIndex); WriteLn(Box.ItemIndex);\n"
                "end.")
                .toStdString(),
            "");
  EXPECT_EQ(output, "True\nFalse\nTrue\n2\n1\n");
}

} // namespace
