// An opened printer over the in-memory spooler: capabilities with the
// platform's numbers, device metrics, job tickets, drawn and raw documents.
#include "platform/graphics/canvas.h"
#include "platform/printing/fake_printer_back_end.h"
#include "platform/printing/pdf_probe.h"
#include "platform/printing/printer_device.h"
#include "platform/rtl/exceptions.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

using qlx::test::ScratchDir;

// A printer at 254 dpi, where a pixel is a tenth of a millimetre, with margins
// that differ on every side.
TPrinterAttributes MeasuringPrinter() {
  TPrinterAttributes attributes;
  attributes.dpiX = attributes.dpiY = 254;
  // Sizes and margins are in hundredths of a millimetre, margins in the order left, top, right,
  // bottom. At 254 dpi a value divided by ten is its pixel count: 21590 becomes 2159 and the left
  // margin of 100 becomes 10.
  attributes.media = {{"na_letter_8.5x11in", "Letter", 21590, 27940, 100, 200, 300, 400},
                      {"iso_a4_210x297mm", "A4", 21000, 29700, 500, 500, 500, 500}};
  attributes.defaultMedia = "na_letter_8.5x11in";
  // Landscape and one-sided differ from what the Office printer reports, which shows that the
  // defaults come from the attributes.
  attributes.defaultLandscape = true;
  attributes.sides = {SidesOneSided};
  return attributes;
}

// The fields bits say which members of the mode count. Paper width and length are not marked here,
// so a test with a custom size has to add their bits itself.
TDeviceMode ModeOf(int paper, bool landscape = false) {
  TDeviceMode mode;
  mode.fields = DM_PAPERSIZE | DM_ORIENTATION;
  mode.paperSize = paper;
  mode.orientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  return mode;
}

// Gives each test a fresh in-memory spooler with two opened printers and one that has no
// description. The devices and the tests share the spooler, so a test can change its behaviour or
// look at its jobs while a device is in use.
class PrinterDeviceTest : public testing::Test {
protected:
  // The printers must be known to the spooler before Open asks for them. A failed assertion here
  // keeps the test body from running with an unopened device.
  void SetUp() override {
    spooler->AddPrinter("Office", TFakePrinterBackEnd::OfficeLaser());
    spooler->AddPrinter("Measuring", MeasuringPrinter());
    spooler->AddPrinter("Silent", std::nullopt);
    ASSERT_TRUE(office.Open());
    ASSERT_TRUE(measuring.Open());
  }

  // The pages of the PDF a job or file holds.
  std::optional<qlx::test::PdfPages> Pages(const QByteArray &pdf) { return qlx::test::ExpectPdf(pdf, scratch); }

  // Declared before the devices, whose initialisers use it; members are initialised in the order
  // of their declaration.
  std::shared_ptr<TFakePrinterBackEnd> spooler = std::make_shared<TFakePrinterBackEnd>();
  TPrinterDevice office{spooler, "Office"};
  TPrinterDevice measuring{spooler, "Measuring"};
  ScratchDir scratch;
};

TEST_F(PrinterDeviceTest, CapabilitiesCarryThePlatformsNumbers) {
  std::vector<std::pair<int, QString>> papers;
  for (const TDevicePaper &paper : office.Papers())
    papers.emplace_back(paper.number, paper.name);
  // Standard papers keep their platform numbers, while the index card, which has none, gets 257,
  // the first one above the custom size. The order is the printer's own, not that of the numbers.
  EXPECT_EQ(papers, (std::vector<std::pair<int, QString>>{
                        {1, "US Letter"}, {9, "A4"}, {5, "US Legal"}, {11, "A5"}, {257, "Index Card 4x6"}}));
  std::vector<std::pair<int, QString>> bins;
  for (const TDeviceBin &bin : office.Bins())
    bins.emplace_back(bin.number, bin.name);
  // Trays without a standard bin count up from DMBIN_USER, which is 256.
  EXPECT_EQ(bins, (std::vector<std::pair<int, QString>>{{7, "Automatic"}, {4, "Manual Feed"}, {256, "Tray 1"}}));
  EXPECT_TRUE(office.DuplexSupported());
  EXPECT_EQ(office.DefaultMode().paperSize, 9);
  EXPECT_FALSE(office.DefaultMode().Landscape());
  EXPECT_EQ(office.DefaultMode().defaultSource, DMBIN_AUTO);
  EXPECT_EQ(office.DefaultMode().duplex, DMDUP_SIMPLEX);

  EXPECT_FALSE(measuring.DuplexSupported());
  EXPECT_EQ(measuring.DefaultMode().paperSize, 1);
  EXPECT_TRUE(measuring.DefaultMode().Landscape());
}

