// Display formats of text objects: the table of kinds, pictures and values
// compared with Free Pascal's formatting of the same pictures
// (tests/tools/format_value_reference.pas), and inline formats of expressions.
#include "platform/rtl/format_settings.h"
#include "report/objects/memo_view.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

namespace {

// The fields of one argument are joined with a control character because the pictures themselves
// contain commas, blanks, bars and percent signs.
const char kSep = '\x1f';

// Sets the process-wide format settings to the fixed English ones for a test.
class TEnglishSettings {
public:
  // The member initializer copies the current settings before the body overwrites them, so this
  // order must stay. Restoring in the destructor also covers a test that leaves early through an
  // ASSERT.
  TEnglishSettings() : saved_(FormatSettings()) { FormatSettings() = DefaultFormatSettings(); }
  ~TEnglishSettings() { FormatSettings() = saved_; }

private:
  TFormatSettings saved_;
};

// The bit pattern is passed on as 16 hexadecimal digits, so the reference program can receive
// exactly the same double with no decimal rounding on the way: 2.5 becomes 4004000000000000.
std::string Bits(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  // Sixteen digits and the terminating zero.
  char text[17];
  std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(bits));
  return text;
}

// One value in two forms that must agree: encoded goes to the Pascal program, value to the text
// object. The first letter of encoded tells the type, as in "i42" or "b1". The helpers below build
// both forms from one argument, so they cannot drift apart.
struct TValue {
  std::string encoded;
  Variant value;
};
TValue Int(Int64 v) { return {"i" + std::to_string(v), Variant(v)}; }
TValue Dbl(double v) { return {"d" + Bits(v), Variant(v)}; }
TValue Date(double v) { return {"t" + Bits(v), Variant::FromDate(v)}; }
TValue Str(const char *v) { return {std::string("s") + v, Variant(QString::fromUtf8(v))}; }
TValue Bool(bool v) { return {v ? "b1" : "b0", Variant(v)}; }
TValue Null() { return {"n", Variant::Null()}; }

struct TCase {
  TqlxFormatKind kind;
  const char *picture;
  const char *separator;
  TValue value;
};

// The kind serves as an index, so the letters must stand in the order of the values of
// TqlxFormatKind. The case {fkNumeric, "%d", "", Int(42)} yields the kind's letter, "%d", an empty
// field and "i42".
std::string Argument(const TCase &c) {
  static const char kKinds[] = "TNDB";
  return std::string(1, kKinds[c.kind]) + kSep + c.picture + kSep + c.separator + kSep + c.value.encoded;
}

// The text a text object shows for value under a display format.
std::string FormattedText(TqlxFormatKind kind, const char *picture, const Variant &value, const char *separator = "") {
  // The format is handed to FormatValue explicitly, so the memo needs neither a report nor a
  // display format of its own.
  TqlxMemoView memo(nullptr);
  TqlxFormat format;
  format.SetKind(kind);
  format.SetFormatStr(QString::fromUtf8(picture));
  format.SetDecimalSeparator(QString::fromUtf8(separator));
  return memo.FormatValue(value, &format).toStdString();
}

