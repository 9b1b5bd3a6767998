// Building prepared pages: aliases and source pages, stored differences and
// the rebuilt page, swapping, passes, logical page numbers, anchors, outline,
// keeping blocks together and the page cache.
#include "engine/prepared/outline.h"
#include "engine/prepared/page_dump.h"
#include "engine/prepared/section_values.h"
#include "prepared_fixture.h"
#include "report/data/report_options.h"
#include "report/document/custom_engine.h"
#include "report/objects/bands.h"
#include "report/objects/picture_view.h"
#include "report/xml/xml_item.h"

#include <gtest/gtest.h>

using qlx::test::TPreparedFixture;

namespace {

// Builds prepared pages step by step or through the fixture and checks them from two sides: the
// XML elements the store keeps, and the page objects PageAt rebuilds from those elements and the
// source pages. A build registers its source pages, starts a pass, appends a page and then appends
// objects to it. CurrentPageIndex is shared state: anchors, outline items and logical numbers all
// refer to the page it names. PageAt caches what it rebuilds, so a test that needs a fresh reading
// clears the cache first.
TqlxXMLItem *PageElement(TqlxPreviewPages &pages, int index) {
  return pages.FindSection(qlx::prepared::PagesSection)->Items(index);
}

// Joins the trimmed memo texts in AllObjects order, each closed by a semicolon, so one expected
// string fixes the number of texts and their order too. The page is dereferenced at once and must
// not be null.
std::string Texts(TqlxReportPage *page) {
  std::string texts;
  for (TqlxComponent *object : page->AllObjects())
    if (auto *memo = dynamic_cast<TqlxMemoView *>(object))
      texts += memo->Text().trimmed().toStdString() + ";";
  return texts;
}

} // namespace

TEST(PreparedDictionary, AliasesFollowPrefixesAndPagesAndProbeForFreeNumbers) {
  TPreparedFixture f;
  auto *picture = new TqlxPictureView(f.band);
  picture->SetName("Picture1");
  auto *memo2 = new TqlxMemoView(f.band);
  memo2->SetName("Memo2");
  auto *secondPage = new TqlxReportPage(&f.report);
  secondPage->SetName("Page2");
  auto *secondMemo = new TqlxMemoView(secondPage);
  secondMemo->SetName("Memo3");
  TqlxPreviewPages &pages = f.Pages();
  // Registering gives the objects their aliases, so they are created and named before it. The
  // order of the two calls decides the page part of the source names: Page0 for the first, Page1
  // for the second.
  pages.RegisterSourcePage(f.page);
  pages.RegisterSourcePage(secondPage);

  // Numbers run separately for each prefix, b for bands, m for memos and p for pictures, and go on
  // across pages: the memo of the second page gets m4 instead of starting again at m1.
  struct Case {
    TqlxComponent *object;
    const char *alias, *sourceName;
  } cases[] = {
      {f.header, "b1", "Page0.PageHeader1"}, {f.headerMemo, "m1", "Page0.HeaderMemo"},
      {f.band, "b2", "Page0.MasterData1"},   {f.memo, "m2", "Page0.Memo1"},
      {picture, "p1", "Page0.Picture1"},     {memo2, "m3", "Page0.Memo2"},
      {f.footer, "b3", "Page0.PageFooter1"}, {secondMemo, "m4", "Page1.Memo3"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.sourceName);
    EXPECT_EQ(c.object->AliasName(), c.alias);
    EXPECT_EQ(pages.Dictionary().SourceNameOf(c.alias), c.sourceName);
    TqlxComponent *source = pages.Dictionary().ObjectOf(c.alias);
    ASSERT_NE(source, nullptr);
    // The link runs both ways: the alias leads to the source object, which points at the report's
    // object, and that one points back.
    EXPECT_EQ(source->SourceObject(), c.object);
    EXPECT_EQ(c.object->SourceObject(), source);
    EXPECT_EQ(source->AliasName(), c.alias);
  }
  // An unknown alias is no error; it reads as a null object and an empty name.
  EXPECT_EQ(pages.Dictionary().ObjectOf("x1"), nullptr);
  EXPECT_EQ(pages.Dictionary().SourceNameOf("x1"), "");

  TqlxDictionary dictionary;
  for (int i = 1; i <= 8; ++i)
    dictionary.Add("m" + QString::number(i), "Page0.M", nullptr);
  EXPECT_EQ(dictionary.NewAlias("m"), "m9");
  EXPECT_EQ(dictionary.NewAlias("M"), "M9") << "aliases are compared ignoring case";
  EXPECT_EQ(dictionary.NewAlias("q"), "q1");
  // A number added by hand moves the search past it: the answer is q10001 although q2 was never
  // given out.
  dictionary.Add("q10000", "Page0.Q", nullptr);
  EXPECT_EQ(dictionary.NewAlias("q"), "q10001");
}

