// The XML spreadsheet export driven as the prepared pages drive it: the
// written workbook is well-formed, spreadsheet programs read back its cells,
// and rows, styles, page setup and page breaks follow the pages.
#include "export/xml_spreadsheet/xml_export.h"

#include "platform/graphics/font_face.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/string_lists.h"
#include "report/data/report_options.h"
#include "report/document/report.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"
#include "report/objects/shape_view.h"
#include "support/libreoffice.h"
#include "support/test_support.h"
#include "export/export_pages.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Builds small reports in memory, exports them to a temporary folder and checks the written
// workbook. The fixture owns the report, the filter and the pages; a test adds memos to pages,
// calls Export and reads the file back through ReadWorkbook, which gathers the parts compared into
// this struct in document order. Details it does not gather, such as merged cells and margins, are
// searched for in the raw text. Where xmllint or LibreOffice is installed, they give a second
// opinion on the same file. A test should look at the error field first, since a failed read
// leaves the other fields partly filled.
struct TWorkbook {
  QString title;
  std::vector<std::pair<QString, QString>> data; // type, text
  std::vector<QString> rowHeights, rowBreaks, rotations, numberFormats;
  bool hasPageBreaks = false;
  QString error;
};

TWorkbook ReadWorkbook(const QString &fileName) {
  TWorkbook book;
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    book.error = "cannot open";
    return book;
  }
  QXmlStreamReader xml(&file);
  QString path;
  // A syntax error also ends this loop, as atEnd is then true; the check after the loop tells it
  // from a normal end.
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement())
      continue;
    // The name comes without its namespace prefix, whereas the attributes below are looked up by
    // their prefixed names.
    const QString name = xml.name().toString();
    // Taken as a copy before readElementText moves the reader to the end of the element, so the
    // type and the text can be fetched in either order. Rows are told apart by ss:Height: one with
    // it belongs to the table, one without it is taken for a page break entry and its text is read
    // as the row number.
    const auto attributes = xml.attributes();
    if (name == "Title")
      book.title = xml.readElementText();
    else if (name == "Data")
      book.data.emplace_back(attributes.value("ss:Type").toString(), xml.readElementText());
    else if (name == "Row" && attributes.hasAttribute("ss:Height"))
      book.rowHeights.push_back(attributes.value("ss:Height").toString());
    else if (name == "Row")
      book.rowBreaks.push_back(xml.readElementText());
    else if (name == "Alignment" && attributes.hasAttribute("ss:Rotate"))
      book.rotations.push_back(attributes.value("ss:Rotate").toString());
    else if (name == "NumberFormat")
      book.numberFormats.push_back(attributes.value("ss:Format").toString());
    else if (name == "PageBreaks")
      book.hasPageBreaks = true;
  }
  if (xml.hasError())
    book.error = xml.errorString();
  return book;
}

class XMLExportTest : public ::testing::Test {
protected:
  // The filter keeps a pointer to the report, so the report is declared before it and destroyed
  // after it. The output goes to the temporary folder, which is removed with the fixture.
  XMLExportTest() : filter(TqlxCustomExportFilter::Unregistered{}) {
    report.EngineOptions().SetNewSilentMode(simSilent);
    filter.SetReport(&report);
    filter.SetShowProgress(false);
    filter.SetFileName(dir.filePath("out.xls"));
  }

  // The vector owns the page. The returned pointer stays valid while more pages are added, because
  // only the owning pointers move, but not after pages.clear().
  TqlxReportPage *NewPage() {
    pages.push_back(std::make_unique<TqlxReportPage>(nullptr));
    return pages.back().get();
  }
  // The text is given as it would be displayed, already formatted. The kind and format only tell
  // the filter how to read it, so a numeric memo can hold a text that is no number.
  static TqlxMemoView *AddMemo(TqlxReportPage *page, double left, double top, double width, double height,
                               const QString &text, TqlxFormatKind kind = fkText, const QString &format = {}) {
    auto *memo = new TqlxMemoView(page); // the page owns it
    memo->SetParent(page);
    memo->SetBounds(left, top, width, height);
    memo->SetText(text);
    memo->DisplayFormat()->SetKind(kind);
    memo->DisplayFormat()->SetFormatStr(format);
    return memo;
  }
  // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on to
  // its own checks.
  void Export() {
    ASSERT_TRUE(qlx::test::ExportPages(filter, pages));
  }
  // Two pages: a title across three columns, texts and numbers of a numeric format.
  void SampleReport() {
    TqlxReportPage *first = NewPage();
    // The margins 26.6 and 13.3 appear in the sheet as 1.00 and 0.50.
    first->SetLeftMargin(26.6);
    first->SetTopMargin(13.3);
    // At 300 wide this memo spans the three columns of 100 made by the rows below, which is what
    // produces the merged cell.
    AddMemo(first, 0, 0, 300, 20, QString::fromUtf8("Sales & <Co> \xC5\xBDuta"));
    AddMemo(first, 0, 20, 100, 20, "Item");
    AddMemo(first, 100, 20, 100, 20, "Amount");
    AddMemo(first, 200, 20, 100, 20, "Code");
    AddMemo(first, 0, 40, 100, 20, "Apples");
    AddMemo(first, 100, 40, 100, 20, "1,234.5", fkNumeric, "%2.2f");
    AddMemo(first, 200, 40, 100, 20, "1-2", fkNumeric, "%2.2f");
    AddMemo(first, 0, 60, 100, 20, "Pears");
    AddMemo(first, 100, 60, 100, 20, "7", fkNumeric, "%2.2f");
    AddMemo(first, 200, 60, 100, 20, "1.2.3", fkNumeric, "%2.2f");
    TqlxReportPage *second = NewPage();
    AddMemo(second, 0, 0, 100, 20, "Total\r\n2024");
    // An empty text in a numeric format must still give a cell, of type String and without
    // content.
    AddMemo(second, 100, 0, 100, 20, "", fkNumeric, "%2.2f");
  }

