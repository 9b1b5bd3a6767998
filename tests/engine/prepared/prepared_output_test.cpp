// Output of prepared pages: export driving with a recording filter, hit
// testing (links, hints, drill-down groups) and painting onto an image.
#include "platform/forms/forms.h"
#include "platform/forms/ui_services.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/qt_surface.h"
#include "platform/graphics/recording_surface.h"
#include "platform/rtl/exceptions.h"
#include "prepared_fixture.h"
#include "report/data/report_options.h"
#include "report/document/custom_preview.h"
#include "report/document/export_filter.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QImage>

using qlx::test::TPreparedFixture;

namespace {

// Runs export, mouse hit tests and painting on pages built mostly by TPreparedFixture and checks
// what comes out. TRecordingFilter and TRecordingPreview write the calls they receive into a
// string log, so that their order can be compared as text; the filter can also refuse to begin or
// throw at a chosen object. Painting goes to an image whose pixels are read back, or to a
// recording surface. A preview is a local object that dies before the fixture, so the tests detach
// it from the report at their end.
class TRecordingFilter : public TqlxCustomExportFilter {
public:
  TRecordingFilter() : TqlxCustomExportFilter(Unregistered{}) {
    // Without dialog and progress the log starts with BeginExport; the test of a cancelled export
    // turns the dialog on again.
    SetShowDialog(false);
    SetShowProgress(false);
  }
  int ShowSettingsDialog() override {
    log << "ShowSettingsDialog";
    return dialogResult;
  }
  // With canBegin false the export ends after this call, with no page and no EndExport.
  bool BeginExport() override {
    log << "BeginExport";
    return canBegin;
  }
  void BeginPage(TqlxComponent *, int index) override { log << "BeginPage " + QString::number(index); }
  void ExportView(TqlxComponent *object) override {
    // Logged before the possible exception, so the log shows the object at which the export
    // failed.
    log << object->Name();
    if (object->Name() == "_pagebackground")
      backgroundLefts << object->AbsLeft();
    if (object->Name() == failOn)
      throw Exception("the target is full");
  }
  void EndPage(TqlxComponent *, int index) override { log << "EndPage " + QString::number(index); }
  void EndExport() override { log << "EndExport"; }

  // The pages in the order they were begun.
  QString Pages() const { return log.filter("BeginPage").join(',').remove("BeginPage "); }

  QStringList log;
  // The left edge of each exported page's background, in page order.
  QList<double> backgroundLefts;
  int dialogResult = mrOk;
  bool canBegin = true;
  // The name of the object at which ExportView throws. The empty default would match an object
  // without a name, so the objects exported here need names.
  QString failOn;
};

// A preview that notes locking, navigation and rebuild calls. Progress calls are ignored and so do
// not disturb comparisons of the log.
class TRecordingPreview : public TqlxCustomPreview {
public:
  TRecordingPreview() : TqlxCustomPreview(nullptr) {}
  void AttachReport() override {}
  void Lock() override { log << "Lock"; }
  void Unlock() override { log << "Unlock"; }
  void Rebuild() override { log << "Rebuild"; }
  void ProgressStart(TqlxReport *, int, int) override {}
  void ProgressStep(TqlxReport *, int, int) override {}
  void ProgressStop(TqlxReport *, int, int) override {}
  void GoToPage(int page) override { log << "GoToPage " + QString::number(page); }
  void ScrollToPage(int page, int top) override {
    log << QStringLiteral("ScrollToPage %1 %2").arg(page).arg(top);
  }
  QStringList log;
};

} // namespace

TEST(PreparedExport, TheFilterGetsEachPageWithItsBackgroundFirst) {
  TPreparedFixture f;
  f.Build(2, 1);
  TRecordingFilter filter;
  EXPECT_TRUE(f.Pages().ExportTo(&filter));
  // A band comes before the objects it holds, and the background arrives as an object with a name
  // of its own.
  EXPECT_EQ(filter.log.join('|'), "BeginExport|BeginPage 0|_pagebackground|PageHeader1|HeaderMemo|MasterData1|Memo1|"
                                  "PageFooter1|EndPage 0|BeginPage 1|_pagebackground|PageHeader1|HeaderMemo|"
                                  "MasterData1|Memo1|PageFooter1|EndPage 1|EndExport");
  // The test did not set the filter's report; ExportTo does.
  EXPECT_EQ(filter.Report(), &f.report);
  // Objects count from the paper's corner: the page stands at its left margin.
  ASSERT_EQ(filter.backgroundLefts.size(), 2);
  // qx01cm turns millimetres into pixels, so the 10 mm margin is about 37.8.
  EXPECT_NEAR(filter.backgroundLefts[0], 10 * qx01cm, 1e-9);
}

