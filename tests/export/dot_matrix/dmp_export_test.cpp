// The dot-matrix export driven as the prepared pages drive it: the bytes of a
// sample against a golden file (styles, line junctions, commands, page ends),
// the printer definition chosen, and raw printing.
#include "export/dot_matrix/dmp_export.h"

#include "platform/printing/fake_printer_back_end.h"
#include "platform/rtl/conversions.h"
#include "platform/rtl/exceptions.h"
#include "report/data/report_options.h"
#include "report/document/custom_preview_pages.h"
#include "report/document/report.h"
#include "report/objects/dot_matrix_page.h"
#include "report/objects/printers.h"
#include "support/test_support.h"
#include "export/export_pages.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using qlx::test::ReadFile;

class DMPExportTest : public ::testing::Test {
protected:
  DMPExportTest() : filter(TqlxCustomExportFilter::Unregistered{}) {
    filter.SetReport(&report);
    filter.SetShowDialog(false);
    filter.SetSaveToFile(true);
    filter.SetFileName(dir.filePath("out.prn"));
  }
  ~DMPExportTest() override { qlx::report::FreeSharedPrinters(); }

  TqlxDMPPage *NewPage() {
    pages.push_back(std::make_unique<TqlxDMPPage>(nullptr));
    return pages.back().get();
  }
  // A memo at column c and row r, w columns wide and h rows high, its text cut to its cells.
  static TqlxDMPMemoView *AddMemo(TqlxDMPPage *page, int c, int r, int w, int h, const QString &text,
                                  TqlxDMPFontStyles style = {}, TqlxFrameTypes frame = {}) {
    auto *memo = new TqlxDMPMemoView(page); // the page owns it
    memo->SetParent(page);
    memo->SetBounds(c * qx1CharX, r * qx1CharY, w * qx1CharX, h * qx1CharY);
    memo->SetText(text);
    memo->SetWordWrap(false);
    memo->SetTruncOutboundText(true);
    memo->SetFontStyle(style);
    memo->Frame()->SetTyp(frame);
    return memo;
  }
  void Export() {
    ASSERT_TRUE(qlx::test::ExportPages(filter, pages));
  }
  void SampleReport() {
    const TqlxFrameTypes all = {ftLeft, ftRight, ftTop, ftBottom};
    TqlxDMPPage *first = NewPage();
    auto *command = new TqlxDMPCommand(first);
    command->SetParent(first);
    command->SetBounds(0, 0, qx1CharX, qx1CharY);
    command->SetCommand("1B45");
    AddMemo(first, 2, 1, 10, 1, "Bold title", {fsxBold});
    AddMemo(first, 2, 3, 4, 1, "ab", {}, all);
    AddMemo(first, 7, 3, 4, 1, "cd", {}, all)->SetHAlign(haRight);
    auto *line = new TqlxDMPLineView(first);
    line->SetParent(first);
    line->SetBounds(0, 6 * qx1CharY, 5 * qx1CharX, 0);
    AddMemo(first, 0, 8, 6, 1, "hidden")->SetPrintable(false);
    AddMemo(NewPage(), 0, 0, 2, 1, "p2", {fsxItalic});
  }

  QTemporaryDir dir;
  TqlxReport report;
  TqlxDotMatrixExport filter;
  std::vector<std::unique_ptr<TqlxDMPPage>> pages;
};

TEST_F(DMPExportTest, SampleReportMatchesTheGoldenFile) {
  filter.SetEscModel(1); // Epson Generic
  filter.SetInitString("I");
  report.ReportOptions()->SetInitString("R");
  SampleReport();
  Export();
  EXPECT_EQ(ReadFile(filter.FileName()), ReadFile(qlx::test::FixturePath("export/dot_matrix_sample.prn")));

  // The graphic line set and the plain definition: no codes but the form feeds.
  filter.SetEscModel(0);
  filter.SetGraphicFrames(true);
  filter.SetInitString("");
  report.ReportOptions()->SetInitString("");
  Export();
  const std::string graphic = ReadFile(filter.FileName());
  EXPECT_EQ(graphic.find('\x1B', 2), std::string::npos);
  EXPECT_NE(graphic.find(" \xDA\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xBF\r\n"), std::string::npos) << graphic;
  EXPECT_EQ(graphic.substr(graphic.size() - 5), "p2\r\n\x0C");
}