  QTemporaryDir dir;
  TqlxReport report;
  TqlxXMLExport filter;
  std::vector<std::unique_ptr<TqlxReportPage>> pages;
};

TEST_F(XMLExportTest, SampleReportIsWellFormedWithItsCellsNumbersAndBreaks) {
  report.ReportOptions()->SetName(QString::fromUtf8("Q&A <1> \xC3\xA9t\xC3\xA9"));
  SampleReport();
  Export();
  ASSERT_EQ(report.Errors().Count(), 0) << report.Errors().Text().toStdString();
  if (qlx::test::HaveTool("xmllint")) {
    auto lint = qlx::test::RunTool("xmllint", {"--noout", filter.FileName()});
    EXPECT_EQ(lint.exitCode, 0) << lint.err;
  }
  const TWorkbook book = ReadWorkbook(filter.FileName());
  ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
  EXPECT_EQ(book.title, QString::fromUtf8("Q&A <1> \xC3\xA9t\xC3\xA9"));
  const std::vector<std::pair<QString, QString>> data = {
      {"String", QString::fromUtf8("Sales & <Co> \xC5\xBDuta")},
      {"String", "Item"},
      {"String", "Amount"},
      {"String", "Code"},
      {"String", "Apples"},
      {"Number", "1234.5"},
      {"String", "1-2"},
      {"String", "Pears"},
      {"Number", "7"},
      {"String", "1.2.3"},
      {"String", "Total\n2024"},
      {"String", ""},
  };
  EXPECT_EQ(book.data, data);
  // Page 2 starts half a pixel below page 1's last line: that sliver is a row of its own.
  EXPECT_EQ(book.rowHeights, (std::vector<QString>{"14.53", "14.53", "14.53", "14.53", "0.36", "14.53"}));
  // Page 1 takes four rows and the sliver is the fifth, so page 2 starts after row 5.
  EXPECT_EQ(book.rowBreaks, std::vector<QString>{"5"});
  // Five memos use "%2.2f", yet the format is written once, because cells that look alike share a
  // style.
  EXPECT_EQ(book.numberFormats, std::vector<QString>{"0.00"});
  const std::string text = qlx::test::ReadFile(filter.FileName());
  // MergeAcross counts the further columns, so 2 means three columns in all.
  EXPECT_NE(text.find("<Cell ss:Index=\"1\" ss:MergeAcross=\"2\" ss:StyleID=\"s0\" >\r\n"), std::string::npos);
  EXPECT_NE(text.find("<PageMargins x:Bottom=\"0.00\" x:Left=\"1.00\" x:Right=\"0.00\" x:Top=\"0.50\"/>"),
            std::string::npos);
  // The time of creation changes with each run, so only its century and the closing Z of a UTC
  // time are checked.
  EXPECT_NE(text.find("<Created>20"), std::string::npos);
  EXPECT_NE(text.find("Z</Created>"), std::string::npos);
}

