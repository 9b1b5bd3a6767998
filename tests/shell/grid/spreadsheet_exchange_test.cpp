// The clipboard text against spreadsheet programs: copied records read back
// cell for cell by Python's csv reader and by LibreOffice, and the text
// LibreOffice writes of a small spreadsheet pasted as records.
#include "platform/db/client_data_set.h"
#include "platform/rtl/format_settings.h"
#include "shell/grid/zr_grid.h"
#include "shell/grid/zr_import_export.h"
#include "support/libreoffice.h"
#include "support/test_support.h"
#include "support/qt_print.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

using qlx::test::FixturePath;
using qlx::test::RunTool;

// The rows of a delimited file as Python's csv reader gives them.
QJsonArray CsvCells(const QString &path, char delimiter) {
  // Opening with newline='' hands the line breaks inside quoted cells to the csv reader unchanged.
  // The tab is passed as a backslash and a "t", which Python turns into a tab inside its own
  // literal.
  const QString script = QStringLiteral(
                             "import csv, json, sys\n"
                             "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                             "    print(json.dumps(list(csv.reader(f, delimiter='%1'))))\n")
                             .arg(delimiter == '\t' ? "\\t" : ",");
  const auto result = RunTool("python3", {"-c", script, path});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // Output that is no JSON gives an empty array, so after a failed run the caller's comparison
  // fails as well.
  return QJsonDocument::fromJson(QByteArray::fromStdString(result.out)).array();
}

// LibreOffice's conversion of file with the filter options of its text filter.
QString LibreOfficeConvert(const QDir &dir, const QString &file, const QString &inFilter, const QString &outFilter) {
  const auto result = qlx::test::ConvertWithLibreOffice({file}, outFilter, dir.filePath("out"), inFilter, 300000);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  return dir.filePath("out/" + QFileInfo(file).completeBaseName() + ".csv");
}

// Holds only a reference to the table through the source, so the table must outlive it. The grid
// is declared last and therefore goes before its source.
struct TGridOver {
  explicit TGridOver(TClientDataSet &table) {
    source.SetDataSet(&table);
    grid.SetDataSource(&source);
    grid.DefaultLayout();
  }
  TDataSource source{nullptr};
  TzrGrid grid;
};

TEST(SpreadsheetExchange, CopiedRecordsReadBackCellForCell) {
  if (!qlx::test::HaveTool("python3"))
    GTEST_SKIP() << "python3 is not installed";
  TClientDataSet table(nullptr);
  table.FieldDefs().Add("Naziv", ftString, 30);
  table.FieldDefs().Add("Bilješka", ftWideString, 30);
  table.CreateDataSet();
  // The cells hold what needs quoting in delimited text: a tab, quotes, a line break, an empty
  // cell and one made of quotes alone, besides letters outside ASCII.
  const std::pair<const char *, const char *> rows[] = {
      {"a\tb", "rekao je \"da\""}, {"prvi red\ndrugi", "Čćžšđ ČĆŽŠĐ"}, {"", "\"\""}};
  // The exported text begins with the column titles, so they are the first expected row.
  QJsonArray expected{QJsonArray{"Naziv", "Bilješka"}};
  for (auto [name, note] : rows) {
    table.Append();
    table.FieldByName("Naziv")->SetAsString(QString::fromUtf8(name));
    table.FieldByName("Bilješka")->SetAsString(QString::fromUtf8(note));
    table.Post();
    expected.append(QJsonArray{QString::fromUtf8(name), QString::fromUtf8(note)});
  }
  TGridOver over(table);
  TzrExporter exporter;
  exporter.SetGrid(&over.grid);
  qlx::test::ScratchDir scratch;
  const QDir dir(scratch.Path());
  const QString tsv = dir.filePath("copied.tsv");
  QFile file(tsv);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(exporter.ExportText().toUtf8());
  // Closing flushes the text to disk before another process reads the file.
  file.close();

  EXPECT_EQ(CsvCells(tsv, '\t'), expected);
  // The comparison through Python has already run here; only the LibreOffice half is left out.
  if (!qlx::test::HaveTool("soffice"))
    GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  // The text goes in with code 9, a tab, as its delimiter and comes out with 44, a comma, so this
  // time the cells are read with ','.
  const QString csv =
      LibreOfficeConvert(dir, tsv, "Text - txt - csv (StarCalc):9,34,76,1", "csv:Text - txt - csv (StarCalc):44,34,76,1");
  EXPECT_EQ(CsvCells(csv, ','), expected);
}

TEST(SpreadsheetExchange, TextLibreOfficeWritesOfASpreadsheetPastesAsRecords) {
  if (!qlx::test::HaveTool("soffice"))
    GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  qlx::test::ScratchDir scratch;
  const QDir dir(scratch.Path());
  const QString tsv = LibreOfficeConvert(dir, FixturePath("data/paste_sample.ods"), "calc8",
                                         "csv:Text - txt - csv (StarCalc):9,34,76,1");
  TClientDataSet table(nullptr);
  table.FieldDefs().Add("Ime", ftString, 20);
  table.FieldDefs().Add("Iznos", ftFloat);
  table.FieldDefs().Add("Placeno", ftBoolean);
  table.FieldDefs().Add("Datum", ftDate);
  table.FieldDefs().Add("Napomena", ftWideString, 40);
  // The spreadsheet's dates are expected as 2024-12-31, so the table gets that order and separator
  // in place of the defaults.
  TFormatSettings settings = DefaultFormatSettings();
  settings.DateSeparator = '-';
  settings.ShortDateFormat = "yyyy-mm-dd";
  table.SetFormatSettings(settings);
  table.CreateDataSet();
  TGridOver over(table);
  TzrImporter importer;
  importer.SetGrid(&over.grid);
  // The mapper fills one source title for each target. Choosing the target titles themselves pairs
  // every field with the column of the same name, and returning true lets the import go on.
  importer.Mapper = [](const QStringList &, const QStringList &targets, QStringList &chosen) {
    chosen = targets;
    return true;
  };
  importer.ImportText(QString::fromStdString(qlx::test::ReadFile(tsv)));
  QStringList records;
  for (table.First(); !table.Eof(); table.Next()) {
    QStringList values;
    // A null is written as "~" so that it can be told from an empty string: in Ivo's record the
    // amount, the flag and the date are null, in Željko's the note.
    for (int i = 0; i < table.Fields().Count(); ++i)
      values << (table.Fields()[i]->IsNull() ? "~" : table.Fields()[i]->AsString());
    records << values.join('|');
  }
  EXPECT_EQ(records, QStringList({"Ana|1234.5|True|2024-12-31|Kaže \"hvala\"\nponovo", "Željko|-7|False|2025-01-02|~",
                                  "Ivo|~|~|~|obična"}));
}

} // namespace
