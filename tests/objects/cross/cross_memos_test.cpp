// The cross-tab's template memos: how the lists grow with the levels, the
// "Memos" document (its raw items, what xmllint makes of it, its element
// counts), reading older or partial documents, and templates that carry
// cross-tabs on report and dot-matrix pages.
#include "objects/cross/cross_view.h"
#include "platform/rtl/streams.h"
#include "report/components/xml_serializer.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/dot_matrix_objects.h"
#include "report/objects/dot_matrix_page.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

// Runs WriteMemos into a memory stream and hands back the bytes as a string, so a test can search
// the document, pass it to a tool or feed it to ReadMemos.
std::string MemosDocument(TqlxCustomCrossView &cross) {
  TMemoryStream stream;
  cross.WriteMemos(stream);
  return stream.TakeBytes();
}

void ReadMemos(TqlxCustomCrossView &cross, const std::string &document) {
  TMemoryStream stream(document);
  cross.ReadMemos(stream);
}

// Turns the memos into their XML text, because two cross-tabs hold different memo objects and can
// be compared by content but not by pointer. The list order is kept, so swapped memos make the
// lists unequal.
QStringList Described(TqlxCrossMemoList &list) {
  QStringList texts;
  for (auto &memo : list)
    texts << QString::fromStdString(TqlxXMLSerializer().ComponentToStr(memo.get()));
  return texts;
}

// Keeps the seven lists apart instead of joining them: a memo that moved from the end of one list
// to the start of the next would leave a joined list unchanged.
QList<QStringList> AllDescribed(TqlxCustomCrossView &cross) {
  return {Described(cross.CellMemos()),        Described(cross.CellHeaderMemos()), Described(cross.ColumnMemos()),
          Described(cross.ColumnTotalMemos()), Described(cross.CornerMemos()),     Described(cross.RowMemos()),
          Described(cross.RowTotalMemos())};
}

// Gives every memo of every list its own text and colour, so that a memo read
// into the wrong place shows.
void MarkAll(TqlxCustomCrossView &cross) {
  // The counter runs on from list to list. In a new cross-tab the four cell memos get 1 to 4 and
  // the two cell header memos 5 and 6, so no two memos share a text or a colour.
  int n = 0;
  for (TqlxCrossMemoList *list :
       {&cross.CellMemos(), &cross.CellHeaderMemos(), &cross.ColumnMemos(), &cross.ColumnTotalMemos(),
        &cross.CornerMemos(), &cross.RowMemos(), &cross.RowTotalMemos()})
    for (auto &memo : *list) {
      memo->SetText(QStringLiteral("memo %1").arg(++n));
      memo->SetColor(TColor(n));
    }
}

TEST(CrossMemos, ListsGrowWithTheLevelsAndNeverShrink) {
  TqlxCrossView cross(nullptr);
  EXPECT_EQ(cross.CellMemos().size(), 4u);
  EXPECT_EQ(cross.CellHeaderMemos().size(), 2u);
  EXPECT_EQ(cross.ColumnMemos().size(), 1u);
  ASSERT_EQ(cross.ColumnTotalMemos().size(), 1u);
  EXPECT_EQ(cross.ColumnTotalMemos()[0]->Memo()->TextWithoutLastBreak(), "Grand Total");
  EXPECT_EQ(cross.RowMemos().size(), 1u);
  EXPECT_EQ(cross.RowTotalMemos().size(), 1u);
  EXPECT_EQ(cross.CornerMemos().size(), 4u);
  EXPECT_EQ(cross.RowFields()->Text(), "Row\r\n");

  // Growing appends: the memo at index 0 was there before with its "Grand Total", and the one
  // added at index 2 starts as a bold "Total".
  cross.SetColumnLevels(3);
  ASSERT_EQ(cross.ColumnTotalMemos().size(), 3u);
  EXPECT_EQ(cross.ColumnTotalMemos()[2]->Memo()->TextWithoutLastBreak(), "Total");
  EXPECT_TRUE(cross.ColumnTotalMemos()[2]->Font()->Style().Contains(fsBold));
  // Going back to one level leaves three memos, so a list's size tells the highest level count
  // reached and not the current one. Code that walks a list must not take its size for the number
  // of levels.
  cross.SetColumnLevels(1);
  EXPECT_EQ(cross.ColumnTotalMemos().size(), 3u);

  // The default field names depend on the count: a single level is called "Row", and with two
  // levels the names are numbered from 1.
  cross.SetRowLevels(2);
  EXPECT_EQ(cross.RowFields()->Text(), "Row1\r\nRow2\r\n");
  cross.SetColumnLevels(2);
  cross.SetCellLevels(2);
  // 18 is 2 cell levels × 3 × 3, where the row and the column levels each count one more for the
  // totals; the 4 of a new cross-tab is 1 × 2 × 2. The earlier stage with three column levels
  // needed just 1 × 2 × 4 = 8, so it does not hide a wrong count here.
  EXPECT_EQ(cross.CellMemos().size(), 18u);
  EXPECT_EQ(cross.CellHeaderMemos().size(), 6u);
}