TEST_F(XMLExportTest, SpreadsheetProgramReadsTheCellsBack) {
  const QString soffice = "soffice";
  if (!qlx::test::HaveTool(soffice))
    GTEST_SKIP() << "LibreOffice (soffice, Debian's libreoffice-calc-nogui) is not installed";
  SampleReport();
  Export();
  const auto result = qlx::test::ConvertWithLibreOffice(
      {filter.FileName()}, "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true", dir.path(),
      "MS Excel 2003 XML");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // Splitting at line feeds also cuts the quoted cell "Total\n2024" in two, hence the two last
  // entries of the expected list.
  QStringList lines = QString::fromStdString(qlx::test::ReadFile(dir.filePath("out.csv"))).split('\n');
  // The CSV fills short rows with commas up to the widest one; they are cut so that the title
  // compares as plain text.
  for (QString &line : lines)
    while (line.endsWith(',') || line.endsWith('\r'))
      line.chop(1);
  // Only empty lines at the end go. The one in the middle is the sliver row between the pages and
  // has to stay.
  while (!lines.isEmpty() && lines.back().isEmpty())
    lines.removeLast();
  const QStringList expected = {
      QString::fromUtf8("Sales & <Co> \xC5\xBDuta"),
      "Item,Amount,Code",
      "Apples,1234.50,1-2", // numbers are shown in their cells' format
      "Pears,7.00,1.2.3",
      "",
      "\"Total",
      "2024\"",
  };
  EXPECT_EQ(lines, expected);
}

TEST_F(XMLExportTest, ContinuousModeRemovesEmptyRowsAndWritesNoBreaks) {
  // The rows and breaks expected for a report with "a" at 0, a gap of 20 and "b" at 40, followed
  // by "c" on a second page. With empty lines there are five rows: a, the gap, b, the sliver and
  // c, with the break after the fourth. Without them only the three rows with text remain, and no
  // break is written even though the option is on.
  struct Case {
    bool emptyLines, pageBreaks, onePage;
    bool hasPageBreaks;
    std::size_t rows;
    std::vector<QString> breaks;
  };
  const Case cases[] = {
      {true, true, false, true, 5, {"4"}},
      {false, true, false, false, 3, {}},
      {true, false, false, false, 5, {}},
      {true, true, true, true, 1, {}}, // one page: an empty RowBreaks
  };
  for (const Case &c : cases) {
    // The pages are built anew for each case, while the filter and its output file are used again.
    pages.clear();
    filter.SetEmptyLines(c.emptyLines);
    filter.SetExportPageBreaks(c.pageBreaks);
    AddMemo(NewPage(), 0, 0, 50, 20, "a");
    AddMemo(pages.back().get(), 0, 40, 50, 20, "b");
    if (!c.onePage)
      AddMemo(NewPage(), 0, 0, 50, 20, "c");
    Export();
    const TWorkbook book = ReadWorkbook(filter.FileName());
    ASSERT_TRUE(book.error.isEmpty());
    EXPECT_EQ(book.hasPageBreaks, c.hasPageBreaks) << c.emptyLines << c.pageBreaks;
    // One page gives three rows: a, the gap and b.
    EXPECT_EQ(book.rowHeights.size(), c.onePage ? 3 : c.rows) << c.emptyLines << c.pageBreaks;
    EXPECT_EQ(book.rowBreaks, c.breaks);
  }
  EXPECT_TRUE(filter.ExportPageBreaks()); // a continuous export leaves the option as it was
}

TEST_F(XMLExportTest, CurrencyAmountsAreNumbers) {
  // The format settings are global, so they are copied here and put back right after the export,
  // before an ASSERT can end the test and leave them changed for others.
  const TFormatSettings saved = FormatSettings();
  FormatSettings().CurrencyString = "$";
  FormatSettings().ThousandSeparator = ',';
  FormatSettings().DecimalSeparator = '.';
  TqlxReportPage *page = NewPage();
  AddMemo(page, 0, 0, 100, 20, "$72,886.89", fkNumeric, "%2.2m");
  // Parentheses around an amount mean a negative number, here -3623.02. In the next memo a minus
  // sign inside them makes the sign ambiguous, so that one stays text.
  AddMemo(page, 0, 20, 100, 20, "($3,623.02)", fkNumeric, "%2.2m");
  AddMemo(page, 0, 40, 100, 20, "(-$1.00)", fkNumeric, "%2.2m");
  AddMemo(page, 0, 60, 100, 20, "$12", fkNumeric, "%2.2n"); // no currency format: its text
  Export();
  FormatSettings() = saved;
  const TWorkbook book = ReadWorkbook(filter.FileName());
  ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
  const std::vector<std::pair<QString, QString>> data = {
      {"Number", "72886.89"}, {"Number", "-3623.02"}, {"String", "(-$1.00)"}, {"String", "$12"}};
  EXPECT_EQ(book.data, data);
}

