// The printer layer over the in-memory spooler: the paper table, the virtual
// printer, the printer list and its current printer, loaded device
// information, print settings, drawn and raw jobs.
#include "platform/forms/ui_services.h"
#include "platform/printing/fake_printer_back_end.h"
#include "platform/printing/pdf_probe.h"
#include "platform/printing/printer_device.h"
#include "platform/rtl/exceptions.h"
#include "report/objects/paper_table.h"
#include "report/objects/printers.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

// Pairs each text with its tag, in list order. Paper and bin lists keep the name as the text and
// the number as the tag, so one comparison covers both.
std::vector<std::pair<QString, int>> Entries(const TStringList &list) {
  std::vector<std::pair<QString, int>> entries;
  for (int i = 0; i < list.Count(); ++i)
    entries.emplace_back(list.Strings(i), list.Tags(i));
  return entries;
}

// The default printer is the second one, so a test can tell "the default" from "the first".
// "Broken" has no attributes, which stands for a printer the spooler lists but cannot describe.
std::shared_ptr<TFakePrinterBackEnd> OfficeSpooler() {
  auto spooler = std::make_shared<TFakePrinterBackEnd>();
  spooler->AddPrinter("Office", TFakePrinterBackEnd::OfficeLaser());
  spooler->AddPrinter("Labels", TFakePrinterBackEnd::OfficeLaser());
  spooler->AddPrinter("Broken", std::nullopt);
  spooler->SetDefaultPrinter("Labels");
  return spooler;
}

TEST(PaperTable, LookupGivesMillimetresOrFalse) {
  struct Case {
    int paper;
    bool found;
    double width;
    double height;
  } cases[] = {
      {9, true, 210, 297},      {1, true, 215.9, 279.4}, {4, true, 431.8, 279.4}, {11, true, 148, 210},
      {68, true, 322, 445},     {47, true, 220, 220},    {48, false, -1, -1},     {49, false, -1, -1},
      {256, false, -1, -1},     {0, false, -1, -1},      {69, false, -1, -1},     {-9, false, -1, -1},
  };
  for (const Case &c : cases) {
    // Both start at -1, a value no paper has, so the failing cases also show that a failed lookup
    // leaves its outputs alone.
    double width = -1;
    double height = -1;
    EXPECT_EQ(LookupPaperSize(c.paper, width, height), c.found) << c.paper;
    EXPECT_DOUBLE_EQ(width, c.width) << c.paper;
    EXPECT_DOUBLE_EQ(height, c.height) << c.paper;
  }
  // 66 is the count of the numbers 1 to 68 without 48 and 49, the gap the cases above look up in
  // vain.
  EXPECT_EQ(PaperTable().size(), 66u);
  for (const TPaperZozo &paper : PaperTable())
    EXPECT_TRUE(paper.Name.isEmpty());
}

TEST(VirtualPrinter, StandsInWhenTheSpoolerKnowsNoPrinter) {
  TqlxPrinters printers(std::make_shared<TFakePrinterBackEnd>());
  EXPECT_FALSE(printers.HasRealPrinters());
  ASSERT_EQ(printers.Count(), 1);
  EXPECT_EQ(printers.CurrentIndex(), 0);
  auto *printer = dynamic_cast<TqlxVirtualPrinter *>(printers.Current());
  ASSERT_NE(printer, nullptr);
  EXPECT_EQ(printer->PrinterName(), "Virtual");
  EXPECT_EQ(printer->PortName(), "");
  EXPECT_EQ(printers.PrinterNames()->Text(), "Virtual\r\n");
  EXPECT_TRUE(printer->DeviceZozoLoaded());
  EXPECT_EQ(printer->DpiX(), 600);
  EXPECT_EQ(printer->DpiY(), 600);
  EXPECT_EQ(printer->DefaultPaperNumber(), 9);
  EXPECT_DOUBLE_EQ(printer->DefaultPaperWidth(), 210);
  EXPECT_DOUBLE_EQ(printer->DefaultPaperHeight(), 297);
  EXPECT_FALSE(printer->DefaultLandscape());
  // "Custom" plus the 66 papers of the table. The table papers have no names, so their entries
  // carry a number with an empty text.
  ASSERT_EQ(printer->PaperList()->Count(), 67);
  EXPECT_EQ(Entries(*printer->PaperList())[0], std::make_pair(QString("Custom"), 256));
  EXPECT_EQ(Entries(*printer->PaperList())[1], std::make_pair(QString(), 1));
  EXPECT_EQ(Entries(*printer->BinList()), (std::vector<std::pair<QString, int>>{{"Default", 7}}));
  // A name that is not in the list gives the number of the list's first entry: 256 for "Custom",
  // and 7 for "Default" among the bins.
  EXPECT_EQ(printer->PaperNumberByName("Tabloid"), 256);
  EXPECT_EQ(printer->BinNumberByName("Tray 9"), 7);
  EXPECT_TRUE(printer->PrinterCanvas()->IsPrinter());
  EXPECT_EQ(printer->PrinterCanvas()->DpiY(), 600);
}