TEST(PreparedBuild, PagesStoreDifferencesAndRebuildAsPrinted) {
  TPreparedFixture f;
  auto *hidden = new TqlxMemoView(f.band);
  hidden->SetName("Hidden");
  hidden->SetVisible(false);
  f.Build(2);
  TqlxPreviewPages &pages = f.Pages();
  ASSERT_EQ(pages.PageCount(), 2);
  EXPECT_EQ(pages.CurrentPageIndex, 1);

  // A row stores only what differs from its source: the band's top and the text.
  TqlxXMLItem *page = PageElement(pages, 0);
  EXPECT_EQ(page->Name(), "page0");
  // Four elements: the page header, two rows and the page footer. Index 1 is therefore the first
  // row.
  ASSERT_EQ(page->Count(), 4);
  EXPECT_EQ(page->Items(1)->Name(), "b2");
  EXPECT_EQ(page->Items(1)->Count(), 1) << "the invisible object is not stored";
  EXPECT_EQ(page->Items(1)->Items(0)->Name(), "m2");
  // The text is kept under u and the left edge under l. The memo stands where its source stands,
  // so l is left out.
  EXPECT_NE(page->Items(1)->Items(0)->Text().find("u=\"Row 1.1"), std::string::npos);
  EXPECT_EQ(page->Items(1)->Items(0)->Text().find("l=\""), std::string::npos);

  TqlxReportPage *rebuilt = pages.PageAt(1);
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(Texts(rebuilt), "Title;Row 2.1;Row 2.2;");
  EXPECT_EQ(pages.PageAt(1), rebuilt) << "a cached page is returned again";
  const QStringList dump = DumpPreparedPages(pages).split('\n');
  EXPECT_EQ(dump[0], "page 1 794x1123");
  EXPECT_TRUE(dump[4].startsWith("  m2 10.00 40.00 100.00 18.00 \"Row 1.1")) << dump[4].toStdString();
  EXPECT_TRUE(dump[5].startsWith("  b2 0.00 60.00 ")) << dump[5].toStdString();

  // An object without a source object is stored under its class name with its properties.
  TqlxMemoView loose(nullptr);
  loose.SetBounds(5, 6, 70, 8);
  loose.SetText("loose");
  // Objects go to the current page, which is the last one built, index 1, and land after its
  // footer.
  pages.AppendObject(&loose);
  page = PageElement(pages, 1);
  EXPECT_EQ(page->Items(page->Count() - 1)->Name(), "TqlxMemoView");
  // The page object rebuilt earlier does not contain the loose memo, so it has to go before PageAt
  // can show it.
  pages.ClearPageCache();
  EXPECT_EQ(Texts(pages.PageAt(1)), "Title;Row 2.1;Row 2.2;loose;");
}

