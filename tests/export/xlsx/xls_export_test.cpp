// The spreadsheet export's real workbook, read back by openpyxl and by
// LibreOffice; failures through each silent mode; a template with pictures
// and several pages through qx-report.
#include "export/xlsx/xls_export.h"

#include "export/export_pages.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_lists.h"
#include "report/data/report_options.h"
#include "report/document/report.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"
#include "report/objects/shape_view.h"
#include "support/libreoffice.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using qlx::test::RunTool;

// Everything the tests compare, as JSON.
constexpr const char *ReadWorkbookScript = R"PY(
import sys, json, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
cells = {}
for row in sheet.iter_rows():
    for c in row:
        if c.value is None:
            continue
        cells[c.coordinate] = {
            'value': c.value if isinstance(c.value, str) else float(c.value),
            'type': c.data_type,
            'format': c.number_format,
            'bold': bool(c.font.b), 'font': c.font.name, 'size': float(c.font.sz or 0),
            'color': (c.font.color.rgb if c.font.color is not None and isinstance(c.font.color.rgb, str) else ''),
            'fill': (c.fill.fgColor.rgb if c.fill.fill_type == 'solid' else ''),
            'borders': ''.join(k for k, side in (('l', c.border.left), ('r', c.border.right),
                                                 ('t', c.border.top), ('b', c.border.bottom)) if side.style),
            'rotation': int(c.alignment.textRotation or 0),
            'wrap': bool(c.alignment.wrap_text),
        }
m = sheet.page_margins
print(json.dumps({
    'cells': cells,
    'merged': sorted(str(r) for r in sheet.merged_cells.ranges),
    'rows': {str(k): d.height for k, d in sheet.row_dimensions.items() if d.height is not None},
    'columns': {k: round(d.width, 2) for k, d in sheet.column_dimensions.items() if d.customWidth},
    'margins': [m.left, m.right, m.top, m.bottom],
    'orientation': sheet.page_setup.orientation,
    'breaks': [b.id for b in sheet.row_breaks.brk],
    'images': [[i.anchor._from.col, i.anchor._from.row] for i in sheet._images],
}))
)PY";

