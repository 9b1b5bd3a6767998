// The generator's rules at their edges: padding, check digits, lengths and
// their messages, ratio clamps and element widths, unknown characters, and a
// second build of the same text.
#include "objects/barcode/barcode.h"
#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

namespace {

TqlxBarcode Generator(TqlxBarcodeType type, const QString &text, bool checksum = false) {
  TqlxBarcode barcode;
  barcode.SetTyp(type);
  barcode.SetText(text);
  barcode.SetChecksum(checksum);
  return barcode;
}

QString ErrorOf(TqlxBarcode &barcode) {
  try {
    barcode.BuildPattern();
  } catch (const Exception &e) {
    return e.Message();
  }
  return {};
}

struct TTextCase {
  TqlxBarcodeType type;
  const char *text;
  bool checksum;
  const char *encoded; // the text as the generator encoded it
};

TEST(BarcodeGenerator, EncodesTheTextWithPaddingAndCheckDigits) {
  const TTextCase cases[] = {
      {bcCodeEAN13, "400638133393", true, "4006381333931"},
      {bcCodeEAN13, "4006381333932", true, "4006381333932"}, // a wrong check digit stands
      {bcCodeEAN13, "123", false, "0000000000123"},
      {bcCodeEAN8, "1234567", false, "01234567"},
      {bcCodeEAN8, "1234567", true, "12345670"},
      {bcCodeEAN8, "12345678", true, "12345678"}, // eight digits stand, none cut
      {bcCodeUPC_A, "03600029145", true, "036000291452"},
      {bcCodeUPC_A, "3600029145", true, "036000291452"},
      {bcCodeUPC_A, "036000291459", true, "036000291459"},
      {bcCodeUPC_E0, "425261", true, "4252614"},
      {bcCodeUPC_E0, "425261", false, "425261"},
      {bcCodeUPC_E0, "25261", true, "0252618"},
      {bcCodeUPC_E1, "425261", true, "4252611"},
      {bcCodeUPC_Supp5, "52495", true, "524951"},
      {bcCodeUPC_Supp5, "495", false, "00495"},
      {bcCodeUPC_Supp2, "7", true, "071"},
      {bcCode_2_5_interleaved, "12345", true, "123457"},
      {bcCode_2_5_interleaved, " 1234 ", false, "1234"},
      // Digits go in pairs: an odd count gets a leading zero, none is left out.
      {bcCode_2_5_interleaved, "12345", false, "012345"},
      {bcCode_2_5_interleaved, "7", false, "07"},
      {bcCode128C, "12345", false, "012345"},
      {bcCodeEAN128C, "1234567", true, "12345670"},
  };
  for (const TTextCase &c : cases) {
    TqlxBarcode barcode = Generator(c.type, c.text, c.checksum);
    barcode.BuildPattern();
    EXPECT_EQ(barcode.Text(), QString(c.encoded)) << BCdata[c.type].name << " " << c.text;
  }
}

TEST(BarcodeGenerator, RejectsWhatItCannotEncodeWithAMessage) {
  struct TCase {
    TqlxBarcodeType type;
    const char *text;
    bool checksum;
    const char *message;
  } const cases[] = {
      {bcCodeEAN13, "ABC", false, "Barcode must be numeric"},
      {bcCodeEAN13, "12345678901234", false, "Invalid Text len (EAN13)"},
      {bcCodeEAN8, "123456789", true, "Invalid Text len (EAN8)"},
      {bcCodeUPC_A, "1234567890123", true, "Invalid Text len (UPC_A)"},
      {bcCodeUPC_E0, "12345678", false, "Invalid Text len (UPC_E0)"},
      {bcCodeCodabar, "12x4", false, "TqlxBarcode:Codabar bad Data <12x4>"},
      {bcCode93, "Ab", false, "TqlxBarcode:Code93 bad Data <Ab>"},
      // Characters a set lacks are refused rather than encoded as others.
      {bcCode128A, "Ab", false, "TqlxBarcode:Code128 bad Data <Ab>"},
      {bcCode128B, "A\tb", false, "TqlxBarcode:Code128 bad Data <A\tb>"},
      {bcCode128B, "Stra\u00dfe", false, "TqlxBarcode:Code128 bad Data <Stra\u00dfe>"},
      {bcCode128C, "12AB", false, "TqlxBarcode:Code128 bad Data <12AB>"},
      {bcCode128C, "1 2", false, "TqlxBarcode:Code128 bad Data <1 2>"},
      {bcCodeEAN128A, "10ab", false, "TqlxBarcode:Code128 bad Data <10ab>"},
      {bcCode39, "abc", false, "TqlxBarcode:Code39 bad Data <abc>"},
      {bcCode39, "AB*C", true, "TqlxBarcode:Code39 bad Data <AB*C>"},
      {bcCode93, "A[B", false, "TqlxBarcode:Code93 bad Data <A[B>"},
      {bcCode93, "}", false, "TqlxBarcode:Code93 bad Data <}>"},
      {bcCode39Extended, "M\u00fcller", false, "TqlxBarcode:Code39 bad Data <M\u00fcller>"},
      {bcCode93Extended, "M\u00fcller", false, "TqlxBarcode:Code93 bad Data <M\u00fcller>"},
      {TqlxBarcodeType(23), "1", false, "TqlxBarcode: wrong BarcodeType"},
  };
  for (const auto &c : cases) {
    TqlxBarcode barcode = Generator(c.type, c.text, c.checksum);
    EXPECT_EQ(ErrorOf(barcode), QString(c.message)) << c.text;
  }
  // A check digit rule meets a letter: the number parser's conversion error.
  TqlxBarcode letters = Generator(bcCodeEAN128B, "AB", true);
  EXPECT_THROW(letters.BuildPattern(), EConvertError);
  TqlxBarcode barcode;
  EXPECT_EQ(barcode.ElementWidth(u'1'), 2);
  EXPECT_THROW(barcode.ElementWidth(u'4'), Exception);
}

TEST(BarcodeGenerator, ChecksumMethodNoneMakesNoCheckDigitAndReadsNone) {
  TqlxBarcode upcA = Generator(bcCodeUPC_A, "03600029145", true);
  upcA.SetCheckSumMethod(csmNone);
  upcA.BuildPattern();
  EXPECT_EQ(upcA.Text(), "003600029145");
  TqlxBarcode itf = Generator(bcCode_2_5_interleaved, "123", true);
  itf.SetCheckSumMethod(csmNone);
  itf.BuildPattern();
  EXPECT_EQ(itf.Text(), "0123");
}

TEST(BarcodeGenerator, BuildingAgainGivesTheSameSymbol) {
  for (TqlxBarcodeType type : {bcCodeEAN128A, bcCodeEAN128C, bcCode_2_5_interleaved, bcCodeUPC_E0}) {
    TqlxBarcode barcode = Generator(type, "12345", true);
    const QString first = barcode.BuildPattern();
    const QString text = barcode.Text();
    EXPECT_EQ(barcode.Width(), barcode.Width());
    EXPECT_EQ(barcode.BuildPattern(), first) << BCdata[type].name;
    EXPECT_EQ(barcode.Text(), text);
  }
}

// Nothing of the text is left out of the symbol: an odd interleaved text is
// the even one with a leading zero, and Code 39 refuses lower case.
TEST(BarcodeGenerator, LeavesOutNothingCode39AndInterleavedCannotShow) {
  TqlxBarcode lower = Generator(bcCode39, "abc");
  EXPECT_THROW(lower.BuildPattern(), Exception);
  TqlxBarcode odd = Generator(bcCode_2_5_interleaved, "12345");
  TqlxBarcode even = Generator(bcCode_2_5_interleaved, "1234");
  TqlxBarcode padded = Generator(bcCode_2_5_interleaved, "012345");
  EXPECT_NE(odd.BuildPattern(), even.BuildPattern());
  EXPECT_EQ(odd.BuildPattern(), padded.BuildPattern());
}

// The MSI check digit is the last digit's four bits before the stop.
TEST(BarcodeGenerator, MsiCheckDigits) {
  const std::pair<const char *, int> cases[] = {{"1234", 4}, {"123", 0}, {"12345", 5}, {"80523", 4}};
  for (const auto &[text, check] : cases) {
    TqlxBarcode barcode = Generator(bcCodeMSI, text);
    const QString pattern = barcode.BuildPattern();
    const QString bits = pattern.mid(pattern.size() - 3 - 8, 8);
    int value = 0;
    for (int i = 0; i < 8; i += 2)
      value = value * 2 + (bits.mid(i, 2) == "60" ? 1 : 0);
    EXPECT_EQ(value, check) << text;
  }
}

TEST(BarcodeGenerator, RatioClampsAndElementWidths) {
  struct TCase {
    TqlxBarcodeType type;
    int modul;
    double ratio;
    double keptRatio;
    int w1, w2, w3;
  } const cases[] = {
      {bcCode39, 1, 1.5, 2, 2, 3, 4},   {bcCode128B, 1, 1.5, 1.5, 2, 3, 4}, {bcCode39, 1, 2.5, 2.5, 2, 3, 4},
      {bcCode39, 1, 3.5, 3, 3, 4, 6},   {bcCode_2_5_matrix, 1, 2, 2.25, 2, 3, 4},
      {bcCode39, 2, 2.5, 2.5, 5, 7, 10},
      // Code 93 keeps its ratio but is made of 1 to 4 modules whatever it is;
      // MSI keeps its ratio and uses it.
      {bcCode93, 1, 1, 1, 2, 3, 4},     {bcCode128B, 2, 3, 3, 4, 6, 8},     {bcCodeMSI, 1, 3, 3, 3, 4, 6},
  };
  for (const TCase &c : cases) {
    TqlxBarcode barcode = Generator(c.type, "12");
    barcode.SetModul(c.modul);
    barcode.SetRatio(c.ratio);
    barcode.BuildPattern();
    EXPECT_DOUBLE_EQ(barcode.Ratio(), c.keptRatio) << c.ratio;
    barcode.BuildPattern();
    EXPECT_DOUBLE_EQ(barcode.Ratio(), c.keptRatio) << "kept";
    EXPECT_EQ(barcode.ElementWidth(u'0'), c.modul);
    EXPECT_EQ(barcode.ElementWidth(u'6'), c.w1) << c.ratio;
    EXPECT_EQ(barcode.ElementWidth(u'2'), c.w2);
    EXPECT_EQ(barcode.ElementWidth(u'D'), c.w3);
  }
  // Widths that do not fit their byte are refused, not wrapped.
  const struct {
    TqlxBarcodeType type;
    int modul;
    double ratio;
  } refused[] = {{bcCode128B, 100, 2.0}, {bcCodeMSI, 1, 500.0}, {bcCode128B, 0, 2.0}, {bcCodeMSI, 1, 0.1}};
  for (auto [type, modul, ratio] : refused) {
    TqlxBarcode barcode = Generator(type, "12");
    barcode.SetModul(modul);
    barcode.SetRatio(ratio);
    EXPECT_TRUE(ErrorOf(barcode).startsWith("TqlxBarcode: element width out of range")) << modul << " " << ratio;
  }
}

} // namespace