// Every page rebuilt from a source page starts as a copy of it, made once;
// a page that grows with its content resizes its source page while it is built.
TEST(PreparedBuild, PagesRebuiltAfterTheirSourcePageWasResizedTakeItsNewSize) {
  TPreparedFixture f;
  TqlxPreviewPages &pages = f.Pages();
  pages.PrepareStorage();
  pages.RegisterSourcePage(f.page);
  pages.StartPass();
  pages.AppendPage(f.page);
  pages.AppendObject(f.header);
  // Rebuilding once before the resize matters: it makes the copy of the source page at the old
  // height, so the check afterwards shows that this copy does not live on.
  ASSERT_DOUBLE_EQ(pages.PageAt(0)->PaperHeight(), 297);

  // The size is passed as paper size times qx01cm, and 400 comes back from PaperHeight. The paper
  // size turns into the custom one, as the page no longer has a standard format.
  pages.ResizeSourcePage(f.page, 210 * qx01cm, 400 * qx01cm);
  pages.ClearPageCache();
  TqlxReportPage *resized = pages.PageAt(0);
  EXPECT_DOUBLE_EQ(resized->PaperHeight(), 400);
  EXPECT_EQ(resized->PaperSize(), CustomPaperSize);
  EXPECT_EQ(Texts(resized), "Title;");
}

// The page objects of the pages built from two source pages, rebuilt in turn
// (each read from its source page's copy by the one reader the store keeps),
// are each a copy of their own source page.
TEST(PreparedBuild, PagesOfTwoSourcePagesRebuiltInTurnEachCopyTheirOwn) {
  TPreparedFixture f;
  auto *wide = new TqlxReportPage(&f.report);
  wide->SetName("Wide");
  // The defaults go in first so that they cannot overwrite the size and margin set below. All
  // three values differ from those of the fixture's page, so a copy of the wrong page would show.
  wide->SetDefaults();
  wide->SetPaperSize(CustomPaperSize);
  wide->SetPaperWidth(400);
  wide->SetPaperHeight(150);
  wide->SetLeftMargin(25);
  TqlxPreviewPages &pages = f.Pages();
  pages.PrepareStorage();
  pages.RegisterSourcePage(f.page);
  pages.RegisterSourcePage(wide);
  pages.StartPass();
  // The sources alternate, so even indexes belong to the fixture's page and odd ones to the wide
  // page, which the isWide test below relies on.
  for (TqlxReportPage *source : {f.page, wide, f.page, wide}) {
    pages.AppendPage(source);
    pages.AppendObject(f.header);
  }
  pages.CompleteBuild();
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 4; ++i) {
      // Clearing before every call forces a real rebuild each time. The second round repeats it
      // after the reader has already gone back and forth between both source pages.
      pages.ClearPageCache();
      const TqlxReportPage *page = pages.PageAt(i);
      SCOPED_TRACE(testing::Message() << "page " << i + 1 << ", round " << round + 1);
      const bool isWide = i % 2 == 1;
      EXPECT_DOUBLE_EQ(page->PaperWidth(), isWide ? 400 : 210);
      EXPECT_DOUBLE_EQ(page->PaperHeight(), isWide ? 150 : 297);
      EXPECT_DOUBLE_EQ(page->LeftMargin(), isWide ? 25 : 10);
      EXPECT_EQ(Texts(const_cast<TqlxReportPage *>(page)), "Title;");
    }
  EXPECT_TRUE(f.report.Errors().Text().isEmpty()) << f.report.Errors().Text().toStdString();
}

