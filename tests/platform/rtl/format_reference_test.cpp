// Number, date and format functions compared case by case with Free Pascal
// (compiled with -Mdelphi), run through tests/tools/format_reference.pas.
#include "platform/rtl/conversions.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <functional>
#include <sstream>

namespace {

// Runs the same conversions here and in a Pascal reference program and compares the results as
// text. Each builder returns a RefCase that pairs an encoded argument for the program with a
// lambda making the equivalent call in this library. CompareWithReference passes all arguments of
// a test to one program run, then evaluates the lambdas while reading one output line per case, so
// order alone links a case to its answer. Fields within an argument are joined by a control
// character, which leaves blanks, commas and semicolons free for use in formats.
const char kSep = '\x1f';

// Passes a double as the 16 hex digits of its bit pattern, so no decimal conversion can alter it
// on the way: 1.0 becomes 3FF0000000000000, and -0.0 keeps its sign as 8000000000000000.
std::string Bits(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  // Sixteen digits and the terminating zero.
  char text[17];
  std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(bits));
  return text;
}

// Turns an exception into a line that can be compared like a normal result. The two known classes
// are reported by name without their message, so differences in wording do not matter; the strings
// must match what the reference program prints.
QString ErrorText(const std::exception &e) {
  if (dynamic_cast<const EConvertError *>(&e))
    return "!EConvertError";
  if (dynamic_cast<const EInvalidOp *>(&e))
    return "!EInvalidOp";
  return "!other: " + QString::fromUtf8(e.what());
}

// Holds one value twice, as text for the reference program and as the argument for Format. The
// leading letter of the text tells the program which kind to build: I(42) gives "i42", while L(42)
// gives "l42".
struct Arg {
  std::string encoded;
  TVarRec rec;
};
Arg I(int v) { return {"i" + std::to_string(v), TVarRec(v)}; }
Arg L(Int64 v) { return {"l" + std::to_string(v), TVarRec(v)}; }
Arg D(double v) { return {"d" + Bits(v), TVarRec(v)}; }
Arg S(const char *v) { return {std::string("s") + v, TVarRec(AnsiString(v))}; }
Arg C(char v) { return {std::string("c") + v, TVarRec(v)}; }

// The call is stored, not made, so an exception it raises surfaces inside the comparison loop and
// not while the case list is being built.
struct RefCase {
  std::string argument;
  std::function<QString()> ours;
};

// A separator is added once the text is non-empty, so the first field must not be empty. Later
// ones may be: an empty picture after "ff" still gets its separator and keeps its position.
std::string Join(std::initializer_list<std::string> fields) {
  std::string text;
  for (const std::string &field : fields)
    text += (text.empty() ? "" : std::string(1, kSep)) + field;
  return text;
}

RefCase Fmt(const char *format, std::vector<Arg> args) {
  std::string argument = Join({"fmt", format});
  std::vector<TVarRec> recs;
  for (const Arg &a : args) {
    argument += kSep + a.encoded;
    recs.push_back(a.rec);
  }
  // The lambda keeps the bare format pointer, so callers must pass a string that outlives the
  // case, as literals do. The argument records are copied because the vector is local.
  return {argument,
          [format, recs] { return Format(QString::fromUtf8(format), recs, DefaultFormatSettings()); }};
}

RefCase FF(const char *picture, double value) {
  return {Join({"ff", picture, Bits(value)}),
          [=] { return FormatFloat(QString::fromUtf8(picture), value, DefaultFormatSettings()); }};
}

RefCase FTS(double value) {
  return {Join({"fts", Bits(value)}), [=] { return FloatToStr(value, DefaultFormatSettings()); }};
}

RefCase FTSF(double value, TFloatFormat format, int precision, int digits) {
  // Indexed by the enum value, so the letters must stay in the order in which TFloatFormat
  // declares its formats.
  static const char *kLetters = "GEFNC";
  return {Join({"ftsf", Bits(value), std::string(1, kLetters[format]), std::to_string(precision),
                std::to_string(digits)}),
          [=] { return FloatToStrF(value, format, precision, digits, DefaultFormatSettings()); }};
}

RefCase STF(const char *text) {
  return {Join({"stf", text}), [=] {
            // Compares the parsed number bit for bit; printing it as decimal could hide an error
            // in the last place.
            return QString::fromStdString(Bits(StrToFloat(QString::fromUtf8(text), DefaultFormatSettings())));
          }};
}

RefCase RoundCase(double value) {
  // Round runs inside the lambda, so a value beyond the integer range is compared by its error
  // text.
  return {Join({"round", Bits(value)}), [=] { return QString::number(Round(value)); }};
}

RefCase TruncCase(double value) {
  return {Join({"trunc", Bits(value)}), [=] { return QString::number(Trunc(value)); }};
}

RefCase FDT(const char *format, double value) {
  return {Join({"fdt", format, Bits(value)}),
          [=] { return FormatDateTime(QString::fromUtf8(format), value, DefaultFormatSettings()); }};
}

