// The text export driven as the prepared pages drive it: the file's pages
// against a golden file, page breaks, OEM code page bytes, and raw printing
// with the printer types' initialisation strings.
#include "export/text/txt_export.h"

#include "platform/printing/fake_printer_back_end.h"
#include "platform/rtl/exceptions.h"
#include "report/document/report.h"
#include "report/objects/memo_view.h"
#include "report/objects/printers.h"
#include "report/objects/report_page.h"
#include "report/objects/shape_view.h"
#include "support/test_support.h"
#include "export/export_pages.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using qlx::test::ReadFile;

// Members are destroyed in reverse order: the pages go first, then the filter, then the report
// whose pointer the filter was given, and the directory with the output file last. Keep the report
// declared before the filter.
class TXTExportTest : public ::testing::Test {
protected:
  TXTExportTest() : filter(TqlxCustomExportFilter::Unregistered{}) {
    filter.SetReport(&report);
    filter.SetShowDialog(false);
    filter.SetFileName(dir.filePath("out.txt"));
  }
  // The dialog runner and the shared printers are global, so they are reset here; otherwise the
  // next test would inherit this one's runner or fake spooler.
  ~TXTExportTest() override {
    SetTXTPrintDialogRunner(nullptr);
    qlx::report::FreeSharedPrinters();
  }

  TqlxReportPage *NewPage() {
    pages.push_back(std::make_unique<TqlxReportPage>(nullptr));
    return pages.back().get();
  }
  static TqlxMemoView *AddMemo(TqlxReportPage *page, double left, double top, double width, double height,
                               const QString &text, TqlxFrameTypes frame = {}) {
    auto *memo = new TqlxMemoView(page); // the page owns it
    memo->SetParent(page);
    memo->SetBounds(left, top, width, height);
    memo->SetText(text);
    memo->Frame()->SetTyp(frame);
    return memo;
  }
  // A failed ASSERT in this helper returns only from the helper, so the calling test still runs
  // its own checks afterwards.
  void Export() {
    ASSERT_TRUE(qlx::test::ExportPages(filter, pages));
  }
  // An invoice page with a framed table and a wrapped note, and a second page
  // whose only objects have no text and no frame.
  void SampleReport() {
    const TqlxFrameTypes all = {ftLeft, ftRight, ftTop, ftBottom};
    TqlxReportPage *first = NewPage();
    AddMemo(first, 35, 0, 210, 16, "Invoice 2024-117");
    // On the grid of 7 x 8 pixel cells the table starts at column 5, row 3. The cells meet exactly
    // at x = 105 (column 15) and y = 40 (row 5), so neighbouring frames share their lines.
    AddMemo(first, 35, 24, 70, 16, "Item", all);
    AddMemo(first, 105, 24, 70, 16, "Amount", all)->SetHAlign(haRight);
    AddMemo(first, 35, 40, 70, 16, "Apples", all);
    AddMemo(first, 105, 40, 70, 16, "12.50", all)->SetHAlign(haRight);
    // The note has 40 characters but its box is 140 / 7 = 20 columns wide, so it must wrap; 24
    // pixels give it three rows.
    AddMemo(first, 35, 64, 140, 24, "Payable within thirty days, no deduction");
    TqlxReportPage *second = NewPage();
    AddMemo(second, 0, 0, 70, 16, "");
    auto *shape = new TqlxShapeView(second);
    shape->SetParent(second);
    shape->SetBounds(0, 0, 300, 100);
  }

  QTemporaryDir dir;
  TqlxReport report;
  TqlxTXTExport filter;
  std::vector<std::unique_ptr<TqlxReportPage>> pages;
};

TEST_F(TXTExportTest, SampleReportMatchesTheGoldenFile) {
  filter.SetBorders(true);
  filter.SetInitString(QStringLiteral("\x1b@"));
  SampleReport();
  Export();
  EXPECT_EQ(ReadFile(filter.FileName()), ReadFile(qlx::test::FixturePath("export/text_sample.txt")));
  EXPECT_EQ(filter.LineCount(), 0); // the second page
}