// Finished pages leave memory as they are built: to the swap file with the
// file cache, kept as their text without it. Rebuilding a page object reads
// its page back only for the time it takes.
TEST(PreparedBuild, SwapsFinishedPagesOutAndReadsThemBack) {
  for (bool useFileCache : {false, true}) {
    SCOPED_TRACE(useFileCache);
    TPreparedFixture f;
    f.report.EngineOptions().SetUseFileCache(useFileCache);
    // With a memory limit of 0 swapping starts during the build and need not wait for a certain
    // amount of data.
    f.report.EngineOptions().SetMaxMemSize(0);
    f.Build(5);
    TqlxPreviewPages &pages = f.Pages();
    EXPECT_EQ(pages.Document().SwapInMemory(), !useFileCache);
    for (int i = 0; i < 5; ++i) {
      TqlxXMLItem *element = PageElement(pages, i);
      // After five pages only index 2 is out of memory. Pages 0 and 1 are loaded and not
      // unloadable, while 3 and 4 are unloadable but still loaded.
      EXPECT_EQ(element->Unloadable(), i >= 2) << "page " << i;
      EXPECT_EQ(element->Loaded(), i != 2) << "page " << i;
    }
    EXPECT_EQ(pages.BytesSinceSwap() > 0, true);
    EXPECT_EQ(Texts(pages.PageAt(2)), "Title;Row 3.1;Row 3.2;");
    EXPECT_TRUE(PageElement(pages, 2)->Deferred());
    // Without this the next call would return the cached page object and the swapped page would
    // not be read a second time.
    pages.ClearPageCache();
    EXPECT_EQ(Texts(pages.PageAt(2)), "Title;Row 3.1;Row 3.2;");
    // Saving reads swapped pages back: the file holds every page.
    TMemoryStream file;
    pages.SaveToStream(file);
    TPreparedFixture other;
    // Saving leaves the stream positioned behind the data, so it is rewound before loading.
    file.SetPosition(0);
    other.Pages().LoadFromStream(file);
    EXPECT_EQ(DumpPreparedPages(other.Pages()), DumpPreparedPages(pages));
  }
}

TEST(PreparedBuild, PageCacheKeepsAtMostPagesInCacheAndSwapsEvictedPagesOut) {
  TPreparedFixture f;
  f.report.EngineOptions().SetUseFileCache(true);
  f.report.EngineOptions().SetMaxMemSize(100);
  f.report.PreviewOptions()->SetPagesInCache(1);
  f.Build(4);
  TqlxPreviewPages &pages = f.Pages();
  pages.PageAt(2);
  // The cache has room for one page, so asking for index 3 pushes index 2 out, and its XML element
  // is unloaded with it. Asking for index 2 again reads it back.
  pages.PageAt(3);
  EXPECT_EQ(pages.CachedPageCount(), 1);
  EXPECT_FALSE(PageElement(pages, 2)->Loaded()) << "the evicted page left memory";
  EXPECT_EQ(Texts(pages.PageAt(2)), "Title;Row 3.1;Row 3.2;");
}

TEST(PreparedBuild, LogicalNumbersRestartAtGroupsAndCloseWithTheirTotals) {
  TPreparedFixture f;
  TqlxPreviewPages &pages = f.Pages();
  pages.RegisterSourcePage(f.page);
  pages.StartPass();
  for (int i = 0; i < 6; ++i) {
    // Restarting before the fourth page is appended closes a group of three, the pages 0 to 2, and
    // makes page 3 the first of the next group.
    if (i == 3)
      pages.RestartLogicalNumbering();
    pages.AppendPage(f.page);
  }
  struct Case {
    // Page 2 reads 3 of 3, but page 4 reads 2 of 0: the total of a group is known only once the
    // group is closed, and is 0 until then.
    int page, number, total;
  } open[] = {{0, 1, 3}, {2, 3, 3}, {3, 1, 0}, {4, 2, 0}, {5, 3, 0}};
  for (const Case &c : open) {
    pages.CurrentPageIndex = c.page;
    EXPECT_EQ(pages.LogicalPageNo(), c.number) << c.page;
    EXPECT_EQ(pages.LogicalTotalPages(), c.total) << c.page;
  }
  // The current page is the last of the open group when it is closed. The total then reaches pages
  // appended earlier, so page 4 changes from 2 of 0 to 2 of 3.
  pages.CurrentPageIndex = 5;
  pages.RestartLogicalNumbering();
  pages.CurrentPageIndex = 4;
  EXPECT_EQ(pages.LogicalPageNo(), 2);
  EXPECT_EQ(pages.LogicalTotalPages(), 3);
}