// Returns the first interpreter that can import openpyxl, trying the system's own before the one
// on the path, which may be a different installation. An empty result makes the tests that need it
// skip.
QString PythonWithOpenpyxl() {
  for (const QString &python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")})
    if (RunTool(python, {"-c", "import openpyxl"}).exitCode == 0)
      return python;
  return {};
}

// Exports hand-built pages with a real filter into a temporary folder. A test adds pages and
// memos, passes them to ExportPages, and then reads the file back or looks at the report's errors.
class XLSExportTest : public ::testing::Test {
protected:
  XLSExportTest() : filter(TqlxCustomExportFilter::Unregistered{}) {
    // Errors are collected in the report instead of being shown or thrown, so tests have to check
    // Errors() themselves.
    report.EngineOptions().SetNewSilentMode(simSilent);
    filter.SetReport(&report);
    filter.SetShowProgress(false);
    filter.SetFileName(dir.filePath("out.xlsx"));
  }

  // Pages five metres square: the grid cuts objects at the paper's edges, and
  // these tests place objects far to the right and far down on purpose.
  TqlxReportPage *NewPage() {
    // The page has no owner but this vector, so pages.clear() deletes it together with its
    // objects.
    pages.push_back(std::make_unique<TqlxReportPage>(nullptr));
    pages.back()->SetPaperWidth(5000);
    pages.back()->SetPaperHeight(5000);
    return pages.back().get();
  }
  TqlxMemoView *AddMemo(double left, double top, double width, double height, const QString &text,
                        TqlxFormatKind kind = fkText, const QString &format = {}) {
    // Objects go onto the newest page. NewPage must have been called first, since back() on an
    // empty vector is undefined.
    TqlxReportPage *page = pages.back().get();
    auto *memo = new TqlxMemoView(page); // the page owns it
    memo->SetParent(page);
    memo->SetBounds(left, top, width, height);
    memo->SetText(text);
    memo->DisplayFormat()->SetKind(kind);
    memo->DisplayFormat()->SetFormatStr(format);
    return memo;
  }
  // Two pages: a framed bold title on red across three columns, texts,
  // numbers of numeric formats, a picture and a rotated text.
  void SampleReport() {
    // The edges of the objects make the grid: columns at 0, 100 and 200, rows at 0, 20, 40 and 60.
    // The first page therefore fills A1 to C4, and the tests' addresses depend on these bounds.
    TqlxReportPage *first = NewPage();
    first->SetOrientation(poLandscape);
    first->SetLeftMargin(10);
    first->SetTopMargin(20);
    // The ampersand and angle brackets must be escaped in the workbook's XML, and the last word
    // starts with a letter outside ASCII.
    TqlxMemoView *title = AddMemo(0, 0, 300, 20, QString::fromUtf8("Sales & <Co> \xC5\xBDuta"));
    title->Font()->SetStyle(TFontStyles{fsBold});
    title->SetColor(clRed);
    title->Frame()->SetTyp({ftLeft, ftRight, ftTop, ftBottom});
    AddMemo(0, 20, 100, 20, "Item");
    AddMemo(100, 20, 100, 20, "Amount");
    AddMemo(200, 20, 100, 20, "Code");
    AddMemo(0, 40, 100, 20, "Apples");
    AddMemo(100, 40, 100, 20, "1,234.5", fkNumeric, "%2.2n");
    // Keeps the default text kind, so the leading zeros must survive as a string.
    AddMemo(200, 40, 100, 20, "0042");
    AddMemo(0, 60, 100, 40, "Line one\r\nline two")->SetRotation(90);
    auto *shape = new TqlxShapeView(first);
    shape->SetParent(first);
    shape->SetShape(skEllipse);
    shape->SetBounds(100, 60, 100, 40);
    NewPage();
    AddMemo(0, 0, 100, 20, "Total");
    AddMemo(100, 0, 100, 20, "7", fkNumeric, "%2.2f");
  }
  QJsonObject ReadWorkbook() {
    // A failed script is recorded without ending the test; the object returned is then empty, and
    // the caller's comparisons fail as well.
    const auto run = RunTool(python, {"-c", ReadWorkbookScript, filter.FileName()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
  }

  QTemporaryDir dir;
  // Declared before the filter that is given its address, so it is destroyed after it.
  TqlxReport report;
  TqlxXLSExport filter;
  std::vector<std::unique_ptr<TqlxReportPage>> pages;
  QString python = PythonWithOpenpyxl();
};

TEST_F(XLSExportTest, OpenpyxlReadsTheLayoutValuesAndFormatsBack) {
  if (python.isEmpty())
    GTEST_SKIP() << "openpyxl (Debian's python3-openpyxl) is not installed";
  SampleReport();
  ASSERT_TRUE(qlx::test::ExportPages(filter, pages));
  // A true result alone does not prove success: in silent mode a failure during the transfer still
  // returns true and only adds an error.
  ASSERT_EQ(report.Errors().Count(), 0) << report.Errors().Text().toStdString();
  const QJsonObject book = ReadWorkbook();
  const QJsonObject cells = book["cells"].toObject();

  const QJsonObject title = cells["A1"].toObject();
  EXPECT_EQ(title["value"].toString(), QString::fromUtf8("Sales & <Co> \xC5\xBDuta"));
  EXPECT_TRUE(title["bold"].toBool());
  // Alpha comes first, then red, green and blue: opaque pure red.
  EXPECT_EQ(title["fill"].toString(), "FFFF0000");
  // The script lists the sides in the order left, right, top, bottom.
  EXPECT_EQ(title["borders"].toString(), "lrtb");
  EXPECT_TRUE(title["wrap"].toBool());
  // Only the title, 300 pixels wide over three columns of 100, spans more than one cell.
  EXPECT_EQ(book["merged"].toArray(), QJsonArray({"A1:C1"}));

  struct Value {
    const char *cell, *type, *format;
    QJsonValue value;
  };
  // The type is "s" for a string and "n" for a number. "1,234.5" must arrive as the number 1234.5
  // with its format beside it, and the CRLF in A4 as a single line feed.
  const Value values[] = {
      {"A2", "s", "General", "Item"},        {"B3", "n", "#,##0.00", 1234.5}, {"C3", "s", "General", "0042"},
      {"A4", "s", "General", "Line one\nline two"}, {"A6", "s", "General", "Total"},  {"B6", "n", "0.00", 7.0},
  };
  for (const Value &v : values) {
    const QJsonObject cell = cells[v.cell].toObject();
    EXPECT_EQ(cell["type"].toString(), v.type) << v.cell;
    EXPECT_EQ(cell["format"].toString(), v.format) << v.cell;
    EXPECT_EQ(cell["value"], v.value) << v.cell;
    EXPECT_EQ(cell["font"].toString(), "Arial") << v.cell;
  }
  EXPECT_EQ(cells["A4"].toObject()["rotation"].toInt(), 90);

  const QJsonObject rows = book["rows"].toObject();
  // Pixels become points by dividing by 1.315: 20 pixels are about 15.21 points, and 40 are about
  // 30.42.
  EXPECT_NEAR(rows["1"].toDouble(), 20 / 1.315, 0.01);
  EXPECT_NEAR(rows["4"].toDouble(), 40 / 1.315, 0.01);
  // 12.5 characters are 93 pixels, which the file stores with the cell padding as 93 / 7 characters.
  EXPECT_NEAR(book["columns"].toObject()["A"].toDouble(), 13.29, 0.005);
  const QJsonArray margins = book["margins"].toArray();
  // Margins are stored in inches: 10 gives 26 / 72, about 0.361. Index 0 is the left margin and 2
  // the top one.
  EXPECT_NEAR(margins[0].toDouble(), 10 * 2.6 / 72, 1e-6);
  EXPECT_NEAR(margins[2].toDouble(), 20 * 2.6 / 72, 1e-6);
  EXPECT_EQ(book["orientation"].toString(), "landscape");
  // The first page has four rows and the second starts with a sliver row, row 5. The break lies
  // after that row, so "Total" in row 6 begins the new page.
  EXPECT_EQ(book["breaks"].toArray(), QJsonArray({5}));
  // Column and row count from 0 here, so this is B4, the ellipse's cell.
  EXPECT_EQ(book["images"].toArray(), QJsonArray({QJsonArray({1, 3})}));
}

TEST_F(XLSExportTest, LibreOfficeReadsTheSameValues) {
  if (!qlx::test::HaveTool("soffice"))
    GTEST_SKIP() << "LibreOffice (soffice, Debian's libreoffice-calc-nogui) is not installed";
  SampleReport();
  ASSERT_TRUE(qlx::test::ExportPages(filter, pages));
  const auto result = qlx::test::ConvertWithLibreOffice(
      {filter.FileName()}, "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true", dir.path());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  QStringList lines = QString::fromStdString(qlx::test::ReadFile(dir.filePath("out.csv"))).split('\n');
  // Rows with fewer filled cells end in commas for the empty ones; the title's row would have two.
  // They and any carriage return are cut before comparing.
  for (QString &line : lines)
    while (line.endsWith(',') || line.endsWith('\r'))
      line.chop(1);
  // Only empty lines at the end go; the one between the pages is the sliver row and is expected
  // below.
  while (!lines.isEmpty() && lines.back().isEmpty())
    lines.removeLast();
  // Numbers appear as their formats show them, so 1234.5 reads "1,234.50" and is quoted for its
  // comma. The line break inside A4 spreads that cell over two lines.
  const QStringList expected = {
      QString::fromUtf8("Sales & <Co> \xC5\xBDuta"),
      "Item,Amount,Code",
      "Apples,\"1,234.50\",0042",
      "\"Line one",
      "line two\"",
      "",
      "Total,7.00",
  };
  EXPECT_EQ(lines, expected);
}

TEST_F(XLSExportTest, AnUnwritableTargetIsReportedThroughEachSilentModeAndLeavesNoFile) {
  TScopedHeadlessUI ui;
  (*ui).clipboard = "the user's";
  // The folder "missing" does not exist, so the target cannot be created.
  filter.SetFileName(dir.filePath("missing/out.xlsx"));
  NewPage();
  AddMemo(0, 0, 50, 20, "a");

  // The export stops at its start, before the pages are gathered.
  report.EngineOptions().SetNewSilentMode(simMessageBoxes);
  EXPECT_FALSE(qlx::test::ExportPages(filter, pages));
  ASSERT_EQ((*ui).messages.size(), 1u);
  EXPECT_TRUE((*ui).messages[0].text.contains("missing/out.xlsx")) << (*ui).messages[0].text.toStdString();

  report.EngineOptions().SetNewSilentMode(simSilent);
  EXPECT_FALSE(qlx::test::ExportPages(filter, pages));
  ASSERT_EQ(report.Errors().Count(), 1);
  EXPECT_TRUE(report.Errors().Text().contains("missing/out.xlsx"));

  // In this mode the exception reaches the caller, so there is no return value to check.
  report.EngineOptions().SetNewSilentMode(simReThrow);
  EXPECT_THROW((void)qlx::test::ExportPages(filter, pages), Exception);

  // Still the one message of the first mode: the other two showed none.
  EXPECT_EQ((*ui).messages.size(), 1u);
  // Hidden entries are listed too, so a temporary file left behind or a newly made folder would be
  // noticed.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
  EXPECT_EQ((*ui).clipboard, "the user's");
  EXPECT_TRUE((*ui).openedDocuments.isEmpty());
}

TEST_F(XLSExportTest, AFailedExportKeepsTheOldFileAndAGoodOneIsOpenedWhenAsked) {
  TScopedHeadlessUI ui;
  // Existing content that the failing export below must leave untouched.
  qlx::test::WriteFile(filter.FileName(), "old");
  NewPage();
  // Each one-pixel memo is followed by a one-pixel gap, and both take a column: 8200 * 2 = 16,400,
  // above the limit of 16,384.
  for (int i = 0; i < 8200; ++i) // 16,400 columns: more than a sheet holds
    AddMemo(i * 2, 0, 1, 20, "c");
  // The call returns true even though this export fails; the error count and the old content show
  // the failure.
  ASSERT_TRUE(qlx::test::ExportPages(filter, pages));
  EXPECT_EQ(report.Errors().Count(), 1);
  EXPECT_EQ(qlx::test::ReadFile(filter.FileName()), "old");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"out.xlsx"}));

  // Without this the page that is too wide would be exported again and the second export would
  // fail as well.
  pages.clear();
  NewPage();
  AddMemo(0, 0, 50, 20, "a");
  filter.SetOpenExcelAfterExport(true);
  ASSERT_TRUE(qlx::test::ExportPages(filter, pages));
  // A workbook is a ZIP archive, which starts with these two letters, so the old text has been
  // replaced.
  EXPECT_EQ(qlx::test::ReadFile(filter.FileName()).substr(0, 2), "PK");
  EXPECT_EQ((*ui).openedDocuments, QStringList({filter.FileName()}));
}