TEST_F(TXTExportTest, PageBreaksEndEveryPageOrOnlyTheFile) {
  AddMemo(NewPage(), 0, 0, 70, 16, "one");
  AddMemo(NewPage(), 0, 0, 70, 16, "two");
  Export();
  // With page breaks on, which this test relies on as the default, a form feed follows each page.
  // Switched off, only the one closing the file remains.
  EXPECT_EQ(ReadFile(filter.FileName()), "one\r\n\ftwo\r\n\f");
  filter.SetPageBreaks(false);
  Export();
  EXPECT_EQ(ReadFile(filter.FileName()), "one\r\ntwo\r\n\f");
  // The preview text is read from Output() and not from the file. Page breaks are still off here,
  // and even the closing form feed is absent.
  filter.Previewing = true;
  Export();
  EXPECT_EQ(filter.Output(), "one\r\ntwo\r\n");
}

TEST_F(TXTExportTest, OEMCodepageWritesTheOEMBytes) {
  if (!qlx::test::HaveTool("iconv"))
    GTEST_SKIP() << "iconv is not installed";
  AddMemo(NewPage(), 0, 0, 140, 16, QString::fromUtf8("Grüße ÄÖÜ ½"));
  filter.SetOEMCodepage(true);
  filter.SetPageBreaks(false);
  Export();
  // The bytes are decoded by an independent tool, so a wrong table in the export cannot cancel
  // itself out in the check. The form feed expected at the end is the one that closes the file.
  const auto converted = qlx::test::RunTool("iconv", {"-f", "CP850", "-t", "UTF-8", filter.FileName()});
  EXPECT_EQ(converted.out, "Grüße ÄÖÜ ½\r\n\f");
}

TEST_F(TXTExportTest, AnExportWithoutFileNameDoesNotStart) {
  filter.SetFileName(QString());
  EXPECT_FALSE(filter.BeginExport());
}

// The back end is shared by the whole process and released by the fixture's destructor. The
// returned pointer lets the test read the jobs the spooler collected.
std::shared_ptr<TFakePrinterBackEnd> UseSpooler() {
  auto spooler = std::make_shared<TFakePrinterBackEnd>();
  spooler->AddPrinter("Matrix", TFakePrinterBackEnd::OfficeLaser());
  qlx::report::SetSharedPrinterBackEnd(spooler);
  return spooler;
}

TEST_F(TXTExportTest, PrintingSendsTheFreshInitStringAndTheTextPerCopyAndKeepsTheFile) {
  auto spooler = UseSpooler();
  AddMemo(NewPage(), 0, 0, 70, 16, "text");
  // This string goes into the file, which is written before printing. The print jobs carry the
  // string built from the selected commands instead, and the filter holds that new string
  // afterwards.
  filter.SetInitString(QStringLiteral("OLD"));
  filter.SetPrintAfter(true);
  filter.SetPrinterDialog(false);
  filter.Copies = 2;
  TqlxPrinterCommandSets &types = filter.PrinterTypes();
  // Select comes first because SetEnabled switches a command of the selected type.
  types.Select(1);
  types.SetEnabled(4, true); // Condensed
  types.SetEnabled(5, true); // Bold
  Export();
  // The length is given because the data contains a zero byte, at which a plain C string would end
  // after seven of the ten bytes.
  const QByteArray init("\x0F\x1B\x47\x1B\x35\x1B\x57\x00\x1B\x50", 10);
  ASSERT_EQ(spooler->Jobs().size(), 2u);
  for (const TFakePrinterBackEnd::TJob &job : spooler->Jobs()) {
    EXPECT_EQ(job.data, init + "text\r\n\f");
    EXPECT_EQ(job.ticket.title, filter.FileName());
  }
  EXPECT_EQ(ReadFile(filter.FileName()), "OLDtext\r\n\f");
  EXPECT_EQ(filter.InitString().toLatin1(), init);
}