// Must return void, because the skip and ASSERT macros leave the function with a plain return.
// That ends this helper, not the calling test, so nothing that relies on the comparison should
// follow a call.
void CompareWithReference(const std::vector<RefCase> &cases) {
  QStringList arguments;
  for (const RefCase &c : cases)
    arguments << QString::fromStdString(c.argument);
  std::string output, why;
  // If the program cannot be run, the test is skipped with the reason instead of failing.
  if (!qlx::test::RunPascalProgram("format_reference.pas", arguments, output, why))
    GTEST_SKIP() << why;
  std::istringstream lines(output);
  for (const RefCase &c : cases) {
    std::string expected;
    // Stops at the first missing line, since the remaining cases would have nothing to be compared
    // with.
    ASSERT_TRUE(std::getline(lines, expected)) << "no reference line for " << c.argument;
    QString ours;
    try {
      ours = c.ours();
    } catch (const std::exception &e) {
      ours = ErrorText(e);
    }
    std::string readable = c.argument;
    // The separator is unprintable, so it is replaced by a blank in the failure message.
    std::replace(readable.begin(), readable.end(), kSep, ' ');
    EXPECT_EQ(ours.toStdString(), expected) << "case: " << readable;
  }
}

TEST(FormatReference, FormatIntegersStringsAndErrors) {
  // Passing -1 to %x as int and as Int64 shows the difference in width. The later rows pair
  // directives with missing or unsuitable arguments, so the kind of error is compared too.
  CompareWithReference({
      Fmt("%d", {I(42)}),
      Fmt("[%d]", {I(-2147483647 - 1)}),
      Fmt("[%5d|%-5d|%.4d|%.4d]", {I(42), I(42), I(-42), I(123456)}),
      Fmt("%d", {L(-1234567890123456789LL)}),
      Fmt("%u", {I(-1)}),
      Fmt("%x %.4x %X %x", {I(255), I(255), I(-1), L(-1)}),
      Fmt("%1:s %0:s %s", {S("a"), S("b")}),
      Fmt("[%*d|%-*d|%.*f]", {I(6), I(42), I(4), I(7), I(2), D(3.14159)}),
      Fmt("100%% %s", {S("sure")}),
      Fmt("[%.2s|%5s|%-5s|%s]", {S("abcdef"), S("ab"), S("ab"), C('x')}),
      Fmt("%d", {S("12")}),
      Fmt("%f", {I(1)}),
      Fmt("%d %d", {I(1)}),
      Fmt("%s", {I(1)}),
      Fmt("%x", {D(1.0)}),
      Fmt("%*d", {S("4"), I(1)}),
  });
}

TEST(FormatReference, FormatFloats) {
  // 0.5, 1.5 and 2.5 are exact ties in binary, whereas 1.005 and 2.675 are stored slightly below
  // their decimal spelling, so the two groups exercise different rounding paths.
  CompareWithReference({
      Fmt("%f|%.1f|%.0f", {D(3.14159), D(3.14159), D(3.14159)}),
      Fmt("%.0f %.0f %.0f %.0f %.0f", {D(0.5), D(1.5), D(2.5), D(-2.5), D(-0.4)}),
      Fmt("%.3f %.2f %.2f", {D(-0.0), D(1234567.891), D(-0.001)}),
      Fmt("%.2f|%.1f|%.2f", {D(1.005), D(0.25), D(2.675)}),
      Fmt("%.5e|%.3e|%.2e|%.1e", {D(12345.678), D(-0.00012345), D(0.0), D(9.96)}),
      Fmt("%.15g|%.3g|%.10g|%.4g", {D(0.1), D(1234567), D(1e-7), D(0.0001234)}),
      Fmt("%n|%.0n|%.1n|%.3n", {D(1234567.891), D(-1234.5), D(999.95), D(0.5)}),
      Fmt("%m|%m|%.0m|%.3m", {D(1234.5), D(-1234.5), D(0.4), D(-0.0001)}),
      Fmt("%8.2f|%-8.2f|", {D(-3.14159), D(2.5)}),
  });
}

TEST(FormatReference, FormatFloatPictures) {
  // Semicolons split a picture into positive, negative and zero sections. Empty sections and
  // values that round to zero, such as -0.001 with "0.00", are the delicate choices here.
  CompareWithReference({
      FF("#,##0.00", 1234567.891),
      FF("#,##0.00", -0.5),
      FF("#,##0.00", 0.004),
      FF("0.00E+00", 12345.678),
      FF("0.###E-0", 0.000123),
      FF("##0.0E+0", -98765.4),
      FF("#,##0.00;(#,##0.00);\"zero\"", -1234.5),
      FF("#,##0.00;(#,##0.00);\"zero\"", 0.0),
      FF("#,##0.00;(#,##0.00);\"zero\"", 42.0),
      FF("0;;", -5.0),
      FF(";\"neg\"", -5.0),
      FF("\"Total: \"0.0", 3.25),
      FF("'Sum' #,##0 'EUR'", 1234.5),
      FF("000.000", 1.5),
      FF("#.##", 0.001),
      FF("#", 0.0),
      FF("0", 2.5),
      FF("0", -2.5),
      FF("0.00", 1.005),
      FF("0.0", 0.15),
      FF("#,##0", 1e20),
      FF("", 1.5),
      FF("0.00", -0.001),
      FF("#,##0.###", 1234.0),
      FF("#,#", 1234567.0),
      FF("0000", 12.0),
      FF("0.0#", 2.0),
  });
}