TEST(CrossMemos, DocumentRoundTripsEveryListAcrossLevelChanges) {
  TqlxCrossView source(nullptr);
  source.SetRowLevels(3);
  source.SetColumnLevels(2);
  source.SetCellLevels(2);
  MarkAll(source);
  // The two cell levels get different functions, so a reader that mixes up the indexes is noticed.
  source.SetCellFunctions(0, cfCount);
  source.SetCellFunctions(1, cfAvg);
  source.SetColumnSort(1, csoDescending);
  source.SetRowSort(2, csoGrouping);
  // Lowered counts keep their memos, and the document keeps them too.
  source.SetRowLevels(1);
  const std::string document = MemosDocument(source);

  TqlxCrossView target(nullptr);
  // The target climbs to the same levels as the source and then drops its row levels too, which
  // gives its lists the same sizes before reading. Its memos are not marked, so the texts and
  // colours compared below can come only from the document.
  target.SetRowLevels(3);
  target.SetColumnLevels(2);
  target.SetCellLevels(2);
  target.SetRowLevels(1);
  ReadMemos(target, document);
  EXPECT_EQ(AllDescribed(target), AllDescribed(source));
  EXPECT_EQ(target.CellFunctions(0), cfCount);
  EXPECT_EQ(target.CellFunctions(1), cfAvg);
  EXPECT_EQ(target.ColumnSort(1), csoDescending);
  // Index 2 lies above the current single row level; its sorting must survive like the memos kept
  // from the higher count.
  EXPECT_EQ(target.RowSort(2), csoGrouping);
}

TEST(CrossMemos, WrittenItemsAreRawAndTheRestIsWellFormed) {
  if (!qlx::test::HaveTool("xmllint"))
    GTEST_SKIP() << "xmllint is not installed";
  TqlxCrossView cross(nullptr);
  cross.SetRowLevels(2);
  cross.SetColumnLevels(2);
  cross.SetCellLevels(2);
  const std::string document = MemosDocument(cross);
  EXPECT_NE(document.find("<item 1/>"), std::string::npos);
  // An element such as <item 1/> has a bare number where XML wants an attribute with a name and a
  // value, so xmllint has to refuse the document as written.
  EXPECT_NE(qlx::test::RunTool("xmllint", {"--noout", "-"}, document).exitCode, 0);

  // Gives the number an attribute name, turning <item 1/> into <item v="1"/>. Nothing else is
  // changed, so if xmllint accepts the result, the raw items were the sole obstacle.
  const std::string fixed =
      QString::fromStdString(document).replace(QRegularExpression("<item (\\d+)/>"), "<item v=\"\\1\"/>").toStdString();
  ASSERT_EQ(qlx::test::RunTool("xmllint", {"--noout", "-"}, fixed).exitCode, 0);
  // The expected numbers follow from two levels of each kind, for example 2 × 3 × 3 = 18 cell
  // memos. The name() entries pin the order of the sections as well: cellmemos comes first and
  // rowsort tenth.
  const std::pair<const char *, const char *> counts[] = {{"count(/cross/cellmemos/*)", "18"},
                                                          {"count(/cross/cellheadermemos/*)", "6"},
                                                          {"count(/cross/columnmemos/*)", "2"},
                                                          {"count(/cross/columntotalmemos/*)", "2"},
                                                          {"count(/cross/cornermemos/*)", "5"},
                                                          {"count(/cross/rowmemos/*)", "2"},
                                                          {"count(/cross/rowtotalmemos/*)", "2"},
                                                          {"count(/cross/cellfunctions/item)", "2"},
                                                          {"count(/cross/columnsort/item)", "2"},
                                                          {"count(/cross/rowsort/item)", "2"},
                                                          {"name(/cross/*[1])", "cellmemos"},
                                                          {"name(/cross/*[10])", "rowsort"},
                                                          {"name(/cross/cellmemos/*[1])", "TqlxMemoView"}};
  for (const auto &[path, expected] : counts) {
    const qlx::test::ToolResult result = qlx::test::RunTool("xmllint", {"--xpath", path, "-"}, fixed);
    EXPECT_EQ(QString::fromStdString(result.out).trimmed(), expected) << path;
  }
}