TEST(VirtualPrinter, SelectsTablePapersOrACustomSize) {
  TqlxVirtualPrinter printer;
  // A printer created outside a TqlxPrinters list has to be told to load its device information
  // before it is used.
  printer.LoadDeviceZozo();
  struct Case {
    int paper;
    bool landscape;
    double width;
    double height;
    int number;
    double paperWidth;
    double paperHeight;
  } cases[] = {
      {9, true, 0, 0, 9, 297, 210},
      {11, false, 0, 0, 11, 148, 210},
      {1000, false, 100, 150, 256, 100, 150},
      {48, false, 90, 80, 256, 90, 80},
      {256, true, 120, 80, 256, 120, 80},
  };
  for (const Case &c : cases) {
    printer.SelectPaper(c.paper, c.landscape, c.width, c.height);
    EXPECT_EQ(printer.PaperNumber(), c.number) << c.paper;
    EXPECT_EQ(printer.Landscape(), c.landscape) << c.paper;
    EXPECT_DOUBLE_EQ(printer.PaperWidth(), c.paperWidth) << c.paper;
    EXPECT_DOUBLE_EQ(printer.PaperHeight(), c.paperHeight) << c.paper;
    for (double offset : {printer.OffsetLeft(), printer.OffsetTop(), printer.OffsetRight(), printer.OffsetBottom()})
      EXPECT_DOUBLE_EQ(offset, 4) << c.paper;
  }
  // The last three arguments are bin, duplex and copies. On the virtual printer the bin can be
  // read back as the override.
  printer.ApplyPrintSettings(9, false, 210, 297, 3, 2, 1);
  EXPECT_EQ(printer.PaperNumber(), 9);
  EXPECT_EQ(printer.BinOverride(), 3);
  // Jobs on the virtual printer do nothing.
  printer.StartJob();
  printer.StartSheet();
  printer.EndSheet();
  printer.EndJob();
  printer.StartRawJob();
  printer.WriteRaw("x");
  printer.EndRawJob();
  EXPECT_FALSE(printer.Printing());
}

TEST(PrinterList, ListsTheSpoolersPrintersWithTheDefaultCurrent) {
  TqlxPrinters printers(OfficeSpooler());
  EXPECT_TRUE(printers.HasRealPrinters());
  EXPECT_EQ(printers.Count(), 3);
  EXPECT_EQ(printers.PrinterNames()->CommaText(), "Office,Labels,Broken");
  EXPECT_EQ(printers.DefaultPrinterName(), "Labels");
  EXPECT_EQ(printers.CurrentIndex(), 1);
  EXPECT_EQ(printers.Current()->PrinterName(), "Labels");
  // Building the list makes the default printer current and loads its device information. The
  // others stay unloaded until they are needed, which the next check shows for item 0.
  EXPECT_TRUE(printers.Current()->DeviceZozoLoaded());
  EXPECT_FALSE(printers.Items(0)->DeviceZozoLoaded());
  EXPECT_EQ(printers.Items(0)->PortName(), "");
  // Printer names are found whatever their case, and an unknown name gives -1.
  EXPECT_EQ(printers.IndexOf("oFFICE"), 0);
  EXPECT_EQ(printers.IndexOf("Nowhere"), -1);
}

