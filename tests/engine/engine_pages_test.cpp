// Pages and columns: title, header and footer flags, a title before the
// header that runs over a page, the summary (also after page columns), a page
// footer's child (also one growing with the page's total on a full page, and
// its events run once a page), page columns (also with too few column positions),
// data-band columns with children and details (and the page totals of a row of
// them that moves on), and a keep-together block
// moved to the next page with its page totals (also those of the page footer's
// child and of the column footer; and with a header first printed inside it),
// or kept where it is when it cannot fit below the next page's header, a kept
// group that runs on past its page, and the page totals of a row whose child
// runs on to the next page.
#include "engine_fixture.h"

#include "engine/prepared/preview_pages.h"
#include "engine/prepared/section_values.h"

#include "report/data/report_options.h"
#include "report/document/custom_preview_pages.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"
#include "report/objects/subreport.h"

#include <cmath>
#include <map>

namespace {

using qlx::test::EngineTest;
using qlx::test::TRecordingPages;

class PagesAndColumns : public EngineTest {
protected:
  // "text@left,top" of every band of page index.
  QStringList Placed(int index) {
    QStringList placed;
    for (const TRecordingPages::TEntry &entry : Pages().Entries(index))
      placed << entry.texts.join('|') + QString("@%1,%2").arg(std::round(entry.left)).arg(std::round(entry.top));
    return placed;
  }
};

TEST_F(PagesAndColumns, TitleHeaderFooterAndSummaryFollowTheirFlags) {
  Load("paging.qx3");
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  ASSERT_EQ(Pages().PageCount(), 2);
  QStringList first = {"title"};
  for (int i = 1; i <= 16; ++i)
    first << QString::number(i);
  EXPECT_EQ(Pages().Texts(0), first) << "no page header or footer on the first page";
  QStringList second = {"header 2"};
  for (int i = 17; i <= 30; ++i)
    second << QString::number(i);
  second << "summary"
         << "465";
  EXPECT_EQ(Pages().Texts(1), second) << "the footer's total covers both pages";
}

// The title comes first: when it runs on, page 1 holds title lines alone and
// the header opens page 2, above the rest of the title, where it is printed once.
TEST_F(PagesAndColumns, ATitleBeforeTheHeaderThatRunsOnPushesTheHeaderToPageTwo) {
  Load("title_split_before_header.qx3");
  AddTable("Rows", {"name"}, {{Variant("Ann")}, {Variant("Bob")}});
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  ASSERT_EQ(Pages().PageCount(), 2);
  auto names = [this](int page) {
    QStringList list;
    for (const auto &entry : Pages().Entries(page))
      list << entry.name;
    return list;
  };
  EXPECT_EQ(names(0), QStringList({"ReportTitle1"}));
  EXPECT_EQ(names(1), QStringList({"PageHeader1", "ReportTitle1", "MasterData1", "MasterData1"}));
  EXPECT_EQ(Pages().Texts(1)[0], "header 2");
  EXPECT_TRUE(Pages().Texts(1)[1].endsWith("t30")) << Pages().Texts(1)[1].toStdString();
}

TEST_F(PagesAndColumns, PageColumnsFillLeftToRightThenANewPage) {
  Load("columns.qx3");
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  ASSERT_EQ(Pages().PageCount(), 2);
  const QStringList page1 = Placed(0);
  ASSERT_EQ(page1.size(), 36);
  EXPECT_EQ(page1[0], "col@0,0");
  EXPECT_EQ(page1[17], "17@0,340");
  // Only the first column has a stored position: the second lies one column
  // width on.
  EXPECT_EQ(page1[18], "col@189,0");
  EXPECT_EQ(page1[19], "18@189,20");
  EXPECT_EQ(page1[35], "34@189,340");
  EXPECT_EQ(Placed(1).mid(0, 2), (QStringList{"col@0,0", "35@0,20"}));
  EXPECT_EQ(Placed(1).size(), 7);
}

TEST_F(PagesAndColumns, DataBandColumnsPlaceRowsSideBySide) {
  Load("band_columns.qx3");
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  EXPECT_EQ(Placed(0), (QStringList{"1@0,0", "2@100,0", "3@0,20", "4@100,20", "5@0,40"}));
}

// A child prints under its own row in that row's column, and a row that does
// not fit the page moves on with its children.
TEST_F(PagesAndColumns, ChildrenOfDataBandColumnsStayInTheirRowsColumn) {
  Load("band_columns_child.qx3");
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  ASSERT_EQ(Pages().PageCount(), 2);
  const QStringList page1 = Placed(0);
  ASSERT_EQ(page1.size(), 36);
  EXPECT_EQ(page1.mid(0, 4), (QStringList{"r1@0,0", "c1@0,20", "r2@100,0", "c2@100,20"}));
  EXPECT_EQ(page1.mid(32), (QStringList{"r17@0,320", "c17@0,340", "r18@100,320", "c18@100,340"}));
  EXPECT_EQ(Placed(1), (QStringList{"r19@0,0", "c19@0,20", "r20@100,0", "c20@100,20", "r21@0,40", "c21@0,60"}));
}

// The details of a row print under it in its column; the next column starts
// level with the row. Details that run on to the next page end the row of
// columns there.
TEST_F(PagesAndColumns, DetailsOfDataBandColumnsPrintUnderTheirRowInItsColumn) {
  struct TCase {
    int masters, details;
    std::vector<QStringList> pages;
  };
  auto rows = [](const QString &prefix, int from, int to, int left, int top) {
    QStringList list;
    for (int i = from; i <= to; ++i)
      list << QString("%1%2@%3,%4").arg(prefix).arg(i).arg(left).arg(top + (i - from) * 20);
    return list;
  };
  const std::vector<TCase> cases = {
      {3, 2, {QStringList{"m1@0,0"} + rows("d", 1, 2, 0, 20) + QStringList{"m2@100,0"} + rows("d", 1, 2, 100, 20) +
               QStringList{"m3@0,60"} + rows("d", 1, 2, 0, 80)}},
      {4, 9, {QStringList{"m1@0,0"} + rows("d", 1, 9, 0, 20) + QStringList{"m2@100,0"} + rows("d", 1, 9, 100, 20) +
                  QStringList{"m3@0,200"} + rows("d", 1, 7, 0, 220),
              rows("d", 8, 9, 0, 0) + QStringList{"m4@0,40"} + rows("d", 1, 9, 0, 60)}},
  };
  Load("band_columns_details.qx3");
  for (const TCase &c : cases) {
    Find<TqlxDataBand>("MasterData1")->SetRowCount(c.masters);
    Find<TqlxDataBand>("DetailData1")->SetRowCount(c.details);
    ASSERT_TRUE(Prepare()) << Errors().toStdString();
    ASSERT_EQ(Pages().PageCount(), int(c.pages.size())) << c.details << " details";
    for (int page = 0; page < Pages().PageCount(); ++page)
      EXPECT_EQ(Placed(page), c.pages[size_t(page)]) << c.details << " details, page " << page + 1;
  }
}

// A footer after each row prints under its row in that row's column, not
// over the row in the first column.
TEST_F(PagesAndColumns, AFooterAfterEachRowOfColumnsPrintsUnderItsRow) {
  Load("band_columns_footer_after_each.qx3");
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  EXPECT_EQ(Placed(0), (QStringList{"r1@0,0", "f1@0,20", "r2@100,0", "f2@100,20", "r3@0,40", "f3@0,60"}));
}

// A row of columns taller than a whole page is split in its column from where
// it stands, as a row without columns is, instead of running past the page's
// bottom; the next row starts in the first column below its last part.
TEST_F(PagesAndColumns, ARowOfColumnsTallerThanAPageIsSplitInItsColumn) {
  struct TCase {
    int tallRow;
    std::vector<QStringList> pages;
  };
  const std::vector<TCase> cases = {
      {3, {{"r1@0,0", "r2@100,0", "r3@0,20"}, {"word46@0,0", "r4@0,109", "r5@100,109", "r6@0,129"}}},
      {4, {{"r1@0,0", "r2@100,0", "r3@0,20", "r4@100,20"}, {"word46@100,0", "r5@0,109", "r6@100,109"}}},
  };
  QStringList words;
  for (int i = 0; i < 60; ++i)
    words << QString("word%1").arg(i);
  Load("band_columns_tall_row.qx3");
  for (const TCase &c : cases) {
    Find<TqlxMemoView>("Row")->SetText(
        QString("r[Line][IIF(<Line> = %1, ' %2', '')]").arg(c.tallRow).arg(words.join(' ')));
    ASSERT_TRUE(Prepare()) << Errors().toStdString();
    ASSERT_EQ(Pages().PageCount(), int(c.pages.size())) << "tall row " << c.tallRow;
    for (int page = 0; page < Pages().PageCount(); ++page) {
      QStringList firstWords;
      for (const QString &placed : Placed(page))
        firstWords << placed.section(' ', 0, 0).section('@', 0, 0) + "@" + placed.section('@', -1);
      EXPECT_EQ(firstWords, c.pages[size_t(page)]) << "tall row " << c.tallRow << ", page " << page + 1;
    }
  }
}

// A row of columns that does not fit above the page footer moves on to the
// next page and counts in that page's totals, not in the one it left (also
// when each of its rows is kept with its children).
TEST_F(PagesAndColumns, ARowOfColumnsMovedOnCountsInTheTotalsOfThePageItLandsOn) {
  const struct {
    int columns;
    bool keepChild;
    QStringList footers; // count and sum of every page
  } cases[] = {
      {1, false, {"11 66", "11 187", "11 308", "7 259"}},
      {2, false, {"22 253", "18 567"}},
      {3, false, {"33 561", "7 259"}},
      {3, true, {"33 561", "7 259"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(QString("%1 columns, keep child %2").arg(c.columns).arg(c.keepChild).toStdString());
    Load("band_columns_page_totals.qx3");
    auto *band = Find<TqlxDataBand>("MasterData1");
    band->SetColumns(c.columns);
    band->SetKeepChild(c.keepChild);
    ASSERT_TRUE(Prepare()) << Errors().toStdString();
    QStringList footers;
    for (int index = 0; index < Pages().PageCount(); ++index)
      for (const TRecordingPages::TEntry &entry : Pages().Entries(index))
        if (entry.name == "PageFooter1")
          footers << entry.texts;
    EXPECT_EQ(footers, c.footers);
  }
}

// A row of columns that moves on leaves the column footer directly under the
// rows that stay, above the page footer, not where the moved row ended. Each
// record kept together is one column of the row: the row moves whole all the
// same, and counts on the page it lands on.
TEST_F(PagesAndColumns, AColumnFooterStandsUnderTheRowsLeftWhenARowOfColumnsMovesOn) {
  for (const bool keepTogether : {false, true}) {
    SCOPED_TRACE(keepTogether ? "each record kept together" : "records not kept");
    Load("band_columns_column_footer.qx3");
    Find<TqlxDataBand>("MasterData1")->SetKeepTogether(keepTogether);
    ASSERT_TRUE(Prepare()) << Errors().toStdString();
    ASSERT_EQ(Pages().PageCount(), 2);
    const QStringList page1 = Placed(0);
    ASSERT_EQ(page1.size(), 18);
    EXPECT_EQ(page1[15], "16@100,280");
    EXPECT_EQ(page1.mid(16), (QStringList{"cf 16@0,320", "pf@0,358"}));
    EXPECT_EQ(Placed(1), (QStringList{"17@0,0", "18@100,0", "19@0,40", "20@100,40", "cf 4@0,80", "pf@0,358"}));
  }
}

// A header kept with the first row of columns goes with that row when the row
// moves on, also when each record is kept together.
TEST_F(PagesAndColumns, AHeaderKeptWithTheFirstRowOfColumnsMovesOnWithIt) {
  for (const bool keepTogether : {false, true}) {
    SCOPED_TRACE(keepTogether ? "each record kept together" : "records not kept");
    Load("band_columns_keep_header.qx3");
    Find<TqlxDataBand>("MasterData1")->SetKeepTogether(keepTogether);
    ASSERT_TRUE(Prepare()) << Errors().toStdString();
    ASSERT_EQ(Pages().PageCount(), 2);
    EXPECT_EQ(Placed(0), QStringList{"title@0,0"});
    EXPECT_EQ(Placed(1), (QStringList{"head@0,0", "1@0,20", "2@100,20", "3@0,60", "4@100,60"}));
  }
}

// A footer kept with the last row of columns takes the whole row along, and
// the row counts on the page it lands on.
TEST_F(PagesAndColumns, AFooterKeptWithTheLastRowOfColumnsTakesTheWholeRowAlong) {
  Load("band_columns_keep_footer.qx3");
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  ASSERT_EQ(Pages().PageCount(), 2);
  EXPECT_EQ(Placed(0), (QStringList{"title@0,0", "1@0,240", "2@100,240", "cf 3@0,280"}));
  EXPECT_EQ(Placed(1), (QStringList{"3@0,0", "4@100,0", "foot 4@0,40", "cf 7@0,80"}));
}

// A record kept with its details that moves on stays in its column: the
// details that follow it print under it, not one column away from it.
TEST_F(PagesAndColumns, ARecordKeptWithItsDetailsMovesOnInItsColumn) {
  Load("band_columns_keep_details.qx3");
  // The fourth record, in the second column, is too tall to end on the first page.
  Find<TqlxMemoView>("Row")->SetText("m[Line][IIF(<Line> = 4, ' and some more words to wrap', '')]");
  Find<TqlxMemoView>("Row")->SetStretchMode(smActualHeight);
  Find<TqlxDataBand>("MasterData1")->SetStretched(true);
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  ASSERT_EQ(Pages().PageCount(), 2);
  QStringList lefts;
  for (const TRecordingPages::TEntry &entry : Pages().Entries(1))
    lefts << entry.texts.join('|').section(' ', 0, 0) + QString("@%1").arg(std::round(entry.left));
  EXPECT_EQ(lefts, (QStringList{"m4@100", "d1@100", "d2@100", "d3@100", "d4@100", "d5@100", "d6@100", "d7@100", "d8@100"}));
}

// The summary spans the page. After data that ended in the second page column
// it goes across the page below both columns, or on a new page when no room
// is left there; after data that ended in the first it follows the data.
TEST_F(PagesAndColumns, ASummaryAfterTheSecondColumnGoesAcrossThePageBelowBothColumns) {
  struct TCase {
    double rowHeight;
    int rows;
    int summaryPage;
    QString summary;
  };
  const std::vector<TCase> cases = {
      {20, 24, 1, "summary@0,0"},
      {50, 10, 0, "summary@0,350"},
      {20, 10, 0, "summary@0,200"},
  };
  Load("summary_columns.qx3");
  for (const TCase &c : cases) {
    Find<TqlxBand>("MasterData1")->SetHeight(c.rowHeight);
    Find<TqlxDataBand>("MasterData1")->SetRowCount(c.rows);
    ASSERT_TRUE(Prepare()) << Errors().toStdString();
    ASSERT_EQ(Pages().PageCount(), c.summaryPage + 1) << c.summary.toStdString();
    EXPECT_EQ(Placed(c.summaryPage).last(), c.summary);
    for (const auto &entry : Pages().Entries(c.summaryPage))
      EXPECT_LE(entry.left + entry.width, 377.96) << entry.Line().toStdString();
  }
}

// A page footer's child prints under it; the two end at the page's bottom
// and the rows stop above them. Where the footer is not printed, neither is
// its child.
TEST_F(PagesAndColumns, APageFootersChildPrintsUnderItAtThePageBottom) {
  Load("page_footer_child.qx3");
  ASSERT_EQ(Find<TqlxPageFooter>("PageFooter1")->Child(), Find("Child1")) << "the child is read with the footer";
  const double bottom = 100 * 3.77953;
  struct TCase {
    bool onFirstPage;
    QStringList page1End, page2End;
  };
  const std::vector<TCase> cases = {
      {true, {"16@0,300", "footer 1@0,338", "child 1@0,358"}, {"20@0,60", "footer 2@0,338", "child 2@0,358"}},
      {false, {"15@0,280", "16@0,300"}, {"20@0,60", "footer 2@0,338", "child 2@0,358"}},
  };
  for (const TCase &c : cases) {
    // Each run reloads the template: the objects are looked up again.
    Find<TqlxPageFooter>("PageFooter1")->SetPrintOnFirstPage(c.onFirstPage);
    ASSERT_TRUE(Prepare()) << Errors().toStdString();
    ASSERT_EQ(Pages().PageCount(), 2);
    EXPECT_EQ(Placed(0).mid(Placed(0).size() - c.page1End.size()), c.page1End) << c.onFirstPage;
    EXPECT_EQ(Placed(1).mid(Placed(1).size() - c.page2End.size()), c.page2End) << c.onFirstPage;
    for (int page = 0; page < 2; ++page)
      for (const auto &entry : Pages().Entries(page))
        EXPECT_LE(entry.top + entry.height, bottom) << entry.Line().toStdString();
  }
}

// A stretched child of the page footer that grows keeps the footer chain
// inside the page: the rows stop above what it grows to and the chain ends at
// the page's bottom, on the first page as on the next; one that grows only
// with the page's total moves up into the room left under the rows.
TEST_F(PagesAndColumns, APageFootersGrowingChildEndsAtThePageBottomBelowTheRows) {
  Load("page_footer_child.qx3");
  const double bottom = 100 * 3.77953;
  struct TCase {
    QString text;
    int rows, pages, rowsOnPage1;
    double footerTop, childHeight;
  };
  const QString growsWithTotal = "[IIF(SUM(<Line>, MasterData1) > 100, 'a' + #13#10 + 'b' + #13#10 + 'c', 'x')]";
  const std::vector<TCase> cases = {
      {"child [Page#]", 20, 2, 16, 338, 20},
      {"child [Page#]\nsecond line\nthird line", 20, 2, 15, 310, 48},
      {growsWithTotal, 14, 1, 14, 310, 48},
  };
  for (const TCase &c : cases) {
    // Each run reloads the template: the objects are looked up again.
    Find<TqlxChild>("Child1")->SetStretched(true);
    auto *kid = Find<TqlxMemoView>("Kid");
    kid->SetStretchMode(smActualHeight);
    kid->SetText(c.text);
    Find<TqlxDataBand>("MasterData1")->SetRowCount(c.rows);
    ASSERT_TRUE(Prepare()) << Errors().toStdString();
    ASSERT_EQ(Pages().PageCount(), c.pages) << c.text.toStdString();
    for (int page = 0; page < c.pages; ++page) {
      std::map<QString, TRecordingPages::TEntry> last;
      int rows = 0;
      double rowsBottom = 0;
      for (const auto &entry : Pages().Entries(page)) {
        last[entry.name] = entry;
        if (entry.name == "MasterData1") {
          ++rows;
          rowsBottom = std::max(rowsBottom, entry.top + entry.height);
        }
      }
      const auto &footer = last["PageFooter1"], &printedChild = last["Child1"];
      const std::string where = c.text.toStdString() + " page " + std::to_string(page + 1);
      if (page == 0) {
        EXPECT_EQ(rows, c.rowsOnPage1) << where;
      }
      EXPECT_EQ(std::round(footer.top), c.footerTop) << where;
      EXPECT_NEAR(printedChild.top, footer.top + footer.height, 0.01) << where;
      EXPECT_NEAR(printedChild.height, c.childHeight, 0.01) << where;
      EXPECT_NEAR(printedChild.top + printedChild.height, bottom, 0.01) << where;
      EXPECT_LE(rowsBottom, footer.top + 0.01) << where;
    }
  }
}

// A page footer's child that grows only with what the page's rows bring (its
// total) on a page the rows fill: the rows leave it room once it has grown,
// and a row that makes it grow past them moves on to the next page, counted
// there. Every row prints, and the footer chain is whole on its page.
TEST_F(PagesAndColumns, APageFooterGrowingAtThePageEndStaysWholeOnAFullPage) {
  Load("page_footer_child.qx3");
  const double bottom = 100 * 3.77953;
  struct TCase {
    int over;                      // the total past which the child grows
    QStringList totals;            // the footer's total on each page
    std::vector<int> rowsPerPage;
    std::vector<double> childHeights;
  };
  const TCase cases[] = {
      // It grows with row 14, with room left: row 16 no longer fits.
      {100, {"120", "90"}, {15, 5}, {48, 20}},
      // It grows with row 16, the last that fits, which goes on to page 2.
      {130, {"120", "90"}, {15, 5}, {20, 20}},
      // It grows with row 17 (on no page of 16 rows): nothing moves.
      {200, {"136", "74"}, {16, 4}, {20, 20}},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.over);
    // Each run reloads the template: the objects are looked up again.
    Find<TqlxChild>("Child1")->SetStretched(true);
    Find<TqlxMemoView>("Foot")->SetText("[SUM(<Line>, MasterData1)]");
    auto *kid = Find<TqlxMemoView>("Kid");
    kid->SetStretchMode(smActualHeight);
    kid->SetText(QString("[IIF(SUM(<Line>, MasterData1) > %1, 'a' + #13#10 + 'b' + #13#10 + 'c', 'x')]").arg(c.over));
    ASSERT_TRUE(Prepare()) << Errors().toStdString();
    ASSERT_EQ(Pages().PageCount(), int(c.rowsPerPage.size()));
    QStringList totals, rowTexts;
    for (int page = 0; page < Pages().PageCount(); ++page) {
      std::map<QString, TRecordingPages::TEntry> last;
      int rows = 0;
      double rowsBottom = 0;
      for (const auto &entry : Pages().Entries(page)) {
        last[entry.name] = entry;
        EXPECT_LE(entry.top + entry.height, bottom + 0.01) << entry.Line().toStdString();
        if (entry.name == "MasterData1") {
          ++rows;
          rowsBottom = std::max(rowsBottom, entry.top + entry.height);
          rowTexts << entry.texts;
        }
      }
      const auto &footer = last["PageFooter1"], &child = last["Child1"];
      totals << footer.texts.join('|');
      EXPECT_EQ(rows, c.rowsPerPage[size_t(page)]) << "page " << page + 1;
      EXPECT_NEAR(child.height, c.childHeights[size_t(page)], 0.01) << "page " << page + 1;
      EXPECT_NEAR(child.top, footer.top + footer.height, 0.01) << "page " << page + 1;
      EXPECT_NEAR(child.top + child.height, bottom, 0.01) << "page " << page + 1;
      EXPECT_LE(rowsBottom, footer.top + 0.01) << "page " << page + 1;
    }
    EXPECT_EQ(totals, c.totals);
    QStringList expectedRows;
    for (int row = 1; row <= 20; ++row)
      expectedRows << QString::number(row);
    EXPECT_EQ(rowTexts, expectedRows);
  }
}

// A stretched page footer chain is measured when each page opens, but its
// events (and its objects' events) run once for each footer printed.
TEST_F(PagesAndColumns, APageFootersStretchedChainRunsItsEventsOncePerPage) {
  Load("page_footer_child.qx3");
  Find<TqlxChild>("Child1")->SetStretched(true);
  Find<TqlxMemoView>("Kid")->SetStretchMode(smActualHeight);
  std::map<QString, int> before, after;
  Report().OnBeforePrint = [&](TqlxComponent *object) { ++before[object->Name()]; };
  Report().OnAfterPrint = [&](TqlxComponent *object) { ++after[object->Name()]; };
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  ASSERT_EQ(Pages().PageCount(), 2);
  for (const char *name : {"PageFooter1", "Foot", "Child1", "Kid"}) {
    EXPECT_EQ(before[name], 2) << name;
    EXPECT_EQ(after[name], 2) << name;
  }
  EXPECT_EQ(Placed(1).mid(Placed(1).size() - 3), (QStringList{"20@0,60", "footer 2@0,338", "child 2@0,358"}));
}

// The page footer ends its page: a new page asked for while it prints (by
// its event, or by an object in it that finds no room) does not close the
// page again from within, and the report builds as without it.
TEST_F(PagesAndColumns, ANewPageAskedForByThePageFooterLeavesItsPageAsItIs) {
  Load("page_footer_child.qx3");
  Report().OnBeforePrint = [this](TqlxComponent *object) {
    if (object->Name() == "PageFooter1" || object->Name() == "Child1")
      Report().Engine()->NewPage();
  };
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  ASSERT_EQ(Pages().PageCount(), 2);
  EXPECT_EQ(Placed(0).mid(Placed(0).size() - 3), (QStringList{"16@0,300", "footer 1@0,338", "child 1@0,358"}));
  EXPECT_EQ(Placed(1).mid(Placed(1).size() - 3), (QStringList{"20@0,60", "footer 2@0,338", "child 2@0,358"}));
}

TEST_F(PagesAndColumns, AKeepBlockThatDoesNotFitMovesWholeWithItsTotals) {
  Load("keep.qx3");
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  ASSERT_EQ(Pages().PageCount(), 2);
  auto block = [](int row) { return QStringList{"m" + QString::number(row), "d1", "d2", "d3"}; };
  EXPECT_EQ(Pages().Texts(0), block(1) + block(2) + block(3) + block(4) + QStringList{"4"});
  EXPECT_EQ(Pages().Texts(1), block(5) + block(6) + QStringList{"2"});
  EXPECT_EQ(Placed(1).first(), "m5@0,0");
}

// Every band printed at a page's or column's bottom counts a keep block that
// moves on where it lands, as the page footer does: the page footer's child
// and the column footer too, with one page column and with two.
TEST_F(PagesAndColumns, TotalsAtThePageBottomCountAMovedKeepBlockWhereItLands) {
  const struct {
    int columns;
    QStringList counts; // "band: total" of every footer, in print order
  } cases[] = {
      {1,
       {"ColumnFooter1: 3", "PageFooter1: 3", "Child1: 3", "ColumnFooter1: 3", "PageFooter1: 3", "Child1: 3"}},
      {2, {"ColumnFooter1: 3", "ColumnFooter1: 3", "PageFooter1: 6", "Child1: 6"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.columns);
    Load("keep_bottom_totals.qx3");
    auto *page = Find<TqlxReportPage>("Page1");
    page->SetColumns(c.columns);
    page->SetColumnWidth(50);
    ASSERT_TRUE(Prepare()) << Errors().toStdString();
    QStringList counts;
    for (int index = 0; index < Pages().PageCount(); ++index)
      for (const TRecordingPages::TEntry &entry : Pages().Entries(index))
        if (!entry.name.contains("Data"))
          counts << entry.name + ": " + entry.texts.join('|');
    EXPECT_EQ(counts, c.counts);
  }
}

// A row kept with its details counts once, on the page its block lands on,
// whether the block moves while a detail row or the details' footer prints.
TEST_F(PagesAndColumns, AKeptRowMovedOnCountsOnceInThePageTotalsWhereItLands) {
  for (const double paperHeight : {100.0, 108.0}) {
    SCOPED_TRACE(paperHeight);
    Load("keep_detail_footer_totals.qx3");
    Find<TqlxReportPage>("Page1")->SetPaperHeight(paperHeight);
    ASSERT_TRUE(Prepare()) << Errors().toStdString();
    QStringList footers;
    for (int index = 0; index < Pages().PageCount(); ++index)
      for (const TRecordingPages::TEntry &entry : Pages().Entries(index))
        if (entry.name == "PageFooter1")
          footers << entry.texts.join('|');
    // Rows 1 to 3, then 4 to 6: their count and the sum of their numbers.
    EXPECT_EQ(footers, (QStringList{"3 6", "3 15"}));
  }
}

// A footer kept with the last row moves on with the row and its details,
// which count in the page totals where they land; when that row itself began
// a new page, the footer goes on alone and the row stays counted there.
TEST_F(PagesAndColumns, AFooterKeptWithTheLastRowCountsItsRowsWhereTheyPrint) {
  const struct {
    double paperHeight;
    QStringList pages; // per page: the texts, the page footer's counts of rows and details last
  } cases[] = {
      {50.3, {"m1 d1 d2 d3 1 3", "m2 d1 d2 d3 end 1 3"}},
      {29.1, {"m1 d1 d2 d3 1 3", "m2 d1 d2 d3 1 3", "end 0 0"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.paperHeight);
    Load("keep_footer_last_row_moved.qx3");
    Find<TqlxReportPage>("Page1")->SetPaperHeight(c.paperHeight);
    ASSERT_TRUE(Prepare()) << Errors().toStdString();
    QStringList pages;
    for (int index = 0; index < Pages().PageCount(); ++index)
      pages << Pages().Texts(index).join(' ');
    EXPECT_EQ(pages, c.pages);
  }
}

// A row whose child runs on to the next page counts on the page it printed
// on; kept with its child, it moves on and counts there.
TEST_F(PagesAndColumns, ARowCountsInThePageTotalsOfThePageItPrintedOn) {
  const struct {
    bool keepChild;
    QStringList rows, footers; // per page: the rows, the footer's count and sum
  } cases[] = {
      {false, {"1 2 3 4 5", "6"}, {"5 15", "1 6"}},
      {true, {"1 2 3 4", "5 6"}, {"4 10", "2 11"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.keepChild);
    Load("row_child_totals.qx3");
    Find<TqlxBand>("MasterData1")->SetKeepChild(c.keepChild);
    ASSERT_TRUE(Prepare()) << Errors().toStdString();
    QStringList rows, footers;
    for (int index = 0; index < Pages().PageCount(); ++index) {
      QStringList pageRows;
      for (const TRecordingPages::TEntry &entry : Pages().Entries(index)) {
        if (entry.name == "MasterData1")
          pageRows << entry.texts;
        else if (entry.name == "PageFooter1")
          footers << entry.texts;
      }
      rows << pageRows.join(' ');
    }
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(footers, c.footers);
  }
}

// A row counts on the page where it begins, also when a sub-report beside
// it, or the rows of an in-place one splitting it, run on to the next page;
// a split row of which nothing fits on the page moves on whole (its
// sub-report's rows right under it, as they stood) and counts on the next one.
TEST_F(PagesAndColumns, ARowWhoseSubreportRunsOnCountsOnThePageItBeganOn) {
  const struct {
    bool inPlace;
    int items;        // rows of the sub-report
    double topMargin; // millimetres
    QStringList firstRows, footers; // the rows beginning on page 1; per page the footer's count and sum
    QString movedRow;               // a row moved on whole keeps its sub-report's rows right under it
  } cases[] = {
      {false, 6, 0, {"1", "2", "3"}, {"3 6", "1 4"}, ""},
      {true, 6, 0, {"1", "2", "3"}, {"3 6", "1 4"}, ""},
      {true, 7, 7.5, {"1", "2"}, {"2 3", "2 7"}, "MasterData1 0 160: 3|i1|i2|i3|i4|i5|i6|i7"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.items);
    SCOPED_TRACE(c.inPlace);
    Load("row_subreport_totals.qx3");
    Find<TqlxSubreport>("Items")->SetPrintOnParent(c.inPlace);
    Find<TqlxBand>("MasterData1")->SetAllowSplit(c.inPlace);
    Find<TqlxDataBand>("MasterData2")->SetRowCount(c.items);
    Find<TqlxReportPage>("Page1")->SetTopMargin(c.topMargin);
    ASSERT_TRUE(Prepare()) << Errors().toStdString();
    ASSERT_EQ(Pages().PageCount(), 2);
    QStringList firstRows, footers;
    for (int index = 0; index < Pages().PageCount(); ++index)
      for (const TRecordingPages::TEntry &entry : Pages().Entries(index)) {
        if (entry.name == "PageFooter1")
          footers << entry.texts;
        else if (index == 0 && entry.name == "MasterData1" && !entry.texts.isEmpty())
          firstRows << entry.texts.first();
      }
    EXPECT_EQ(firstRows, c.firstRows);
    EXPECT_EQ(footers, c.footers);
    if (!c.movedRow.isEmpty()) {
      EXPECT_EQ(Pages().Entries(1).at(0).Line(), c.movedRow);
    }
  }
}

// A detail header printed again on new pages, first printed inside a kept
// master block that moves on: it goes along with the block, not once more
// above the master row it belongs under.
TEST_F(PagesAndColumns, AHeaderInsideAMovedKeepBlockIsNotPrintedAgainAboveIt) {
  Load("keep_detail_header.qx3");
  const QStringList block = {"m3", "head", "d1", "d2", "d3", "d4", "d5", "d6"};
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  ASSERT_EQ(Pages().PageCount(), 2);
  EXPECT_EQ(Pages().Texts(1), block) << "moved to the next page";
  EXPECT_EQ(Placed(1).first(), "m3@0,0");

  // Two page columns: the block moves to the second column.
  auto *page = Find<TqlxReportPage>("Page1");
  page->SetColumns(2);
  page->SetColumnWidth(50);
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  ASSERT_EQ(Pages().PageCount(), 1);
  const QStringList texts = Pages().Texts(0);
  EXPECT_EQ(texts.mid(texts.size() - block.size() - 1), QStringList{"d6"} + block) << "moved to the next column";
  EXPECT_EQ(Placed(0).at(texts.size() - block.size()), "m3@189,0");
}

// A kept block that would fit an empty page, but not below the taller page
// header later pages begin with, stays and breaks where it is: moved, it
// would run past the page's bottom.
TEST_F(PagesAndColumns, AKeepBlockThatCannotFitBelowTheNextPagesHeaderStays) {
  Load("keep_below_page_header.qx3");
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  QStringList details;
  for (int i = 1; i <= 16; ++i)
    details << "d" + QString::number(i);
  EXPECT_EQ(Pages().Texts(0), QStringList({"title", "m1"}) + details);
  EXPECT_EQ(Pages().Texts(1).mid(0, 2), (QStringList{"page", "d17"}));
  for (int page = 0; page < Pages().PageCount(); ++page)
    for (const TRecordingPages::TEntry &entry : Pages().Entries(page))
      EXPECT_LE(entry.top + entry.height, 377.95 + 0.01) << entry.name.toStdString() << " on page " << page + 1;
}

// A group kept together that is longer than a page moves to a new page once
// and then runs on: its header, printed again on new pages, opens the page
// it runs on to, as without keeping it together.
TEST_F(PagesAndColumns, AKeptGroupLongerThanAPagePrintsItsHeaderAgainWhereItRunsOn) {
  Load("group_keep_reprinted.qx3");
  qlx::test::TRows rows;
  for (int line = 1; line <= 28; ++line)
    rows.push_back({Variant(line <= 3 ? "A" : "B"), Variant(line)});
  AddTable("Rows", {"city", "line"}, rows);
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  ASSERT_EQ(Pages().PageCount(), 3);
  auto lines = [](int from, int to) {
    QStringList list;
    for (int line = from; line <= to; ++line)
      list << QString::number(line);
    return list;
  };
  EXPECT_EQ(Pages().Texts(0), QStringList{"A"} + lines(1, 3) + QStringList{"gf"});
  EXPECT_EQ(Pages().Texts(1), QStringList{"B"} + lines(4, 20)) << "the group moved whole to its own page";
  EXPECT_EQ(Pages().Texts(2), QStringList{"B"} + lines(21, 28) + QStringList{"gf"});
}

// A kept block about to open in the second column moves on to the next page:
// that column's footer goes under the column's own rows, not under the
// first column's footer and past the page's bottom.
TEST_F(PagesAndColumns, TheColumnFooterOfAColumnAKeepBlockLeavesStandsUnderItsRows) {
  Load("keep_column_footer.qx3");
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  ASSERT_EQ(Pages().PageCount(), 2);
  QStringList footers;
  for (const QString &placed : Placed(0))
    if (placed.startsWith("column end"))
      footers << placed;
  EXPECT_EQ(footers, (QStringList{"column end@0,340", "column end@189,340"}));
}

TEST_F(PagesAndColumns, ObjectsOutsideBandsPrintOnceAndStayOnThePage) {
  Load("loose_objects.qx3");
  Report().EngineOptions().SetDestroyForms(false);
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  EXPECT_EQ(Pages().Texts(0), (QStringList{"stamp 1", "note", "1", "2"}));
  EXPECT_EQ(Placed(0).first(), "stamp 1|note@0,0");
  QStringList names;
  for (TqlxComponent *object : Find("Page1")->Objects())
    names << object->Name();
  EXPECT_EQ(names, (QStringList{"Stamp", "MasterData1", "Note"}));
}

TEST_F(PagesAndColumns, CrossCellsFollowTheVerticalRowsAndContinueOnAPageToTheRight) {
  Load("cross.qx3");
  Report().EngineOptions().SetDestroyForms(false);
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  EXPECT_EQ(Placed(0), (QStringList{"r1|c1|c2|c3@0,0", "r2|c1|c2|c3@0,20"}));
  // The cells start where the vertical band stands, right of the row's label.
  EXPECT_EQ(Pages().Entries(0).at(0).lefts, (std::vector<double>{0, 100, 160, 220}));

  // Eight columns of 60 pixels: four fit the page right of the labels, the
  // others go on the page to its right, from its left edge.
  Find<TqlxDataBand>("Columns")->SetRowCount(8);
  for (int build = 0; build < 2; ++build) {
    ASSERT_TRUE(Prepare()) << Errors().toStdString();
    ASSERT_EQ(Pages().PageCount(), 2) << "build " << build;
    EXPECT_EQ(Pages().Texts(0), (QStringList{"r1", "c1", "c2", "c3", "c4", "r2", "c1", "c2", "c3", "c4"}))
        << "build " << build;
    EXPECT_EQ(Pages().Texts(1), (QStringList{"c5", "c6", "c7", "c8", "c5", "c6", "c7", "c8"})) << "build " << build;
    EXPECT_EQ(Pages().Entries(1).at(0).lefts, (std::vector<double>{0, 60, 120, 180})) << "build " << build;
  }
}

TEST_F(PagesAndColumns, FooterCellsOfVerticalBandsTotalTheirOwnColumn) {
  Load("cross_totals.qx3");
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  // SUM(<Line>) in a cell adds the column's number once per row: two rows.
  EXPECT_EQ(Pages().Texts(0),
            (QStringList{"r1", "c1", "c2", "c3", "r2", "c1", "c2", "c3", "total", "2", "4", "6"}));
}

// Bands that cannot fit an empty page: the build ends with every page, the
// band cut at the page's bottom and an error line naming it.
TEST_F(PagesAndColumns, ABandTallerThanItsPageIsReportedByName) {
  Load("tall_page_header.qx3");
  EXPECT_FALSE(Prepare());
  // The error lines are kept sorted.
  EXPECT_EQ(Errors(), QString("Band \"MasterData1\" is taller than the printable height of its page (20 pixels high, "
                              "0 free) and is cut at the page's bottom\n"
                              "Band \"PageHeader1\" is taller than the printable height of its page (500 pixels "
                              "high, 378 free) and is cut at the page's bottom"));
  ASSERT_GE(Pages().PageCount(), 1);
  EXPECT_EQ(Pages().Texts(0).first(), "head");

  // The rows below a header printed again on every page.
  Load("reprint_tall_header.qx3");
  EXPECT_FALSE(Prepare());
  EXPECT_EQ(Errors(), QString("Band \"MasterData1\" is taller than the printable height of its page (20 pixels high, "
                              "18 free) and is cut at the page's bottom"));
  QStringList rows;
  for (int page = 0; page < Pages().PageCount(); ++page)
    for (const QString &text : Pages().Texts(page))
      if (text.startsWith("row"))
        rows << text;
  EXPECT_EQ(rows, (QStringList{"row 1", "row 2", "row 3", "row 4"}));

  // Margins that leave no room.
  Load("list.qx3");
  AddTable("Rows", {"name", "amount"}, {{Variant("a"), Variant(1)}});
  Find<TqlxReportPage>("Page1")->SetTopMargin(60);
  Find<TqlxReportPage>("Page1")->SetBottomMargin(40);
  EXPECT_FALSE(Prepare());
  EXPECT_EQ(Errors(), QString("Page \"Page1\" has no room to print: its margins are as wide or as high as its paper"));
}

// The prepared report's own store, with its outline.
class StoredPages : public EngineTest {
protected:
  StoredPages() : EngineTest(false) {}
};

TEST_F(StoredPages, AKeepBlockMovedToTheNextColumnKeepsItsOutlineOnThePage) {
  Load("keep_columns.qx3");
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  TqlxCustomPreviewPages &pages = *Report().PreviewPages();
  ASSERT_EQ(pages.PageCount(), 1);
  TqlxCustomOutline &outline = *pages.Outline();
  outline.LevelRoot();
  ASSERT_EQ(outline.ItemCount(), 6);
  for (int i = 0; i < outline.ItemCount(); ++i) {
    QString text;
    int page = -1, top = -1;
    outline.ReadItem(i, text, page, top);
    EXPECT_EQ(text, "m" + QString::number(i + 1));
    EXPECT_EQ(page, 0) << text.toStdString();
    EXPECT_EQ(top, i < 4 ? i * 80 : (i - 4) * 80) << text.toStdString();
  }
}

// Every row of a data band with columns has its outline entry at the row,
// in each column and on the page the row went to.
TEST_F(StoredPages, OutlineEntriesOfDataBandColumnsPointAtTheirRows) {
  struct TCase {
    const char *fixture, *band;
    int rows, columns;
    // "text page top" of every entry.
    QStringList entries;
  };
  const TCase cases[] = {
      {"band_columns.qx3", "MasterData1", 5, 2, {"1 0 0", "2 0 0", "3 0 20", "4 0 20", "5 0 40"}},
      {"band_columns.qx3", "MasterData1", 40, 2, {"35 0 340", "36 0 340", "37 1 0", "38 1 0", "39 1 20", "40 1 20"}},
      {"band_columns.qx3", "MasterData1", 58, 3, {"54 0 340", "55 1 0", "56 1 0", "57 1 0", "58 1 20"}},
      {"band_columns_details.qx3", "MasterData1", 3, 2, {"1 0 0", "2 0 0", "3 0 60"}},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + " " + std::to_string(c.rows) + " rows");
    Load(c.fixture);
    auto *band = Find<TqlxDataBand>(c.band);
    band->SetRowCount(c.rows);
    band->SetColumns(c.columns);
    band->SetOutlineText("IntToStr(<Line>)");
    ASSERT_TRUE(Prepare()) << Errors().toStdString();
    TqlxCustomOutline &outline = *Report().PreviewPages()->Outline();
    outline.LevelRoot();
    ASSERT_EQ(outline.ItemCount(), c.rows);
    QStringList entries;
    for (int i = c.rows - c.entries.size(); i < c.rows; ++i) {
      QString text;
      int page = -1, top = -1;
      outline.ReadItem(i, text, page, top);
      entries << QString("%1 %2 %3").arg(text).arg(page).arg(top);
    }
    EXPECT_EQ(entries, c.entries);
  }
}

// The anchors a page footer's chain sets while it prints stay with it when
// its growth lifts it to end at the page's bottom.
TEST_F(StoredPages, AnchorsOfALiftedPageFooterMoveUpWithIt) {
  Load("page_footer_child.qx3");
  Report().OnBeforePrint = [this](TqlxComponent *sender) {
    if (sender->Name() == "PageFooter1" || sender->Name() == "Child1")
      Report().PreviewPages()->AddAnchor(sender->Name());
  };
  struct TCase {
    QString text;
    int footTop, kidTop;
  };
  const TCase cases[] = {
      {"child", 338, 358},
      {"[IIF(SUM(<Line>, MasterData1) > 100, 'a' + #13#10 + 'b' + #13#10 + 'c', 'x')]", 310, 330},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    // Each run reloads the template: the objects are looked up again.
    Find<TqlxChild>("Child1")->SetStretched(true);
    auto *kid = Find<TqlxMemoView>("Kid");
    kid->SetStretchMode(smActualHeight);
    kid->SetText(c.text);
    Find<TqlxDataBand>("MasterData1")->SetRowCount(14);
    ASSERT_TRUE(Prepare()) << Errors().toStdString();
    auto &pages = dynamic_cast<TqlxPreviewPages &>(*Report().PreviewPages());
    ASSERT_EQ(pages.PageCount(), 1);
    for (const auto &[name, top] : {std::pair{"PageFooter1", c.footTop}, std::pair{"Child1", c.kidTop}}) {
      const TqlxXMLItem *anchor = pages.FindAnchor(name);
      ASSERT_NE(anchor, nullptr) << name;
      EXPECT_EQ(qlx::prepared::IntProp(*anchor, "page"), 0) << name;
      EXPECT_EQ(qlx::prepared::IntProp(*anchor, "top"), top) << name;
    }
  }
}

// An endless page ends below the page footer's stretched child as printed,
// whether the child's growth is known when the page opens or only at its end.
TEST_F(StoredPages, AnEndlessPageHoldsThePageFootersGrownChild) {
  Load("page_footer_child.qx3");
  // 20 rows, the footer and the child of three lines.
  const double height = 20 * 20 + 20 + 48;
  for (const QString &text : {QString("child\nsecond line\nthird line"),
                              QString("[IIF(SUM(<Line>, MasterData1) > 100, 'a' + #13#10 + 'b' + #13#10 + 'c', 'x')]")}) {
    // Each run reloads the template: the objects are looked up again.
    Find<TqlxReportPage>("Page1")->SetEndlessHeight(true);
    Find<TqlxChild>("Child1")->SetStretched(true);
    auto *kid = Find<TqlxMemoView>("Kid");
    kid->SetStretchMode(smActualHeight);
    kid->SetText(text);
    ASSERT_TRUE(Prepare()) << Errors().toStdString();
    TqlxCustomPreviewPages &pages = *Report().PreviewPages();
    ASSERT_EQ(pages.PageCount(), 1);
    EXPECT_NEAR(pages.PageSizeAt(0).height(), height, 0.01) << text.toStdString();
  }
}

} // namespace