// A template memo whose setting is put back to the class default keeps it:
// the document leaves such values out, so the reader must not fall back on
// what a new template memo of that list starts with.
TEST(CrossMemos, SettingsBackAtTheirDefaultsSurviveTheDocument) {
  using TList = TqlxCrossMemoList &(TqlxCustomCrossView::*)();
  // One row of the table: list picks the memo list through a member function pointer, set puts a
  // setting to its class default, and kept tells whether it is still there. The last two are plain
  // function pointers, so the lambdas given for them must not capture anything.
  struct TCase {
    const char *what;
    TList list;
    void (*set)(TqlxCustomMemoView &);
    bool (*kept)(TqlxCustomMemoView &);
  };
  auto allowExpressions = [](TqlxCustomMemoView &memo) { memo.SetAllowExpressions(true); };
  auto allowsExpressions = [](TqlxCustomMemoView &memo) { return memo.AllowExpressions(); };
  auto noRestrictions = [](TqlxCustomMemoView &memo) { memo.SetRestrictions({}); };
  auto unrestricted = [](TqlxCustomMemoView &memo) { return memo.Restrictions() == TqlxRestrictions{}; };
  auto parentFont = [](TqlxCustomMemoView &memo) { memo.SetParentFont(true); };
  auto followsParentFont = [](TqlxCustomMemoView &memo) { return memo.ParentFont(); };
  const TCase cases[] = {
      {"cell AllowExpressions", &TqlxCustomCrossView::CellMemos, allowExpressions, allowsExpressions},
      {"cell header AllowExpressions", &TqlxCustomCrossView::CellHeaderMemos, allowExpressions, allowsExpressions},
      {"column AllowExpressions", &TqlxCustomCrossView::ColumnMemos, allowExpressions, allowsExpressions},
      {"corner AllowExpressions", &TqlxCustomCrossView::CornerMemos, allowExpressions, allowsExpressions},
      {"row Restrictions", &TqlxCustomCrossView::RowMemos, noRestrictions, unrestricted},
      {"column total Restrictions", &TqlxCustomCrossView::ColumnTotalMemos, noRestrictions, unrestricted},
      {"row total ParentFont", &TqlxCustomCrossView::RowTotalMemos, parentFont, followsParentFont},
  };
  for (const TCase &c : cases) {
    // Both cross-tabs are new for each case, so a setting changed for one list cannot influence
    // the next. The target's memo still has its list's starting value until the document is read.
    TqlxCrossView source(nullptr);
    // The parentheses around source.*c.list are required, since a call binds tighter than the .*
    // operator. The reference lets the setter change the memo inside the list.
    TqlxCustomMemoView &changed = *(source.*c.list)().back();
    c.set(changed);
    // Makes sure the setter took effect before anything is written; a failure after reading then
    // points at the document and not at the setter.
    ASSERT_TRUE(c.kept(changed)) << c.what;
    TqlxCrossView target(nullptr);
    ReadMemos(target, MemosDocument(source));
    EXPECT_TRUE(c.kept(*(target.*c.list)().back())) << c.what;
  }
}