TEST_F(XMLExportTest, TallRowsAreSplitAndRotationsWritten) {
  TqlxReportPage *page = NewPage();
  // At 600 pixels the row is 436.05 points high, more than the 409 a sheet row can have, so it
  // becomes 409.00 and 27.05. The sheet's angles run from -90 to 90: 270 is written as -90, while
  // 180 has no counterpart and gets no rotation.
  AddMemo(page, 0, 0, 50, 600, "tall")->SetRotation(270);
  AddMemo(page, 50, 0, 50, 600, "upside down")->SetRotation(180);
  AddMemo(page, 100, 0, 50, 600, "up")->SetRotation(90);
  Export();
  const TWorkbook book = ReadWorkbook(filter.FileName());
  EXPECT_EQ(book.rowHeights, (std::vector<QString>{"409.00", "27.05"}));
  EXPECT_EQ(book.rotations, (std::vector<QString>{"-90", "90"}));
}

TEST_F(XMLExportTest, TextsCannotBreakTheDocument) {
  // These values hold what could end a tag, an attribute, a processing instruction or a CDATA
  // section, plus control characters that XML does not allow in any form.
  filter.SetCreator("Q?>\"<x>");
  report.ReportOptions()->SetAuthor(QString("A&B") + QChar(7));
  report.ReportOptions()->SetVersionMajor("<1>");
  TqlxMemoView *memo = AddMemo(NewPage(), 0, 0, 50, 20, QString("<script>\x01") + "]]>&");
  memo->Font()->SetName("Font \"<&>\"");
  Export();
  const TWorkbook book = ReadWorkbook(filter.FileName());
  ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
  ASSERT_EQ(book.data.size(), 1u);
  // Parsing gives the text back as it was, except for the control character, which is dropped.
  EXPECT_EQ(book.data[0].second, "<script>]]>&");
  if (qlx::test::HaveTool("xmllint")) {
    EXPECT_EQ(qlx::test::RunTool("xmllint", {"--noout", filter.FileName()}).exitCode, 0);
  }
}

// A font given by its character cell has a negative Size; the sheet takes its em's points.
TEST_F(XMLExportTest, AFontGivenByItsCellIsSizedByItsEmsPoints) {
  TqlxMemoView *memo = AddMemo(NewPage(), 0, 0, 100, 20, "cell");
  memo->Font()->SetName("Arial");
  memo->Font()->SetHeight(20);
  Export();
  const QString text = QString::fromUtf8(qlx::test::ReadFile(filter.FileName()).c_str());
  // The pattern accepts a minus sign so that a negative size is caught by the last check instead
  // of passing as no match.
  const auto match = QRegularExpression("ss:Size=\"(-?\\d+)\"").match(text);
  ASSERT_TRUE(match.hasMatch());
  // Compared with the font's own em size, not a fixed number, because that depends on the font
  // found on the machine.
  EXPECT_EQ(match.captured(1).toInt(), FontEmPoints(*memo->Font()));
  EXPECT_GT(match.captured(1).toInt(), 0);
}

TEST_F(XMLExportTest, FailuresAreReportedAndLoseNothing) {
  filter.SetFileName({});
  EXPECT_FALSE(filter.BeginExport());

  // A target in a folder that does not exist: the error goes to the report's
  // list and the export stops at its start.
  filter.SetFileName(dir.filePath("missing/out.xls"));
  AddMemo(NewPage(), 0, 0, 50, 20, "a");
  // Called directly because Export asserts success, and here the export has to fail.
  EXPECT_FALSE(qlx::test::ExportPages(filter, pages));
  ASSERT_EQ(report.Errors().Count(), 1);
  EXPECT_TRUE(report.Errors().Text().contains("missing/out.xls"));

  // A picture too large to draw is reported; the rest is written.
  report.Errors().Clear();
  filter.SetFileName(dir.filePath("big.xls"));
  // Added to the page that still holds the memo "a" from the failed export, so the file below has
  // one text to show that the rest was written.
  auto *huge = new TqlxShapeView(pages.back().get());
  huge->SetParent(pages.back().get());
  huge->SetShape(skEllipse);
  huge->SetBounds(0, 30, 200000, 200000);
  // Export asserts success, so a picture that cannot be drawn adds an error to the list without
  // stopping the run.
  Export();
  EXPECT_EQ(report.Errors().Count(), 1);
  EXPECT_EQ(ReadWorkbook(dir.filePath("big.xls")).data.size(), 1u);

  // A file name without a folder lands in the default path.
  filter.SetFileName("plain.xls");
  filter.SetDefaultPath(dir.path());
  Export();
  // The filter's file name is now the full path, so a caller can find the file through it.
  EXPECT_EQ(filter.FileName(), dir.filePath("plain.xls"));
  EXPECT_TRUE(QFile::exists(dir.filePath("plain.xls")));
}

} // namespace