// A known queue without attributes and an unknown name end the same way: Open returns false and
// throws nothing.
TEST_F(PrinterDeviceTest, APrinterTheSpoolerCannotDescribeDoesNotOpen) {
  TPrinterDevice silent(spooler, "Silent");
  EXPECT_FALSE(silent.Open());
  TPrinterDevice missing(spooler, "Nowhere");
  EXPECT_FALSE(missing.Open());
}

TEST_F(PrinterDeviceTest, TheDefaultPaperIsFoundAmongBorderlessVariantsOfItsName) {
  TPrinterAttributes attributes = MeasuringPrinter();
  // With every medium renamed, the default name matches none of them exactly and can be found only
  // by its borderless variant. Letter comes first in the list, so taking the first medium would
  // fail the test.
  for (TMediaInfo &medium : attributes.media)
    medium.pwgName += "_borderless";
  attributes.defaultMedia = "iso_a4_210x297mm";
  spooler->AddPrinter("Borderless", attributes);
  TPrinterDevice borderless(spooler, "Borderless");
  ASSERT_TRUE(borderless.Open());
  EXPECT_EQ(borderless.DefaultMode().paperSize, DMPAPER_A4);
}

TEST_F(PrinterDeviceTest, MetricsFollowPaperOrientationAndMargins) {
  TDeviceMode custom = ModeOf(DMPAPER_USER);
  // Without these bits the mode would not mark its width and length as set.
  custom.fields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
  // Mode sizes are in tenths of a millimetre, so at 254 dpi 1000 is both 100 mm and 1000 pixels.
  custom.paperWidth = 1000;
  custom.paperLength = 1500;
  // A landscape page of 150 x 100 mm, its size given as it lies or as the upright sheet.
  TDeviceMode lying = custom;
  lying.orientation = DMORIENT_LANDSCAPE;
  lying.paperWidth = 1500;
  lying.paperLength = 1000;
  TDeviceMode upright = lying;
  // The orientation stays landscape and only the sides are exchanged. Both ways of giving the size
  // must lead to the same page of 1500 x 1000 pixels.
  std::swap(upright.paperWidth, upright.paperLength);
  struct Case {
    const char *what;
    TDeviceMode mode;
    TDeviceMetrics expected;
  } cases[] = {
      {"letter portrait", ModeOf(1), {254, 254, 2159, 2794, 10, 20, 2159 - 10 - 30, 2794 - 20 - 40}},
      // Turned a quarter: the sheet's bottom margin is the page's left one.
      {"letter landscape", ModeOf(1, true), {254, 254, 2794, 2159, 40, 10, 2794 - 40 - 20, 2159 - 10 - 30}},
      {"a4", ModeOf(9), {254, 254, 2100, 2970, 50, 50, 2000, 2870}},
      // A standard paper the device lacks has its standard size and the
      // default paper's margins; an unknown number is the default paper.
      {"a3 not on the device", ModeOf(8), {254, 254, 2970, 4200, 10, 20, 2970 - 40, 4200 - 60}},
      {"unknown number", ModeOf(999), {254, 254, 2159, 2794, 10, 20, 2159 - 40, 2794 - 60}},
      {"custom size", custom, {254, 254, 1000, 1500, 10, 20, 1000 - 40, 1500 - 60}},
      {"custom landscape as it lies", lying, {254, 254, 1500, 1000, 40, 10, 1500 - 60, 1000 - 40}},
      {"custom landscape upright", upright, {254, 254, 1500, 1000, 40, 10, 1500 - 60, 1000 - 40}},
  };
  for (const Case &c : cases) {
    TDeviceMetrics m = measuring.Metrics(c.mode);
    const TDeviceMetrics &e = c.expected;
    // Compared as one list, so a mismatch prints all eight values together.
    EXPECT_EQ(std::vector<int>({m.dpiX, m.dpiY, m.physicalWidth, m.physicalHeight, m.physicalOffsetX,
                                m.physicalOffsetY, m.printableWidth, m.printableHeight}),
              std::vector<int>({e.dpiX, e.dpiY, e.physicalWidth, e.physicalHeight, e.physicalOffsetX,
                                e.physicalOffsetY, e.printableWidth, e.printableHeight}))
        << c.what;
  }
  // The canvas size is the printable area, not the sheet: A4 is 2100 pixels wide, less 50 on each
  // side gives 2000. The height follows in the same way, 2970 - 100 = 2870.
  TDeviceCaps caps = measuring.Caps(ModeOf(9));
  EXPECT_TRUE(caps.isPrinter);
  EXPECT_EQ(caps.width, 2000);
  EXPECT_EQ(measuring.InformationSurface(ModeOf(9))->DeviceCaps().height, 2870);
}

