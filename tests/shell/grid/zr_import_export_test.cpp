// Copying a grid's records as clipboard text and pasting such text as new
// records: the exact text, what spreadsheets read of it, the splitting of
// pasted text, value conversions and errors part-way through a paste.
#include "shell/grid/zr_import_export.h"

#include "platform/db/client_data_set.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "shell/grid/clipboard_text.h"
#include "shell/grid/zr_grid.h"
#include "support/test_support.h"
#include "support/qt_print.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// S string, Req required string, I integer, F float, B Boolean, D date;
// decimal comma, dates as dd.mm.yyyy.
class TransferFixture : public testing::Test {
protected:
  // The order matters: the fields and the format settings are in place before CreateDataSet, and
  // the grid is bound to its source before DefaultLayout, so the columns follow these six fields.
  TransferFixture() {
    table_.FieldDefs().Add("S", ftString, 40);
    table_.FieldDefs().Add("Req", ftString, 10, true);
    table_.FieldDefs().Add("I", ftInteger);
    table_.FieldDefs().Add("F", ftFloat);
    table_.FieldDefs().Add("B", ftBoolean);
    table_.FieldDefs().Add("D", ftDate);
    TFormatSettings settings = DefaultFormatSettings();
    settings.DecimalSeparator = ',';
    settings.ThousandSeparator = '.';
    settings.DateSeparator = '.';
    settings.ShortDateFormat = "dd.mm.yyyy";
    table_.SetFormatSettings(settings);
    table_.CreateDataSet();
    source_.SetDataSet(&table_);
    grid_.SetDataSource(&source_);
    grid_.DefaultLayout();
    importer_.SetGrid(&grid_);
    // Takes the place of a user choosing columns: returning true lets the paste go on, returning
    // false cancels it.
    importer_.Mapper = [](const QStringList &, const QStringList &targets, QStringList &chosen) {
      chosen = targets; // by name
      return true;
    };
  }
  // The fields of every record, "|" between values, "~" for null.
  QString Records() {
    QStringList rows;
    // Walking the table moves its cursor, so after this call the current record is no longer the
    // one the caller had.
    for (table_.First(); !table_.Eof(); table_.Next()) {
      QStringList values;
      for (int i = 0; i < table_.Fields().Count(); ++i)
        values << (table_.Fields()[i]->IsNull() ? "~" : table_.Fields()[i]->AsString());
      rows << values.join('|');
    }
    return rows.join('\n');
  }

  // Members are destroyed in reverse order, so the importer and the grid go before the source and
  // the table they point to.
  TClientDataSet table_{nullptr};
  TDataSource source_{nullptr};
  TzrGrid grid_;
  TzrImporter importer_;
};