TEST(PrinterList, IndexesOutsideTheListGiveNoPrinter) {
  TqlxPrinters printers(OfficeSpooler());
  EXPECT_EQ(printers.Items(-1), nullptr);
  EXPECT_EQ(printers.Items(3), nullptr);
  EXPECT_EQ(printers.Items(1000), nullptr);
  EXPECT_THROW(printers.SetPrinterIndex(3), EListError);
  // -2 is used because -1 is not an error: it asks for the default printer. A refused index leaves
  // the current printer as it was.
  EXPECT_THROW(printers.SetPrinterIndex(-2), EListError);
  EXPECT_EQ(printers.CurrentIndex(), 1);
  printers.Clear();
  EXPECT_EQ(printers.Count(), 0);
  EXPECT_EQ(printers.CurrentIndex(), -1);
  EXPECT_EQ(printers.Current(), nullptr);
  // On an empty list there is no printer to fall back to, so asking for the default leaves none
  // current, without raising.
  printers.SetPrinterIndex(-1);
  EXPECT_EQ(printers.Current(), nullptr);
}

TEST(PrinterList, ADefaultPrinterOutsideTheListLeavesTheFirstCurrent) {
  // The default is matched without regard to case. A name that is missing from the list, or empty,
  // falls back to index 0.
  struct Case {
    const char *defaultPrinter;
    int current;
  } cases[] = {{"Labels", 1}, {"labels", 1}, {"Gone", 0}, {"", 0}};
  for (const Case &c : cases) {
    auto spooler = OfficeSpooler();
    // Set before the list is built, because the constructor already chooses the current printer
    // from it.
    spooler->SetDefaultPrinter(c.defaultPrinter);
    TqlxPrinters printers(spooler);
    EXPECT_EQ(printers.CurrentIndex(), c.current) << c.defaultPrinter;
    // Asking for the default again after another printer was chosen.
    printers.SetPrinterIndex(2);
    printers.SetPrinterIndex(-1);
    EXPECT_EQ(printers.CurrentIndex(), c.current) << c.defaultPrinter;
    EXPECT_NE(printers.Current(), nullptr);
  }
}

class PrinterTest : public testing::Test {
protected:
  // The tests below rely on loaded papers and bins, so each one stops here if the default printer
  // did not load.
  void SetUp() override { ASSERT_TRUE(printer().DeviceZozoLoaded()); }
  // Looks up the current printer at each call, so it follows a change of the printer index.
  TqlxPrinter &printer() { return *dynamic_cast<TqlxPrinter *>(printers.Current()); }
  // The pages of the PDF a job or file holds.
  std::optional<qlx::test::PdfPages> Pages(const QByteArray &pdf) { return qlx::test::ExpectPdf(pdf, scratch); }

  // Declared before the list, which is built from it; members are initialised in the order of
  // their declaration.
  std::shared_ptr<TFakePrinterBackEnd> spooler = OfficeSpooler();
  TqlxPrinters printers{spooler};
  qlx::test::ScratchDir scratch;
};

TEST_F(PrinterTest, LoadsPapersBinsResolutionAndDefaults) {
  TqlxCustomPrinter &p = printer();
  // Each list starts with its fallback entry. The index card has the number 257, just past the 256
  // of "Custom".
  EXPECT_EQ(Entries(*p.PaperList()), (std::vector<std::pair<QString, int>>{{"Custom", 256},
                                                                          {"US Letter", 1},
                                                                          {"A4", 9},
                                                                          {"US Legal", 5},
                                                                          {"A5", 11},
                                                                          {"Index Card 4x6", 257}}));
  // Bins and papers are numbered separately: 256 is "Tray 1" here and "Custom" in the paper list,
  // so a number means nothing without its list.
  EXPECT_EQ(Entries(*p.BinList()),
            (std::vector<std::pair<QString, int>>{{"Default", 7}, {"Manual Feed", 4}, {"Tray 1", 256}}));
  EXPECT_EQ(p.DpiX(), 600);
  EXPECT_EQ(p.DefaultPaperNumber(), 9);
  EXPECT_EQ(p.PaperNumber(), 9);
  EXPECT_DOUBLE_EQ(p.DefaultPaperWidth(), 210);
  EXPECT_DOUBLE_EQ(p.DefaultPaperHeight(), 297);
  EXPECT_FALSE(p.DefaultLandscape());
  for (double offset : {p.OffsetLeft(), p.OffsetTop(), p.OffsetRight(), p.OffsetBottom()})
    EXPECT_DOUBLE_EQ(offset, 4);
  // -1 means no override, so the bin and duplex passed with the print settings are used.
  EXPECT_EQ(p.BinOverride(), -1);
  EXPECT_EQ(p.DuplexOverride(), -1);
  EXPECT_EQ(p.IndexOfPaper(11), 4);
  // A paper the device does not offer has no index, even though asking by name falls back to
  // "Custom".
  EXPECT_EQ(p.IndexOfPaper(8), -1);
  EXPECT_EQ(p.IndexOfBin(256), 2);
  EXPECT_EQ(p.PaperNumberByName("A5"), 11);
  EXPECT_EQ(p.PaperNumberByName("Tabloid"), 256);
  EXPECT_EQ(p.BinNumberByName("Tray 1"), 256);
  EXPECT_EQ(p.BinNumberByName("Tray 9"), 7);
  EXPECT_EQ(p.PrinterCanvas()->DpiY(), 600);
}

