// The band tree: misplaced bands give error lines and no pages; bands at the
// same position are all printed; data sets used twice are refused.
#include "engine_fixture.h"

#include "report/objects/bands.h"
#include "report/objects/report_page.h"

namespace {

using qlx::test::EngineTest;

// Prepares small report templates and checks the outcome a caller sees: the result of Prepare, the
// exact text of Errors and the prepared pages. A refused report must return false, name its fault
// and, for misplaced bands, leave no page behind.
class BandTree : public EngineTest {};

TEST_F(BandTree, MisplacedBandsGiveErrorLinesAndNoPages) {
  const struct {
    const char *fixture, *error;
  } cases[] = {
      {"tree_unconnected_header.qx3", "Unconnected header/footer Footer1\nUnconnected header/footer Header1"},
      {"tree_group_footer_alone.qx3", "No group header for GroupFooter1"},
      {"tree_group_without_data.qx3", "No data band for the group GroupHeader1"},
      {"tree_subdetail_under_master.qx3", "Incorrect band position: SubdetailData1"},
  };
  for (const auto &c : cases) {
    Load(c.fixture);
    EXPECT_FALSE(Prepare()) << c.fixture;
    EXPECT_EQ(Errors(), c.error) << c.fixture;
    EXPECT_EQ(Pages().PageCount(), 0) << c.fixture;
  }
}

TEST_F(BandTree, BandsAtTheSamePositionAreAllPrintedInObjectOrder) {
  Load("same_position.qx3");
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  // The first band prints both of its rows before the second band starts, so the order is by band
  // and not by row number.
  EXPECT_EQ(Pages().Texts(0), (QStringList{"first 1", "first 2", "second 1"}));
}

TEST_F(BandTree, OneDataSetForReportAndPageIsRefused) {
  Load("list.qx3");
  qlx::test::TTable &rows = AddTable("Rows", {"name", "amount"}, {{Variant("a"), Variant(1)}});
  Report().SetDataSet(&rows.DataSet());
  Find<TqlxReportPage>("Page1")->SetDataSet(&rows.DataSet());
  EXPECT_FALSE(Prepare());
  EXPECT_EQ(Errors(), "Cannot use the same dataset for Report.DataSet and Page.DataSet");
  // Freeing the page only uncovers the next clash, a band bound to the same data set. Errors then
  // holds the second message alone, not both.
  Find<TqlxReportPage>("Page1")->SetDataSet(nullptr);
  EXPECT_FALSE(Prepare());
  EXPECT_EQ(Errors(), "Cannot use the same dataset for Report.DataSet and Band.DataSet");
}

} // namespace