TEST_F(DMPExportTest, ObjectsBelowThePageAndUnknownDefinitionsAreHandled) {
  TqlxDMPPage *page = NewPage();
  const int rows = int(page->Height() / qx1CharY);
  ASSERT_GT(rows, 10);
  AddMemo(page, 0, rows + 5, 4, 3, "gone", {}, {ftLeft, ftRight, ftTop, ftBottom});
  auto *line = new TqlxDMPLineView(page);
  line->SetParent(page);
  line->SetBounds(0, 0, 0, (rows + 20) * qx1CharY);
  filter.SetEscModel(99); // the last definition, IBM Generic
  filter.SetPageBreaks(false);
  Export();
  const std::string bytes = ReadFile(filter.FileName());
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), int(Round(page->Height() / qx1CharY)) + 1);
  EXPECT_EQ(bytes.find("gone"), std::string::npos);
  EXPECT_EQ(bytes.substr(0, 5), "\r\n|\r\n"); // IBM Generic has no reset code; the line's top half is blank

  filter.SetEscModel(-4); // the first definition
  Export();
  EXPECT_EQ(ReadFile(filter.FileName()).substr(0, 5), "\r\n|\r\n");
}

TEST_F(DMPExportTest, WithoutDefinitionsTheExportFailsWithAnError) {
  struct Reload {
    ~Reload() { qlx::exports::LoadDMPPrinters(); }
  } reload;
  qlx::exports::FreeDMPPrinters();
  EXPECT_THROW(filter.BeginExport(), EConvertError);
}

TEST_F(DMPExportTest, PrintingSendsTheBytesOncePerCopyNamedByTheReport) {
  auto spooler = std::make_shared<TFakePrinterBackEnd>();
  spooler->AddPrinter("Matrix", TFakePrinterBackEnd::OfficeLaser());
  qlx::report::SetSharedPrinterBackEnd(spooler);
  report.ReportOptions()->SetName("Delivery notes");
  filter.SetSaveToFile(false);
  filter.SetShowDialog(true); // keeps the copies set here
  filter.Copies = 2;
  filter.SetInitString("I");
  AddMemo(NewPage(), 0, 0, 4, 1, "note");
  Export();
  ASSERT_EQ(spooler->Jobs().size(), 2u);
  for (const TFakePrinterBackEnd::TJob &job : spooler->Jobs()) {
    EXPECT_EQ(job.data, "Inote\r\n\x0C"); // "None": no reset, the form feed
    EXPECT_EQ(job.ticket.title, "Delivery notes");
    EXPECT_EQ(job.format, FormatRaw);
  }
  EXPECT_FALSE(QFileInfo::exists(filter.FileName()));
}

TEST_F(DMPExportTest, PrintingWithoutPrintersFailsWithAMessageAndWritesNothing) {
  qlx::report::SetSharedPrinterBackEnd(std::make_shared<TFakePrinterBackEnd>());
  ASSERT_FALSE(SharedPrinters().HasRealPrinters());
  report.EngineOptions().SetNewSilentMode(simSilent);
  filter.SetSaveToFile(false);
  AddMemo(NewPage(), 0, 0, 4, 1, "note");
  EXPECT_FALSE(qlx::test::ExportPages(filter, pages));
  ASSERT_EQ(report.Errors().Count(), 1);
  EXPECT_EQ(report.Errors().Strings(0), "No printers installed on your system");
  EXPECT_TRUE(filter.Output().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(filter.FileName()));

  // Printing to a file needs no printer.
  report.Errors().Clear();
  filter.SetSaveToFile(true);
  Export();
  EXPECT_EQ(ReadFile(filter.FileName()), "note\r\n\x0C");
  EXPECT_EQ(report.Errors().Count(), 0);
}