TEST_F(PrinterTest, APrinterTheSpoolerCannotDescribeStaysUnloaded) {
  printers.SetPrinterIndex(2);
  TqlxCustomPrinter *broken = printers.Current();
  EXPECT_FALSE(broken->DeviceZozoLoaded());
  // The lists keep their fallback entries without device information, so code that fills a
  // selection from them finds something.
  EXPECT_EQ(broken->PaperList()->CommaText(), "Custom");
  EXPECT_EQ(broken->BinList()->CommaText(), "Default");
  // Without device information there is nothing to select from: the call is ignored and the paper
  // number stays 0.
  broken->SelectPaper(9, true, 0, 0);
  EXPECT_EQ(broken->PaperNumber(), 0);
}

TEST_F(PrinterTest, APrinterWithoutResolutionIsNotValid) {
  TPrinterAttributes attributes = TFakePrinterBackEnd::OfficeLaser();
  attributes.dpiX = attributes.dpiY = 0;
  spooler->AddPrinter("NoDpi", attributes);
  // Must exist before loading: it collects the message that would otherwise be shown to the user
  // and wait for an answer.
  TScopedHeadlessUI ui;
  TqlxPrinter noDpi("NoDpi", "", spooler);
  noDpi.LoadDeviceZozo();
  // A resolution of zero cannot be used for measuring, so the printer counts as unloaded although
  // the spooler described its papers. The paper list then holds a single entry.
  EXPECT_FALSE(noDpi.DeviceZozoLoaded());
  ASSERT_EQ(ui->messages.size(), 1u);
  EXPECT_EQ(ui->messages[0].text, "Printer selected is not valid");
  EXPECT_EQ(noDpi.PaperList()->Count(), 1);
}

TEST_F(PrinterTest, SelectPaperMeasuresTheDevicesPaper) {
  TqlxCustomPrinter &p = printer();
  // The given size of 0 by 0 is ignored. The device's legal paper, 216 by 356 in whole
  // millimetres, is turned for landscape.
  p.SelectPaper(5, true, 0, 0);
  EXPECT_EQ(p.PaperNumber(), 5);
  EXPECT_TRUE(p.Landscape());
  EXPECT_DOUBLE_EQ(p.PaperWidth(), 356);
  EXPECT_DOUBLE_EQ(p.PaperHeight(), 216);
  // A custom size lies on A4 with A4's margins.
  p.SelectPaper(256, false, 100, 150);
  EXPECT_EQ(p.PaperNumber(), 9);
  EXPECT_FALSE(p.Landscape());
  EXPECT_DOUBLE_EQ(p.PaperWidth(), 100);
  EXPECT_DOUBLE_EQ(p.PaperHeight(), 150);
  EXPECT_DOUBLE_EQ(p.OffsetLeft(), 4);
  // SelectPaper also puts the 9 into the device mode. The virtual printer reports 256 in the same
  // situation, and so does this one after ApplyPrintSettings.
  EXPECT_EQ(dynamic_cast<TqlxPrinter &>(p).DeviceMode().paperSize, 9);
}