TEST_F(PrinterDeviceTest, TicketsNameMediaTraysAndSides) {
  TDeviceMode mode = ModeOf(9);
  // Copies, tray and duplex reach the ticket even though fields marks only paper size and
  // orientation.
  mode.copies = 3;
  mode.defaultSource = DMBIN_USER; // "tray-1"
  mode.duplex = DMDUP_VERTICAL;
  TJobTicket ticket = office.Ticket("Invoices", mode);
  EXPECT_EQ(ticket.title, "Invoices");
  EXPECT_EQ(ticket.copies, 3);
  EXPECT_EQ(ticket.media, "iso_a4_210x297mm");
  EXPECT_EQ(ticket.tray, "tray-1");
  EXPECT_EQ(ticket.sides, SidesLongEdge);

  // Vertical duplex turned over the long edge above; horizontal must give the short edge.
  mode.duplex = DMDUP_HORIZONTAL;
  mode.defaultSource = DMBIN_AUTO;
  mode.paperSize = DMPAPER_USER;
  mode.fields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
  // Tenths of a millimetre become millimetres in the media name, keeping the fraction: 1005 is
  // written as 100.5 and 1500 as 150.
  mode.paperWidth = 1005;
  mode.paperLength = 1500;
  ticket = office.Ticket("Labels", mode);
  EXPECT_EQ(ticket.media, "Custom.100.5x150mm");
  // Automatic feed is passed on as no tray at all, not as a tray called auto.
  EXPECT_EQ(ticket.tray, "");
  EXPECT_EQ(ticket.sides, SidesShortEdge);

  // A printer that prints one side only gets no sides setting.
  EXPECT_EQ(measuring.Ticket("x", ModeOf(1)).sides, "");
}

// Walks through a whole drawn document: start, a page, a new mode, another page, end. The first
// canvas gives up its surface before the page ends and the second does not, so both orders are
// covered.
TEST_F(PrinterDeviceTest, DrawnPagesBecomeOnePdfJobWithEachPagesPaper) {
  TDeviceMode first = ModeOf(9);
  first.copies = 2;
  office.StartDocument("Quarterly", QString(), first);
  {
    TCanvas canvas(office.StartPage());
    EXPECT_TRUE(canvas.IsPrinter());
    EXPECT_EQ(canvas.DpiY(), 600);
    canvas.Rectangle(0, 0, 600, 600);
    canvas.TextOut(100, 700, "Page one");
    canvas.SetSurface(nullptr);
    office.EndPage();
  }
  // Called between pages, this applies to the pages that follow and leaves the first one as it
  // was.
  office.ResetMode(ModeOf(11, true));
  {
    TCanvas canvas(office.StartPage());
    canvas.TextOut(100, 100, "Page two");
    // The canvas still holds the page when it ends: drawing on afterwards
    // must not reach freed memory.
    office.EndPage();
    EXPECT_EQ(office.PageCount(), 2);
    // The result is the spooler's job number, counted from 1.
    EXPECT_EQ(office.EndDocument(), 1);
    // The document is over by now, yet the canvas still has its surface; the call must simply do
    // nothing harmful.
    canvas.TextOut(0, 0, "late");
  }
  EXPECT_FALSE(office.InDocument());
  ASSERT_EQ(spooler->Jobs().size(), 1u);
  const TFakePrinterBackEnd::TJob &job = spooler->Jobs()[0];
  EXPECT_TRUE(job.finished);
  EXPECT_EQ(job.printer, "Office");
  EXPECT_EQ(job.format, FormatPdf);
  EXPECT_EQ(job.ticket.title, "Quarterly");
  // The ticket keeps the paper of the mode the document began with, although the second page is
  // A5.
  EXPECT_EQ(job.ticket.media, "iso_a4_210x297mm");
  EXPECT_EQ(job.ticket.copies, 2);
  auto pages = Pages(job.data);
  ASSERT_TRUE(pages);
  EXPECT_EQ(pages->count, 2);
  // Points are 1/72 inch: 210 mm gives 595 and 297 mm gives 842. The A5 sheet lies on its side, so
  // it is 595 wide and 148 mm, or 420 points, high.
  EXPECT_EQ(pages->sizes, (std::vector<std::pair<int, int>>{{595, 842}, {595, 420}}));
}

TEST_F(PrinterDeviceTest, AnOutputFileTakesTheDocumentInsteadOfTheSpooler) {
  QString file = scratch.File("printed.pdf");
  office.StartDocument("To file", file, ModeOf(1));
  TCanvas canvas(office.StartPage());
  canvas.TextOut(10, 10, "x");
  // The page was never ended, so EndDocument has to finish it too. A document written to a file
  // has no job number and returns 0.
  EXPECT_EQ(office.EndDocument(), 0);
  EXPECT_TRUE(spooler->Jobs().empty());
  auto pages = Pages(QByteArray::fromStdString(qlx::test::ReadFile(file)));
  ASSERT_TRUE(pages);
  // Letter is 8.5 x 11 inches, times 72 gives 612 x 792.
  EXPECT_EQ(pages->sizes, (std::vector<std::pair<int, int>>{{612, 792}}));
}