TEST(CrossMemos, PartialDocumentsKeepWhatTheyLeaveOut) {
  TqlxCrossView cross(nullptr);
  cross.SetCellLevels(2);
  // Descending is set first so that the fall back to ascending can be seen after reading.
  cross.SetRowSort(0, csoDescending);
  // No cell functions and no row sorts: functions stay, row sorts become ascending.
  ReadMemos(cross, "<?xml version=\"1.0\"?><cross><cellfunctions/></cross>");
  EXPECT_EQ(cross.CellFunctions(0), cfSum);
  EXPECT_EQ(cross.RowSort(0), csoAscending);
  EXPECT_EQ(cross.ColumnTotalMemos()[0]->Memo()->TextWithoutLastBreak(), "Grand Total");

  // The items are matched by position and carry the numeric value of the function: 0 in first
  // place makes level 0 cfNone, and 4 in second place makes level 1 cfAvg. Renumbering these
  // constants would change what stored documents mean.
  ReadMemos(cross, "<?xml version=\"1.0\"?><cross><cellfunctions><item 0/><item 4/></cellfunctions></cross>");
  EXPECT_EQ(cross.CellFunctions(0), cfNone);
  EXPECT_EQ(cross.CellFunctions(1), cfAvg);
}

TEST(CrossMemos, TemplatesCarryCrossTabsOnReportAndDotMatrixPages) {
  TqlxReport report;
  auto *page = new TqlxReportPage(&report);
  page->SetName("Page1");
  auto *band = new TqlxMasterData(page);
  band->SetName("MasterData1");
  auto *cross = new TqlxCrossView(band);
  cross->SetName("Cross1");
  cross->SetRowLevels(2);
  cross->SetShowTitle(false);
  // This text, the raised row levels, the hidden title and cfMax make the cross-tab differ from a
  // new one, so a load that restored nothing would fail the comparisons below.
  cross->CellMemos()[0]->SetText("custom");
  cross->SetCellFunctions(0, cfMax);
  auto *dmpPage = new TqlxDMPPage(&report);
  dmpPage->SetName("Page2");
  auto *dmpBand = new TqlxMasterData(dmpPage);
  dmpBand->SetName("MasterData2");
  auto *dmpCross = new TqlxDBCrossView(dmpBand);
  dmpCross->SetName("Cross2");
  // The test does not set this mode itself: the cross-tab has it as soon as it is created in a
  // band of a dot-matrix page.
  EXPECT_TRUE(dmpCross->DotMatrixMode());
  EXPECT_EQ(dmpCross->GapX(), 0);

  TMemoryStream stream;
  report.SaveToStream(stream);
  // Loads from a second stream built on the written bytes, so reading does not depend on the
  // position where writing left the first.
  TMemoryStream reading(stream.TakeBytes());
  TqlxReport loaded;
  loaded.LoadFromStream(reading);
  EXPECT_EQ(loaded.Errors().Count(), 0) << loaded.Errors().Text().toStdString();
  auto *back = dynamic_cast<TqlxCrossView *>(loaded.FindObject("Cross1"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->RowLevels(), 2);
  EXPECT_FALSE(back->ShowTitle());
  EXPECT_EQ(back->CellFunctions(0), cfMax);
  // The original report is still alive here, so the loaded memos are compared with the real ones
  // and not with a copy of the expected values.
  EXPECT_EQ(AllDescribed(*back), AllDescribed(*cross));
  EXPECT_FALSE(back->DotMatrixMode());
  auto *dmpBack = dynamic_cast<TqlxDBCrossView *>(loaded.FindObject("Cross2"));
  ASSERT_NE(dmpBack, nullptr);
  EXPECT_TRUE(dmpBack->DotMatrixMode());
  // The flag alone would not do: the template memos must also have been created again as the
  // dot-matrix class.
  EXPECT_NE(dynamic_cast<TqlxDMPMemoView *>(dmpBack->CellMemos()[0].get()), nullptr);
}

TEST(CrossMemos, NamesFollowTheObject) {
  TqlxCrossView cross(nullptr);
  cross.SetName("Cross1");
  cross.SetCellLevels(2);
  // A name is made of the cross-tab's name, the kind of memo and an index from 0, as in
  // Cross1Cell3. Scripts in templates address the memos this way, for example
  // Cross1Cell0.DisplayFormat, so changing the pattern would break them.
  cross.NameMemos(false);
  EXPECT_EQ(cross.CellMemos()[3]->Name(), "Cross1Cell3");
  EXPECT_EQ(cross.CellHeaderMemos()[1]->Name(), "Cross1CellHeader1");
  EXPECT_EQ(cross.ColumnTotalMemos()[0]->Name(), "Cross1ColumnTotal0");
  EXPECT_EQ(cross.CornerMemos()[3]->Name(), "Cross1Corner3");
  EXPECT_EQ(cross.CornerMemos()[0]->GapX(), 3);
}

} // namespace
