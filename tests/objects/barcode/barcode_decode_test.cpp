// Symbols that scanners read: each symbology a decoder knows is drawn at 3
// pixels per module and decoded by zbarimg and ZXingReader; the decoded text
// is the data, with the check digit where the symbology shows it. Every row of
// the Code 128 and Code 93 tables stands in some symbol, as data or as a check
// character.
#include "objects/barcode/barcode.h"
#include "objects/barcode/barcode_decoding.h"
#include "objects/barcode/barcode_tables.h"

#include <gtest/gtest.h>

namespace {

using namespace qlx::test::barcode;

struct TDecodeCase {
  TqlxBarcodeType type;
  QString text;
  bool checksum;
  const char *zbarOptions; // nullptr: zbar does not read the symbology
  QString zbarText;
  const char *zxingFormat; // nullptr: ZXing does not read it
  QString zxingText;
};

// Every printable character of Code 128 set B, and every pair of set C.
QString SetBCharacters() {
  QString text;
  for (char16_t c = 32; c < 127; ++c)
    text += QChar(c);
  return text;
}
QString SetCPairs(int from, int to) {
  QString text;
  for (int i = from; i < to; ++i)
    text += QString::number(i).rightJustified(2, '0');
  return text;
}

// The Code 39 full-ASCII text a decoder reports as it stands, read back.
QString FromFullAscii(const QString &raw) {
  QString text;
  for (qsizetype i = 0; i < raw.size(); ++i) {
    bool found = false;
    for (char16_t c = 0; c < 128 && !found && i + 1 < raw.size(); ++c) {
      const QString replacement = QString::fromLatin1(qlx::barcode::Code39FullAscii[c]);
      if (replacement.size() == 2 && raw.mid(i, 2) == replacement) {
        text += QChar(c);
        ++i;
        found = true;
      }
    }
    if (!found)
      text += raw[i];
  }
  return text;
}

// Code 128 B texts "A" plus one character whose check value is 96 to 101,
// the values no character has: the sum 104 + 33 + 2 × value must meet them.
std::vector<TDecodeCase> Code128CheckValueCases() {
  std::vector<TDecodeCase> cases;
  for (int check = 96; check <= 101; ++check) {
    const int value = ((check - 137 % 103 + 103) * 52) % 103; // 52 is the inverse of 2 modulo 103
    if (value >= 95)
      continue;
    const QString text = "A" + QString(QChar(32 + value));
    cases.push_back({bcCode128B, text, false, "", text, "Code128", text});
  }
  return cases;
}

std::vector<TDecodeCase> Cases() {
  const QString code39All = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
  std::vector<TDecodeCase> cases = Code128CheckValueCases();
  const std::vector<TDecodeCase> tables = {
      {bcCode_2_5_interleaved, "12345678", false, "-Si25.enable=1", "12345678", "ITF", "12345678"},
      {bcCode_2_5_interleaved, "1234567", true, "", "12345670", "ITF", "12345670"},
      {bcCode_2_5_interleaved, "90", false, "-Si25.min-length=2", "90", nullptr, {}},
      {bcCode_2_5_interleaved, "12345", false, "-Si25.enable=1", "012345", "ITF", "012345"},
      {bcCode39, code39All, false, "", code39All, "Code39", code39All},
      {bcCode39, "ABC123", true, "", "ABC123$", "Code39", "ABC123$"},
      {bcCode39Extended, "Hello, World! [a~b]", false, "", "Hello, World! [a~b]", "Code39", "Hello, World! [a~b]"},
      {bcCode128A, "CODE 128 A_^", false, "", "CODE 128 A_^", "Code128", "CODE 128 A_^"},
      {bcCode128B, SetBCharacters(), false, "", SetBCharacters(), "Code128", SetBCharacters()},
      {bcCode128C, SetCPairs(0, 50), false, "", SetCPairs(0, 50), "Code128", SetCPairs(0, 50)},
      {bcCode128C, SetCPairs(50, 100), false, "", SetCPairs(50, 100), "Code128", SetCPairs(50, 100)},
      {bcCode128C, "12345", false, "", "012345", "Code128", "012345"},
      {bcCodeEAN128A, "0112345678901231", false, "", "0112345678901231", "Code128", "0112345678901231"},
      {bcCodeEAN128B, "10abc", false, "", "10abc", "Code128", "10abc"},
      // The check digit is made over the whole text, application identifier included.
      {bcCodeEAN128C, "011234567890123", true, "", "0112345678901230", "Code128", "0112345678901230"},
      {bcCode93, "CODE 93-$/+%.", false, "", "CODE 93-$/+%.", "Code93", "CODE 93-$/+%."},
      {bcCode93, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", false, "", "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", "Code93",
       "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {bcCode93Extended, "code93 [Extended]!", false, "", "code93 [Extended]!", "Code93", "code93 [Extended]!"},
      // A control character takes the one shift the other texts leave out.
      {bcCode93Extended, "a\tb", false, "", "a\tb", "Code93", "a<HT>b"},
      {bcCode128B, "DEL\x7f", false, "", "DEL\x7f", "Code128", "DEL<DEL>"},
      {bcCodeCodabar, "0123456789-$:/.+", false, "", "A0123456789-$:/.+B", "Codabar", "0123456789-$:/.+"},
      {bcCodeEAN8, "1234567", true, "", "12345670", "EAN-8", "12345670"},
      {bcCodeEAN8, "96385074", false, "", "96385074", "EAN-8", "96385074"},
      {bcCodeEAN13, "400638133393", true, "", "4006381333931", "EAN-13", "4006381333931"},
      {bcCodeEAN13, "9780201379624", false, "", "9780201379624", "EAN-13", "9780201379624"},
      {bcCodeUPC_A, "03600029145", true, "-Supca.enable=1", "036000291452", "UPC-A", "036000291452"},
      {bcCodeUPC_E0, "425261", true, "-Supce.enable=1", "04252614", "UPC-E", "04252614"},
      {bcCodeUPC_E0, "654321", false, "-Supce.enable=1", "06543217", "UPC-E", "06543217"},
      {bcCodeUPC_E1, "425261", true, nullptr, {}, "UPC-E", "14252611"},
      {bcCodeUPC_Supp2, "12", false, "-Sean2.enable=1", "12", nullptr, {}},
      {bcCodeUPC_Supp5, "52495", false, "-Sean5.enable=1", "52495", nullptr, {}},
  };
  cases.insert(cases.end(), tables.begin(), tables.end());
  return cases;
}

TEST(BarcodeDecoding, EverySymbologyADecoderKnowsIsRead) {
  QString why;
  for (const TDecodeCase &c : Cases()) {
    TqlxBarcode barcode;
    barcode.SetTyp(c.type);
    barcode.SetText(c.text);
    barcode.SetChecksum(c.checksum);
    barcode.SetRatio(2);
    const QImage image = RenderBarcode(barcode, 3, false);
    // Code 93 readers map the full-ASCII pairs themselves; Code 39 readers leave them.
    const bool fullAscii39 = c.type == bcCode39Extended;
    if (c.zbarOptions) {
      const auto texts = Zbar(image, QString(c.zbarOptions).split(' ', Qt::SkipEmptyParts), why);
      if (!texts)
        GTEST_SKIP() << why.toStdString();
      ASSERT_EQ(texts->size(), 1) << BCdata[c.type].name << " zbar: " << c.text.toStdString();
      EXPECT_EQ(fullAscii39 ? FromFullAscii(texts->front()) : texts->front(), c.zbarText)
          << BCdata[c.type].name << " zbar";
    }
    if (c.zxingFormat) {
      const auto texts = ZXing(image, c.zxingFormat, why);
      if (!texts)
        GTEST_SKIP() << why.toStdString();
      ASSERT_EQ(texts->size(), 1) << BCdata[c.type].name << " ZXing: " << c.text.toStdString();
      EXPECT_EQ(fullAscii39 ? FromFullAscii(texts->front()) : texts->front(), c.zxingText)
          << BCdata[c.type].name << " ZXing";
    }
  }
}

// Symbologies of four element widths (Code 128, Code 93, EAN and UPC) are
// made of 1 to 4 modules: whatever wide-to-narrow ratio the object carries
// (one set for Code 39 before its type changed), they keep those widths and scan.
TEST(BarcodeDecoding, FourWidthSymbologiesKeepTheirModulesAtAnyRatio) {
  const struct {
    TqlxBarcodeType type;
    QString text;
    const char *zbarOptions;
    QString decoded;
  } cases[] = {
      {bcCode128B, "Ratio", "", "Ratio"},
      {bcCodeEAN128C, "0112345678901231", "", "0112345678901231"},
      {bcCode93, "RATIO", "", "RATIO"},
      {bcCode93Extended, "ratio", "", "ratio"},
      {bcCodeEAN8, "96385074", "", "96385074"},
      {bcCodeEAN13, "4006381333931", "", "4006381333931"},
      {bcCodeUPC_A, "036000291452", "-Supca.enable=1", "036000291452"},
      {bcCodeUPC_E0, "425261", "-Supce.enable=1", "04252614"},
      {bcCodeUPC_Supp5, "52495", "-Sean5.enable=1", "52495"},
  };
  QString why;
  for (const auto &c : cases)
    for (const double ratio : {1.0, 2.6, 3.0}) {
      TqlxBarcode barcode;
      barcode.SetTyp(c.type);
      barcode.SetText(c.text);
      barcode.SetRatio(ratio);
      const QImage image = RenderBarcode(barcode, 3, false);
      for (const auto &[element, modules] : {std::pair(u'0', 1), std::pair(u'6', 2), std::pair(u'2', 3), std::pair(u'D', 4)})
        EXPECT_EQ(barcode.ElementWidth(QChar(element)), modules) << BCdata[c.type].name << " " << ratio;
      const auto texts = Zbar(image, QString(c.zbarOptions).split(' ', Qt::SkipEmptyParts), why);
      if (!texts)
        GTEST_SKIP() << why.toStdString();
      EXPECT_EQ(*texts, QStringList{c.decoded}) << BCdata[c.type].name << " " << ratio;
    }
}

} // namespace