TEST_F(PrinterTest, PrintSettingsReachTheDeviceMode) {
  // Named papers leave both size numbers at 0. A custom size is written in rounded tenths of a
  // millimetre: 210.26 becomes 2103 and 297.4 becomes 2974, in the opposite order when swapping is
  // on. Duplex 2 means vertical and 3 horizontal, while 1 and 4 both end as simplex.
  struct Case {
    const char *what;
    int paper;
    bool landscape;
    double width;
    double height;
    int bin;
    int duplex;
    bool swap;
    int binOverride;
    int duplexOverride;
    TDeviceMode expected; // fields not compared
  } cases[] = {
      {"a4 two-sided from tray 1", 9, false, 210, 297, 256, 2, false, -1, -1,
       {0, DMORIENT_PORTRAIT, 9, 0, 0, 3, 256, DMDUP_VERTICAL}},
      {"simplex code 4", 9, false, 210, 297, 7, 4, false, -1, -1, {0, DMORIENT_PORTRAIT, 9, 0, 0, 3, 7, DMDUP_SIMPLEX}},
      {"no duplex code 1", 11, true, 148, 210, 7, 1, false, -1, -1,
       {0, DMORIENT_LANDSCAPE, 11, 0, 0, 3, 7, DMDUP_SIMPLEX}},
      {"custom landscape", 256, true, 297.4, 210.26, 7, 3, false, -1, -1,
       {0, DMORIENT_LANDSCAPE, 256, 2103, 2974, 3, 7, DMDUP_HORIZONTAL}},
      {"custom landscape swapped", 256, true, 297.4, 210.26, 7, 1, true, -1, -1,
       {0, DMORIENT_LANDSCAPE, 256, 2974, 2103, 3, 7, DMDUP_SIMPLEX}},
      {"overrides win", 9, false, 210, 297, 256, 1, false, 4, 3,
       {0, DMORIENT_PORTRAIT, 9, 0, 0, 3, 4, DMDUP_HORIZONTAL}},
  };
  for (const Case &c : cases) {
    TqlxPrinter &p = printer();
    // All three are set before ApplyPrintSettings, which works them into the device mode. Each
    // case sets them anew because the printer is shared by the loop.
    p.SetSwapPageSize(c.swap);
    p.SetBinOverride(c.binOverride);
    p.SetDuplexOverride(c.duplexOverride);
    p.ApplyPrintSettings(c.paper, c.landscape, c.width, c.height, c.bin, c.duplex, 3);
    TDeviceMode mode = p.DeviceMode();
    // The flags are blanked so that the comparison covers the values; the copies flag is checked
    // on its own below.
    mode.fields = 0;
    EXPECT_EQ(mode, c.expected) << c.what;
    EXPECT_EQ(p.PaperNumber(), c.paper) << c.what;
    EXPECT_EQ(p.Landscape(), c.landscape) << c.what;
    EXPECT_TRUE(p.DeviceMode().fields & DM_COPIES) << c.what;
  }
  printer().ApplyPrintSettings(11, true, 148, 210, 7, 1, 1);
  // The size passed is that of the upright sheet, 148 by 210; landscape turns it.
  EXPECT_DOUBLE_EQ(printer().PaperWidth(), 210);
  EXPECT_DOUBLE_EQ(printer().PaperHeight(), 148);
}

TEST_F(PrinterTest, TheDriversDialogSetsOverridesForTheNextJob) {
  // Stands in for the driver's dialog: it edits the mode it is given and returns true, as if the
  // user had confirmed.
  SetDevicePropertiesDialog([](TPrinterDevice &, TDeviceMode &mode) {
    mode.defaultSource = DMBIN_MANUAL;
    mode.duplex = DMDUP_VERTICAL;
    return true;
  });
  printer().ShowPropertiesDialog();
  // The dialog is a global hook, so it is taken out again before it can reach other tests.
  SetDevicePropertiesDialog(nullptr);
  // The choices come back as overrides, so they outrank the report's own bin and duplex when
  // settings are applied later.
  EXPECT_EQ(printer().BinOverride(), DMBIN_MANUAL);
  EXPECT_EQ(printer().DuplexOverride(), DMDUP_VERTICAL);
  printer().ShowPropertiesDialog(); // no dialog installed: nothing changes
  EXPECT_EQ(printer().BinOverride(), DMBIN_MANUAL);
}

