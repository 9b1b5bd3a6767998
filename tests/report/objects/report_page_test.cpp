// Report pages: paper size, orientation and margins, columns, the arrangement
// of bands, the background drawn inside the margins, the sub-report link and
// the round trip of a page through a template; the data page's size.
#include "platform/graphics/canvas.h"
#include "platform/graphics/recording_surface.h"
#include "platform/printing/fake_printer_back_end.h"
#include "platform/rtl/class_registry.h"
#include "platform/rtl/conversions.h"
#include "platform/rtl/rtl_test_helpers.h"
#include "platform/rtl/string_lists.h"
#include "report/objects/bands.h"
#include "report/objects/frame.h"
#include "report/objects/picture_view.h"
#include "report/objects/printers.h"
#include "report/objects/report_page.h"
#include "report/objects/subreport.h"
#include "run_report_support.h"

#include <gtest/gtest.h>

namespace {

// The fields are in the order left, right, top, bottom, and every braced list in these tests
// relies on it. The defaulted comparison is exact on doubles, so expected margins have to be
// values that come through unrounded.
struct Margins {
  double left, right, top, bottom;
  bool operator==(const Margins &) const = default;
};

Margins MarginsOf(const TqlxReportPage &page) {
  return {page.LeftMargin(), page.RightMargin(), page.TopMargin(), page.BottomMargin()};
}

void SetMargins(TqlxReportPage &page, Margins m) {
  page.SetLeftMargin(m.left);
  page.SetRightMargin(m.right);
  page.SetTopMargin(m.top);
  page.SetBottomMargin(m.bottom);
}

TEST(ReportPage, ANewPageIsA4PortraitWithoutMargins) {
  TqlxReportPage page(nullptr);
  EXPECT_EQ(page.PaperSize(), 9);
  EXPECT_DOUBLE_EQ(page.PaperWidth(), 210);
  EXPECT_DOUBLE_EQ(page.PaperHeight(), 297);
  // At about 3.78 pixels per millimetre, 210 mm gives 793.7 and 297 mm gives 1122.5, which round
  // to 794 and 1123.
  EXPECT_EQ(page.Width(), 794);
  EXPECT_EQ(page.Height(), 1123);
  EXPECT_EQ(MarginsOf(page), (Margins{0, 0, 0, 0}));
  EXPECT_EQ(page.Orientation(), poPortrait);
  EXPECT_EQ(page.Bin(), 7);
  EXPECT_EQ(page.BinOtherPages(), 7);
  EXPECT_EQ(page.PageCount(), 1);
  EXPECT_EQ(page.Color(), clTransparent);
  EXPECT_FALSE(page.BackPictureObject()->KeepAspectRatio());
  EXPECT_TRUE(page.PrintIfEmpty() && page.TitleBeforeHeader() && page.BackPictureVisible() &&
              page.BackPicturePrintable());
  EXPECT_EQ(page.ClassDescription(), "Report page");
}

TEST(ReportPage, DefaultsTakeTheCurrentPrintersPaper) {
  auto spooler = std::make_shared<TFakePrinterBackEnd>();
  TPrinterAttributes letter = TFakePrinterBackEnd::OfficeLaser();
  letter.defaultMedia = "na_letter_8.5x11in";
  letter.defaultLandscape = true;
  spooler->AddPrinter("Office", letter);
  // The back end is shared, so the printer has to be in place before SharedPrinters and
  // SetDefaults ask for the current one.
  qlx::report::SetSharedPrinterBackEnd(spooler);
  const TqlxCustomPrinter *printer = SharedPrinters().Current();
  ASSERT_NE(printer, nullptr);

  TqlxReportPage page(nullptr);
  page.SetDefaults();
  EXPECT_EQ(MarginsOf(page), (Margins{10, 10, 10, 10}));
  // The medium na_letter_8.5x11in comes back as paper number 1, while width and height are
  // compared with what the printer itself reports.
  EXPECT_EQ(page.PaperSize(), 1);
  EXPECT_DOUBLE_EQ(page.PaperWidth(), printer->DefaultPaperWidth());
  EXPECT_DOUBLE_EQ(page.PaperHeight(), printer->DefaultPaperHeight());
  // The page turns landscape, yet its width must still equal the printer's default width: taking
  // over the orientation here must not swap the measures against the printer's.
  EXPECT_EQ(page.Orientation(), poLandscape);
  EXPECT_EQ(page.Width(), std::round(printer->DefaultPaperWidth() * qx01cm));
  // Puts back a back end to which no printer was added, so that later tests do not find the letter
  // printer.
  qlx::report::SetSharedPrinterBackEnd(std::make_shared<TFakePrinterBackEnd>());
}

TEST(ReportPage, OrientationSwapsThePaperAndRotatesTheMargins) {
  TqlxReportPage page(nullptr);
  // Four different values, so that any two margins mixed up in the rotation show.
  SetMargins(page, {10, 20, 30, 40});
  page.SetOrientation(poLandscape);
  // Going to landscape, left takes the old top (30), right the old bottom (40), top the old right
  // (20) and bottom the old left (10).
  EXPECT_EQ(MarginsOf(page), (Margins{30, 40, 20, 10}));
  EXPECT_DOUBLE_EQ(page.PaperWidth(), 297);
  EXPECT_DOUBLE_EQ(page.PaperHeight(), 210);
  EXPECT_EQ(page.Width(), 1123);
  page.SetOrientation(poLandscape);
  EXPECT_EQ(MarginsOf(page), (Margins{30, 40, 20, 10})) << "the same orientation changes nothing";
  page.SetOrientation(poPortrait);
  // The way back is the inverse turn, not the same one again: left takes the bottom (10), right
  // the top (20), top the left (30) and bottom the right (40).
  EXPECT_EQ(MarginsOf(page), (Margins{10, 20, 30, 40}));
  EXPECT_DOUBLE_EQ(page.PaperWidth(), 210);

  // A standard paper chosen in landscape lies on its side.
  page.SetOrientation(poLandscape);
  page.SetPaperSize(11); // A5
  EXPECT_DOUBLE_EQ(page.PaperWidth(), 210);
  EXPECT_DOUBLE_EQ(page.PaperHeight(), 148);
}

TEST(ReportPage, PaperSizesRoundAndBecomeCustom) {
  TqlxReportPage page(nullptr);
  // Measures are rounded to eight decimals, and setting one by hand gives up the standard paper
  // number.
  page.SetPaperWidth(100.123456789);
  EXPECT_DOUBLE_EQ(page.PaperWidth(), 100.12345679);
  EXPECT_EQ(page.PaperSize(), CustomPaperSize);
  EXPECT_EQ(page.Width(), 378);
  page.SetPaperHeight(50);
  // Choosing the custom size has no measures of its own to bring, so the current ones stay.
  page.SetPaperSize(CustomPaperSize);
  EXPECT_DOUBLE_EQ(page.PaperWidth(), 100.12345679);
  EXPECT_DOUBLE_EQ(page.PaperHeight(), 50);
  // An unknown number is kept as given, but width and height stay as they were.
  page.SetPaperSize(200); // no paper of that number
  EXPECT_EQ(page.PaperSize(), 200);
  EXPECT_DOUBLE_EQ(page.PaperWidth(), 100.12345679);

  // Sets number and measures together: the paper stays 5 instead of turning custom as with
  // SetPaperWidth, and the measures are still rounded. 355.6 mm are 1344 pixels.
  page.SetSizeAndDimensions(5, 215.9000000004, 355.6);
  EXPECT_EQ(page.PaperSize(), 5);
  EXPECT_DOUBLE_EQ(page.PaperWidth(), 215.9);
  EXPECT_EQ(page.Height(), 1344);

  page.SetPageCount(3);
  // Counts below one are ignored without an error, so the 3 set before remains.
  page.SetPageCount(0);
  page.SetPageCount(-1);
  EXPECT_EQ(page.PageCount(), 3);
}

TEST(ReportPage, ColumnsDivideThePrintableWidth) {
  TqlxReportPage page(nullptr);
  SetMargins(page, {10, 10, 0, 0});
  page.SetColumns(3);
  // 210 mm less two margins of 10 leaves 190 mm, a third of which is 63.33.
  EXPECT_NEAR(page.ColumnWidth(), 63.3333333, 1e-6);
  // Positions are kept as text, in millimetres from the left margin: 0, 63.33 and 126.67.
  ASSERT_EQ(page.ColumnPositions()->Count(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(StrToFloat(page.ColumnPositions()->Strings(i)), i * 63.3333333, 1e-6) << i;
  page.SetColumns(0);
  EXPECT_EQ(page.ColumnPositions()->Count(), 0);
}

TEST(ReportPage, ColumnsNarrowerThanAPixelAreRefused) {
  TqlxReportPage page(nullptr);
  page.SetName("Page1");
  SetMargins(page, {10, 10, 0, 0});
  // 190 mm are 718 pixels.
  page.SetColumns(718);
  // 190 mm are about 718.1 pixels, so 718 columns are just over a pixel wide and 719 just under,
  // which puts the limit between them.
  EXPECT_EQ(page.ColumnPositions()->Count(), 718);
  // The largest int checks that the refusal also holds where arithmetic on the count could
  // overflow.
  for (int columns : {719, 2147483647}) {
    // The message starts with the page's name, which is why the test names the page.
    EXPECT_EQ(MessageOf<Exception>([&] { page.SetColumns(columns); }),
              QString("Page1: %1 columns would be narrower than a pixel").arg(columns));
    // A refused count leaves the earlier columns in place.
    EXPECT_EQ(page.Columns(), 718);
  }
}

TEST(ReportPage, ArrangeSizesBandsToThePrintableAreaOrTheColumn) {
  qlx::test::TRunReport report;
  auto *page = new TqlxReportPage(&report);
  SetMargins(*page, {10, 20, 15, 25});
  auto *title = new TqlxReportTitle(page);
  // The bands start 10 pixels wide, so the widths expected below can only come from
  // ArrangeChildren.
  title->SetBounds(0, 0, 10, 20);
  auto *header = new TqlxPageHeader(page);
  header->SetBounds(5, 20, 10, 20);
  auto *master = new TqlxMasterData(page);
  master->SetBounds(0, 40, 10, 20);
  auto *vertical = new TqlxMasterData(page);
  vertical->SetVertical(true);
  vertical->SetBounds(0, 100, 30, 10);

  // The margins leave 180 by 257 mm, about 680 by 971 pixels.
  const double printableWidth = (210 - 30) * qx01cm, printableHeight = (297 - 40) * qx01cm;
  page->ArrangeChildren();
  EXPECT_NEAR(title->Width(), printableWidth, 1e-9);
  // The header keeps its left edge at 5 and is stretched only to the right margin, so it is 5
  // pixels narrower than the title.
  EXPECT_NEAR(header->Width(), printableWidth - 5, 1e-9);
  EXPECT_NEAR(master->Width(), printableWidth, 1e-9);
  // A vertical band is stretched downwards instead, from its top at 100 to the bottom margin.
  EXPECT_NEAR(vertical->Height(), printableHeight - 100, 1e-9);
  EXPECT_EQ(vertical->Width(), 30) << "a vertical band keeps its width";
  EXPECT_EQ(page->Width(), 794) << "the page takes the whole paper again";
  EXPECT_EQ(page->Height(), 1123);

  page->SetColumns(2);
  page->ArrangeChildren();
  // With two columns a data band gets one column, 180 / 2 = 90 mm, instead of the whole printable
  // width.
  EXPECT_NEAR(master->Width(), 90 * qx01cm, 1e-9);
  EXPECT_NEAR(title->Width(), printableWidth, 1e-9) << "titles, summaries and page bands span the page";
  EXPECT_NEAR(header->Width(), printableWidth - 5, 1e-9);
  EXPECT_EQ(page->FindBand<TqlxPageHeader>(), header);
  // The search accepts descendants of the type asked for, and returns master rather than the
  // vertical band created after it.
  EXPECT_EQ(page->FindBand<TqlxDataBand>(), master);
  EXPECT_EQ(page->FindBand<TqlxOverlay>(), nullptr);
}

// A canvas that writes down its drawing calls as text. The canvas owns the surface, and recorder
// only points into it, so it is valid as long as the canvas keeps that surface.
struct PageRecordingCanvas {
  PageRecordingCanvas() {
    auto surface = std::make_unique<TRecordingSurface>();
    // The pointer has to be taken before the move, which leaves surface empty.
    recorder = surface.get();
    canvas.SetSurface(std::move(surface));
  }
  // Clears the recorder first, so the result holds the lines of this one drawing. The scale of 1
  // and offset of 0 keep the coordinates in page pixels.
  QStringList Background(TqlxReportPage &page) {
    recorder->Clear();
    page.DrawBackPicture(&canvas, 1, 1, 0, 0);
    return recorder->Lines();
  }
  TCanvas canvas;
  TRecordingSurface *recorder = nullptr;
};

TEST(ReportPage, TheBackgroundFillsTheAreaInsideTheMargins) {
  PageRecordingCanvas rc;
  TqlxReportPage page(nullptr);
  SetMargins(page, {10, 10, 20, 20});
  EXPECT_TRUE(rc.Background(page).isEmpty()) << "a transparent page without picture draws nothing";

  page.SetColor(clYellow);
  // The far edges follow from the page's size in pixels: 794 - 38 = 756 and 1123 - 76 = 1047.
  const QStringList lines = rc.Background(page);
  ASSERT_FALSE(lines.isEmpty());
  // 10 mm and 20 mm margins on A4: from (38, 76) to (756, 1047) pixels.
  EXPECT_TRUE(lines.first().startsWith("FillRect 38,76,756,1047 brush(clYellow")) << lines.join('\n').toStdString();

  // The printable flag counts only while printing: the same page draws its background again once
  // printing is off. The visible flag below suppresses it on screen too.
  page.SetIsPrinting(true);
  page.SetBackPicturePrintable(false);
  EXPECT_TRUE(rc.Background(page).isEmpty());
  page.SetIsPrinting(false);
  EXPECT_FALSE(rc.Background(page).isEmpty());
  page.SetBackPictureVisible(false);
  EXPECT_TRUE(rc.Background(page).isEmpty());
}

TEST(ReportPage, SubreportLinkIsClearedWhenThePageGoes) {
  qlx::test::TRunReport report;
  auto *page = new TqlxReportPage(&report);
  auto *subreport = new TqlxSubreport(&report);
  EXPECT_FALSE(page->IsSubreport());
  // One call sets both ends of the link: the page learns of its sub-report as well.
  subreport->SetPage(page);
  EXPECT_TRUE(page->IsSubreport());
  EXPECT_EQ(page->SubReport(), subreport);
  // The page goes before its report. The sub-report must drop its pointer then, or it would refer
  // to a deleted page.
  delete page;
  EXPECT_EQ(subreport->Page(), nullptr);
}

// Keeps the test report's class in the class registry for one scope. The destructor takes it out
// again even when a failed ASSERT leaves the test early.
struct TPageClassRegistration {
  TPageClassRegistration() { RegisterClass(qlx::test::TRunReport::StaticClassInfo()); }
  ~TPageClassRegistration() { UnRegisterClass(qlx::test::TRunReport::StaticClassInfo()); }
};

TEST(ReportPage, APageRoundTripsThroughATemplate) {
  qlx::test::TRunReport report;
  auto *page = new TqlxReportPage(&report);
  page->SetName("Page1");
  SetMargins(*page, {10, 20, 30, 40});
  // Turns the margins into 30, 40, 20, 10, and the A5 paper set next lies on its side at 210 by
  // 148 mm. Two columns then share 210 - 70 = 140 mm.
  page->SetOrientation(poLandscape);
  page->SetPaperSize(11);
  page->SetColumns(2);
  page->HGuides()->Add("12");
  page->SetDuplex(dmHorizontal);
  page->SetColor(clAqua);
  page->Frame()->SetTyp(TqlxFrameTypes{ftLeft});
  page->SetOnBeforePrint("Page1OnBeforePrint");
  auto *data = new TqlxDataPage(&report);
  data->SetName("Data");
  TMemoryStream stream;
  report.SaveToStream(stream);

  TPageClassRegistration reportClass;
  qlx::test::TRunReport copy;
  // Saving left the position at the end of the stream, so it has to be rewound before loading.
  stream.SetPosition(0);
  copy.LoadFromStream(stream);
  EXPECT_EQ(copy.errors.Count(), 0) << copy.errors.Text().toStdString();
  auto *read = dynamic_cast<TqlxReportPage *>(copy.FindObject("Page1"));
  ASSERT_NE(read, nullptr) << stream.Bytes();
  EXPECT_EQ(read->Orientation(), poLandscape);
  EXPECT_EQ(read->PaperSize(), 11);
  EXPECT_DOUBLE_EQ(read->PaperWidth(), 210);
  EXPECT_DOUBLE_EQ(read->PaperHeight(), 148);
  // The stored margins are already rotated. Reading the orientation must not turn them once more,
  // whatever the order of the properties.
  EXPECT_EQ(MarginsOf(*read), MarginsOf(*page));
  EXPECT_EQ(read->Columns(), 2);
  EXPECT_DOUBLE_EQ(read->ColumnWidth(), page->ColumnWidth());
  EXPECT_EQ(read->ColumnPositions()->Text(), page->ColumnPositions()->Text());
  EXPECT_EQ(read->HGuides()->Text(), page->HGuides()->Text());
  // Two empty lists would also compare equal, so the count shows that the guide really came
  // through.
  EXPECT_EQ(read->HGuides()->Count(), 1);
  EXPECT_EQ(read->Duplex(), dmHorizontal);
  EXPECT_EQ(read->Color(), clAqua);
  EXPECT_EQ(read->Frame()->Typ(), TqlxFrameTypes{ftLeft});
  EXPECT_EQ(read->OnBeforePrint(), "Page1OnBeforePrint");
  auto *readData = dynamic_cast<TqlxDataPage *>(copy.FindObject("Data"));
  ASSERT_NE(readData, nullptr);
  // Nothing here sets the data page's size, so 1000 is the width it starts with.
  EXPECT_EQ(readData->Width(), 1000);

  TMemoryStream again;
  copy.SaveToStream(again);
  // Saving the copy must give the same bytes, which also catches differences in properties that no
  // expectation above names.
  EXPECT_EQ(again.Bytes(), stream.Bytes());
}

} // namespace
