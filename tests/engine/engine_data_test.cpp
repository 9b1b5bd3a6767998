// Data levels: master/detail/sub-detail rows, groups with footers and totals,
// sub-reports in place, beside a band and in the page header, and stopping a
// run midway.
#include "engine_fixture.h"

#include "report/document/custom_engine.h"
#include "report/data/report_options.h"
#include "report/objects/bands.h"
#include "report/objects/report_page.h"

#include <QRegularExpression>
#include <cmath>
#include <map>

namespace {

using qlx::test::EngineTest;
using qlx::test::TRows;
using qlx::test::TTable;

class DataLevels : public EngineTest {};

TEST_F(DataLevels, DetailRowsFollowTheirMasterAndEmptyDetailsHideTheMaster) {
  Load("master_detail.qx3");
  const std::map<int, TRows> ordersOf = {{0, {{Variant("a1")}, {Variant("a2")}}}, {2, {{Variant("c1")}}}};
  TTable &customers = AddTable("Customers", {"name"}, {{Variant("a")}, {Variant("b")}, {Variant("c")}});
  TTable &orders = AddTable("Orders", {"item"}, {});
  orders.DataSet().OnFirst = [&](TqlxDataSet *) {
    auto found = ordersOf.find(customers.DataSet().RecNo());
    orders.Rows() = found == ordersOf.end() ? TRows{} : found->second;
    orders.DataSet().SetRangeEndCount(int(orders.Rows().size()));
  };
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  EXPECT_EQ(Pages().Texts(0), (QStringList{"a", "a1 1/1", "sub", "a2 2/2", "sub", "c", "c1 1/1", "sub"}));
}

TEST_F(DataLevels, GroupsPrintHeadersFootersAndTheirTotals) {
  Load("groups.qx3");
  const TRows rows = {{Variant("A"), Variant(1)}, {Variant("A"), Variant(2)},      {Variant("B"), Variant(5)},
                      {Variant("C"), Variant(3)}, {Variant("C"), Variant::Null()}, {Variant("C"), Variant(4)}};
  AddTable("Rows", {"city", "amount"}, rows);
  // The expected groups, computed from the rows.
  QStringList expected;
  int running = 0;
  for (size_t i = 0; i < rows.size();) {
    const QString city = rows[i][0].ToString();
    expected << city;
    int sum = 0, count = 0;
    for (; i < rows.size() && rows[i][0].ToString() == city; ++i) {
      expected << QString::number(++count);
      sum += rows[i][1].IsNull() ? 0 : rows[i][1].ToInt();
    }
    running += sum;
    expected << QString("%1 %2 %3").arg(sum).arg(count).arg(running);
  }
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  EXPECT_EQ(Pages().Texts(0), expected);

  // A footer hidden after a group of one row does not print, and its totals
  // start again.
  Find<TqlxGroupFooter>("GroupFooter1")->SetHideIfSingleDataRecord(true);
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  EXPECT_EQ(Pages().Texts(0), (QStringList{"A", "1", "2", "3 2 3", "B", "1", "C", "1", "2", "3", "7 3 15"}));
}

// Totals are found in footers only: calls in a title or a group header, printed
// before their rows, show nothing, and a second pass neither fills them nor
// adds the first pass's rows to the footer, summary and running totals.
TEST_F(DataLevels, TotalsPrintInFootersAndTheSameInADoublePass) {
  Load("totals_placement.qx3");
  AddTable("Rows", {"city", "amount"},
           {{Variant("A"), Variant(1)},
            {Variant("A"), Variant(2)},
            {Variant("B"), Variant(6)},
            {Variant("C"), Variant(3)},
            {Variant("C"), Variant(4)}});
  const std::vector<QStringList> expected = {
      {"title", "head A", "row 1", "row 2", "foot 3 1.5 1 2 2 run 3 2", "head B", "row 6", "foot 6 6 6 6 1 run 9 3",
       "head C", "page 9 3 1 6 3"},
      {"row 3", "row 4", "foot 7 3.5 3 4 2 run 16 5", "summary 16 3.2 1 6 5", "page 7 3.5 3 4 2"}};
  for (const bool doublePass : {false, true}) {
    Report().EngineOptions().SetDoublePass(doublePass);
    ASSERT_TRUE(Prepare()) << Errors().toStdString();
    ASSERT_EQ(Pages().PageCount(), int(expected.size())) << "double pass " << doublePass;
    for (size_t page = 0; page < expected.size(); ++page)
      EXPECT_EQ(Pages().Texts(int(page)), expected[page]) << "double pass " << doublePass << ", page " << page;
  }
}

// The first page's header, printed before the first row, shows that row in
// either pass, not the row the first of two passes ended on.
TEST_F(DataLevels, TheFirstPageHeaderShowsTheFirstRowInADoublePass) {
  Load("header_first_row.qx3");
  AddTable("Rows", {"city"}, {{Variant("A")}, {Variant("B")}, {Variant("C")}});
  for (const bool doublePass : {false, true}) {
    Report().EngineOptions().SetDoublePass(doublePass);
    ASSERT_TRUE(Prepare()) << Errors().toStdString();
    EXPECT_EQ(Pages().Texts(0), (QStringList{"head A", "A", "B", "C"})) << "double pass " << doublePass;
  }
}

// The outer group's header that starts together with an inner group kept
// together moves on with it, instead of standing alone at the bottom of the
// page (and, printed again on new pages, twice).
TEST_F(DataLevels, AnOuterGroupHeaderMovesOnWithTheKeptInnerGroup) {
  LoadTwoRegionsWithKeptCities();
  for (const bool reprinted : {false, true}) {
    Find<TqlxGroupHeader>("Outer")->SetReprintOnNewPage(reprinted);
    ASSERT_TRUE(Prepare()) << Errors().toStdString();
    ASSERT_EQ(Pages().PageCount(), 2) << "reprinted " << reprinted;
    EXPECT_EQ(Pages().Texts(0), (QStringList{"North", "Oslo", "1", "2"})) << "reprinted " << reprinted;
    EXPECT_EQ(Pages().Texts(1), (QStringList{"South", "Rome", "1", "2", "3"})) << "reprinted " << reprinted;
  }
}

TEST_F(DataLevels, ACollapsedDrillDownGroupHidesItsRowsAndNamesItself) {
  Load("groups.qx3");
  AddTable("Rows", {"city", "amount"},
           {{Variant("A"), Variant(1)}, {Variant("A"), Variant(2)}, {Variant("B"), Variant(5)}});
  auto *header = Find<TqlxGroupHeader>("GroupHeader1");
  header->SetDrillDown(true);
  header->SetShowFooterIfDrillDown(true);
  Report().EngineOptions().SetDestroyForms(false);
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  // The rows are passed but not printed, so the totals over them stay empty.
  EXPECT_EQ(Pages().Texts(0), (QStringList{"A", "0 0 0", "B", "0 0 0"}));
  EXPECT_EQ(header->DrillName(), "GroupHeader1.2");

  header->SetExpandDrillDown(true);
  Find<TqlxBand>("MasterData1")->SetVisible(true);
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  EXPECT_EQ(Pages().Texts(0), (QStringList{"A", "1", "2", "3 2 3", "B", "1", "5 1 8"}));

  // Groups toggled in the preview show the other way round, each on its own.
  Report().DrillState() = QStringList{"GroupHeader1.1"};
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  EXPECT_EQ(Pages().Texts(0), (QStringList{"A", "0 0 0", "B", "1", "5 1 5"}));
  header->SetExpandDrillDown(false);
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  EXPECT_EQ(Pages().Texts(0), (QStringList{"A", "1", "2", "3 2 3", "B", "0 0 3"}));
}

TEST_F(DataLevels, SubreportsPrintInPlaceAndBesideTheirBand) {
  Load("subreports.qx3");
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  const QStringList expected = {"MasterData1 0 70: master 1|in 1|in 2|in 3",
                                "MasterData3 10 20: side 1",
                                "MasterData3 30 20: side 2",
                                "MasterData3 50 20: side 3",
                                "MasterData3 70 20: side 4",
                                "MasterData1 90 70: master 2|in 1|in 2|in 3",
                                "MasterData3 100 20: side 1",
                                "MasterData3 120 20: side 2",
                                "MasterData3 140 20: side 3",
                                "MasterData3 160 20: side 4"};
  ASSERT_EQ(Pages().PageCount(), 1);
  EXPECT_EQ(Pages().Dump()[0], expected);
  // The copies made for the page are gone from the template.
  EXPECT_EQ(Find<TqlxBand>("MasterData1")->Objects().size(), 3u);
}

// The rows of a sub-report printed in place push what lies under it down;
// what stands beside it stays.
TEST_F(DataLevels, ASubreportInPlacePushesTheObjectsUnderItDown) {
  Load("subreport_in_place_above_objects.qx3");
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  ASSERT_EQ(Pages().PageCount(), 1);
  const auto &entries = Pages().Entries(0);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Line(), "MasterData1 0 90: master 1|below 1|beside 1|in 1|in 2|in 3");
  EXPECT_EQ(entries[0].objects, (QStringList{"Master 0 10", "InPlace 10 60", "Below 70 20", "Beside 30 20", "Inner 10 20",
                                               "Inner 30 20", "Inner 50 20"}));
  EXPECT_EQ(entries[1].top, 90);
  // The template keeps its design.
  EXPECT_EQ(Find<TqlxView>("Below")->Top(), 30);
  EXPECT_EQ(Find<TqlxView>("InPlace")->Height(), 20);
}

