// The XML spreadsheet export's options as its dialog reads and writes them,
// and the save dialog after OK.
#include "export/xml_spreadsheet/xml_export_choices.h"

#include "export/xml_spreadsheet/xml_export.h"
#include "platform/forms/ui_services.h"
#include "report/document/report.h"

#include <gtest/gtest.h>

namespace {

// Checks the round trip between an export filter and the choices its dialog shows, then the file
// dialog that follows. LoadXMLExportChoices derives the choices from the filter's options and
// StoreXMLExportChoices writes them back, which may change options that were combined into one
// choice. FinishXMLExportDialog runs against a headless UI that hands out prepared answers and
// records each request.
TEST(XMLExportChoices, ContinuousFollowsEmptyLinesAndSuppressedHeadersBothWays) {
  struct Case {
    bool emptyLines, suppress, pageBreaks;
    bool continuous, shownBreaks;
  };
  // Continuous is on when empty lines are off or headers are suppressed, and it hides page breaks.
  // The third row enters with empty lines on and leaves with them off, because the single choice
  // sets both options.
  const Case cases[] = {
      {true, false, true, false, true},
      {false, false, true, true, false},
      {true, true, true, true, false},
      {true, false, false, false, false},
  };
  for (const Case &c : cases) {
    // A new filter for each row keeps the options stored by the row before out of the next one.
    TqlxXMLExport filter(TqlxCustomExportFilter::Unregistered{});
    filter.SetEmptyLines(c.emptyLines);
    filter.SetSuppressPageHeadersFooters(c.suppress);
    filter.SetExportPageBreaks(c.pageBreaks);
    const TqlxXMLExportChoices choices = LoadXMLExportChoices(filter);
    EXPECT_EQ(choices.Continuous, c.continuous);
    EXPECT_EQ(choices.PageBreaks, c.shownBreaks);
    StoreXMLExportChoices(choices, filter);
    EXPECT_EQ(filter.EmptyLines(), !c.continuous);
    EXPECT_EQ(filter.SuppressPageHeadersFooters(), c.continuous);
    EXPECT_EQ(filter.ExportPageBreaks(), c.shownBreaks);
  }
}

TEST(XMLExportChoices, PageRangeAndFlagsGoBackIntoTheFilter) {
  TqlxXMLExport filter(TqlxCustomExportFilter::Unregistered{});
  filter.PageRange = "2-3";
  TqlxXMLExportChoices choices = LoadXMLExportChoices(filter);
  EXPECT_EQ(choices.PageRange.Range, prPages);
  EXPECT_EQ(choices.PageRange.Pages, "2-3");
  // Pages still holds "2-3" here, so the store has to go by Range and empty the filter's page
  // range.
  choices.PageRange.Range = prCurrentPage;
  choices.Wysiwyg = false;
  choices.Background = false;
  choices.OpenAfterExport = true;
  StoreXMLExportChoices(choices, filter);
  EXPECT_TRUE(filter.PageRange.isEmpty());
  EXPECT_TRUE(filter.CurrentPageOnly);
  EXPECT_FALSE(filter.Wysiwyg());
  EXPECT_FALSE(filter.Background());
  EXPECT_TRUE(filter.OpenExcelAfterExport());
  // The same filter is used again on purpose: storing "all" must clear the current-page flag left
  // by the store above.
  choices.PageRange.Range = prAll;
  StoreXMLExportChoices(choices, filter);
  EXPECT_FALSE(filter.CurrentPageOnly);
}

TEST(XMLExportChoices, SaveDialogProposesANameAndCancelStopsTheExport) {
  TScopedHeadlessUI ui;
  TqlxReport report;
  report.SetFileName("C:\\reports\\sales.v2.qx3");
  TqlxXMLExport filter(TqlxCustomExportFilter::Unregistered{});
  filter.SetReport(&report);
  filter.SetDefaultPath("/tmp/out");
  (*ui).fileAnswers.push_back("/tmp/out/chosen.xls");
  EXPECT_EQ(FinishXMLExportDialog({}, filter), 1);
  ASSERT_EQ((*ui).fileRequests.size(), 1u);
  // The proposal is the report's name without its folder, and only the last extension is replaced,
  // so "sales.v2" survives.
  EXPECT_EQ((*ui).fileRequests[0].fileName, "sales.v2.xls");
  EXPECT_EQ((*ui).fileRequests[0].initialDir, "/tmp/out");
  EXPECT_EQ((*ui).fileRequests[0].filter, "XML Excel file (*.xls)|*.xls");
  EXPECT_EQ((*ui).fileRequests[0].defaultSuffix, "xls"); // added in the dialog
  EXPECT_TRUE((*ui).fileRequests[0].save);
  EXPECT_EQ(filter.FileName(), "/tmp/out/chosen.xls");

  // The one prepared answer was used up by the first call. Cancelling returns 2 and leaves the
  // file name as it was.
  EXPECT_EQ(FinishXMLExportDialog({}, filter), 2); // no answer: cancelled
  // Once the filter has a file name, that full path is proposed instead of one made from the
  // report's name.
  EXPECT_EQ((*ui).fileRequests[1].fileName, "/tmp/out/chosen.xls");
  EXPECT_EQ(filter.FileName(), "/tmp/out/chosen.xls");
}

TEST(XMLExportChoices, FilterTextsComeFromTheStringStore) {
  TqlxXMLExport filter(TqlxCustomExportFilter::Unregistered{});
  EXPECT_EQ(filter.FilterDescription(), "Excel table (XML)");
  // The extension carries its dot, while the save dialog's default suffix above has none.
  EXPECT_EQ(TqlxXMLExport::DefaultExtension(), ".xls");
}

} // namespace