TEST_F(DMPExportTest, ACommandTakesNoColumnOfTheTextBesideIt) {
  // The printer reads a command's bytes and prints nothing for them: the
  // text keeps every character and its columns.
  TqlxDMPPage *page = NewPage();
  for (const int column : {0, 3}) {
    auto *command = new TqlxDMPCommand(page);
    command->SetParent(page);
    command->SetBounds(column * qx1CharX, 0, qx1CharX, qx1CharY);
    command->SetCommand("1B45");
  }
  AddMemo(page, 1, 0, 4, 1, "Line");
  Export();
  EXPECT_EQ(ReadFile(filter.FileName()), "\x1B" "E Li\x1B" "Ene\r\n\x0C"); // "None": no reset
}

TEST_F(DMPExportTest, ACommandEndingInABlankKeepsItsLastByteAtTheEndOfARow) {
  // ESC 3 32 sets the line spacing: without its last byte the printer would
  // take the row's CR as the spacing.
  struct Case {
    const char *command;
    int column;
    int textRow; // of the text "text"
    QByteArray expected;
  };
  const Case cases[] = {
      {"#27#51#32", 0, 1, QByteArray("\x1B" "3 \r\ntext\r\n\x0C")},
      {"1B2020", 4, 0, QByteArray("text\x1B  \r\n\x0C")},
      {"1B2020", 6, 0, QByteArray("text  \x1B  \r\n\x0C")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.command);
    pages.clear();
    TqlxDMPPage *page = NewPage();
    AddMemo(page, 0, c.textRow, 4, 1, "text");
    auto *command = new TqlxDMPCommand(page);
    command->SetParent(page);
    command->SetBounds(c.column * qx1CharX, 0, qx1CharX, qx1CharY);
    command->SetCommand(c.command);
    Export();
    EXPECT_EQ(ReadFile(filter.FileName()), c.expected.toStdString());
  }
}

TEST_F(DMPExportTest, ACommandBelowTheLastTextIsSent) {
  // A summary holding only "back to 10 cpi" must not leave the printer at 12.
  TqlxDMPPage *page = NewPage();
  AddMemo(page, 0, 0, 7, 1, "Invoice");
  auto *command = new TqlxDMPCommand(page);
  command->SetParent(page);
  command->SetBounds(0, 2 * qx1CharY, qx1CharX, qx1CharY);
  command->SetCommand("1B50");
  Export();
  EXPECT_EQ(ReadFile(filter.FileName()), "Invoice\r\n\r\n\x1BP\r\n\x0C");
}

// Objects overlapping on a row: the blanks that align the later one's text
// leave the earlier one's text standing; its own characters still cover it.
TEST_F(DMPExportTest, TheBlanksAligningATextLeaveTheTextUnderThem) {
  struct Case {
    TqlxHAlign align;
    const char *value;
    std::string row;
  };
  const Case cases[] = {
      {haRight, "12.50", "Total amount due:   12.50"},
      {haCenter, "x", "Total amount due:x"},
      {haLeft, "Anna", "Total amouAnnaue:"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.value);
    pages.clear();
    TqlxDMPPage *page = NewPage();
    AddMemo(page, 0, 0, 20, 1, "Total amount due:");
    AddMemo(page, 10, 0, 15, 1, c.value)->SetHAlign(c.align);
    Export();
    EXPECT_EQ(ReadFile(filter.FileName()), c.row + "\r\n\x0C");
  }
}

TEST_F(DMPExportTest, APositionAHairShortOfACellStartsInThatCell) {
  // Sums of cell widths, as a cross-tab adds them up, may come out a hair
  // short of a whole number of cells: 9.6 + 105.6 + 9.6 is 12.99999... cells.
  TqlxDMPPage *page = NewPage();
  auto *band = new TqlxNullBand(page);
  band->SetParent(page);
  band->SetBounds(9.6 + 105.6, 0, 400, 100);
  TqlxDMPMemoView *memo = AddMemo(page, 0, 1, 4, 1, "Col0", {}, {ftLeft, ftRight, ftTop, ftBottom});
  memo->SetParent(band);
  memo->SetLeft(9.6);
  memo->SetHAlign(haCenter);
  Export();
  const std::string indent(12, ' ');
  EXPECT_EQ(ReadFile(filter.FileName()),
            indent + "+----+\r\n" + indent + "|Col0|\r\n" + indent + "+----+\r\n\x0C");
}