// A sub-report in place inside a sub-report in place prints its rows under
// each row of the outer one.
TEST_F(DataLevels, ASubreportInPlaceInsideOneInPlacePrintsItsRows) {
  Load("subreport_nested_in_place.qx3");
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  ASSERT_EQ(Pages().PageCount(), 1);
  const auto &entries = Pages().Entries(0);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Line(), "MasterData1 0 70: master 1|mid 1|in 1|in 2|mid 2|in 1|in 2");
  EXPECT_EQ(entries[0].objects, (QStringList{"Master 0 10", "Outer 10 60", "Mid 10 10", "In 20 10", "In 30 10",
                                               "Mid 40 10", "In 50 10", "In 60 10"}));
  EXPECT_EQ(Find<TqlxBand>("MasterData2")->Objects().size(), 2u);
}

TEST_F(DataLevels, ASubreportBesideASplitBandPrintsBesideItsLastPart) {
  Load("split_beside.qx3");
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  ASSERT_GE(Pages().PageCount(), 2) << "the long text is split";
  const double pageHeight = 100 * 3.7795;
  QStringList side;
  for (int page = 0; page < Pages().PageCount(); ++page)
    for (const auto &entry : Pages().Entries(page)) {
      if (entry.name != "MasterData2")
        continue;
      EXPECT_GE(entry.top, 0) << entry.Line().toStdString();
      EXPECT_LE(entry.top + entry.height, pageHeight) << entry.Line().toStdString();
      EXPECT_EQ(page, Pages().PageCount() - 1) << entry.Line().toStdString();
      side << entry.texts;
    }
  EXPECT_EQ(side, (QStringList{"side 1", "side 2", "side 3", "side 4", "side 5"}));
}