TEST(PreparedBuild, DroppingTheFirstPassRemovesOnlyWhatThePassAdded) {
  TPreparedFixture f;
  f.Build(2);
  TqlxPreviewPages &pages = f.Pages();
  pages.Outline()->LevelRoot();
  pages.Outline()->AddItem("kept", 0);
  // From here on everything counts as part of the pass: dropping it returns to two pages, four
  // objects on the second one and one outline item.
  pages.StartPass();
  // This row lands on a page that existed before the pass, so dropping has to remove single
  // objects as well as whole pages.
  f.AppendRow("same page", 200);
  pages.AppendPage(f.page);
  pages.Outline()->LevelRoot();
  pages.Outline()->AddItem("dropped", 0);
  pages.AddAnchor("ahead");
  pages.DropFirstPassPages();
  EXPECT_EQ(pages.PageCount(), 2);
  EXPECT_EQ(pages.CurrentPageIndex, 1);
  EXPECT_EQ(PageElement(pages, 1)->Count(), 4);
  pages.Outline()->LevelRoot();
  EXPECT_EQ(pages.Outline()->ItemCount(), 1);
  // The anchor was set on the page with index 2 and still answers 3, counted from 1, although only
  // two pages are left.
  EXPECT_EQ(pages.GetAnchorPage("ahead"), 3) << "anchors of the first pass stay";
}

TEST(PreparedBuild, AnchorsResolveToTheLastOfTheirNameAndShiftWithAKeptBlock) {
  TPreparedFixture f;
  f.Build(3);
  TqlxPreviewPages &pages = f.Pages();
  // An unknown name gives page 1, the same answer as an anchor on the first page, so the result
  // alone does not tell whether the anchor exists.
  EXPECT_EQ(pages.GetAnchorPage("nowhere"), 1);
  pages.CurrentPageIndex = 0;
  pages.AddAnchor("Total");
  // The mark is the last anchor before the block. The two anchors added after it belong to the
  // block and will move; the one at the mark stays.
  const int mark = pages.LastAnchorIndex();
  pages.CurrentPageIndex = 1;
  pages.AddAnchor("total");
  pages.AddAnchor("other");
  EXPECT_EQ(pages.GetAnchorPage("TOTAL"), 2);
  // The block was pasted on the page after.
  pages.CurrentPageIndex = 2;
  // The target page is the current one, index 2, so the moved anchors answer 3. The top passed in
  // becomes the top of the moved block.
  pages.ShiftAnchorsFrom(mark, 7);
  EXPECT_EQ(pages.GetAnchorPage("total"), 3);
  EXPECT_EQ(qlx::prepared::IntProp(*pages.FindAnchor("other"), "top"), 7);
  pages.ShiftAnchorsFrom(pages.LastAnchorIndex(), 0);
  EXPECT_EQ(pages.GetAnchorPage("other"), 3) << "a mark at the last anchor moves nothing";
}