TEST(FormatReference, FloatToStrAndFloatToStrF) {
  // Covers the smallest subnormal, 5e-324, and the largest double, along with neighbouring powers
  // of ten where the notation may change.
  CompareWithReference({
      FTS(1.0 / 3),
      FTS(1e15),
      FTS(1e16),
      FTS(123456789012345678.0),
      FTS(1e-5),
      FTS(1e-6),
      FTS(0.1 + 0.2),
      FTS(-0.0),
      FTS(100),
      FTS(1e22),
      FTS(5e-324),
      FTS(DBL_MAX),
      FTS(-12345.678),
      FTS(0.000015),
      FTS(999999999999999.5),
      FTS(123456789012345.6),
      FTS(0.1),
      FTS(2.5),
      FTS(-1e-300),
      FTSF(2.675, ffFixed, 15, 2),
      FTSF(0.15, ffFixed, 15, 1),
      FTSF(-0.001, ffFixed, 15, 2),
      FTSF(1234567.891, ffNumber, 15, 2),
      FTSF(-1234.5, ffCurrency, 15, 2),
      FTSF(12345.678, ffExponent, 5, 2),
      FTSF(12345.678, ffGeneral, 6, 0),
      FTSF(123456789, ffGeneral, 4, 0),
      FTSF(0.5, ffFixed, 15, 0),
      FTSF(1e-10, ffExponent, 3, 4),
      FTSF(-987.654, ffNumber, 15, 0),
  });
}

TEST(FormatReference, StrToFloatRoundAndTrunc) {
  // 4503599627370497 is 2^52 + 1, where doubles are 1 apart: rounding by adding 0.5 would wrongly
  // yield ...498. The values 1e300 and -1e19 lie outside the 64-bit integer range.
  CompareWithReference({
      STF("1.5"),
      STF(" -2.5e3 "),
      STF("0.1"),
      STF("1,5"),
      STF("abc"),
      STF(".5"),
      STF("5."),
      STF("1e"),
      STF("+3"),
      STF("1.2.3"),
      STF("123456789012345678901234567890"),
      STF(""),
      STF("1E+2"),
      STF("-"),
      RoundCase(0.5),
      RoundCase(1.5),
      RoundCase(2.5),
      RoundCase(-0.5),
      RoundCase(-1.5),
      RoundCase(-2.5),
      RoundCase(2.4999999999999996),
      RoundCase(1e300),
      RoundCase(-1e19),
      RoundCase(4503599627370497.0),
      TruncCase(-1.7),
      TruncCase(1.9999),
      TruncCase(1e300),
  });
}

TEST(FormatReference, FormatDateTimePatterns) {
  double t = EncodeDate(2021, 5, 10) + EncodeTime(13, 5, 9, 7);
  // Half past midnight is hour 0, which a 12-hour clock has to show as 12.
  double morning = EncodeDate(2003, 1, 2) + EncodeTime(0, 30, 0, 0);
  // A whole serial, used to compare how "c" treats a value without a time part.
  double midnight = EncodeDate(1999, 12, 31);
  CompareWithReference({
      FDT("yyyy-mm-dd hh:nn:ss.zzz", t),
      FDT("d/m/yy", t),
      FDT("dddd, mmmm d, yyyy", t),
      FDT("ddd mmm", t),
      FDT("h:nn am/pm", t),
      FDT("hh:mm a/p", t),
      FDT("c", t),
      FDT("ddddd", t),
      FDT("dddddd", t),
      FDT("t", t),
      FDT("tt", t),
      FDT("\"Date:\" dd.mm.yyyy", t),
      FDT("hh:mm", t),
      FDT("mm/dd", t),
      FDT("h AMPM", morning),
      FDT("c", midnight),
      FDT("c", 0.0),
      FDT("yyyy-mm-dd hh:nn", -1.25),
      FDT("", t),
      FDT("h:n:s z", morning),
      FDT("'quoted' yyyy", t),
      FDT("yyyy-mm-dd", EncodeDate(1, 1, 1)),
      FDT("yyyy-mm-dd", EncodeDate(9999, 12, 31)),
      FDT("hh:nn:ss.zzz", EncodeTime(23, 59, 59, 999)),
      FDT("am/pm A/P", t),
  });
}

} // namespace
