// Format beyond the reference comparison: argument kinds, wide text, settings,
// and directives that must fail cleanly instead of misbehaving.
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

#include "rtl_test_helpers.h"

#include <gtest/gtest.h>

namespace {

// Checks how Format picks, converts and pads its arguments, and how it rejects directives it
// cannot satisfy. Most tests go through this wrapper, which supplies fixed default settings so
// results do not depend on the locale. The others pass their own settings or temporarily change
// the process-wide ones.
QString F(const char *format, std::vector<TVarRec> args) {
  return Format(QString::fromUtf8(format), args, DefaultFormatSettings());
}

TEST(Format, ArgumentKinds) {
  // 4000000000 exceeds the largest int, 2147483647, so it is widened to 64 bits instead of turning
  // negative.
  EXPECT_EQ(TVarRec(4000000000u).VType(), TVarRec::vtInt64);
  EXPECT_EQ(TVarRec(7u).VType(), TVarRec::vtInteger);
  EXPECT_EQ(TVarRec('a').VType(), TVarRec::vtChar);
  EXPECT_EQ(TVarRec(QChar(0x10D)).VType(), TVarRec::vtWideChar);
  EXPECT_EQ(TVarRec(true).VType(), TVarRec::vtBoolean);
  EXPECT_EQ(TVarRec(1.5f).VType(), TVarRec::vtExtended);
  EXPECT_EQ(F("%d|%u|%x", {4000000000u, 4000000000u, 4000000000u}), "4000000000|4000000000|EE6B2800");
  // The 64 bits of -1 are read as unsigned, giving 2^64 - 1.
  EXPECT_EQ(F("%u", {Int64(-1)}), "18446744073709551615");
}

TEST(Format, WideAndCodePageText) {
  // Width and precision count characters, not bytes.
  EXPECT_EQ(F("[%5s|%.2s|%s]", {QString::fromUtf8("čćž"), QString::fromUtf8("čćž"), QChar(0x17E)}),
            QString::fromUtf8("[  čćž|čć|ž]"));
  EXPECT_EQ(F("%s", {AnsiString("\x80 5")}), QString::fromUtf8("€ 5"))
      << "8-bit text is the system code page";
  EXPECT_EQ(F("%s", {"ü literal"}), QString::fromUtf8("ü literal")) << "C++ literals are UTF-8";
  EXPECT_EQ(F("%s%s", {"", QString()}), "");
}

TEST(Format, PointersAndSettings) {
  int x = 0;
  QString text = F("%p", {TVarRec::Pointer(&x)});
  EXPECT_EQ(text.size(), 16);
  // The address is upper-case hex, padded with zeros to 16 digits.
  EXPECT_EQ(text, QString::number(reinterpret_cast<quintptr>(&x), 16).toUpper().rightJustified(16, '0'));
  TFormatSettings s = DefaultFormatSettings();
  s.DecimalSeparator = ',';
  s.ThousandSeparator = '.';
  s.CurrencyString = "EUR";
  // Format 3 puts the symbol after the amount with a blank; negative format 8 does the same behind
  // a leading minus.
  s.CurrencyFormat = 3;
  s.NegCurrFormat = 8;
  EXPECT_EQ(Format("%n|%m|%m|%.1f", {1234.5, 1234.5, -1234.5, 0.25}, s),
            "1.234,50|1.234,50 EUR|-1.234,50 EUR|0,3");
}

TEST(Format, BadDirectivesRaiseWithTheFormatInTheMessage) {
  const char *formats[] = {"%k",  "abc%", "%5",    "%.", "%1:", "%99999999d",
                           "%*d", "%3:d", "%s %s", "%d", "%.*f"};
  std::vector<TVarRec> args = {TVarRec(1), TVarRec(QString("x"))};
  for (const char *format : formats) {
    // One text argument is supplied, so "%s %s" fails by running out and "%d" by its type.
    EXPECT_EQ(MessageOf<EConvertError>([&] { F(format, {"text"}); }),
              QString("Format '%1' invalid or incompatible with argument").arg(format));
  }
  EXPECT_THROW(F("%d", {true}), EConvertError);
  EXPECT_THROW(F("%s", {true}), EConvertError);
  EXPECT_THROW(F("%p", {1}), EConvertError);
  EXPECT_THROW(F("%*d", {2000000, 1}), EConvertError) << "width beyond the bound";
}

TEST(Format, StarAndIndexRules) {
  EXPECT_EQ(F("[%*d]", {-4, 7}), "[7   ]") << "a negative width from '*' aligns left";
  EXPECT_EQ(F("[%.*d]", {-3, 7}), "[7]") << "a negative precision from '*' is no precision";
  EXPECT_EQ(F("%:s%s", {"a", "b"}), "ab") << "an empty index is 0";
  // An explicit index also moves the position: after %2 takes "c", the plain %s takes "d".
  EXPECT_EQ(F("%2:s %s %0:s", {"a", "b", "c", "d"}), "c d a");
  EXPECT_EQ(F("%D %S %X", {10, "s", 10}), "10 s A") << "type letters in either case";
}

TEST(Format, UsesTheProcessWideSettingsWhenNoneIsGiven) {
  // The settings are global, so they are copied here and put back at the end. EXPECT carries on
  // after a failure, whereas ASSERT would return before the restore.
  TFormatSettings saved = FormatSettings();
  FormatSettings() = DefaultFormatSettings();
  FormatSettings().DecimalSeparator = ',';
  EXPECT_EQ(Format("%.1f", {2.25}), "2,3");
  EXPECT_EQ(FloatToStr(0.5), "0,5");
  FormatSettings() = saved;
}

} // namespace