TEST(MemoFormat, FormatValueAgreesWithFreePascal) {
  // The order of the cases matters: they are sent as arguments in this order, and the lines of the
  // answer are matched to them by position alone.
  const std::vector<TCase> cases = {
      {fkNumeric, "#,##0.00", "", Dbl(1234567.891)},
      {fkNumeric, "#,##0.00", "", Dbl(-0.5)},
      {fkNumeric, "#,##0.00", ",", Int(42)},
      {fkNumeric, "0.###", "", Str("12.5")},
      {fkNumeric, "#,##0", "", Str("abc")},
      {fkNumeric, "%2.2f", "", Dbl(3.14159)},
      {fkNumeric, "%2.2f", ",", Dbl(3.14159)},
      {fkNumeric, "%d", "", Int(42)},
      {fkNumeric, "%d", "", Dbl(2.5)},
      {fkNumeric, "%5d|", "", Int(-7)},
      {fkNumeric, "%u", "", Int(7)},
      // Conversion characters decide, not letters elsewhere in the picture.
      {fkNumeric, "%.2f Euro", "", Int(5)},
      {fkNumeric, "%d items", "", Dbl(3.0)},
      {fkNumeric, "due %.1f", "", Dbl(2.25)},
      {fkNumeric, "%5.1f%%", "", Dbl(99.5)},
      {fkNumeric, "%n", "", Dbl(1234.5)},
      {fkNumeric, "%.3e", "", Dbl(12345.678)},
      // Pictures the value does not fit fall back on the value's text.
      {fkNumeric, "%s", "", Dbl(1.5)},
      {fkNumeric, "%x", "", Int(255)},
      {fkNumeric, "%d %d", "", Int(1)},
      // Template pictures are never handed to C printf: directives that would
      // read missing arguments there are errors here.
      {fkNumeric, "%n%n%n", "", Dbl(1.0)},
      {fkNumeric, "%*d", "", Int(4)},
      {fkNumeric, "%s%s%p", "", Int(4)},
      {fkNumeric, "%.2f", "", Null()},
      {fkDateTime, "dd.mm.yyyy", "", Date(45000.5)},
      {fkDateTime, "hh:nn", "", Date(45000.75)},
      {fkDateTime, "dddd, mmmm d", "", Date(45000)},
      {fkDateTime, "yyyy", "", Str("abc")},
      {fkBoolean, "No,Yes", "", Bool(true)},
      {fkBoolean, "No,Yes", "", Bool(false)},
      {fkBoolean, "Off,On", "", Int(0)},
      {fkBoolean, "Off,On", "", Int(1)},
      {fkBoolean, "Yes", "", Bool(true)},
      {fkBoolean, "Yes", "", Bool(false)},
      {fkBoolean, "a,b", "", Str("maybe")},
  };
  QStringList arguments;
  for (const TCase &c : cases)
    arguments << QString::fromStdString(Argument(c));
  std::string output, why;
  // Where the reference program cannot be run there is nothing to compare with, so the test is
  // skipped with the reason instead of failing.
  if (!qlx::test::RunPascalProgram("format_value_reference.pas", arguments, output, why))
    GTEST_SKIP() << why;

  // This changes the settings of the test process only; the reference text has already been
  // produced by now.
  TEnglishSettings english;
  std::istringstream lines(output);
  for (const TCase &c : cases) {
    std::string expected;
    // With too few lines the test ends here, since the remaining cases would have no expected
    // text.
    ASSERT_TRUE(std::getline(lines, expected)) << "no reference line for " << Argument(c);
    // A lone "!" is the reference's sign that it has no formatted text for the case. The object is
    // then expected to show the plain text of the value.
    if (expected == "!")
      expected = VarToStr(c.value.value).toStdString();
    EXPECT_EQ(FormattedText(c.kind, c.picture, c.value.value, c.separator), expected)
        << "kind " << c.kind << " picture \"" << c.picture << "\" value " << c.value.encoded;
  }
}

// A decimal field's value arrives as a currency amount; its exact decimals
// decide the rounding, where the nearest double of 2.675 lies below the half.
TEST(MemoFormat, CurrencyValuesRoundTheirExactDecimals) {
  // scaled counts ten-thousandths: 26750 is 2.675 and rounds to 2.68, and -10050 is -1.005 and
  // rounds away from zero to -1,01. The amount -40 is -0.004: it takes the picture's negative
  // section by its sign, although its digits round to 0.00.
  const struct {
    const char *picture;
    const char *separator;
    Int64 scaled;
    const char *text;
  } cases[] = {
      {"#,##0.00", "", 26750, "2.68"},
      {"#,##0.00", ",", -10050, "-1,01"},
      {"%2.2n", "", 12345675, "1,234.57"},
      {"%2.2f", "", 26750, "2.68"},
      {"%2.2f", ",", 26750, "2,68"},
      {"%m", "", -26750, "($2.68)"},
      {"%.3e", "", 26750, "2.68E+000"},
      {"%d", "", 26750, "3"},
      {"#0.00;(#0.00);zero", "", -40, "(0.00)"},
  };
  // Thousands separators, the decimal point and the currency form of "%m" come from the
  // process-wide settings, so they have to be fixed first.
  TEnglishSettings english;
  for (const auto &c : cases)
    EXPECT_EQ(FormattedText(fkNumeric, c.picture, Variant::FromCurrency(c.scaled), c.separator), c.text)
        << c.picture << " " << c.scaled;
}

