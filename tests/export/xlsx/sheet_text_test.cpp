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
      {"%2.0f", "0"},        {"%2.3d", "#.###"}, {"%g", ""},      {"%2.2m", ""},     {"", ""},
  };
  for (const auto &[format, expected] : cases)
    EXPECT_EQ(WorkbookNumberFormatFor(format), expected) << format;
}

} // namespace