// Runs the report driver as a separate process, from template to finished workbook, and reads the
// result with the same script as the fixture's tests.
TEST(XLSExportDriver, ATemplateWithPicturesAndPagesBecomesAWorkbook) {
  const QString python = PythonWithOpenpyxl();
  if (python.isEmpty())
    GTEST_SKIP() << "openpyxl (Debian's python3-openpyxl) is not installed";
  QTemporaryDir dir;
  const QString out = dir.filePath("sales.xlsx");
  const auto run = RunTool(qlx::test::ReportDriverPath(),
                           {qlx::test::FixturePath("export/pictures_pages.qx3"), "--export", "xlsx", out});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto read = RunTool(python, {"-c", ReadWorkbookScript, out});
  ASSERT_EQ(read.exitCode, 0) << read.err;
  const QJsonObject book = QJsonDocument::fromJson(QByteArray::fromStdString(read.out)).object();
  QStringList texts;
  // Iterating over the object gives the cells without their addresses, so the texts are checked by
  // presence and not by place.
  for (const QJsonValue &cell : book["cells"].toObject())
    if (cell.toObject()["type"].toString() == "s")
      texts << cell.toObject()["value"].toString();
  for (const char *text : {"Quarterly sales", "Rotated", "North", "Trend"})
    EXPECT_TRUE(texts.contains(text)) << text << " in " << texts.join('|').toStdString();
  EXPECT_EQ(book["images"].toArray().size(), 2);
  // One break means two pages.
  EXPECT_EQ(book["breaks"].toArray().size(), 1);
  int numbers = 0, rotated = 0;
  for (const QJsonValue &cell : book["cells"].toObject()) {
    // Each comparison adds 1 when it holds and 0 otherwise.
    numbers += cell.toObject()["type"].toString() == "n";
    rotated += cell.toObject()["rotation"].toInt() == 90;
  }
  EXPECT_EQ(numbers, 4);
  EXPECT_EQ(rotated, 1);
}

} // namespace