// A sub-report in the page header prints all its rows on every page, once
// also on a page that a sub-report beside a band went on to first.
TEST_F(DataLevels, ASubreportInThePageHeaderPrintsAllItsRowsOnEveryPage) {
  Load("subreport_in_page_header.qx3");
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  ASSERT_EQ(Pages().PageCount(), 2);
  QStringList rows;
  for (int page = 0; page < Pages().PageCount(); ++page) {
    QStringList header;
    for (const QString &text : Pages().Texts(page))
      (text.startsWith('h') ? header : rows) << text;
    EXPECT_EQ(header, (QStringList{"h1", "h2", "h3"})) << "page " << page + 1;
  }
  EXPECT_EQ(rows.filter(QRegularExpression("^[lr]\\d+$")).size(), 20 + 25);
  EXPECT_EQ(rows.removeDuplicates(), 0);
}

// The child of a band with a sub-report, beside it or in place, prints the
// band's own line numbers, not those of the sub-report's last row.
TEST_F(DataLevels, AChildAfterASubreportPrintsItsBandsLineNumbers) {
  Load("subreport_child_line.qx3");
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  ASSERT_EQ(Pages().PageCount(), 1);
  EXPECT_EQ(Pages().Texts(0).filter("child"), (QStringList{"child 1 1", "child 2 2", "child 1 1", "child 2 2"}));
}

