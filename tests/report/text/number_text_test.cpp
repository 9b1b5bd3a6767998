// Tolerant float parsing and the short and fixed number texts under both separators.
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "report/text/number_text.h"

#include <gtest/gtest.h>

namespace {

// Runs a test under chosen separators and puts the process settings back.
class NumberText : public testing::Test {
protected:
  // Keeps a full copy, because the tests assign to the settings object of the whole process.
  // TearDown runs after a failed assertion too, so later tests do not inherit these separators.
  void SetUp() override { saved_ = FormatSettings(); }
  void TearDown() override { FormatSettings() = saved_; }
  void UseSeparators(QChar decimal, QChar thousands) {
    // Starting from the defaults drops whatever an earlier call in the same test left behind.
    FormatSettings() = DefaultFormatSettings();
    FormatSettings().DecimalSeparator = decimal;
    FormatSettings().ThousandSeparator = thousands;
  }

private:
  TFormatSettings saved_;
};

TEST_F(NumberText, StrToFloatAnyTakesCommaOrPointAndDropsBlanks) {
  for (QChar decimal : {QChar('.'), QChar(',')}) {
    // The thousands separator is the other mark, so in each round one of "1 234,5" and "1 234.5"
    // has it in the decimal place and must still give 1234.5.
    UseSeparators(decimal, decimal == '.' ? ',' : '.');
    struct Case {
      const char *text;
      double value;
    } cases[] = {{"1 234,5", 1234.5}, {"1 234.5", 1234.5}, {" -2,25 ", -2.25},
                 {"3", 3},            {"1e3", 1000},       {"0.125", 0.125}};
    for (const Case &c : cases) {
      EXPECT_DOUBLE_EQ(StrToFloatAny(c.text), c.value) << c.text;
      EXPECT_TRUE(IsFloatText(c.text)) << c.text;
    }
    for (const char *bad : {"1,234.5", "", "abc", "1.2.3", "12px"}) {
      EXPECT_THROW(StrToFloatAny(bad), EConvertError) << bad;
      EXPECT_FALSE(IsFloatText(bad)) << bad;
    }
  }
  // EXPECT_THROW cannot look at the message, so the exception is caught by hand, and FAIL()
  // reports the case where none is thrown.
  try {
    StrToFloatAny("1,234.5");
    FAIL();
  } catch (const EConvertError &e) {
    EXPECT_TRUE(e.Message().contains("'1,234.5'")) << e.Message().toStdString();
  }
}

TEST_F(NumberText, FloatToStrShortUsesTwoDecimalsOnlyForFractions) {
  UseSeparators('.', ',');
  struct Case {
    double value;
    const char *text;
  } cases[] = {{2, "2"}, {2.5, "2.50"}, {3.14159, "3.14"}, {-0.5, "-0.50"}, {-7, "-7"}, {1234567, "1234567"}};
  for (const Case &c : cases)
    EXPECT_EQ(FloatToStrShort(c.value), c.text) << c.value;
  UseSeparators(',', '.');
  EXPECT_EQ(FloatToStrShort(2.5), "2,50");
  // A thousands separator is set, yet whole numbers are written without grouping.
  EXPECT_EQ(FloatToStrShort(1234567), "1234567");
}

TEST_F(NumberText, FloatToFixedTextIgnoresTheLocale) {
  UseSeparators(',', '.');
  // The value 0.25 is exact in binary, so one decimal is a true tie: the expected "0.3" shows
  // halves rounding away from zero, where rounding to even would give "0.2".
  struct Case {
    int decimals;
    char separator;
    double value;
    const char *text;
  } cases[] = {{2, '.', 1234.5, "1234.50"},      {2, '.', 1234567.891, "1234567.89"}, {3, ',', -1.25, "-1,250"},
               {0, '.', 42, "42"},               {2, '.', 0, "0.00"},                 {1, '.', 0.25, "0.3"}};
  for (const Case &c : cases)
    EXPECT_EQ(FloatToFixedText(c.decimals, QChar(c.separator), c.value), c.text) << c.value;
  EXPECT_EQ(FormatSettings().DecimalSeparator, ','); // the process settings stay as they were
}

} // namespace