TEST_F(PrinterDeviceTest, AbortedAndRefusedDocumentsPrintNothingAndEndTheDocument) {
  office.StartDocument("Dropped", QString(), ModeOf(9));
  // The caller owns the surface, so it can outlive the document. It is kept across AbortDocument
  // on purpose and destroyed only afterwards.
  std::unique_ptr<TCanvasSurface> page = office.StartPage();
  office.AbortDocument();
  EXPECT_FALSE(office.InDocument());
  EXPECT_TRUE(spooler->Jobs().empty());
  page.reset();

  spooler->SetRefuseJobs(true);
  office.StartDocument("Refused", QString(), ModeOf(9));
  // The returned surface is dropped at once, but the page still counts; without a page EndDocument
  // would return 0 and never meet the refusal.
  office.StartPage();
  // The refusal shows up here rather than in StartDocument, and the document must be closed even
  // though the call throws.
  EXPECT_THROW(office.EndDocument(), EPrinter);
  EXPECT_FALSE(office.InDocument());
  // Nothing to end without a document, and one document at a time.
  EXPECT_THROW(office.StartPage(), EPrinter);
  office.StartDocument("One", QString(), ModeOf(9));
  // The second start must fail while the first document is open.
  EXPECT_THROW(office.StartDocument("Two", QString(), ModeOf(9)), EPrinter);
}

TEST_F(PrinterDeviceTest, ADocumentWithoutPagesIsNotSpooled) {
  office.StartDocument("Empty", QString(), ModeOf(9));
  // Zero stands for no job, just as it does for output to a file.
  EXPECT_EQ(office.EndDocument(), 0);
  EXPECT_TRUE(spooler->Jobs().empty());
}

TEST_F(PrinterDeviceTest, RawDocumentsReachTheSpoolerByteForByte) {
  // Raw bytes need an open raw document; outside one the call throws.
  EXPECT_THROW(office.WriteRaw("x"), EPrinter);
  office.StartRawDocument("Matrix");
  // The length is given because the data ends in a zero byte, which a plain string literal would
  // lose: escape, @, a, b, c and the zero make 6.
  office.WriteRaw(QByteArray("\x1b@abc\0", 6));
  office.WriteRaw("def\r\n\x0c");
  EXPECT_EQ(office.EndRawDocument(), 1);
  ASSERT_EQ(spooler->Jobs().size(), 1u);
  EXPECT_EQ(spooler->Jobs()[0].format, FormatRaw);
  EXPECT_EQ(spooler->Jobs()[0].ticket.title, "Matrix");
  // Both writes arrive joined, 6 + 6 = 12 bytes, with the zero, the line break and the form feed
  // untouched.
  EXPECT_EQ(spooler->Jobs()[0].data, QByteArray("\x1b@abc\0def\r\n\x0c", 12));
  EXPECT_TRUE(spooler->Jobs()[0].finished);
  EXPECT_FALSE(office.InRawDocument());
}

TEST_F(PrinterDeviceTest, ARawDocumentWhoseBytesTheSpoolerRefusesEndsAndTheNextOnePrints) {
  office.StartRawDocument("Lost");
  spooler->SetRefuseWrites(true);
  // A failed write closes the raw document by itself, so the caller needs no EndRawDocument before
  // starting the next one.
  EXPECT_THROW(office.WriteRaw("abc"), EPrinter);
  EXPECT_FALSE(office.InRawDocument());
  spooler->SetRefuseWrites(false);
  office.StartRawDocument("Next");
  office.WriteRaw("def");
  // The lost document already used up number 1. Its job stays in the list, unfinished.
  EXPECT_EQ(office.EndRawDocument(), 2);
  ASSERT_EQ(spooler->Jobs().size(), 2u);
  EXPECT_FALSE(spooler->Jobs()[0].finished);
  EXPECT_EQ(spooler->Jobs()[1].data, "def");
  EXPECT_TRUE(spooler->Jobs()[1].finished);
}

TEST_F(PrinterDeviceTest, APrinterWithoutResolutionCannotStartADocument) {
  TPrinterAttributes attributes = TFakePrinterBackEnd::OfficeLaser();
  attributes.dpiX = attributes.dpiY = 0;
  spooler->AddPrinter("NoDpi", attributes);
  TPrinterDevice device(spooler, "NoDpi");
  // A resolution of zero does not stop the printer from opening or giving metrics; only starting a
  // document is refused.
  ASSERT_TRUE(device.Open());
  EXPECT_EQ(device.Metrics(device.DefaultMode()).dpiX, 0);
  EXPECT_THROW(device.StartDocument("x", QString(), device.DefaultMode()), EPrinter);
}

} // namespace
