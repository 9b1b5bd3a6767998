// The cross-tab as report scripts see it: a matrix fed and queried from the
// script, the cell functions by name, and the errors a script gets for an
// index outside the cell levels or for an object that is no cross-tab.
#include "objects/cross/cross_view.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/exceptions.h"
#include "report/data/report_options.h"
#include "report/document/report.h"
#include "report/document/run_machinery_support.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"
#include "script/methods.h"
#include "script/script.h"

#include <gtest/gtest.h>

namespace {

class CrossScript : public ::testing::Test {
protected:
  CrossScript() {
    // Keeps the engine from putting up message windows, which nobody could answer in a test run.
    report.EngineOptions().SetNewSilentMode(simSilent);
    auto *page = new TqlxReportPage(&report);
    page->SetName("Page1");
    auto *band = new TqlxMasterData(page);
    band->SetName("Band1");
    // The pointer is kept for checks from C++; scripts reach the same object as Cross1, the name
    // set next.
    cross = new TqlxCrossView(band);
    cross->SetName("Cross1");
    (new TqlxMemoView(band))->SetName("Memo1");
    report.Script().AddMethod("procedure WriteLn(Value: Variant)",
                              [this](TObject *, const TvnHostClass *, const AnsiString &, TvnMethodHelper &caller) {
                                output += VarToStr(caller.ParamValue(0)).toStdString() + "\n";
                                return Variant::Null();
                              });
  }
  // Returns an empty string on success, the compile errors behind a prefix, or the message of the
  // exception that stopped the script. Output is cleared first, so it belongs to the latest run
  // only.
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

  // The headless interface and the run machinery are declared before the report so that they exist
  // when it is built and outlast its destruction.
  TScopedHeadlessUI ui;
  qlx::test::TRunMachinery machinery;
  TqlxReport report;
  TqlxCrossView *cross;
  std::string output;
};

TEST_F(CrossScript, FeedsAndQueriesTheMatrix) {
  EXPECT_EQ(Run("begin\n"
                "  Cross1.RowLevels := 2;\n"
                "  Cross1.CellFunctions[0] := cfAvg;\n"
                "  Cross1.ClearBeforePrint := False;\n"
                "  Cross1.BeginMatrix;\n"
                "  Cross1.AddValue([2020, 'Feb'], ['x'], [2]);\n"
                "  Cross1.AddValue([2020, 'Jan'], ['x'], [4]);\n"
                "  Cross1.AddValue([2021, 'Jan'], ['x'], [6]);\n"
                "  WriteLn(Cross1.CellFunctions[0] = cfAvg);\n"
                "end.")
                .toStdString(),
            "");
  EXPECT_EQ(output, "True\n");
  EXPECT_FALSE(cross->ClearBeforePrint());
  // The matrix is completed here, between the two scripts. It belongs to Cross1 and not to the
  // script, so compiling a new text does not lose the values.
  cross->CompleteMatrix();
  EXPECT_EQ(Run("var i: Integer;\n"
                "begin\n"
                "  WriteLn(Cross1.RowCount); WriteLn(Cross1.ColCount);\n"
                "  for i := 0 to Cross1.RowCount - 1 do\n"
                "  begin WriteLn(Cross1.IsTotalRow(i)); WriteLn(Cross1.IsGrandTotalRow(i)); end;\n"
                "  WriteLn(Cross1.IsTotalColumn(1)); WriteLn(Cross1.IsGrandTotalColumn(1));\n"
                "end.")
                .toStdString(),
            "");
  // The six rows are Feb and Jan of 2020, the 2020 total, Jan of 2021, the 2021 total and the
  // grand total; the two columns are x and its grand total. Each row writes its total flag and
  // then its grand total flag, and column 1 adds the final pair.
  EXPECT_EQ(output, "6\n2\nFalse\nFalse\nFalse\nFalse\nTrue\nFalse\nFalse\nFalse\nTrue\nFalse\nTrue\nTrue\nTrue\nTrue\n");
  // The grand total averages the three values themselves, (2 + 4 + 6) / 3 = 4; averaging the
  // yearly averages 3 and 6 would give 4.5.
  EXPECT_EQ(cross->GetCellValue(5, 1, 0).ToDouble(), 4);
}

TEST_F(CrossScript, BadIndexesAndObjectsAreScriptErrors) {
  for (const char *text :
       {"begin Cross1.CellFunctions[32] := cfSum; end.", "begin WriteLn(Cross1.CellFunctions[-1]); end.",
        "begin TqlxCrossView(Memo1).BeginMatrix; end."}) {
    EXPECT_FALSE(Run(text).isEmpty()) << text;
  }
  // Nothing in this test sets level 0 successfully, so it must still have its initial function.
  EXPECT_EQ(cross->CellFunctions(0), cfSum);
}

} // namespace