TEST(PreparedOutline, ItemsNestAndAKeptBlockMovesTheNextItemWithItsChildren) {
  TPreparedFixture f;
  f.Build(2);
  TqlxPreviewPages &pages = f.Pages();
  TqlxCustomOutline &outline = *pages.Outline();
  pages.CurrentPageIndex = 0;
  outline.LevelRoot();
  outline.AddItem("A", 10);
  // AddItem also enters the new item, so the mark is looked up among the children of A, not at the
  // root.
  TqlxXMLItem *mark = outline.LastItemMark();
  EXPECT_EQ(mark, nullptr) << "A has no children yet";
  outline.LevelUp();
  // Back at the root the last item is A, so this mark stands directly before the block that starts
  // with B.
  mark = outline.LastItemMark();
  outline.AddItem("B", 100);
  // No LevelUp came after B, so this item becomes its child.
  outline.AddItem("B.1", 120);
  outline.LevelRoot();
  EXPECT_EQ(outline.ItemCount(), 2);

  // The block was pasted on the page after.
  pages.CurrentPageIndex = 1;
  // Neither a null mark nor a mark at the last item disturbs A, which still reads page 0 and top
  // 10 below.
  outline.ShiftItemsFrom(nullptr, 0);
  outline.ShiftItemsFrom(outline.LastItemMark(), 0);
  // B is the item after the mark and goes from top 100 to 5. Its child moves by the same 95, from
  // 120 to 25, and both change to the current page.
  outline.ShiftItemsFrom(mark, 5);
  QString text;
  int page = -1, top = -1;
  outline.ReadItem(0, text, page, top);
  EXPECT_EQ(text, "A");
  EXPECT_EQ(page, 0);
  EXPECT_EQ(top, 10);
  outline.ReadItem(1, text, page, top);
  EXPECT_EQ(page, 1);
  EXPECT_EQ(top, 5);
  outline.EnterItem(1);
  outline.ReadItem(0, text, page, top);
  EXPECT_EQ(text, "B.1");
  EXPECT_EQ(page, 1);
  EXPECT_EQ(top, 25);
}

// Items added without ever leaving one (a script that forgets LevelUp) would
// nest one level per item: past a depth the store keeps the items beside each
// other, so that the file still loads and the outline can still be shown.
TEST(PreparedOutline, ItemsNeverLeftStopNestingAtADepthAFileHoldsAndLevelsStillPairUp) {
  TPreparedFixture f;
  f.Build(1);
  TqlxPreviewPages &pages = f.Pages();
  TqlxCustomOutline &outline = *pages.Outline();
  const int added = 2000;
  outline.LevelRoot();
  outline.AddItem("kept", 0);
  outline.LevelUp();
  // This is the first of the 2000 items that are never left; the loop starts at 1 and adds the
  // other 1999.
  outline.AddItem("deep", 0);
  for (int i = 1; i < added; ++i)
    outline.AddItem(QString::number(i), i);
  // An item added and left at the deepest level leaves the level as it was.
  TqlxXMLItem *mark = outline.LastItemMark();
  outline.AddItem("left", 0);
  // This LevelUp only takes back the item just added, so the last item at this level is now that
  // one and no longer the mark.
  outline.LevelUp();
  EXPECT_NE(outline.LastItemMark(), mark);
  outline.AddItem("next", 0);
  outline.LevelUp();
  // One LevelUp for each item still open, including those stored beside each other at the depth
  // limit. If these were not counted, the climb would reach the root too early or too late.
  for (int i = 0; i < added; ++i)
    outline.LevelUp();
  outline.AddItem("after", 0);
  outline.LevelRoot();
  EXPECT_EQ(outline.ItemCount(), 3) << "as many LevelUp as AddItem lead back to the root";

  TMemoryStream file;
  pages.SaveToStream(file);
  TPreparedFixture other;
  file.SetPosition(0);
  ASSERT_NO_THROW(other.Pages().LoadFromStream(file));
  TqlxCustomOutline &loaded = *other.Pages().Outline();
  loaded.LevelRoot();
  ASSERT_EQ(loaded.ItemCount(), 3);
  loaded.EnterItem(1);
  // Both counters start at 1 for the item already entered. The 1999 numbered items and the two
  // added at the deepest level bring the total to 2002, which is added + 2.
  int depth = 1, items = 1;
  QString text;
  int page = 0, top = 0;
  while (loaded.ItemCount() > 0) {
    items += loaded.ItemCount();
    // Following the last child at each level leads down to the deepest one, where the item added
    // last is found.
    loaded.ReadItem(loaded.ItemCount() - 1, text, page, top);
    loaded.EnterItem(loaded.ItemCount() - 1);
    ++depth;
  }
  EXPECT_EQ(items, added + 2) << "no item is lost";
  EXPECT_LE(depth, TqlxCustomOutline::MaxDepth);
  EXPECT_EQ(text, "next");
}