// Two sub-reports beside a band kept together: the first runs past the page
// or column bottom and moves the block on; the second then starts beside the
// band where it now stands, and the first goes on under its own moved rows.
TEST_F(DataLevels, SubreportsBesideAMovedKeepBlockFollowTheirBand) {
  struct TCase {
    const char *name;
    int columns;
    double bandLeft;
  };
  for (const TCase &c : {TCase{"next page", 1, 0}, TCase{"next column", 2, 189}}) {
    SCOPED_TRACE(c.name);
    Load("subreports_beside_kept.qx3");
    auto *page = Find<TqlxReportPage>("Page1");
    page->SetColumns(c.columns);
    page->SetColumnWidth(50);
    ASSERT_TRUE(Prepare()) << Errors().toStdString();
    ASSERT_EQ(Pages().PageCount(), c.columns == 1 ? 2 : 1);
    std::map<QString, QStringList> placed;
    for (const auto &entry : Pages().Entries(Pages().PageCount() - 1))
      placed[entry.name] << entry.texts.join('|') + QString("@%1,%2").arg(std::round(entry.left)).arg(entry.top);
    EXPECT_EQ(placed["MasterData1"].last(), QString("m2@%1,0").arg(c.bandLeft));
    EXPECT_EQ(placed["MasterData3"].mid(placed["MasterData3"].size() - 4),
              (QStringList{QString("s1@%1,0").arg(c.bandLeft + 120), QString("s2@%1,20").arg(c.bandLeft + 120),
                           QString("s3@%1,40").arg(c.bandLeft + 120), QString("s4@%1,60").arg(c.bandLeft + 120)}));
    QStringList first = placed["MasterData2"].mid(placed["MasterData2"].size() - 12);
    for (int row = 1; row <= 12; ++row)
      EXPECT_EQ(first[row - 1], QString("f%1@%2,%3").arg(row).arg(c.bandLeft + 50).arg((row - 1) * 20));
  }
}

// A block kept together inside a sub-report beside a band moves on to the
// next page at the sub-report's place, not to the page's left edge, below the
// header printed again there (also a block of one row that nothing of is out yet).
TEST_F(DataLevels, AKeepBlockInsideASubreportMovesToItsPlaceOnTheNextPage) {
  for (const int details : {6, 0}) {
    SCOPED_TRACE(details);
    Load("subreport_keep_block.qx3");
    Find<TqlxDataBand>("DetailData2")->SetRowCount(details);
    Find<TqlxDataBand>("MasterData2")->SetRowCount(details ? 4 : 20);
    ASSERT_TRUE(Prepare()) << Errors().toStdString();
    ASSERT_EQ(Pages().PageCount(), 2);
    const auto &entries = Pages().Entries(1);
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[0].Line(), "Header1 0 20: head");
    EXPECT_EQ(entries[1].texts, QStringList{details ? "s3" : "s18"});
    for (size_t i = 1; i < entries.size(); ++i) {
      EXPECT_EQ(entries[i].left, 150) << entries[i].Line().toStdString();
      EXPECT_GE(entries[i].top, 20) << entries[i].Line().toStdString();
    }
  }
}

// A band kept with its child moves to the next page column with the rows of
// the sub-report beside it; the child follows below those rows, not below the
// band alone and over them.
TEST_F(DataLevels, AChildKeptWithABandAndItsSubreportFollowsBelowTheMovedRows) {
  Load("subreport_keep_child_columns.qx3");
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  ASSERT_EQ(Pages().PageCount(), 1);
  QStringList placed;
  for (const auto &entry : Pages().Entries(0))
    if (entry.name != "MasterData2")
      placed << entry.texts.join('|') + QString("@%1,%2").arg(std::round(entry.left)).arg(entry.top);
  EXPECT_EQ(placed, (QStringList{"m1@0,0", "c1@0,160", "m2@189,0", "c2@189,160"}));
}