TEST(PreparedExport, ContinuousOutputKeepsTheFirstHeaderAndTheLastFooterOnly) {
  TPreparedFixture f;
  f.Build(5, 0);
  TRecordingFilter filter;
  filter.OmitInnerHeadersFooters = true;
  ASSERT_TRUE(f.Pages().ExportTo(&filter));
  EXPECT_EQ(filter.log.filter("PageHeader1").size(), 1);
  // BeginPage 0 is followed by the background and then the header, hence 2. The footer is the last
  // object before EndPage 4, hence the 1 below.
  EXPECT_EQ(filter.log.indexOf("PageHeader1"), filter.log.indexOf("BeginPage 0") + 2);
  EXPECT_EQ(filter.log.filter("PageFooter1").size(), 1);
  EXPECT_EQ(filter.log.indexOf("PageFooter1"), filter.log.indexOf("EndPage 4") - 1);
}

TEST(PreparedExport, PageRangesSelectPagesWithinTheDocument) {
  TPreparedFixture f;
  f.Build(5, 0);
  struct Case {
    // Counts pages from 1, while the expected pages are indexes from 0: "2,4" gives 1 and 3. An
    // open range runs to the last page, and an end far beyond it is cut there. With
    // currentPageOnly the range "3" has no effect, and without a preview the first page is taken.
    const char *range;
    bool currentPageOnly;
    const char *pages;
  } cases[] = {
      {"", false, "0,1,2,3,4"}, {"2,4", false, "1,3"},   {"4-", false, "3,4"},
      {"4-2000000000", false, "3,4"}, {"3", true, "0"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.range);
    TRecordingFilter filter;
    filter.PageRange = c.range;
    filter.CurrentPageOnly = c.currentPageOnly;
    EXPECT_TRUE(f.Pages().ExportTo(&filter));
    EXPECT_EQ(filter.Pages(), c.pages);
    EXPECT_EQ(filter.log.last(), "EndExport");
  }
  TRecordingPreview preview;
  f.report.SetPreview(&preview);
  // With a preview attached this decides the current page. It counts from 1, so 4 gives index 3.
  f.Pages().ShownPage = 4;
  TRecordingFilter filter;
  filter.CurrentPageOnly = true;
  EXPECT_TRUE(f.Pages().ExportTo(&filter));
  EXPECT_EQ(filter.Pages(), "3");
  EXPECT_TRUE(preview.log.contains("Lock"));
  f.report.SetPreview(nullptr);
}

TEST(PreparedExport, AnExportThatCannotStartOrFailsReportsFailure) {
  TPreparedFixture f;
  f.report.EngineOptions().SetNewSilentMode(simSilent);
  f.Build(3, 1);

  TRecordingFilter cancelled;
  cancelled.SetShowDialog(true);
  cancelled.dialogResult = mrCancel;
  EXPECT_FALSE(f.Pages().ExportTo(&cancelled));
  // Cancelling ends the export before BeginExport, so no EndExport follows either.
  EXPECT_EQ(cancelled.log.join('|'), "ShowSettingsDialog");

  TRecordingFilter unstarted;
  unstarted.canBegin = false;
  EXPECT_FALSE(f.Pages().ExportTo(&unstarted));
  EXPECT_EQ(unstarted.log.join('|'), "BeginExport");

  TRecordingFilter failing;
  failing.failOn = "Memo1";
  EXPECT_FALSE(f.Pages().ExportTo(&failing));
  // After the exception the open page and then the export are still closed, and the other two
  // pages are not begun.
  EXPECT_EQ(failing.log.mid(failing.log.indexOf("Memo1")).join('|'), "Memo1|EndPage 0|EndExport");
  EXPECT_EQ(f.report.Errors().Text().trimmed(), "the target is full");

  EXPECT_FALSE(f.Pages().ExportTo(nullptr));
}