TEST(PreparedBuild, ACutBlockIsPastedMovedToTheNewPlace) {
  TPreparedFixture f;
  f.Build(1, 0);
  TqlxPreviewPages &pages = f.Pages();
  // Everything from this index on is the block. The header and footer already on the page lie
  // before it and stay.
  const int mark = pages.CurrentPageObjectCount();
  f.band->SetLeft(20);
  f.AppendRow("kept 1", 500);
  f.AppendRow("kept 2", 520);
  pages.CutObjectsFrom(mark);
  EXPECT_EQ(pages.CurrentPageObjectCount(), mark);
  pages.AppendPage(f.page);
  // The place given is that of the first object, and the others keep their distance: the block
  // moves by -10 and -200, so the second row goes from 520 to 320.
  pages.PasteCutObjects(10, 300);
  EXPECT_EQ(pages.FindSection(qlx::prepared::CutSection), nullptr);
  TqlxXMLItem *page = PageElement(pages, 1);
  ASSERT_EQ(page->Count(), 2);
  EXPECT_DOUBLE_EQ(qlx::prepared::FloatProp(*page->Items(0), "l"), 10);
  EXPECT_DOUBLE_EQ(qlx::prepared::FloatProp(*page->Items(0), "t"), 300);
  EXPECT_DOUBLE_EQ(qlx::prepared::FloatProp(*page->Items(1), "t"), 320);
}

// A band made during the run (a cross-tab's output) has no source object and
// is stored whole, with its own Left and Top: it moves with the block by as
// much as the others, wherever it stands in it.
TEST(PreparedBuild, ABandStoredWholeMovesWithTheCutBlock) {
  TPreparedFixture f;
  f.Build(1, 0);
  TqlxPreviewPages &pages = f.Pages();
  f.band->SetLeft(20);
  for (const bool wholeFirst : {false, true}) {
    SCOPED_TRACE(wholeFirst);
    // The mark is taken anew in each round, because the second round works on the page the first
    // one pasted to.
    const int mark = pages.CurrentPageObjectCount();
    TqlxNullBand whole(nullptr);
    whole.SetBounds(81, 530, 100, 22);
    if (wholeFirst)
      pages.AppendObject(&whole);
    f.AppendRow("kept", 500);
    if (!wholeFirst)
      pages.AppendObject(&whole);
    pages.CutObjectsFrom(mark);
    EXPECT_EQ(pages.CutOrigin(), wholeFirst ? QPointF(81, 530) : QPointF(20, 500));
    pages.AppendPage(f.page);
    // The origin of the block is its first object, whichever kind that is. Both targets mean the
    // same shift of -10 and -200, so 81, 530 becomes 71, 330 and 20, 500 becomes 10, 300 in either
    // order.
    pages.PasteCutObjects(wholeFirst ? 71 : 10, wholeFirst ? 330 : 300);
    TqlxXMLItem *page = PageElement(pages, pages.CurrentPageIndex);
    ASSERT_EQ(page->Count(), 2);
    const TqlxXMLItem &row = *page->Items(wholeFirst ? 1 : 0), &band = *page->Items(wholeFirst ? 0 : 1);
    EXPECT_DOUBLE_EQ(qlx::prepared::FloatProp(row, "l"), 10);
    EXPECT_DOUBLE_EQ(qlx::prepared::FloatProp(row, "t"), 300);
    EXPECT_DOUBLE_EQ(qlx::prepared::FloatProp(band, "l"), 71);
    EXPECT_DOUBLE_EQ(qlx::prepared::FloatProp(band, "t"), 330);
  }
}

