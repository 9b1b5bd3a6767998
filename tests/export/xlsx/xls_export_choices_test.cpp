// The spreadsheet export's options as its dialog reads and writes them, and
// the save dialog after OK.
#include "export/xlsx/xls_export_choices.h"

#include "export/xlsx/xls_export.h"
#include "platform/forms/ui_services.h"
#include "report/document/report.h"

#include <gtest/gtest.h>

namespace {

// Takes the spreadsheet options on their round trip: loaded from a filter into a choices
// structure, changed as a dialog would, and stored back, either directly or by finishing the
// dialog with a file name. The tests read the filter afterwards to see what arrived.
TEST(XLSExportChoices, ContinuousFollowsEmptyLinesAndSuppressedHeadersBothWays) {
  struct Case {
    bool emptyLines, suppress, continuous;
  };
  // Either missing empty lines or suppressed headers is enough to load as continuous. Storing then
  // sets both options, so the second case comes back with its headers suppressed too.
  for (const Case &c : {Case{true, false, false}, Case{false, false, true}, Case{true, true, true}}) {
    TqlxXLSExport filter(TqlxCustomExportFilter::Unregistered{});
    filter.SetEmptyLines(c.emptyLines);
    filter.SetSuppressPageHeadersFooters(c.suppress);
    TqlxXLSExportChoices choices = LoadXLSExportChoices(filter);
    EXPECT_EQ(choices.Continuous, c.continuous);
    StoreXLSExportChoices(choices, filter);
    EXPECT_EQ(filter.EmptyLines(), !c.continuous);
    EXPECT_EQ(filter.SuppressPageHeadersFooters(), c.continuous);
  }
}

TEST(XLSExportChoices, FlagsGoBackIntoTheFilterAndTheSaveDialogNamesXlsx) {
  TScopedHeadlessUI ui;
  TqlxReport report;
  // The save dialog is expected to propose this name without its folder and with the new
  // extension.
  report.SetFileName("/reports/sales.qx3");
  TqlxXLSExport filter(TqlxCustomExportFilter::Unregistered{});
  filter.SetReport(&report);
  TqlxXLSExportChoices choices = LoadXLSExportChoices(filter);
  choices.MergeCells = false;
  choices.Pictures = false;
  choices.AsText = true;
  choices.FastExport = false;
  choices.PageBreaks = false;
  choices.OpenAfterExport = true;
  (*ui).fileAnswers.push_back("/tmp/chosen.xlsx");
  // This call uses up the single queued answer, so the same call at the end finds none and returns
  // 2.
  EXPECT_EQ(FinishXLSExportDialog(choices, filter), 1);
  EXPECT_FALSE(filter.MergeCells());
  EXPECT_FALSE(filter.ExportPictures());
  EXPECT_TRUE(filter.AsText());
  EXPECT_FALSE(filter.FastExport());
  EXPECT_FALSE(filter.PageBreaks());
  EXPECT_TRUE(filter.OpenExcelAfterExport());
  ASSERT_EQ((*ui).fileRequests.size(), 1u);
  EXPECT_EQ((*ui).fileRequests[0].fileName, "sales.xlsx");
  EXPECT_EQ((*ui).fileRequests[0].filter, "Excel file (*.xlsx)|*.xlsx");
  EXPECT_EQ((*ui).fileRequests[0].defaultSuffix, "xlsx"); // added in the dialog
  EXPECT_EQ(filter.FileName(), "/tmp/chosen.xlsx");
  EXPECT_EQ(FinishXLSExportDialog(choices, filter), 2); // no answer: cancelled
}

} // namespace
