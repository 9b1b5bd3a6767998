// Outline entries and anchors as the engine places them: an entry points at
// its own band (not at the child chain printed under it), and entries and
// anchors stay beside their bands when a kept block or a row of data-band
// columns moves on to the next page.
#include "engine_fixture.h"

#include "engine/prepared/preview_pages.h"
#include "engine/prepared/section_values.h"

#include "report/document/custom_preview_pages.h"
#include "report/objects/bands.h"
#include "report/objects/subreport.h"

#include <QRegularExpression>

#include <functional>

namespace {

using qlx::test::EngineTest;
using TBandByName = std::function<TqlxBand *(const QString &)>;

class OutlineEntries : public EngineTest {
protected:
  OutlineEntries() : EngineTest(false) {}

  // Every band named here gets an anchor of its name and line where it is
  // prepared ("Items2").
  void AnchorEachRowOf(const QStringList &bands) {
    Report().OnBeforePrint = [this, bands](TqlxComponent *sender) {
      if (bands.contains(sender->Name()))
        Report().PreviewPages()->AddAnchor(sender->Name() + QString::number(Report().Engine()->CurLine()));
    };
  }

  // "text page top" of every entry, depth first, a level deeper indented.
  QStringList Entries() {
    TqlxCustomOutline &outline = *Report().PreviewPages()->Outline();
    outline.LevelRoot();
    QStringList lines;
    std::function<void(const QString &)> walk = [&](const QString &indent) {
      for (int i = 0; i < outline.ItemCount(); ++i) {
        QString text;
        int page = -1, top = -1;
        outline.ReadItem(i, text, page, top);
        lines << QString("%1%2 %3 %4").arg(indent, text).arg(page).arg(top);
        outline.EnterItem(i);
        walk(indent + "  ");
        outline.LevelUp();
      }
    };
    walk("");
    return lines;
  }

  // "page top" of the anchor named name.
  QString Anchor(const QString &name) {
    auto &pages = dynamic_cast<TqlxPreviewPages &>(*Report().PreviewPages());
    const TqlxXMLItem *anchor = pages.FindAnchor(name);
    if (!anchor)
      return "none";
    return QString("%1 %2").arg(qlx::prepared::IntProp(*anchor, "page")).arg(qlx::prepared::IntProp(*anchor, "top"));
  }
};

// The child printed under a band does not pull the band's entry down onto it,
// nor onto the next page when the child alone goes on there.
TEST_F(OutlineEntries, AnEntryPointsAtItsBandAboveTheChildPrintedUnderIt) {
  struct TCase {
    int rows;
    double rowHeight;
    QStringList entries;
  };
  const TCase cases[] = {
      {1, 20, {"i1 0 40", "i2 0 80", "i3 0 120"}},
      // The second row's first item ends at 370: its child goes on to page 2.
      {2, 95, {"i1 0 115", "i2 0 155", "i3 0 195", "i1 0 350", "i2 1 20", "i3 1 60"}},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.rows);
    Load("outline_blocks.qx3");
    auto *rows = Find<TqlxDataBand>("Rows");
    rows->SetRowCount(c.rows);
    rows->SetHeight(c.rowHeight);
    ASSERT_TRUE(Prepare()) << Errors().toStdString();
    EXPECT_EQ(Entries(), c.entries);
  }
}

// A kept block that moves to the next page takes its entries and anchors
// along by as far as it moved: one of a band below the block's top stays at
// that band, not at the block's top; a block that starts before the band
// opening it (the last row before a kept footer) takes that row's too.
TEST_F(OutlineEntries, EntriesAndAnchorsOfAMovedKeptBlockStayAtTheirBands) {
  struct TCase {
    const char *name;
    std::function<void(const TBandByName &)> setUp;
    QStringList entries;
    QString anchor1; // of Items1
  };
  // Two master rows, each with the header and three items with their
  // children; the second row's end runs past the page's bottom.
  const TCase cases[] = {
      // The header and the first item move: the item's entry is below the header.
      {"keep header",
       [](const TBandByName &band) { static_cast<TqlxDataBand *>(band("Items"))->SetKeepHeader(true); },
       {"i1 0 120", "i2 0 160", "i3 0 200", "i1 1 20", "i2 1 60", "i3 1 100"},
       "1 20"},
      // The master row with its header and items moves: the first entry is an
      // item's, below the master row and the header.
      {"keep together",
       [](const TBandByName &band) { static_cast<TqlxDataBand *>(band("Rows"))->SetKeepTogether(true); },
       {"i1 0 120", "i2 0 160", "i3 0 200", "i1 1 120", "i2 1 160", "i3 1 200"},
       "1 120"},
      // The last item and the footer move: the entry of the item goes along.
      {"keep footer",
       [](const TBandByName &band) {
         band("Rows")->SetHeight(110);
         auto *items = static_cast<TqlxDataBand *>(band("Items"));
         items->SetRowCount(1);
         items->SetKeepFooter(true);
         band("ItemsFoot")->SetVisible(true);
       },
       {"i1 0 130", "i1 1 0"},
       "1 0"},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.name);
    Load("outline_blocks.qx3");
    auto *rows = Find<TqlxDataBand>("Rows");
    rows->SetHeight(100);
    rows->SetRowCount(2);
    c.setUp([this](const QString &name) { return Find<TqlxBand>(name); });
    AnchorEachRowOf({"Items"});
    ASSERT_TRUE(Prepare()) << Errors().toStdString();
    EXPECT_EQ(Entries(), c.entries);
    EXPECT_EQ(Anchor("Items1"), c.anchor1);
  }
}