TEST(PreparedBuild, BandsOnTheCurrentPageAreFoundAndMeasured) {
  TPreparedFixture f;
  f.Build(1, 2);
  TqlxPreviewPages &pages = f.Pages();
  EXPECT_TRUE(pages.PageHasBand(f.band));
  EXPECT_TRUE(pages.PageHasBand(f.footer));
  // This footer was never printed and belongs to no report, so it can only be matched by its kind,
  // not by identity.
  TqlxPageFooter otherFooter(nullptr);
  EXPECT_TRUE(pages.PageHasBand(&otherFooter)) << "any page footer counts";
  TqlxReportTitle title(nullptr);
  EXPECT_FALSE(pages.PageHasBand(&title));
  // Rows at 40 and 60, 20 high; the footer does not count.
  EXPECT_DOUBLE_EQ(pages.BottomOfContent(0), 80);
  EXPECT_DOUBLE_EQ(pages.BottomOfContent(300), 30) << "only the page header outside the column";
}

namespace {

// An engine that only tells the store which pass runs.
class TPassEngine : public TqlxCustomEngine {
public:
  using TqlxCustomEngine::TqlxCustomEngine;
  void ClosePage() override {}
  void ShowBandOfClass(const QString &) override {}
  double PageHeadersHeight() override { return 0; }
  double PageFootersHeight() override { return 0; }
  double FreeSpace() override { return 0; }
  Variant AggregateValue(const QString &, const QString &, TqlxComponent *, int) override { return {}; }
  bool BuildReport() override { return true; }

protected:
  void DoNewColumn() override {}
  void DoNewPage() override {}
  void DoShowBand(TqlxComponent *) override {}
};

} // namespace

TEST(PreparedBuild, TheFirstOfTwoPassesStoresGeometryAndNumbersThePagesForTheSecond) {
  TPreparedFixture f;
  f.report.EngineOptions().SetDoublePass(true);
  TPassEngine engine(&f.report);
  TqlxPreviewPages &pages = f.Pages();
  pages.SetEngine(&engine);
  auto *unprepared = new TqlxMemoView(f.band);
  unprepared->SetName("Unprepared");
  unprepared->SetComponentStyle(unprepared->ComponentStyle().Exclude(sfPrepared));

  // The store asks the engine which pass runs, so this is set before the first page is appended.
  engine.SetFinalPass(false);
  pages.RegisterSourcePage(f.page);
  pages.StartPass();
  for (int page = 0; page < 2; ++page) {
    pages.AppendPage(f.page);
    f.AppendRow("first pass", 40);
  }
  TqlxXMLItem *row = PageElement(pages, 0)->Items(0);
  ASSERT_EQ(row->Count(), 1) << "an object without sfPrepared is not stored";
  EXPECT_EQ(row->Items(0)->Text(), "") << "only the geometry difference, which is none";
  // Closing the group twice (the engine, then the store) keeps its total.
  pages.RestartLogicalNumbering();
  // The engine reports two pages, which matches the two appended in the first pass.
  engine.SetTotalPages(2);

  pages.DropFirstPassPages();
  EXPECT_EQ(pages.PageCount(), 0);
  engine.SetFinalPass(true);
  engine.SetRunning(true);
  // Only one page exists in the final pass so far, so the total of 2 checked below cannot be a
  // count of the present pages; the numbering of the first pass outlives the drop.
  pages.AppendPage(f.page);
  f.AppendRow("final", 40);
  EXPECT_NE(PageElement(pages, 0)->Items(0)->Items(0)->Text().find("u=\"final"), std::string::npos);
  EXPECT_EQ(pages.LogicalPageNo(), 1);
  EXPECT_EQ(pages.LogicalTotalPages(), 2) << "the total of the first pass";
  TqlxReportPage *first = pages.PageAt(0);
  EXPECT_NE(pages.PageAt(0), first) << "a running build rebuilds pages instead of trusting the cache";
  // The local engine is destroyed before the fixture, so the store gets the report's own engine
  // back and is not left pointing at a dead object.
  pages.SetEngine(f.report.Engine());
}