TEST_F(PrinterTest, AJobPrintsItsSheetsOnTheirPapers) {
  TqlxPrinter &p = printer();
  // Set before the settings are applied; those name bin 7, yet the ticket below shows tray 1.
  p.SetBinOverride(256);
  TqlxPrinterCanvas *canvas = p.PrinterCanvas();
  p.ApplyPrintSettings(9, false, 210, 297, 7, 1, 2);
  p.StartJob();
  EXPECT_TRUE(p.Printing());
  p.StartSheet();
  // A font sized for the screen keeps its point size on the printer.
  canvas->Font()->SetPixelsPerInch(96);
  canvas->Font()->SetSize(10);
  canvas->TextOut(100, 100, "Sheet one");
  // Drawing brought the font to the printer's 600 pixels per inch. With its pixel height kept, 10
  // points at 96 (about 13 pixels) would print as less than 2 points.
  EXPECT_EQ(canvas->Font()->PixelsPerInch(), 600);
  EXPECT_EQ(canvas->Font()->Size(), 10);
  p.EndSheet();
  // Settings for the next sheet are applied between EndSheet and StartSheet, so one job can mix
  // papers.
  p.ApplyPrintSettings(11, true, 148, 210, 7, 1, 2);
  p.StartSheet();
  canvas->Rectangle(0, 0, 500, 500);
  p.EndSheet();
  p.EndJob();
  EXPECT_FALSE(p.Printing());
  // An override holds for one job; the next one starts with the report's settings again.
  EXPECT_EQ(p.BinOverride(), -1);
  ASSERT_EQ(spooler->Jobs().size(), 1u);
  const TFakePrinterBackEnd::TJob &job = spooler->Jobs()[0];
  EXPECT_EQ(job.printer, "Labels");
  EXPECT_EQ(job.ticket.title, "Quillax Document");
  EXPECT_EQ(job.ticket.copies, 2);
  // The ticket names the paper of the first sheet, although the second one is A5.
  EXPECT_EQ(job.ticket.media, "iso_a4_210x297mm");
  EXPECT_EQ(job.ticket.tray, "tray-1");
  EXPECT_TRUE(job.finished);
  auto pages = Pages(job.data);
  ASSERT_TRUE(pages);
  // Page sizes are in points: 210 mm is 210 / 25.4 * 72 = 595 and 297 mm is 842. The A5 sheet lies
  // on its side, 210 by 148 mm, which gives 595 by 420.
  EXPECT_EQ(pages->sizes, (std::vector<std::pair<int, int>>{{595, 842}, {595, 420}}));
}

TEST_F(PrinterTest, AJobGoesIntoTheOutputFileWhenOneIsSet) {
  TqlxPrinter &p = printer();
  p.SetDocTitle("Invoices");
  p.SetOutputFile(scratch.File("invoices.prn"));
  p.StartJob();
  p.StartSheet();
  p.EndSheet();
  p.EndJob();
  // With an output file set, the spooler receives nothing and the same kind of PDF goes into the
  // file.
  EXPECT_TRUE(spooler->Jobs().empty());
  auto pages = Pages(QByteArray::fromStdString(qlx::test::ReadFile(scratch.File("invoices.prn"))));
  ASSERT_TRUE(pages);
  EXPECT_EQ(pages->count, 1);
}

TEST_F(PrinterTest, ARefusedOrAbortedJobIsNeverTakenForPrinted) {
  TqlxPrinter &p = printer();
  p.StartJob();
  p.StartSheet();
  p.SetBinOverride(4);
  // Aborting in the middle of a sheet drops the job and also ends the override, just as a finished
  // job does.
  p.AbortJob();
  EXPECT_FALSE(p.Printing());
  EXPECT_EQ(p.BinOverride(), -1);
  EXPECT_TRUE(spooler->Jobs().empty());

  spooler->SetRefuseJobs(true);
  p.StartJob();
  p.StartSheet();
  p.EndSheet();
  // The refusal shows at EndJob, when the finished job is handed over; starting it and drawing its
  // sheet raise nothing. The printer must leave its printing state even though the call raises.
  EXPECT_THROW(p.EndJob(), EPrinter);
  EXPECT_FALSE(p.Printing());
  // The printer is ready for the next job.
  spooler->SetRefuseJobs(false);
  p.StartJob();
  p.StartSheet();
  p.EndSheet();
  p.EndJob();
  // The aborted and the refused job left no trace, so the last one is the only job recorded.
  EXPECT_EQ(spooler->Jobs().size(), 1u);
}