// Two sub-reports beside a band both run on to the next page: the page the
// second one goes on from ends once, with one column footer.
TEST_F(DataLevels, APageTwoSubreportsRunOnFromHasOneColumnFooter) {
  Load("subreports_beside_column_footer.qx3");
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  ASSERT_EQ(Pages().PageCount(), 2);
  for (int page = 0; page < 2; ++page)
    EXPECT_EQ(Pages().Texts(page).count("column end"), 1) << "page " << page + 1;
}

// Two sub-reports beside a band both run on to the next page column: the
// column holds the header printed again once, and both go on below it.
TEST_F(DataLevels, AColumnTwoSubreportsRunOnToHasTheirHeaderOnce) {
  Load("subreports_beside_page_columns.qx3");
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  ASSERT_EQ(Pages().PageCount(), 1);
  QStringList heads, firstRows;
  for (const auto &entry : Pages().Entries(0)) {
    const QString placed = entry.texts.join('|') + QString("@%1,%2").arg(std::round(entry.left)).arg(entry.top);
    if (entry.name == "Header1")
      heads << placed;
    else if (entry.texts == QStringList{"f18"} || entry.texts == QStringList{"s18"})
      firstRows << placed;
  }
  EXPECT_EQ(heads, (QStringList{"head@0,0", "head@189,0"}));
  EXPECT_EQ(firstRows, (QStringList{"f18@239,20", "s18@309,20"}));
}

// The rows of a sub-report beside a row of a data band with columns print in
// that row's column, not in the first one over the rows there.
TEST_F(DataLevels, ASubreportBesideARowOfColumnsPrintsInItsColumn) {
  Load("subreport_beside_band_columns.qx3");
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  ASSERT_EQ(Pages().PageCount(), 1);
  QStringList placed;
  for (const auto &entry : Pages().Entries(0))
    placed << entry.texts.join('|') + QString("@%1,%2").arg(entry.left).arg(entry.top);
  EXPECT_EQ(placed, (QStringList{"m1@0,0", "s1@70,0", "s2@70,20", "m2@180,0", "s1@250,0", "s2@250,20", "m3@0,40",
                                 "s1@70,40", "s2@70,60"}));
}

TEST_F(DataLevels, SubreportsLeadingBackToARunningPageGiveAnErrorLine) {
  Load("subreport_loop.qx3");
  EXPECT_FALSE(Prepare());
  EXPECT_TRUE(Errors().contains("leads back to page \"Page2\"")) << Errors().toStdString();
}

// A stop in the first of two passes keeps that pass's pages: a second pass
// would stop at once and leave nothing.
TEST_F(DataLevels, StoppingARunKeepsThePagesMadeSoFar) {
  Load("list.qx3");
  TRows rows;
  for (int i = 1; i <= 40; ++i)
    rows.push_back({Variant("row " + QString::number(i)), Variant(i)});
  AddTable("Rows", {"name", "amount"}, rows);
  Report().OnBeforePrint = [this](TqlxComponent *object) {
    if (object->Name() == "MasterData1" && Report().Engine()->CurLine() == 20)
      Report().Engine()->StopReport();
  };
  for (const bool doublePass : {false, true}) {
    SCOPED_TRACE(doublePass ? "two passes" : "one pass");
    Report().EngineOptions().SetDoublePass(doublePass);
    ASSERT_TRUE(Prepare()) << Errors().toStdString();
    ASSERT_EQ(Pages().PageCount(), 2);
    const QStringList last = Pages().Dump()[1];
    // The level closes with its footer over the rows printed; no row follows.
    EXPECT_EQ(last.mid(last.size() - 3), (QStringList{"MasterData1 120 20: row 20", "Footer1 140 20: 210 20 10.5 1 20",
                                                      "PageFooter1 357.95 20: 90"}));
  }
}

} // namespace