// A band that does not fit the room left on its page is printed on the next
// one: the anchors its events set go along to where it is printed, and those
// of a header printed again at the new page's top stay there.
TEST_F(OutlineEntries, AnchorsOfABandMovedOnToTheNextPageGoAlong) {
  for (const bool reprinted : {false, true}) {
    SCOPED_TRACE(reprinted);
    Load("outline_blocks.qx3");
    Find<TqlxDataBand>("Rows")->SetHeight(300);
    Find<TqlxHeader>("ItemsHead")->SetReprintOnNewPage(reprinted);
    AnchorEachRowOf({"Items", "ItemsHead"});
    ASSERT_TRUE(Prepare()) << Errors().toStdString();
    EXPECT_EQ(Anchor("Items1"), "0 320");
    EXPECT_EQ(Anchor("Items2"), reprinted ? "1 20" : "1 0");
    EXPECT_EQ(Anchor("ItemsHead1"), "0 300");
    EXPECT_EQ(Anchor("ItemsHead0"), reprinted ? "1 0" : "none") << "the header printed again";
  }
}

// A row of data-band columns that is the first under its master's entry and
// runs past the page's bottom moves on with its entries and anchors.
TEST_F(OutlineEntries, ARowOfColumnsStartingALevelMovesOnWithItsEntries) {
  Load("outline_blocks.qx3");
  auto *rows = Find<TqlxDataBand>("Rows");
  rows->SetHeight(10);
  rows->SetRowCount(13);
  rows->SetOutlineText("'r' + IntToStr(<Line>)");
  Find<TqlxBand>("ItemsHead")->SetVisible(false);
  Find<TqlxBand>("ItemsChild")->SetVisible(false);
  auto *items = Find<TqlxDataBand>("Items");
  items->SetRowCount(2);
  items->SetColumns(2);
  items->SetColumnWidth(100);
  AnchorEachRowOf({"Items"});
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  const QStringList entries = Entries();
  ASSERT_EQ(entries.size(), 13 * 3);
  EXPECT_EQ(entries.mid(11 * 3), (QStringList{"r12 0 330", "  i1 0 340", "  i2 0 340", "r13 0 360", "  i1 1 0",
                                               "  i2 1 0"}));
  EXPECT_EQ(Anchor("Items1"), QString("1 0"));
  EXPECT_EQ(Anchor("Items2"), QString("1 0"));
}

// The entry of an outer group that moves on with the inner group kept
// together points at its header on the page it moved to.
TEST_F(OutlineEntries, AnOuterGroupsEntryMovesOnWithTheKeptInnerGroup) {
  LoadTwoRegionsWithKeptCities();
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  EXPECT_EQ(Entries(), (QStringList{"North 0 0", "  Oslo 0 20", "South 1 0", "  Rome 1 20"}));
}

// A report page with an outline text gives each of its pages a root entry:
// the entries of the bands printed on a page go under that page's entry, also
// after a band whose entry was opened on the page before ends there, and the
// entries of a kept block or a row of columns moved on to the page go along
// under it.
TEST_F(OutlineEntries, EntriesOfBandsGoUnderTheEntryOfTheirPage) {
  struct TCase {
    const char *name;
    std::function<void(const TBandByName &)> setUp;
    QStringList entries; // from the second page's entry on
  };
  const TCase cases[] = {
      // The fourth row ends on the second page.
      {"row ends on the next page",
       [](const TBandByName &) {},
       {"p2 1 0", "  i2 1 0", "  i3 1 20", "  r5 1 40", "    i1 1 80", "    i2 1 100", "    i3 1 120"}},
      // The fourth row moves on whole.
      {"kept row moves on",
       [](const TBandByName &band) { static_cast<TqlxDataBand *>(band("Rows"))->SetKeepTogether(true); },
       {"p2 1 0", "  r4 1 0", "    i1 1 40", "    i2 1 60", "    i3 1 80", "  r5 1 100", "    i1 1 140",
        "    i2 1 160", "    i3 1 180"}},
      // The fifth row's two columns of items move on below its own entry.
      {"row of columns moves on",
       [](const TBandByName &band) {
         band("Rows")->SetHeight(58);
         band("ItemsHead")->SetVisible(false);
         auto *items = static_cast<TqlxDataBand *>(band("Items"));
         items->SetRowCount(2);
         items->SetColumns(2);
         items->SetColumnWidth(100);
       },
       {"p2 1 0", "  i1 1 0", "  i2 1 0"}},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.name);
    Load("outline_blocks.qx3");
    Find<TqlxReportPage>("Page1")->SetOutlineText("'p' + IntToStr(<Page>)");
    auto *rows = Find<TqlxDataBand>("Rows");
    rows->SetRowCount(5);
    rows->SetOutlineText("'r' + IntToStr(<Line>)");
    Find<TqlxBand>("ItemsChild")->SetVisible(false);
    Find<TqlxDataBand>("Items")->SetRowCount(3);
    c.setUp([this](const QString &name) { return Find<TqlxBand>(name); });
    ASSERT_TRUE(Prepare()) << Errors().toStdString();
    const QStringList entries = Entries();
    EXPECT_EQ(entries.mid(entries.indexOf("p2 1 0")), c.entries);
  }
}