TEST(PreparedExport, ARangeOfNoPageOfTheReportIsRefusedBeforeTheFilterStarts) {
  TPreparedFixture f;
  f.report.EngineOptions().SetNewSilentMode(simSilent);
  f.Build(3, 1);
  // 9, 4-7 and 12 lie beyond the three pages and 5-3 runs backwards. The blanks around 12 are
  // missing in the message, hence the trimmed() below.
  for (const char *range : {"9", "4-7", "5-3", " 12 "}) {
    SCOPED_TRACE(range);
    TRecordingFilter filter;
    filter.PageRange = range;
    // One fixture serves all ranges, so the message of the round before has to go first.
    f.report.Errors().Clear();
    EXPECT_FALSE(f.Pages().ExportTo(&filter));
    // No file was begun, so none was emptied.
    EXPECT_TRUE(filter.log.isEmpty()) << filter.log.join('|').toStdString();
    EXPECT_EQ(f.report.Errors().Text().trimmed(),
              QStringLiteral("The page range \"%1\" holds none of the report's 3 pages").arg(QString(range).trimmed()));
  }
}

TEST(PreparedExport, ThePreviewWindowRepaintsAgainHoweverAnExportEnds) {
  TPreparedFixture f;
  f.report.EngineOptions().SetNewSilentMode(simSilent);
  f.Build(2, 1);
  TRecordingPreview preview;
  f.report.SetPreview(&preview);
  for (const char *failOn : {"", "Memo1"}) {
    SCOPED_TRACE(failOn);
    preview.log.clear();
    TRecordingFilter filter;
    filter.failOn = failOn;
    // The empty failOn lets the export succeed and "Memo1" makes it fail; both ways must leave the
    // preview unlocked.
    EXPECT_EQ(f.Pages().ExportTo(&filter), QString(failOn).isEmpty());
    ASSERT_TRUE(preview.log.contains("Lock"));
    // lastIndexOf gives -1 if there is no Unlock. The assertion above ensures a log with at least
    // one entry, so -1 cannot pass for the last index.
    EXPECT_EQ(preview.log.lastIndexOf("Unlock"), preview.log.size() - 1) << preview.log.join('|').toStdString();
  }
  f.report.SetPreview(nullptr);
}

