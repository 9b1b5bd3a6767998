// The number and text forms of page operators.
#include "export/pdf/pdf_charsets.h"
#include "export/pdf/pdf_output.h"
#include "platform/rtl/code_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace {

TEST(PdfOutput, NumbersHaveTwoDecimalsOrNone) {
  const std::pair<double, const char *> floats[] = {{0, "0.00"},           {1.5, "1.50"},
                                                    {-2.25, "-2.25"},      {-0.001, "0.00"},
                                                    {1234567.891, "1234567.89"}, {std::nan(""), "0.00"},
                                                    {1e20, "0.00"},        {-999999999999.99, "-999999999999.99"},
                                                    {0.07, "0.07"},        {99.999, "100.00"},
                                                    {-10, "-10.00"},       {123.4, "123.40"}};
  for (const auto &[value, text] : floats)
    EXPECT_EQ(PdfFloat(value), text) << value;

  const std::pair<long long, const char *> ints[] = {
      {0, "0"}, {7, "7"}, {-42, "-42"}, {LLONG_MIN, "-9223372036854775808"}, {LLONG_MAX, "9223372036854775807"}};
  for (const auto &[value, text] : ints) {
    std::string out = "x";
    AppendPdfInt(out, value);
    EXPECT_EQ(out, std::string("x") + text);
  }
}

// Hundredths round half away from zero, as std::llround does, also where the
// scaled value lies a hair beside a half.
TEST(PdfOutput, HalvesOfHundredthsRoundAwayFromZero) {
  const std::pair<double, const char *> halves[] = {
      {0.125, "0.13"},   {-0.125, "-0.13"}, {0.375, "0.38"},  {2.5e-3, "0.00"}, {-1.005, "-1.00"},
      {1.015, "1.01"},   {0.045, "0.05"},   {0.055, "0.06"},  {562.3125, "562.31"}, {-562.3125, "-562.31"},
      {4503599627.375, "4503599627.38"}};
  for (const auto &[value, text] : halves)
    EXPECT_EQ(PdfFloat(value), text) << value;
  for (int i = -40000; i <= 40000; ++i)
    for (double value : {i / 8.0, i / 800.0, i * 0.01, i * 1.0000001 / 3}) {
      const long long hundredths = std::llround(value * 100);
      const QByteArray expected = (hundredths < 0 ? "-" : "") + QByteArray::number(std::llabs(hundredths) / 100) +
                                  '.' + QByteArray::number(std::llabs(hundredths) % 100).rightJustified(2, '0');
      ASSERT_EQ(PdfFloat(value), expected) << value;
    }
}

// Plain ASCII takes a short way; whatever the way, the bytes are the code
// page's, and a text with a character the code page lacks is not written.
TEST(PdfOutput, TextBytesAreThoseOfTheCodePage) {
  const QString texts[] = {"", "Plain ASCII 0-9 ~\\()", "Zoë", "Жук", "Čaj", "Ωμέγα", "日本", "\x7F\x01"};
  for (int charset : {0, 2, 128, 129, 134, 136, 161, 162, 163, 177, 178, 186, 204, 222, 238}) {
    const int codePage = PDFCharsetToCodePage(charset);
    for (const QString &text : texts) {
      std::string out = "x";
      const bool written = AppendPdfHexText(out, text, codePage);
      const AnsiString bytes = WideToAnsiCP(text, codePage);
      // ASCII kept as it is counts as the code page's, whatever the bytes mean there.
      const bool keptAscii = bytes == text.toLatin1().toStdString() &&
                             std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
      const bool fits = keptAscii || AnsiToWideCP(bytes, codePage) == text;
      EXPECT_EQ(written, fits) << charset << " " << text.toStdString();
      const std::string hex = QByteArray::fromStdString(bytes).toHex().toUpper().toStdString();
      EXPECT_EQ(out, fits ? "x<" + hex + ">" : "x") << charset << " " << text.toStdString();
    }
  }
}

} // namespace
