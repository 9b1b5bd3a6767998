// A list report: rows across pages, page header and footer, footer totals,
// TotalPages# in a double pass and a second build of the same template.
#include "engine_fixture.h"

#include "platform/rtl/date_time.h"
#include "report/data/report_options.h"
#include "report/document/custom_engine.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"

#include <cmath>

namespace {

using qlx::test::EngineTest;
using qlx::test::TRows;

TRows NumberedRows(int count) {
  TRows rows;
  for (int i = 1; i <= count; ++i)
    rows.push_back({Variant("row " + QString::number(i)), Variant(i)});
  return rows;
}

class ListReport : public EngineTest {
protected:
  void SetUp() override {
    Load("list.qx3");
    AddTable("Rows", {"name", "amount"}, NumberedRows(40));
  }
};

TEST_F(ListReport, RowsFlowOverPagesWithHeadersFootersAndTotals) {
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  ASSERT_EQ(Pages().PageCount(), 3);
  const auto dump = Pages().Dump();
  // 377.95 px of page: header 40 + 15 rows of 20 + footer 20 leave no room for
  // a 16th row.
  EXPECT_EQ(dump[0].first(), "PageHeader1 0 40: Page 1 of 0");
  EXPECT_EQ(dump[0][1], "MasterData1 40 20: row 1");
  EXPECT_EQ(dump[0][15], "MasterData1 320 20: row 15");
  EXPECT_EQ(dump[0].last(), "PageFooter1 357.95 20: 120");
  EXPECT_EQ(dump[1][1], "MasterData1 40 20: row 16");
  EXPECT_EQ(dump[1].last(), "PageFooter1 357.95 20: 345");
  EXPECT_EQ(dump[2][10], "MasterData1 220 20: row 40");
  EXPECT_EQ(dump[2][11], "Footer1 240 20: 820 40 20.5 1 40");
  EXPECT_EQ(dump[2].last(), "PageFooter1 357.95 20: 355");
}

TEST_F(ListReport, DoublePassKnowsTheTotalPagesAndDropsTheFirstPass) {
  Report().EngineOptions().SetDoublePass(true);
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  ASSERT_EQ(Pages().PageCount(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Pages().Dump()[size_t(i)].first(), QString("PageHeader1 0 40: Page %1 of 3").arg(i + 1));
  EXPECT_EQ(Pages().Dump()[2].last(), "PageFooter1 357.95 20: 355");
}

// The host's manual build takes the place of the page's procedure and of its
// data bands; without it the procedure builds the page.
TEST_F(ListReport, AManualBuildPrintsOnlyTheBandsItShows) {
  Report().ScriptText()->SetText("procedure Build(Sender: Variant);\nbegin\nend;\nbegin\nend.");
  Find<TqlxReportPage>("Page1")->SetOnManualBuild("Build");
  auto names = [this](int page) {
    QStringList list;
    for (const auto &entry : Pages().Entries(page))
      list << entry.name;
    return list;
  };
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  EXPECT_EQ(names(0), QStringList({"PageHeader1", "PageFooter1"}));

  // Names, not addresses: a build may leave the report's objects restored anew.
  QStringList pagesBuilt;
  Report().OnManualBuild = [&](TqlxComponent *page) {
    pagesBuilt << page->Name();
    Report().Engine()->ShowBand(Find("MasterData1"));
    Report().Engine()->NewPage();
    Report().Engine()->ShowBand(Find("MasterData1"));
  };
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  EXPECT_EQ(pagesBuilt, QStringList({"Page1"}));
  ASSERT_EQ(Pages().PageCount(), 2);
  EXPECT_EQ(names(0), QStringList({"PageHeader1", "MasterData1", "PageFooter1"}));
  EXPECT_EQ(names(1), QStringList({"PageHeader1", "MasterData1", "PageFooter1"}));
}

TEST_F(ListReport, DateAndTimeShowTheRunsStartEachOnce) {
  Find<TqlxMemoView>("PageNo")->SetText("[Date] [Time]");
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  const TqlxCustomEngine &engine = *Report().Engine();
  EXPECT_EQ(engine.StartDate(), std::floor(engine.StartDate()));
  EXPECT_GE(engine.StartTime(), 0);
  EXPECT_LT(engine.StartTime(), 1);
  EXPECT_EQ(Pages().Dump()[0].first().toStdString(),
            ("PageHeader1 0 40: " + DateToStr(engine.StartDate()) + " " + TimeToStr(engine.StartTime())).toStdString());
}

TEST_F(ListReport, ASecondBuildGivesTheSamePages) {
  for (const bool destroyForms : {true, false}) {
    Report().EngineOptions().SetDestroyForms(destroyForms);
    ASSERT_TRUE(Prepare()) << Errors().toStdString();
    const auto first = Pages().Dump();
    ASSERT_TRUE(Prepare()) << Errors().toStdString();
    EXPECT_EQ(Pages().Dump(), first) << "DestroyForms " << destroyForms;
  }
}

} // namespace