// The rows of a sub-report printed in its band's place get entries and
// anchors where they print: below the band's top, on the band's page (under
// that page's entry when the page has one).
TEST_F(OutlineEntries, RowsOfASubreportInPlacePointAtWhereTheyPrint) {
  struct TCase {
    QString pageOutline;
    QStringList third, last; // the entries of the third master row, of the last
  };
  // Each master row is 70 high; the sixth goes on to the second page.
  const TCase cases[] = {
      {"", {"i1 0 150", "i2 0 170", "i3 0 190"}, {"i1 1 10", "i2 1 30", "i3 1 50"}},
      {"'p' + IntToStr(<Page>)",
       {"  i1 0 150", "  i2 0 170", "  i3 0 190"},
       {"p2 1 0", "  i1 1 10", "  i2 1 30", "  i3 1 50"}},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.pageOutline.toStdString());
    Load("subreports.qx3");
    Find<TqlxReportPage>("Page1")->SetOutlineText(c.pageOutline);
    Find<TqlxSubreport>("Beside")->SetVisible(false);
    Find<TqlxDataBand>("MasterData1")->SetRowCount(6);
    Find<TqlxDataBand>("MasterData2")->SetOutlineText("'i' + IntToStr(<Line>)");
    AnchorEachRowOf({"MasterData2"});
    ASSERT_TRUE(Prepare()) << Errors().toStdString();
    const QStringList entries = Entries();
    const int first = c.pageOutline.isEmpty() ? 0 : 1;
    EXPECT_EQ(entries.mid(first + 6, 3), c.third);
    EXPECT_EQ(entries.mid(entries.size() - c.last.size()), c.last);
    EXPECT_EQ(Anchor("MasterData22"), "1 30");
  }
}

// A band whose sub-reports beside it run on below it, or on to the next page,
// gets its entry at its own top.
TEST_F(OutlineEntries, AnEntryOfABandWithSubreportsBesidePointsAtTheBand) {
  Load("subreports.qx3");
  auto *master = Find<TqlxDataBand>("MasterData1");
  master->SetRowCount(3);
  master->SetOutlineText("'m' + IntToStr(<Line>)");
  Find<TqlxDataBand>("MasterData3")->SetRowCount(9);
  ASSERT_TRUE(Prepare()) << Errors().toStdString();
  // Each master row is 70 high with its rows in place; the nine rows beside
  // it take 180, and the second master's run on to the second page.
  EXPECT_EQ(Entries().filter(QRegularExpression("^m")), (QStringList{"m1 0 0", "m2 0 190", "m3 1 20"}));
}

// The entry and the anchors of a band split over pages point at its first
// part, also when that part starts on the next page.
TEST_F(OutlineEntries, AnEntryOfASplitBandPointsAtItsFirstPart) {
  struct TCase {
    bool allowSplit;
    QStringList entries;
    QString anchor2; // of the second row
  };
  // The first row runs from below the first page's header on to the third
  // page; the second starts below it there, or, when only its height makes
  // it split, at the fourth page's top.
  const TCase cases[] = {
      {true, {"r1 0 20", "r2 2 266"}, "2 266"},
      {false, {"r1 0 20", "r2 3 20"}, "3 20"},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.allowSplit);
    Load("split.qx3");
    auto *rows = Find<TqlxDataBand>("MasterData1");
    rows->SetRowCount(2);
    rows->SetAllowSplit(c.allowSplit);
    rows->SetOutlineText("'r' + IntToStr(<Line>)");
    AnchorEachRowOf({"MasterData1"});
    ASSERT_TRUE(Prepare()) << Errors().toStdString();
    EXPECT_EQ(Entries(), c.entries);
    EXPECT_EQ(Anchor("MasterData11"), "0 20");
    EXPECT_EQ(Anchor("MasterData12"), c.anchor2);
  }
}

} // namespace