TEST_F(TXTExportTest, CancellingThePrintDialogPrintsNothing) {
  auto spooler = UseSpooler();
  AddMemo(NewPage(), 0, 0, 70, 16, "text");
  filter.SetPrintAfter(true);
  // The runner stands in for the print dialog, and its result of 2 cancels printing only: the file
  // is already written and stays.
  SetTXTPrintDialogRunner([](TqlxTXTExport &) { return 2; });
  Export();
  EXPECT_TRUE(spooler->Jobs().empty());
  EXPECT_EQ(ReadFile(filter.FileName()), "text\r\n\f");
}

TEST(PrinterCommandSets, InitStringsOfTheBuiltInTypes) {
  TqlxPrinterCommandSets types;
  types.AddBuiltInTypes();
  ASSERT_EQ(types.Count(), 4);
  EXPECT_EQ(types.Type(1).Name, "EPSON ESC/P2 Matrix/Stylus)");
  EXPECT_EQ(types.Type(1).Commands[9].Name, "Linefeed 1/8\"");
  EXPECT_TRUE(types.InitBytes().isEmpty()); // NONE
  types.Select(2);
  types.SetEnabled(5, true);
  // One command was switched on, yet six escape sequences are expected, so the string is made of
  // more than the commands a test enables.
  EXPECT_EQ(types.InitBytes(), "\x1B&l0O\x1B(s0S\x1B(s0B\x1B(s2Q\x1B(s12H\x1B&l8D");
  // With four types the valid indexes are 0 to 3; an index outside them leaves the selection as it
  // was.
  types.Select(99);
  EXPECT_EQ(types.Selected(), 2);
}

TEST(PrinterCommandSets, SelectionTemplatesGoBothWaysAndIgnoreUnknownTypes) {
  QTemporaryDir dir;
  const QString file = dir.filePath("epson.qpi");
  TqlxPrinterCommandSets types;
  types.AddBuiltInTypes();
  types.Select(3);
  types.SetEnabled(1, true);
  types.SaveSelection(file);
  // The first line is the index of the selected type, followed by one line for each of its eight
  // commands in order, so the command at index 1 is the second flag.
  EXPECT_EQ(ReadFile(file), "3\r\nFalse\r\nTrue\r\nFalse\r\nFalse\r\nFalse\r\nFalse\r\nFalse\r\nFalse\r\n");

  TqlxPrinterCommandSets loaded;
  loaded.AddBuiltInTypes();
  // Loading is lenient: a line that merely contains True switches its command on, the last line
  // needs no line end, and fewer flags than the type has commands are accepted.
  qlx::test::WriteFile(file, "3\r\nxTruex\r\nfalse\r\nTrue");
  loaded.LoadSelection(file);
  EXPECT_EQ(loaded.Selected(), 3);
  EXPECT_TRUE(loaded.Type(3).Commands[0].Enabled);
  EXPECT_FALSE(loaded.Type(3).Commands[1].Enabled);
  EXPECT_TRUE(loaded.Type(3).Commands[2].Enabled);

  // An index past the last type, a negative one and one that is no number are passed over without
  // an exception, so the selection of 3 from the load above remains.
  for (const char *bad : {"16\r\nTrue\r\n", "-1\r\nTrue\r\n", "x\r\nTrue\r\n"}) {
    qlx::test::WriteFile(file, bad);
    loaded.LoadSelection(file);
    EXPECT_EQ(loaded.Selected(), 3) << bad;
  }
  // Unlike bad contents, a file that cannot be opened is reported to the caller.
  EXPECT_THROW(loaded.LoadSelection(dir.filePath("missing.qpi")), EFOpenError);
}

} // namespace
