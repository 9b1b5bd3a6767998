// Integer and float conversions: parsing rules, error messages, rounding, and
// the layouts where the platform's rules go beyond the reference comparison.
#include "platform/rtl/code_pages.h"
#include "platform/rtl/conversions.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/float_digits.h"
#include "platform/rtl/format.h"

#include "rtl_test_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>
#include <limits>

namespace {

// Checks number parsing and formatting mostly through tables of input and exact expected text,
// with MessageOf comparing the wording of errors. These settings swap the usual separators, so a
// function that ignores the settings it is given produces visibly wrong text. The larger
// FloatToStr tests compare two routes to the same text over fixed values and seeded random ones,
// so a failing value turns up again on the next run. Most tests pass their settings as an
// argument; the system text test changes the shared settings and code page and restores them at
// its end.
TFormatSettings CommaDecimal() {
  TFormatSettings s = DefaultFormatSettings();
  s.DecimalSeparator = ',';
  s.ThousandSeparator = '.';
  return s;
}

TEST(StrToInt, AcceptsThePlatformsSyntax) {
  // Leading spaces are skipped, and a sign may stand before a hex prefix. Hex digits fill the 32
  // bits as a pattern, so $FFFFFFFF is -1, while a decimal has to fit the signed range.
  struct Case {
    const char *text;
    Int64 value;
  } cases[] = {{"42", 42},
               {"  42", 42},
               {"-42", -42},
               {"+7", 7},
               {"$1F", 31},
               {"0x1f", 31},
               {"X10", 16},
               {"-$10", -16},
               {"$FFFFFFFF", -1},
               {"2147483647", 2147483647},
               {"-2147483648", -2147483648LL},
               {"007", 7}};
  for (const Case &c : cases) {
    int value = 0;
    EXPECT_TRUE(TryStrToInt(c.text, value)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
  }
}

TEST(StrToInt, RejectsEverythingElseWithTheTextInTheMessage) {
  // Spaces are accepted in front but not behind. 2147483648 is one past the largest int, and
  // $100000000 needs a 33rd bit.
  for (const char *text : {"42 ", "", " ", "4 2", "2147483648", "-2147483649", "$", "0x", "1.0", "abc", "$1G",
                           "$100000000", "--1", "\xef\xbc\x91"}) {
    // Starts at a value that no parse here would produce, so a partial result written before the
    // failure shows up.
    int value = 5;
    EXPECT_FALSE(TryStrToInt(QString::fromUtf8(text), value)) << text;
    EXPECT_EQ(value, 5) << "untouched on failure: " << text;
    EXPECT_EQ(StrToIntDef(QString::fromUtf8(text), -3), -3) << text;
  }
  EXPECT_EQ(MessageOf<EConvertError>([&] { StrToInt("12x"); }), "'12x' is not a valid integer value");
}

TEST(StrToInt64, CoversTheFullRange) {
  EXPECT_EQ(StrToInt64("9223372036854775807"), std::numeric_limits<Int64>::max());
  EXPECT_EQ(StrToInt64("-9223372036854775808"), std::numeric_limits<Int64>::min());
  EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
  // Eight hex digits stay positive in 64 bits; the same text gives -1 from StrToInt. It takes
  // sixteen F digits to reach the sign bit.
  EXPECT_EQ(StrToInt64("$FFFFFFFF"), 4294967295LL);
  EXPECT_EQ(StrToInt64Def("9223372036854775808", 1), 1);
  EXPECT_THROW(StrToInt64("1e3"), EConvertError);
}

// The second argument is a minimum, so digits are never cut to fit it. A negative number shows the
// full width of its type: 8 digits for int, 16 for Int64.
TEST(IntToHex, PadsAndUsesTheArgumentsWidth) {
  EXPECT_EQ(IntToHex(255, 4), "00FF");
  EXPECT_EQ(IntToHex(255, 0), "FF");
  EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFF");
  EXPECT_EQ(IntToHex(Int64(-1), 2), "FFFFFFFFFFFFFFFF");
  EXPECT_EQ(IntToHex(1, 1000).size(), 32) << "the width is bounded";
  // The smallest Int64 has no positive counterpart in its type, so negating it first and then
  // printing the digits would overflow.
  EXPECT_EQ(IntToStr(std::numeric_limits<Int64>::min()), "-9223372036854775808");
}

TEST(StrToFloat, UsesOnlyTheSettingsDecimalSeparator) {
  TFormatSettings comma = CommaDecimal();
  EXPECT_DOUBLE_EQ(StrToFloat("1,5", comma), 1.5);
  // Spaces are allowed on both sides here, whereas StrToInt refuses trailing ones.
  EXPECT_DOUBLE_EQ(StrToFloat(" -2,5E-1 ", comma), -0.25);
  double value = 9;
  EXPECT_FALSE(TryStrToFloat("1.5", value, comma));
  EXPECT_FALSE(TryStrToFloat("1.234,5", value, comma)) << "no thousand separators";
  // Both failed parses above must have left the variable alone.
  EXPECT_EQ(value, 9);
  EXPECT_DOUBLE_EQ(StrToFloatDef("x", 7.5, comma), 7.5);
}

TEST(StrToFloat, UnderflowIsZeroAndOverflowAnError) {
  TFormatSettings s = DefaultFormatSettings();
  EXPECT_EQ(StrToFloat("1e-400", s), 0.0);
  // -0.0 compares equal to 0.0, so the kept sign has to be read with signbit.
  EXPECT_TRUE(std::signbit(StrToFloat("-1e-400", s)));
  double value = 0;
  EXPECT_FALSE(TryStrToFloat("1e400", value, s));
  EXPECT_EQ(MessageOf<EConvertError>([&] { StrToFloat("1e400", s); }),
            "'1e400' is not a valid floating point value");
}

TEST(RoundAndTrunc, RaiseInvalidOpOutsideInt64) {
  // 9223372036854775808.0 is 2^63, one more than the largest Int64. Its negative is exactly the
  // smallest Int64 and is accepted below, so the range is not symmetric.
  for (double v :
       {std::nan(""), double(INFINITY), -double(INFINITY), 9.3e18, -9.3e18, 9223372036854775808.0}) {
    EXPECT_THROW(Round(v), EInvalidOp) << v;
    EXPECT_THROW(Trunc(v), EInvalidOp) << v;
  }
  EXPECT_EQ(MessageOf<EInvalidOp>([&] { Round(1e300); }), "Invalid floating point operation");
  EXPECT_EQ(Round(-9223372036854775808.0), std::numeric_limits<Int64>::min());
  EXPECT_EQ(Round(3.5), 4);
  EXPECT_EQ(Round(-3.5), -4);
  // The largest double below one half. Adding 0.5 and cutting the fraction would give 1, because
  // the sum itself rounds up to 1.0.
  EXPECT_EQ(Round(0.49999999999999994), 0);
}

TEST(FloatToStr, SpecialValuesAndSeparators) {
  TFormatSettings s = DefaultFormatSettings();
  EXPECT_EQ(FloatToStr(std::nan(""), s), "NAN");
  EXPECT_EQ(FloatToStr(INFINITY, s), "INF");
  EXPECT_EQ(FloatToStr(-INFINITY, s), "-INF");
  // Infinity bypasses the layout, so the two requested decimals are not added.
  EXPECT_EQ(FloatToStrF(-INFINITY, ffFixed, 15, 2, s), "-INF");
  EXPECT_EQ(FloatToStr(1234.5, CommaDecimal()), "1234,5");
  EXPECT_EQ(FloatToStrF(1234567.5, ffNumber, 15, 1, CommaDecimal()), "1.234.567,5");
  TFormatSettings noThousands = s;
  // A null separator means no grouping at all; it must not put null characters into the text.
  noThousands.ThousandSeparator = QChar();
  EXPECT_EQ(FloatToStrF(1234567.5, ffNumber, 15, 1, noThousands), "1234567.5");
}

// FloatToStr takes short cuts for whole numbers and values of few digits; they
// must give what the general layout at 15 digits gives.
TEST(FloatToStr, ShortCutsGiveTheGeneralLayout) {
  const TFormatSettings s = CommaDecimal();
  // The whole numbers straddle the limit of 15 digits: 999999999999999 still fits, 1e15 has
  // sixteen. Negative zero and values next to a change of layout are included because a short cut
  // can easily get them wrong.
  std::vector<double> values = {0.0,   -0.0,     1.0,         -1.0,       718.0,      -60.0,      1e14,
                                999999999999999.0, -999999999999999.0, 1e15, -1e15, 1e16,  78.9,  -0.5,
                                0.1 + 0.2, 1.0 / 3, 0.0001, 0.00012345, 0.00009, 123456789012.345, 99999999999999.9,
                                999999999999999.9, 2.675, 1.005, 4.35, 1e-5};
  for (int k = 0; k < 60; ++k)
    values.push_back(60 + 18.9 * k);
  // Values of one to four decimals up to the 15 digits, and their neighbours.
  std::mt19937_64 random(20261213);
  // The fixed seed above repeats the same values in each run. A whole part of up to 15 digits is
  // divided by 10 to 10000: 123 with a scale of 100 gives 1.23.
  for (int i = 0; i < 4000; ++i) {
    const double scale = std::pow(10.0, 1 + int(random() % 4));
    const double whole = double(random() % 1000000000000000ULL) / std::pow(10.0, int(random() % 15));
    const double value = std::nearbyint(whole) / scale * (i % 2 ? -1 : 1);
    // The neighbours differ from the decimal in the last bit alone. They are not short themselves,
    // though 15 digits often give the same text, so a short cut must not mistake its limits.
    values.insert(values.end(), {value, std::nextafter(value, INFINITY), std::nextafter(value, -INFINITY)});
  }
  // hexfloat prints the exact bits, which 15 digits could not tell apart from those of a
  // neighbour.
  for (double v : values)
    EXPECT_EQ(FloatToStr(v, s), FloatToStrF(v, ffGeneral, 15, 0, s)) << std::hexfloat << v;
  EXPECT_EQ(FloatToStr(718.0, s), "718");
  EXPECT_EQ(FloatToStr(-999999999999999.0, s), "-999999999999999");
  // A value converted again, under another decimal separator, takes that one.
  for (int k = 0; k < 2; ++k) {
    // The second pass asks for the comma again right after the dot, so a remembered text has to be
    // tied to its separator in both directions.
    EXPECT_EQ(FloatToStr(1.0 / 3, s), "0,333333333333333");
    EXPECT_EQ(FloatToStr(1.0 / 3, DefaultFormatSettings()), "0.333333333333333");
  }
}

// The 8-bit text of a float is FloatToStr's text in the system code page, for
// every separator and code page, short cuts or not.
TEST(FloatToStr, SystemTextIsTheWideTextInTheSystemCodePage) {
  const std::vector<double> values = {0.0,  -0.0, 718.0, -60.0, 1e14, 1e15, 78.9, -0.5, 0.1 + 0.2, 1.0 / 3, 0.0001,
                                      1e-5, 60.47, 18.9, 718.1107, 999999999999999.9, std::nan(""), -INFINITY};
  // The loops below write to the shared settings and code page. They use EXPECT, not ASSERT, so
  // that a mismatch cannot skip the restore.
  const TFormatSettings saved = FormatSettings();
  const int savedPage = SystemCodePage();
  // U+066B has no byte in page 1252, so the expected text there holds "?". Appending the
  // separator's low byte would go wrong.
  for (const char16_t separator : {u'.', u',', u'\u00B7', u'\u066B'})
    for (const int page : {1252, 1251, 1256}) {
      FormatSettings().DecimalSeparator = QChar(separator);
      SetSystemCodePage(page);
      for (double v : values)
        EXPECT_EQ(FloatToSystemStr(v), WideToSystem(FloatToStr(v))) << v << " page " << page << " separator " << int(separator);
    }
  FormatSettings() = saved;
  SetSystemCodePage(savedPage);
  // Runs after the restore: the last separator of the loop would still show up here if it had been
  // left in place.
  EXPECT_EQ(FloatToSystemStr(60.47), "60.47");
}

// The general layout takes the shortest digits of a value when they are few;
// they must be exactly what rounding the full 17-digit expansion gives, with the
// smoothing of binary tails, at every precision up to 15.
TEST(FloatToStr, ShortDigitsMatchTheFullExpansion) {
  using namespace qlx::rtl;
  std::vector<double> values = {0.1,    0.2,     0.3,         0.1 + 0.2,  1.0 / 3,   2.675,  18.9,  71.81,
                                793.7,  1122.52, 0.5,         1e-5,       9.5e-6,    1e15,   1e22,  1e23,
                                5e-324, 1e-300,  2.2250738585072014e-308, 1e300, 123456789012345.6,
                                999999999999999.5, 0.000015, 4.35, 1.005, 2.5e-7};
  std::mt19937_64 random(20261212);
  for (int i = 0; i < 5000; ++i) {
    // Short decimals of every magnitude, their neighbours, and arbitrary bit patterns.
    const double decimal = double(random() % 2000001) * std::pow(10.0, int(random() % 40) - 20);
    values.push_back(decimal);
    values.push_back(std::nextafter(decimal, INFINITY));
    values.push_back(std::nextafter(decimal, -INFINITY));
    const UInt64 bits = random();
    double any;
    std::memcpy(&any, &bits, sizeof any);
    // Random bits can also spell NaN or infinity, which have no digits to compare.
    if (std::isfinite(any))
      values.push_back(any);
  }
  for (int k = -20; k <= 20; ++k) {
    const double power = std::pow(10.0, k);
    // Just below a power of ten rounding carries through every digit: the double below 1000 is
    // about 999.9999999999999 and becomes 1000 at 15 digits, one place longer.
    values.insert(values.end(), {power, std::nextafter(power, 0.0), std::nextafter(power, INFINITY)});
  }
  const TFormatSettings s = DefaultFormatSettings();
  for (double value : values)
    for (double signedValue : {value, -value}) {
      // The right-hand side goes from the full expansion of DigitsOf straight to the layout and
      // serves as the reference. The sign is tested with each value, as it must not affect
      // rounding.
      ASSERT_EQ(FloatToStr(signedValue, s), FormatGeneralDigits(DigitsOf(signedValue, FloatSource::Double), 15, s))
          << std::hexfloat << signedValue;
      // Low precisions cut into digits that are already short: 1122.52 has six, so precision 2
      // must round it while 7 and 12 keep it whole.
      for (int precision : {2, 7, 12})
        ASSERT_EQ(FloatToStrF(signedValue, ffGeneral, precision, 0, s),
                  FormatGeneralDigits(DigitsOf(signedValue, FloatSource::Double), precision, s))
            << std::hexfloat << signedValue << " at precision " << precision;
    }
}

// Where Free Pascal departs from the platform (its extended type gives 17 digits
// by default, and its fixed layouts never switch to the exponent), we follow
// the platform: default precision 15, and more integer digits than the precision
// allows give the general layout.
TEST(FloatLayouts, PlatformDefaultsBeyondTheReference) {
  TFormatSettings s = DefaultFormatSettings();
  EXPECT_EQ(Format("%g", {0.15}, s), "0.15");
  // The default of 15 digits counts the one before the point, which leaves 14 decimals.
  EXPECT_EQ(Format("%e", {1234.5}, s), "1.23450000000000E+003");
  // 1e20 has 21 integer digits, more than the precision of 15, so the two requested decimals are
  // ignored. The 999999999999999 below has exactly 15 and stays in the fixed layout.
  EXPECT_EQ(Format("%.2f", {1e20}, s), "1E20");
  EXPECT_EQ(FloatToStrF(1e22, ffFixed, 15, 2, s), "1E22");
  EXPECT_EQ(FloatToStrF(123456789012345678.0, ffNumber, 15, 0, s), "1.23456789012346E17");
  EXPECT_EQ(FloatToStrF(999999999999999.0, ffFixed, 15, 0, s), "999999999999999");
}

TEST(CurrencyText, UsesTheExactAmount) {
  TFormatSettings s = DefaultFormatSettings();
  // scaled counts ten-thousandths, so 12345678 stands for 1234.5678.
  EXPECT_EQ(CurrToStr(Currency{12345678}, s), "1234.5678");
  EXPECT_EQ(CurrToStr(Currency{-5}, s), "-0.0005");
  // Nineteen digits are more than a double can hold, so going through one would change the last
  // decimals.
  EXPECT_EQ(CurrToStr(Currency{std::numeric_limits<Int64>::max()}, s), "922337203685477.5807");
  EXPECT_EQ(CurrToStr(1.5, s), "1.5");
  // 0.00005 is half of the smallest step, and zero is the even neighbour.
  EXPECT_EQ(Currency::FromDouble(0.00005).scaled, 0) << "halves to even";
  EXPECT_EQ(Currency::FromDouble(-2.5).scaled, -25000);
  // The scaled amount would not fit Int64, so this raises an error and does not wrap.
  EXPECT_THROW(Currency::FromDouble(1e300), EInvalidOp);
  EXPECT_EQ(Format("%m|%.1f|%g", {Currency{12345678}, Currency{12345678}, Currency{-5}}, s),
            "$1,234.57|1234.6|-0.0005");
}

TEST(FormatCurr, RoundsTheExactAmountByThePicture) {
  const TFormatSettings s = DefaultFormatSettings();
  // 26750 is 2.675, whose nearest double lies slightly below and would round to 2.67; the exact
  // amount gives 2.68. Halves go away from zero here: 1250 is 0.125 and gives 0.13. The amount -50
  // is -0.005 and takes the negative section, whose parentheses replace the minus sign.
  const struct {
    const char *picture;
    Int64 scaled;
    const char *text;
  } cases[] = {
      {"#,##0.00", 26750, "2.68"},
      {"#,##0.00", -26750, "-2.68"},
      {"0.00", 10050, "1.01"},
      {"0.00", 1250, "0.13"},
      {"0.000", 12345675, "1234.568"},
      {"#,##0.00", std::numeric_limits<Int64>::max(), "922,337,203,685,477.58"},
      {"#,##0.00;(#,##0.00);\"zero\"", -50, "(0.01)"},
      {"#,##0.00;(#,##0.00);\"zero\"", 0, "zero"},
      {"0.0E+00", 26750, "2.7E+00"},
      {"", 26750, "2.675"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(FormatCurr(c.picture, Currency{c.scaled}, s), c.text) << c.picture << " " << c.scaled;
  // The comma and point in a picture are fixed marks for grouping and decimals; the settings
  // decide which characters appear in their place.
  EXPECT_EQ(FormatCurr("#,##0.00", Currency{12345675}, CommaDecimal()), "1.234,57");
}

TEST(FormatFloat, SettingsSectionsAndSpecials) {
  EXPECT_EQ(FormatFloat("#,##0.00", 1234567.891, CommaDecimal()), "1.234.567,89");
  TFormatSettings s = DefaultFormatSettings();
  // Zero takes the third section, and the fourth has no effect on the result.
  EXPECT_EQ(FormatFloat("0.0;-0.0;\"zero\";\"ignored\"", 0.0, s), "zero");
  // A negative number takes the second section. That section holds just quoted text, so neither
  // digits nor a minus sign appear.
  EXPECT_EQ(FormatFloat("0.0;\"a;b\"", -1.0, s), "a;b") << "';' inside quotes does not split";
  // NaN and infinity ignore the picture and give the same words as FloatToStr.
  EXPECT_EQ(FormatFloat("#,##0.00", std::nan(""), s), "NAN");
  EXPECT_EQ(FormatFloat("0.00", -INFINITY, s), "-INF");
}

} // namespace