// The blanks after a styled text trail when the printer sends nothing to
// end the style; before its codes they stay, or the codes would move.
TEST_F(DMPExportTest, BlanksBeforeAStyleChangeTrailWhenThePrinterHasNoCodes) {
  struct Case {
    int escModel;
    std::string bytes;
  };
  const Case cases[] = {
      {0, "ab\r\n\x0C"},                                 // None: no style codes
      {1, "\x1B@\x1B" "Eab    \x1B" "F\r\n\x0C"}, // Epson Generic: bold on and off
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.escModel);
    pages.clear();
    AddMemo(NewPage(), 0, 0, 6, 1, "ab", {fsxBold});
    filter.SetEscModel(c.escModel);
    Export();
    EXPECT_EQ(ReadFile(filter.FileName()), c.bytes);
  }
}

TEST_F(DMPExportTest, ALineDrawnBackwardsPrintsWhereItIsShown) {
  // A script or a template may give a line a negative length: the preview
  // draws it from its other end, and so must the printer.
  struct Case {
    double left, top, width, height;
    std::string bytes;
  };
  const std::string vertical = "\r\n  |\r\n  |\r\n\r\n\x0C", horizontal = " ----\r\n\x0C";
  const Case cases[] = {
      {24, 8.5, 0, 51, vertical},
      {24, 59.5, 0, -51, vertical},
      {4.8, 8.5, 48, 0, horizontal},
      {52.8, 8.5, -48, 0, horizontal},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    pages.clear();
    TqlxDMPPage *page = NewPage();
    auto *line = new TqlxDMPLineView(page);
    line->SetParent(page);
    line->SetBounds(c.left, c.top, c.width, c.height);
    Export();
    EXPECT_EQ(ReadFile(filter.FileName()), c.bytes);
  }
}

TEST_F(DMPExportTest, ATabIsABlankOfItsOwnColumn) {
  // As the preview shows it: a tab sent as it is would move the printer on
  // to its next tab stop, and the text beside it with it.
  TqlxDMPPage *page = NewPage();
  AddMemo(page, 0, 0, 12, 1, "Name:\tAnna");
  AddMemo(page, 12, 0, 5, 1, "|next");
  Export();
  EXPECT_EQ(ReadFile(filter.FileName()), "Name: Anna  |next\r\n\x0C");
}

TEST_F(DMPExportTest, EveryPlacedTextCanBeTranslated) {
  AddMemo(NewPage(), 0, 0, 6, 1, "quiet");
  filter.OnTranslate = [](TqlxDotMatrixExport &, AnsiString &text) {
    for (char &c : text)
      c = char(std::toupper(static_cast<unsigned char>(c)));
  };
  Export();
  EXPECT_EQ(ReadFile(filter.FileName()), "QUIET\r\n\x0C");
}

TEST_F(DMPExportTest, PrintingADotMatrixReportGoesThroughTheProgramsDotMatrixExport) {
  auto spooler = std::make_shared<TFakePrinterBackEnd>();
  spooler->AddPrinter("Matrix", TFakePrinterBackEnd::OfficeLaser());
  qlx::report::SetSharedPrinterBackEnd(spooler);
  ASSERT_NE(DotMatrixExport(), nullptr);
  TqlxReport printed;
  ASSERT_TRUE(printed.LoadFromFile(qlx::test::FixturePath("report/templates/dot_matrix.qx3")));
  ASSERT_TRUE(printed.Prepare(true));
  printed.PrintOptions()->SetShowDialog(false);
  int announced = 0;
  printed.OnPrintReport = [&announced](TqlxReport *) { ++announced; };
  EXPECT_TRUE(printed.PreviewPages()->PrintToPrinter());
  EXPECT_EQ(announced, 1);
  ASSERT_EQ(spooler->Jobs().size(), 1u);
  EXPECT_EQ(spooler->Jobs()[0].format, FormatRaw);
  EXPECT_TRUE(spooler->Jobs()[0].data.contains("Line 3\r\n"));
}

} // namespace