// CR, LF and CRLF each end a line, and a final break adds no further line. A blank line gives one
// empty value, while empty text gives no lines at all. Doubled quotes stand for one quote only
// inside a quoted value; in bare"mid the quote is plain text.
TEST(ClipboardText, SplitsLinesAndValuesOutsideQuotes) {
  const struct {
    const char *text;
    std::vector<QStringList> lines;
  } cases[] = {
      {"a\tb\r\nc\td\r\n", {{"a", "b"}, {"c", "d"}}},
      {"a\rb\nc\r\n\r\nd", {{"a"}, {"b"}, {"c"}, {""}, {"d"}}},
      {"\"x\r\ny\"\t\"q\"\"t\"\tbare\"mid\r\n", {{"x\r\ny", "q\"t", "bare\"mid"}}},
      {"\"\"\t\t\"a\tb\"", {{"", "", "a\tb"}}},
      {"", {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SplitClipboardText(QString::fromUtf8(c.text)), c.lines);
  }
}

// The separator decides which sign is the decimal one: with a comma, the point in 1.234,56 is
// dropped. Brackets mean a negative number, and an e survives only as an exponent, so EUR 5 gives
// 5 while 1.5e-7 gives 1.5E-7.
TEST(ClipboardText, CleansNumbers) {
  const struct {
    const char *value;
    QChar separator;
    const char *expected;
  } cases[] = {
      {"1.234,56 kn", ',', "1234,56"}, {"1E3", '.', "1E3"},    {"1.5e-7", '.', "1.5E-7"}, {"(123)", '.', "-123"},
      {" +12 ", '.', "+12"},           {"EUR 5", '.', "5"},    {"12 KM", '.', "12"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(CleanNumber(c.value, c.separator), c.expected) << c.value;
}

TEST_F(TransferFixture, CopiesTitlesAndRecordsQuotedWithCrLf) {
  table_.FieldDefs().Clear();
  table_.FieldDefs().Add("Name", ftString, 20);
  table_.FieldDefs().Add("Amount", ftInteger);
  table_.CreateDataSet();
  for (auto [name, amount] : {std::pair{"Ana", 5}, {"Ivo \"Mali\"", -7}}) {
    table_.Append();
    table_.FieldByName("Name")->SetAsString(name);
    table_.FieldByName("Amount")->SetAsInteger(amount);
    table_.Post();
  }
  table_.First();
  table_.Next();
  // The grid was laid out for the six fixture fields, so it is laid out again for Name and Amount.
  grid_.DefaultLayout();
  TzrExporter exporter;
  exporter.SetGrid(&grid_);
  // Numbers are quoted like text, inner quotes are doubled, and the last record also ends with
  // CRLF.
  EXPECT_EQ(exporter.ExportText(), "\"Name\"\t\"Amount\"\r\n\"Ana\"\t\"5\"\r\n\"Ivo \"\"Mali\"\"\"\t\"-7\"\r\n");
  EXPECT_EQ(table_.RecNo(), 2) << "the current record stays";

  TzrExporter none;
  EXPECT_THROW(none.ExportText(), Exception);
}

TEST_F(TransferFixture, PastesValuesByType) {
  const QString text = QStringLiteral(
      "S\tReq\tI\tF\tB\tD\r\n"
      "\"two\r\nlines\"\tNULL\t null \t1.234,56 kn\tda\t31.12.2024\n"
      "null\tx\t(123)\t1E3\tne\t\r"
      "\r\n"
      "short\ty\t7\n"
      "\"q\"\"t\"\tz\t+5\t-2,5\tY\tNULL\r\n");
  // The unquoted NULL stays text in the required field Req but becomes null in S and I, with
  // blanks around it ignored. The lone CR followed by CRLF makes a blank line, which adds no
  // record, and the line with three values leaves F, B and D null.
  importer_.ImportText(text);
  EXPECT_EQ(Records(), "two\r\nlines|NULL|~|1234,56|True|31.12.2024\n"
                       "~|x|-123|1000|False|~\n"
                       "short|y|7|~|~|~\n"
                       "q\"t|z|5|-2,5|True|~");
  EXPECT_EQ(importer_.Sources, QStringList({"S", "Req", "I", "F", "B", "D"}));
}

TEST_F(TransferFixture, ARefusedValueStopsThePasteAndKeepsEarlierRecords) {
  // The first four texts fail in I, F, B and D in turn; the last one lacks the required Req.
  for (const char *bad : {"a\tb\t1-2", "a\tb\t1\t1,2,3", "a\tb\t1\t\tmaybe", "a\tb\t1\t\t\t32.13.2024", "a"}) {
    SCOPED_TRACE(bad);
    table_.CreateDataSet();
    const QString text = "S\tReq\tI\tF\tB\tD\r\nok\tr\t1\r\n" + QString(bad) + "\r\nlater\tr\t2\r\n";
    EXPECT_ANY_THROW(importer_.ImportText(text));
    // Browse state shows that the half-filled record was cancelled, not left open for editing.
    EXPECT_EQ(table_.State(), dsBrowse);
    EXPECT_EQ(Records(), "ok|r|1|~|~|~");
  }
  // A cancelled mapping adds nothing.
  table_.CreateDataSet();
  importer_.Mapper = [](const QStringList &, const QStringList &, QStringList &) { return false; };
  importer_.ImportText("S\r\nx\r\n");
  EXPECT_EQ(table_.RecordCount(), 0);
}

} // namespace
