// Column letters and the number formats of display formats.
#include "export/xlsx/sheet_text.h"

#include <gtest/gtest.h>

namespace {

TEST(SheetText, ColumnLettersCountOnPastTwoLetters) {
  const std::pair<int, const char *> cases[] = {{1, "A"},    {26, "Z"},    {27, "AA"},   {52, "AZ"},
                                                 {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}};
  for (const auto &[column, letters] : cases)
    EXPECT_EQ(ColumnLetters(column), letters) << column;
  EXPECT_EQ(CellAddress(2, 7), "B7");
}

TEST(SheetText, NumberFormatsUseTheFileFormatsSeparators) {
  const std::pair<const char *, const char *> cases[] = {
      {"%2.2n", "#,##0.00"}, {"%2.0n", "#,##0"}, {"%n", "#,##0"}, {"%2.2f", "0.00"}, {"%10.3f", "0.000"},
      {"%2.0f", "0"},        {"%2.3d", "#.###"}, {"%g", ""},      {"", ""},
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
  settings.ThousandSeparator = '.';
  settings.DecimalSeparator = ',';
  EXPECT_EQ(WorkbookNumberFormatFor("%2.2m", settings), "#,##0.00 \"kn\"");
  EXPECT_EQ(WorkbookNumberFormatFor("%m", settings), "#,##0.000 \"kn\"");
  settings.CurrencyString = "$";
  settings.CurrencyFormat = 0; // "$1"
  settings.NegCurrFormat = 0;  // "($1)"
  EXPECT_EQ(WorkbookNumberFormatFor("%2.0m", settings), "\"$\"#,##0;(\"$\"#,##0)");

  const struct {
    const char *text;
    std::optional<double> number;
  } texts[] = {{"$1.234,50", 1234.5}, {"($1.234,50)", -1234.5}, {"-$7", -7.0},
               {"(-$7)", std::nullopt}, {"($)", std::nullopt},  {"12 and more", std::nullopt}};
  for (const auto &t : texts)
    EXPECT_EQ(WorkbookNumber(t.text, "", settings), t.number) << t.text;
}

} // namespace