// A 64-bit field's value past 2^53 keeps every digit under a number format,
// as an extended holds it; through a double it would end in ...992.
TEST(MemoFormat, WideIntegersKeepEveryDigit) {
  // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold; its neighbour 2^53,
  // ending in 992, is there to show that the two stay apart. In "%.3e" the 3 counts all digits,
  // hence 9.01 and not 9.007.
  const struct {
    const char *picture;
    Int64 value;
    const char *text;
  } cases[] = {
      {"%2.0n", 9007199254740993, "9,007,199,254,740,993"},
      {"%2.2f", -9007199254740993, "-9007199254740993.00"},
      {"#,##0", 12345678901234567, "12,345,678,901,234,567"},
      {"#,##0", -9007199254740993, "-9,007,199,254,740,993"},
      {"%2.0n", 9007199254740992, "9,007,199,254,740,992"},
      {"%.3e", 9007199254740993, "9.01E+015"},
  };
  TEnglishSettings english;
  for (const auto &c : cases)
    EXPECT_EQ(FormattedText(fkNumeric, c.picture, Variant(c.value)), c.text) << c.picture << " " << c.value;
}

// A doubled percent sign is skipped, so "100%% %x" gives x. Index, minus sign, width, precision
// and stars are passed over, and the letter comes back in lower case: "%1:-8D" gives d. Without a
// complete directive the result is the null character.
TEST(MemoFormat, DirectiveTypeIsTheFirstConversionCharacter) {
  const std::pair<const char *, char> cases[] = {
      {"%d", 'd'},     {"%.2f Euro", 'f'}, {"due %5.1u", 'u'}, {"100%% %x", 'x'},
      {"%1:-8D", 'd'}, {"%*.*f", 'f'},     {"no directive", 0}, {"%", 0},
  };
  for (const auto &[picture, type] : cases)
    EXPECT_EQ(FormatDirectiveType(picture), QChar(type)) << picture;
}

TEST(MemoFormat, InlineFormatsSplitOffTheExpression) {
  struct TInline {
    const char *text;
    bool found;
    const char *expression;
    TqlxFormatKind kind;
    const char *picture;
    const char *separator;
  };
  // The letter after the blank and number sign picks the kind, and the rest is the picture. In
  // "%2,2f" the comma becomes the decimal separator and the picture is stored with a point. An
  // unknown letter is still cut off but leaves a text format. A closing bracket after the number
  // sign means it belongs to the expression, so nothing is split.
  const TInline cases[] = {
      {"Sum #n%2.2f", true, "Sum", fkNumeric, "%2.2f", "."},
      {"Sum #n%2,2f", true, "Sum", fkNumeric, "%2.2f", ","},
      {"Date #Ddd.mm.yyyy", true, "Date", fkDateTime, "dd.mm.yyyy", ""},
      {"Time #thh:nn", true, "Time", fkDateTime, "hh:nn", ""},
      {"Paid #bNo,Yes", true, "Paid", fkBoolean, "No,Yes", ""},
      {"Name #x", true, "Name", fkText, "", ""},
      {"Max(A, B #n0.00)", false, "Max(A, B #n0.00)", fkText, "", ""},
      {"Max(A, B) #n0.00", true, "Max(A, B)", fkNumeric, "0.00", "."},
      {"Plain", false, "Plain", fkText, "", ""},
  };
  for (const TInline &c : cases) {
    // SplitInlineFormat shortens the expression in place and fills the format. Both are new for
    // each case, so a text without an inline format has to show the untouched defaults.
    QString expression = c.text;
    TqlxFormat format;
    EXPECT_EQ(SplitInlineFormat(expression, format), c.found) << c.text;
    EXPECT_EQ(expression, c.expression) << c.text;
    EXPECT_EQ(format.Kind(), c.kind) << c.text;
    EXPECT_EQ(format.FormatStr(), c.picture) << c.text;
    EXPECT_EQ(format.DecimalSeparator(), c.separator) << c.text;
  }
}

} // namespace
