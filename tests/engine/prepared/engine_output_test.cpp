// The engine writing into the program's own prepared-page store: a report page
// continued on the previous page, page numbers restarted by groups, and the
// engine's output saved as .qp3 and loaded back unchanged.
#include "../engine_fixture.h"
#include "engine/prepared/page_dump.h"
#include "prepared_fixture.h"
#include "report/data/report_options.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"
#include "support/test_support.h"

namespace {

using qlx::test::EngineTest;
using qlx::test::ScratchDir;
using qlx::test::TScopedCompressor;

class EngineOutput : public EngineTest {
protected:
  EngineOutput() : EngineTest(false) {}

  TqlxPreviewPages &Store() { return static_cast<TqlxPreviewPages &>(*Report().PreviewPages()); }
  // "text@top" of every text object on page index, in page order.
  QStringList Placed(int index) {
    QStringList placed;
    TqlxReportPage *page = Store().PageAt(index);
    if (!page)
      return {"no page"};
    for (TqlxComponent *object : page->AllObjects())
      if (auto *memo = dynamic_cast<TqlxMemoView *>(object))
        placed << memo->Text().trimmed() + QString("@%1").arg(qRound(memo->AbsTop()));
    return placed;
  }
  // "text page top" of every outline item, depth first.
  static QStringList OutlineItems(TqlxCustomOutline &outline) {
    outline.LevelRoot();
    return ItemsBelow(outline);
  }
  static QStringList ItemsBelow(TqlxCustomOutline &outline) {
    QStringList items;
    for (int i = 0; i < outline.ItemCount(); ++i) {
      QString text;
      int page = 0, top = 0;
      outline.ReadItem(i, text, page, top);
      items << QString("%1 %2 %3").arg(text).arg(page).arg(top);
      outline.EnterItem(i);
      items << ItemsBelow(outline);
      outline.LevelUp();
    }
    return items;
  }
  void AddCities() {
    TRows rows;
    for (int i = 0; i < 10; ++i)
      rows.push_back({Variant("Berlin")});
    for (int i = 0; i < 3; ++i)
      rows.push_back({Variant("Rome")});
    AddTable("Rows", {"city"}, rows);
  }
  using TRows = qlx::test::TRows;
};

TEST_F(EngineOutput, APageOnThePreviousPageUsesTheSpaceAboveItsFooterAndOpensNoHeaderThere) {
  Load("previous_page.qx3");
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  ASSERT_EQ(Store().PageCount(), 2);
  QStringList first;
  for (int i = 1; i <= 16; ++i)
    first << QString("a%1@%2").arg(i).arg((i - 1) * 20);
  // One row of the second report page still fits above the footer (338 of
  // 358); it is stored after the footer that closed the page.
  first << "footer 1@358"
        << "b1@320";
  EXPECT_EQ(Placed(0), first);
  EXPECT_EQ(Placed(1), (QStringList{"header 2@0", "b2@20", "b3@40"}));
}

// A report page of another paper height goes on on the previous page as far
// as that page reaches, not as far as its own paper would; the next page it
// opens has its own paper.
TEST_F(EngineOutput, APageOnThePreviousPageOfAnotherSizeFillsThatPageOnly) {
  Load("previous_page.qx3");
  for (double paperHeight : {60.0, 100.0, 150.0}) {
    // Each run reloads the template: the page is looked up again.
    Find<TqlxReportPage>("Page2")->SetPaperHeight(paperHeight);
    ASSERT_TRUE(Prepare()) << Errors().toStdString();
    ASSERT_EQ(Store().PageCount(), 2) << paperHeight;
    EXPECT_EQ(Placed(0).mid(15), (QStringList{"a16@300", "footer 1@358", "b1@320"})) << paperHeight;
    EXPECT_EQ(Placed(1), (QStringList{"header 2@0", "b2@20", "b3@40"})) << paperHeight;
    EXPECT_EQ(qRound(Store().PageSizeAt(0).height()), 378) << paperHeight;
    EXPECT_EQ(qRound(Store().PageSizeAt(1).height()), qRound(paperHeight * 3.77953)) << paperHeight;
  }
}

TEST_F(EngineOutput, GroupsThatResetPageNumbersCountTheirOwnPagesAndTotals) {
  Load("reset_numbers.qx3");
  AddCities();
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  ASSERT_EQ(Store().PageCount(), 3);
  const QStringList footers = {"1/2 1", "2/2 2", "1/1 3"};
  for (int page = 0; page < 3; ++page)
    EXPECT_EQ(Placed(page).last(), footers[page] + "@358") << "page " << page + 1;
  EXPECT_EQ(Placed(0).first(), "Berlin@0");
  EXPECT_EQ(Placed(2).first(), "Rome@0");
}

TEST_F(EngineOutput, SavedOutputLoadsBackAsTheSamePagesOutlineAndNumbers) {
  TScopedCompressor compressor;
  Load("reset_numbers.qx3");
  AddCities();
  // Every page but the newest leaves memory while the report builds.
  Report().EngineOptions().SetUseFileCache(true);
  Report().EngineOptions().SetMaxMemSize(0);
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  const QString dump = DumpPreparedPages(Store());
  const QStringList outline = OutlineItems(*Store().Outline());
  ASSERT_EQ(outline, (QStringList{"Berlin 0 0", "Rome 2 0"}));
  ASSERT_TRUE(dump.contains("\"1/1 3")) << dump.toStdString();

  ScratchDir dir;
  for (bool compressed : {false, true}) {
    SCOPED_TRACE(compressed ? "compressed" : "plain");
    Report().ReportOptions()->SetCompressed(compressed);
    const QString file = dir.File(compressed ? "packed.qp3" : "plain.qp3");
    Store().SaveToFile(file);
    if (compressed && qlx::test::HaveTool("gzip")) {
      EXPECT_EQ(qlx::test::RunTool("gzip", {"-t", file}).exitCode, 0);
    }
    TqlxReport loaded(nullptr);
    ASSERT_TRUE(loaded.PreviewPages()->LoadFromFile(file, true));
    EXPECT_EQ(DumpPreparedPages(*loaded.PreviewPages()), dump);
    EXPECT_EQ(OutlineItems(*loaded.PreviewPages()->Outline()), outline);
    // The logical numbers come back with the pages.
    loaded.PreviewPages()->CurrentPageIndex = 1;
    EXPECT_EQ(loaded.PreviewPages()->LogicalPageNo(), 2);
    EXPECT_EQ(loaded.PreviewPages()->LogicalTotalPages(), 2);
    loaded.PreviewPages()->CurrentPageIndex = 2;
    EXPECT_EQ(loaded.PreviewPages()->LogicalPageNo(), 1);
    EXPECT_EQ(loaded.PreviewPages()->LogicalTotalPages(), 1);
  }
}

} // namespace