TEST(PreparedHitTest, LinksHintsAndDrillDownGroupsAnswerTheMouse) {
  // Lists the addresses that links open and answers questions from a prepared queue.
  TScopedHeadlessUI ui;
  TPreparedFixture f;
  // Added to the template before Build registers the page. Build does not put it on the pages; the
  // AppendObject call below does.
  auto *group = new TqlxGroupHeader(f.page);
  group->SetName("GroupHeader1");
  group->SetBounds(0, 200, 718, 20);
  group->SetDrillDown(true);
  group->SetDrillName("G1");
  auto *groupMemo = new TqlxMemoView(group);
  groupMemo->SetName("GroupMemo");
  groupMemo->SetBounds(0, 0, 100, 18);
  f.Build(2, 0);
  TqlxPreviewPages &pages = f.Pages();
  pages.CurrentPageIndex = 0;
  // Both pages get the same anchor in different case. The link "#Total" below leads to page 2, so
  // case does not matter and the later anchor wins.
  pages.AddAnchor("TOTAL");
  pages.CurrentPageIndex = 1;
  pages.AddAnchor("total");
  // Returns to the first page, where the row and the group are to be stored and clicked.
  pages.CurrentPageIndex = 0;
  f.AppendRow("link", 40);
  pages.AppendObject(group);
  TRecordingPreview preview;
  f.report.SetPreview(&preview);

  // The row's text lies at (10, 40) of the printable area, 10 mm from the paper's corner.
  const int x = int(10 * qx01cm) + 15, y = int(10 * qx01cm) + 45;
  // Puts the address on the stored Memo1 and clicks it, the first true in the call being the
  // click. This relies on HitTestPage using the page object that PageAt gives. The cursor starts
  // at 0, so a -21 must come from the hit test.
  auto click = [&](const QString &url) {
    for (TqlxComponent *object : pages.PageAt(0)->AllObjects())
      if (auto *view = dynamic_cast<TqlxView *>(object); view && object->Name() == "Memo1")
        view->SetURL(url);
    int cursor = 0;
    pages.HitTestPage(0, x, y, mbLeft, {}, 1, 0, 0, true, cursor, false);
    return cursor;
  };
  // A leading @ takes a page number and a leading # an anchor; other text is an address to open.
  EXPECT_EQ(click("@5"), -21);
  EXPECT_EQ(click("#Total"), -21);
  EXPECT_EQ(click("https://example.org/a b;rm -rf"), -21);
  EXPECT_EQ(preview.log.join('|'), "GoToPage 5|ScrollToPage 2 0");
  // The blanks and the semicolon reach the opener unchanged, as parts of one address.
  EXPECT_EQ(ui->openedDocuments, QStringList{"https://example.org/a b;rm -rf"});
  // Other schemes open only when the user agrees.
  ui->messageAnswers = {IDNO, IDYES};
  click("file:///etc/passwd");
  click("mailto:orders@example.org");
  click("file:///tmp/report.txt");
  EXPECT_EQ(ui->openedDocuments,
            (QStringList{"https://example.org/a b;rm -rf", "mailto:orders@example.org", "file:///tmp/report.txt"}));
  // Two questions for three clicks: the file addresses ask, while mailto opens at once like https.
  // The first question was answered with IDNO, so that file is missing from the list.
  EXPECT_EQ(ui->messages.size(), 2u);

  for (TqlxComponent *object : pages.PageAt(0)->AllObjects())
    if (auto *view = dynamic_cast<TqlxView *>(object); view && object->Name() == "Memo1") {
      // The preview gets the part before the bar.
      view->SetHint("Short|Long");
      view->SetShowHint(true);
    }
  int cursor = 7;
  pages.HitTestPage(0, x, y, mbLeft, {}, 1, 0, 0, false, cursor, false);
  EXPECT_EQ(preview.Hint(), "Short");
  EXPECT_TRUE(preview.ShowHint());
  // A start value that the hit test sets nowhere in this test, so it shows below that neither of
  // the next two calls changed the cursor.
  cursor = 7;
  // This point lies in the paper's margin, above and to the left of the objects.
  pages.HitTestPage(0, 5, 5, mbLeft, {}, 1, 0, 0, true, cursor, false);
  EXPECT_FALSE(preview.ShowHint()) << "the hint goes when the mouse leaves its object";
  pages.HitTestPage(5, x, y, mbLeft, {}, 1, 0, 0, true, cursor, false);
  EXPECT_EQ(cursor, 7) << "nothing under the mouse, and no such page";

  // The group's top is 200 and its height 20, so 205 plus the margin falls inside it.
  const int groupY = int(10 * qx01cm) + 205;
  pages.HitTestPage(0, x, groupY, mbLeft, {}, 1, 0, 0, false, cursor, false);
  EXPECT_EQ(cursor, -21);
  EXPECT_TRUE(f.report.DrillState().isEmpty()) << "hovering toggles nothing";
  // The click puts the group's drill name into DrillState and asks the preview to rebuild; the
  // second click below takes the name out again.
  pages.HitTestPage(0, x, groupY, mbLeft, {}, 1, 0, 0, true, cursor, false);
  EXPECT_EQ(f.report.DrillState(), QStringList{"G1"});
  EXPECT_EQ(preview.log.last(), "Rebuild");
  pages.HitTestPage(0, x, groupY, mbLeft, {}, 1, 0, 0, true, cursor, false);
  EXPECT_TRUE(f.report.DrillState().isEmpty());
  f.report.SetPreview(nullptr);
}

