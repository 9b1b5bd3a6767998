// The XML spreadsheet's texts: cell escaping, numbers and number formats.
#include "export/xml_spreadsheet/spreadsheet_text.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Pins the text conversions behind the workbook with tables of inputs and exact outputs. Display
// text is escaped for a cell or an attribute, or turned into a plain number with a point and no
// grouping, and a format string becomes the sheet's number format. The functions are called
// directly, without a report or a filter, and the number tests pass in their own separators and
// currency sign.
TEST(SpreadsheetText, CellTextsAreEscapedAndDigitsAfterALineBreakBecomeReferences) {
  const struct {
    QString text;
    // Bytes, because the result is UTF-8. After a line break digits become references until an
    // ordinary character, such as the B in "A\r\nB1", ends that mode. The carriage return of a
    // pair is dropped, and so are characters XML forbids, such as a lone surrogate.
    QByteArray expected;
  } cases[] = {
      {"Total\r\n2024", "Total&#10;&#50;&#48;&#50;&#52;"},
      {"A\r\nB1", "A&#10;B1"},
      {"1\r\n2&3", "1&#10;&#50;&amp;&#51;"}, // an escaped character keeps the digit mode
      {"a\nb", "a&#10;b"},
      {"<b>\"x\" & y</b>", "&lt;b&gt;&quot;x&quot; &amp; y&lt;/b&gt;"},
      {QString::fromUtf8("caf\xC3\xA9 \xF0\x9F\x98\x80"), "caf\xC3\xA9 \xF0\x9F\x98\x80"},
      {QString("a") + QChar(1) + "b" + QChar(0xFFFF) + QChar(0xD800) + "c\td", "abc\td"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(SpreadsheetCellText(c.text), c.expected) << c.text.toStdString();
}

TEST(SpreadsheetText, AttributeTextsKeepEveryCharacterButTheForbiddenOnes) {
  EXPECT_EQ(SpreadsheetXmlText("R&D <\"Q\"> ?>"), "R&amp;D &lt;&quot;Q&quot;&gt; ?&gt;");
  // Unlike in a cell text, the carriage return is kept. Both are references because a parser turns
  // a raw line break in an attribute into a space.
  EXPECT_EQ(SpreadsheetXmlText(QString("a\r\nb") + QChar(0x1B)), "a&#13;&#10;b");
  EXPECT_EQ(SpreadsheetXmlText(QString::fromUtf8("\xC5\xBDuta")), "\xC5\xBDuta");
}

TEST(SpreadsheetText, NumericTextsBecomeNumbersOnlyWhenTheyAreNumbers) {
  TFormatSettings european;
  european.ThousandSeparator = '.';
  european.DecimalSeparator = ',';
  european.CurrencyString = QString::fromUtf8("\xE2\x82\xAC");
  TFormatSettings english;
  english.ThousandSeparator = ',';
  english.DecimalSeparator = '.';
  english.CurrencyString = "$";
  const struct {
    // An empty separator leaves the choice to the settings. A given one wins over the system's
    // grouping: in "1,234,5" the last comma is the decimal point and the first one groups, giving
    // 1234.5.
    QString text, decimalSeparator;
    const TFormatSettings *settings;
    std::optional<QString> expected;
    bool withDecimals = true;
  } cases[] = {
      {"1.234,50", "", &european, "1234.50"},
      {"1,234.50", "", &english, "1234.50"},
      {" -12 ", "", &english, "-12"},
      {"3,5", ",", &english, "3.5"}, // the format's decimal separator is the system's thousand separator
      {"1,234,5", ",", &english, "1234.5"},
      {"1-2", "", &english, std::nullopt},
      {"1.2.3", "", &english, std::nullopt},
      {"", "", &english, std::nullopt},
      {"-", "", &english, std::nullopt},
      {"12-", "", &english, std::nullopt},
      // A spreadsheet keeps 15 significant digits: a longer number stays text,
      // so that no digit of it is lost.
      {"123,456,789,012,345", "", &english, "123456789012345"},
      {"-0.000123456789012345", "", &english, "-0.000123456789012345"},
      {"1234567890123456.00", "", &english, std::nullopt},
      {"1,234,567,890,123,456,789", "", &english, std::nullopt},
      {"0.1234567890123456", "", &english, std::nullopt},
      // Without decimals the format's separator can only group thousands.
      {"1,234", ",", &english, "1234", false},
      {"1,234,567", ",", &english, "1234567", false},
      {"1.234", "", &european, "1234", false},
      {"1,234", ",", &english, "1.234", true},
      // Thousand separators only between groups of three digits, none after the point.
      {"1,5", "", &english, std::nullopt},
      {"1.234,5", "", &english, std::nullopt},
      {"1.5", "", &european, std::nullopt},
      {"12,34.5", "", &english, std::nullopt},
      {"$ 1,234,567.25 ", "", &english, "1234567.25"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(SpreadsheetNumber(c.text, c.decimalSeparator, *c.settings, c.withDecimals), c.expected)
        << c.text.toStdString();

  // A doubled percent sign is literal text, so "%%%2.0f" is judged by its .0 alone.
  const std::pair<const char *, bool> decimals[] = {
      {"%2.2n", true},  {"%n", true},     {"%g", true},       {"%2.2m", true},  {"#,##0.00", true},
      {"%2.0n", false}, {"%.f", false},   {"%2.0m", false},   {"%d", false},    {"%5u", false},
      {"#,##0", false}, {"%%%2.0f", false}, {"%2.1f %%", true},
  };
  for (const auto &[format, writesDecimals] : decimals)
    EXPECT_EQ(FormatWritesDecimals(format), writesDecimals) << format;

  // Only the characters are checked here, so an empty text passes although SpreadsheetNumber
  // refuses it.
  const QStringList numeric = {"", "1 234,5", "-1.0", QString("1") + QChar(0xA0) + "000"};
  for (const QString &text : numeric)
    EXPECT_TRUE(IsNumericText(text)) << text.toStdString();
  // Only ASCII digits count; the last entry is the Arabic-Indic digit one.
  const QStringList notNumeric = {"1e5", "$1", "12a", QString::fromUtf8("\xD9\xA1")};
  for (const QString &text : notNumeric)
    EXPECT_FALSE(IsNumericText(text)) << text.toStdString();
}

// The precision sets the zeros after the point, so .3 gives three. An unreadable one, as in
// "%2.xf", gives none, and a huge one is capped.
TEST(SpreadsheetText, NumberFormatsFollowTheFormatString) {
  const struct {
    QString format, expected;
  } cases[] = {
      {"%2.2f", "0.00"}, {"%2.0f", "0"},        {"%.3n", "#,##0.000"}, {"%2.2m", "#,##0.00"},
      {"%g", "0.##"},    {"%2.xf", "0"},        {"%d", "#,##0.00"},    {"%n", "#,##0"},
      {"%.f", "0"},      {"%1.99999999f", "0.000000000000000000000000000000"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(NumberFormatFor(c.format), c.expected) << c.format.toStdString();
}

} // namespace