TEST_F(PrinterTest, RawJobsAreNamedByThePortOrTheTitle) {
  TqlxPrinter &p = printer();
  p.SetDocTitle("Matrix run");
  p.StartRawJob();
  // The length 4 is needed because the third byte is zero; raw data must pass through unchanged,
  // control bytes included.
  p.WriteRaw(AnsiString("\x1b@\0A", 4));
  p.WriteRaw("B\f");
  p.EndRawJob();
  // A port name takes precedence over the document title as the name of a raw job.
  p.SetPortName("/home/user/out.txt");
  p.StartRawJob();
  p.EndRawJob();
  ASSERT_EQ(spooler->Jobs().size(), 2u);
  EXPECT_EQ(spooler->Jobs()[0].format, FormatRaw);
  EXPECT_EQ(spooler->Jobs()[0].ticket.title, "Matrix run");
  // Both writes arrive joined in order, 4 + 2 = 6 bytes.
  EXPECT_EQ(spooler->Jobs()[0].data, QByteArray("\x1b@\0AB\f", 6));
  EXPECT_EQ(spooler->Jobs()[1].ticket.title, "/home/user/out.txt");
  // Writing needs an open raw job; after EndRawJob it raises instead of losing the data.
  EXPECT_THROW(p.WriteRaw("late"), EPrinter);
}

TEST(SharedPrinters, AreBuiltFromTheChosenSpooler) {
  // Frees the shared list when the test ends, however it ends, so that later tests do not get this
  // spooler's printers.
  struct Restore {
    ~Restore() { qlx::report::FreeSharedPrinters(); }
  } restore;
  auto spooler = OfficeSpooler();
  qlx::report::SetSharedPrinterBackEnd(spooler);
  EXPECT_EQ(SharedPrinters().Count(), 3);
  EXPECT_EQ(SharedPrinters().Current()->PrinterName(), "Labels");
  // The list was already in use by now; choosing another spooler must replace it rather than leave
  // the old printers in place.
  qlx::report::SetSharedPrinterBackEnd(std::make_shared<TFakePrinterBackEnd>());
  EXPECT_FALSE(SharedPrinters().HasRealPrinters());
}

} // namespace

TEST(PrinterList, ListsOfAnyLengthAreTakenWhole) {
  // More printers, papers and trays than a fixed table of 256 entries would hold.
  constexpr int Many = 300;
  TPrinterAttributes attributes = TFakePrinterBackEnd::OfficeLaser();
  for (int i = 0; i < Many; ++i) {
    const QString size = QString::number(100 + i);
    // The size is given in hundredths of a millimetre: for i = 0 the label is 100 by 50 mm,
    // written as 10000 and 5000. Names run from "Label 100" to "Label 399".
    attributes.media.push_back({"custom_label-" + size + "_" + size + "x50mm", "Label " + size, (100 + i) * 100, 5000});
    // Trays are numbered from 2 because the office printer already has tray 1, so the last one is
    // tray 301.
    attributes.trays.push_back({"tray-" + QString::number(i + 2), "Tray " + QString::number(i + 2)});
  }
  auto spooler = std::make_shared<TFakePrinterBackEnd>();
  for (int i = 0; i < Many; ++i)
    spooler->AddPrinter("Printer " + QString::number(i), attributes);
  // The last printer is the default, so finding it takes a search through the whole list.
  spooler->SetDefaultPrinter("Printer 299");

  TqlxPrinters printers(spooler);
  EXPECT_EQ(printers.Count(), Many);
  EXPECT_EQ(printers.CurrentIndex(), Many - 1);
  TqlxCustomPrinter *printer = printers.Current();
  ASSERT_NE(printer, nullptr);
  ASSERT_TRUE(printer->DeviceZozoLoaded());
  const int papers = printer->PaperList()->Count(), bins = printer->BinList()->Count();
  EXPECT_EQ(papers, 6 + Many); // "Custom", the five office papers and the labels
  // "Default", "Manual Feed" and "Tray 1" come before the added trays.
  EXPECT_EQ(bins, 3 + Many);
  EXPECT_EQ(printer->PaperList()->Strings(papers - 1), "Label 399");
  EXPECT_EQ(printer->BinList()->Strings(bins - 1), "Tray 301");
  // Goes from name to number and back to the position. A name that was not found would give 256
  // and so index 0, and the bins behave the same way with 7.
  const int lastPaper = printer->PaperNumberByName("Label 399");
  EXPECT_EQ(printer->IndexOfPaper(lastPaper), papers - 1);
  EXPECT_EQ(printer->IndexOfBin(printer->BinNumberByName("Tray 301")), bins - 1);
}