TEST(PreparedPaint, ObjectsAreDrawnWhereThePageMarginsPutThem) {
  TPreparedFixture f;
  // Exchanges the left and right margins on the second page. They are set to 10 and 20, since
  // equal ones would not show it.
  f.page->SetMirrorMargins(true);
  f.page->SetLeftMargin(10);
  f.page->SetRightMargin(20);
  // Text and fill in one colour, so that every pixel of the object is red.
  f.memo->SetColor(clRed);
  TFont font;
  font.Assign(f.memo->Font());
  font.SetColor(clRed);
  f.memo->SetFont(&font);
  f.Build(2, 1);
  // The row's fill spans 10..110 pixels from the margin: 47.8..147.8 on the
  // first page, 85.6..185.6 on the second, whose margins are exchanged.
  struct Case {
    // Column 60 lies in the fill on the first page and left of it on the second; 170 lies right of
    // it on the first and inside it on the second. Margins that were not exchanged would fail on
    // the second page.
    int page, x;
    bool red;
  } cases[] = {{0, 60, true}, {0, 170, false}, {1, 60, false}, {1, 170, true}};
  for (const Case &c : cases) {
    // Page and column in one number: column 170 of page 1 shows as 1170.
    SCOPED_TRACE(c.page * 1000 + c.x);
    QImage image(800, 1130, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      // The canvas lives in a block of its own, so its painting has ended before the pixels are
      // read.
      TCanvas canvas(MakeImageSurface(&image));
      f.Pages().PaintPage(c.page, &canvas, 1, 1, 0, 0);
    }
    // The margin, the row's top of 40 and 9 more, half the memo's height of 18.
    const int y = int(10 * qx01cm) + 49;
    EXPECT_EQ(image.pixelColor(c.x, y) == QColor(Qt::red), c.red);
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
  }
  // A page left with exchanged margins would have 20 here.
  EXPECT_DOUBLE_EQ(f.Pages().PageAt(1)->LeftMargin(), 10) << "the margins are restored";
}

// Objects a million pixels away or of a size beyond any number of pixels
// neither stop the page from painting nor hide what is near.
TEST(PreparedPaint, APageWithObjectsFarAwayOrHugePaintsItsNearObjects) {
  TqlxReport report;
  report.EngineOptions().SetNewSilentMode(simSilent);
  ASSERT_TRUE(report.LoadFromFile(qlx::test::FixturePath("hostile/far_objects.qx3"), true));
  ASSERT_TRUE(report.Prepare(true)) << report.Errors().Text().toStdString();
  auto *pages = dynamic_cast<TqlxPreviewPages *>(report.PreviewPages());
  ASSERT_NE(pages, nullptr);
  QImage image(400, 400, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    TCanvas canvas(MakeImageSurface(&image));
    EXPECT_NO_THROW(pages->PaintPage(0, &canvas, 1, 1, 0, 0));
  }
  // The text "near" at the page's corner.
  bool inked = false;
  // One pixel that is not white is enough, because the shape of the letters depends on the font.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 100; ++x)
      inked = inked || image.pixelColor(x, y) != QColor(Qt::white);
  EXPECT_TRUE(inked);
  int cursor = 0;
  // The hit test has to cope with the same far and huge objects as the painting.
  EXPECT_NO_THROW(pages->HitTestPage(0, 5, 5, mbLeft, {}, 1, 0, 0, false, cursor, false));
}

TEST(PreparedPaint, ObjectsFarOutsideTheVisibleRegionAreSkippedExceptOnAMetafile) {
  TPreparedFixture f;
  f.Build(2, 1);
  TqlxMemoView *row = nullptr;
  for (TqlxComponent *object : f.Pages().PageAt(0)->AllObjects())
    if (object->Name() == "Memo1")
      row = dynamic_cast<TqlxMemoView *>(object);
  ASSERT_NE(row, nullptr);
  // The row's right edge lies 110 pixels right of the 10 mm margin; a drawn
  // text object is told the page count.
  struct Case {
    bool metafile;
    // Unmoved, the right edge lies at 37.8 + 110 = 147.8. At -167 it comes to -19.2 and the row is
    // still drawn; at -170 it comes to -22.2 and the row is skipped. On a metafile the row is
    // drawn even at -1000.
    double offsetX;
    bool drawn;
  } cases[] = {{false, 0, true}, {false, -167, true}, {false, -170, false}, {true, -1000, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.offsetX);
    // The same page object serves all cases and keeps the 2 from an earlier drawing, so it is
    // reset first.
    row->SetTotalPages(0);
    QImage image(800, 1130, QImage::Format_RGB32);
    TCanvas canvas(c.metafile ? std::unique_ptr<TCanvasSurface>(std::make_unique<TRecordingSurface>())
                              : std::unique_ptr<TCanvasSurface>(MakeImageSurface(&image)));
    f.Pages().PaintPage(0, &canvas, 1, 1, c.offsetX, 0);
    // 2 is the page count of Build(2, 1). Reading it from the object also works for the metafile,
    // which has no pixels to look at.
    EXPECT_EQ(row->TotalPages(), c.drawn ? 2 : 0);
  }
}
