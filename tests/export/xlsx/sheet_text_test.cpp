// Column letters and the number formats of display formats.
#include "export/xlsx/sheet_text.h"

#include <gtest/gtest.h>

namespace {

// Checks the conversions between displayed text and workbook cells: column numbers to letters,
// display formats to number and date formats, and displayed amounts and dates back to values. Each
// test runs a table of cases through one or two functions with its own TFormatSettings, so no test
// depends on another. An empty format or an empty optional means that the text has no numeric
// form.
TEST(SheetText, ColumnLettersCountOnPastTwoLetters) {
  // Letters have no zero digit, so the length changes after 26 and 702. XFD is 24 * 676 + 6 * 26 +
  // 4 = 16384.
  const std::pair<int, const char *> cases[] = {{1, "A"},    {26, "Z"},    {27, "AA"},   {52, "AZ"},
                                                 {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}};
  for (const auto &[column, letters] : cases)
    EXPECT_EQ(ColumnLetters(column), letters) << column;
  EXPECT_EQ(CellAddress(2, 7), "B7");
}

TEST(SheetText, NumberFormatsUseTheFileFormatsSeparators) {
  // The digits after the point set the decimals and the width before it has no effect: "%10.3f"
  // gives "0.000". With d they pad with zeros instead, so "%2.3d" gives "000".
  const std::pair<const char *, const char *> cases[] = {
      {"%2.2n", "#,##0.00"}, {"%2.0n", "#,##0"}, {"%n", "#,##0"}, {"%2.2f", "0.00"}, {"%10.3f", "0.000"},
      {"%2.0f", "0"},        {"%2.3d", "000"},   {"%d", "0"},     {"%g", ""},      {"", ""},
  };
  TFormatSettings settings;
  for (const auto &[format, expected] : cases)
    EXPECT_EQ(WorkbookNumberFormatFor(format, settings), expected) << format;
}

TEST(SheetText, CurrencyAmountsAreNumbersInTheSettingsCurrencyFormat) {
  TFormatSettings settings;
  settings.CurrencyString = "kn";
  settings.CurrencyFormat = 3; // "1 kn"
  settings.NegCurrFormat = 8;  // "-1 kn"
  settings.CurrencyDecimals = 3;
  // The separators are swapped on purpose: the formats below still use the file's own "," and ".",
  // while the texts are read with these.
  settings.ThousandSeparator = '.';
  settings.DecimalSeparator = ',';
  EXPECT_EQ(WorkbookNumberFormatFor("%2.2m", settings), "#,##0.00 \"kn\"");
  // Without a precision the decimals come from CurrencyDecimals, here three; "%2.2m" above keeps
  // its own two.
  EXPECT_EQ(WorkbookNumberFormatFor("%m", settings), "#,##0.000 \"kn\"");
  settings.CurrencyString = "$";
  settings.CurrencyFormat = 0; // "$1"
  settings.NegCurrFormat = 0;  // "($1)"
  // Negative amounts in parentheses need a second section after the semicolon; the leading minus
  // of the settings before needed none.
  EXPECT_EQ(WorkbookNumberFormatFor("%2.0m", settings), "\"$\"#,##0;(\"$\"#,##0)");

  // Parentheses or a minus make the amount negative, but both together, no digits at all or
  // trailing words give no number.
  const struct {
    const char *text;
    std::optional<double> number;
  } texts[] = {{"$1.234,50", 1234.5}, {"($1.234,50)", -1234.5}, {"-$7", -7.0},
               {"(-$7)", std::nullopt}, {"($)", std::nullopt},  {"12 and more", std::nullopt}};
  for (const auto &t : texts)
    EXPECT_EQ(WorkbookNumber(t.text, "", settings), t.number) << t.text;
}

TEST(SheetText, DatesOfNumericFormatsAreDatesTheOthersStayText) {
  TFormatSettings settings;
  settings.DateSeparator = '/';
  settings.TimeSeparator = ':';
  settings.ShortDateFormat = "m/d/yyyy";
  settings.TwoDigitYearCenturyWindow = 50;
  // An empty format falls back to ShortDateFormat. Separators become quoted literals, and minutes
  // written nn become mm.
  const std::pair<const char *, const char *> formats[] = {
      {"dd.mm.yyyy", "dd\".\"mm\".\"yyyy"}, {"", "m\"/\"d\"/\"yyyy"},
      {"yyyy-mm-dd hh:nn:ss", "yyyy\"-\"mm\"-\"dd\" \"hh\":\"mm\":\"ss"},
      {"d 'of' m", "d\" \"\"of\"\" \"m"},
      {"dd mmmm yyyy", ""}, {"ddd", ""}, {"c", ""}, {"hh:nn am/pm", ""}, {"nn", ""},
      {"hh:nn", "hh\":\"mm"}, {"hh:mm:ss", "hh\":\"mm\":\"ss"},
      // A two-digit year stays text: "45" may be 1945 or 2045.
      {"dd.mm.yy", ""}, {"mm/yy", ""}, {"yy", ""},
  };
  for (const auto &[format, expected] : formats)
    EXPECT_EQ(WorkbookDateFormatFor(format, settings), expected) << format;

  // Dates are day numbers with the time as a fraction: noon adds 0.5, and 12:30 alone is 12.5 /
  // 24.
  const struct {
    const char *text, *format;
    std::optional<TDateTime> date;
  } texts[] = {
      {"01.05.2024", "dd.mm.yyyy", 45413},
      {"5/1/2024", "", 45413},
      {"2024-05-01 12:00:00", "yyyy-mm-dd hh:nn:ss", 45413.5},
      {"12:30", "hh:nn", 0.5208333333333334},
      {"1.5.2024", "dd.mm.yyyy", std::nullopt},   // not as the format shows it
      {"31.02.2024", "dd.mm.yyyy", std::nullopt}, // no such day
      {"28.02.1900", "dd.mm.yyyy", std::nullopt}, // before the workbook's days agree
      {"01 May 2024", "dd mmm yyyy", std::nullopt},
      {"01.03.45", "dd.mm.yy", std::nullopt}, // 1 March 1945 would read back as 2045
      {"", "dd.mm.yyyy", std::nullopt},
  };
  for (const auto &t : texts) {
    const std::optional<TDateTime> date = WorkbookDate(t.text, t.format, settings);
    // Must stop the test on a mismatch, because the expected date is dereferenced below.
    ASSERT_EQ(date.has_value(), t.date.has_value()) << t.text;
    if (date) {
      EXPECT_NEAR(*date, *t.date, 1e-9) << t.text;
    }
  }
}

} // namespace
