// The symbologies no decoder here reads, against zint: MSI (with its modulo 10
// check digit) and PostNet (data digits only) module by module, 2 of 5
// industrial and matrix by their narrow and wide runs (zint's ratio differs);
// and what the decoders do not show: EAN-128's leading FNC1.
#include "objects/barcode/barcode.h"
#include "objects/barcode/barcode_decoding.h"

#include <gtest/gtest.h>

namespace {

using namespace qlx::test::barcode;

TqlxBarcode ZintGenerator(TqlxBarcodeType type, const QString &text) {
  TqlxBarcode barcode;
  barcode.SetTyp(type);
  barcode.SetText(text);
  barcode.SetRatio(2);
  return barcode;
}

// Runs of one colour as "bar/space, narrow/wide": "B" "b" "S" "s" (capital wide).
QString RunClasses(const QString &modules) {
  QList<std::pair<QChar, int>> runs;
  for (QChar module : modules) {
    if (!runs.isEmpty() && runs.back().first == module)
      ++runs.back().second;
    else
      runs.append({module, 1});
  }
  while (!runs.isEmpty() && runs.back().first == u'0')
    runs.removeLast();
  int narrow = INT_MAX;
  for (const auto &run : runs)
    narrow = std::min(narrow, run.second);
  QString classes;
  for (const auto &[module, length] : runs) {
    const bool wide = length > narrow;
    classes += module == u'1' ? (wide ? u'B' : u'b') : (wide ? u'S' : u's');
  }
  return classes;
}

TEST(BarcodeAgainstZint, MsiModuleByModule) {
  for (const char *text : {"1234", "123", "12345", "80523"}) {
    QString why;
    const auto rows = ZintModules({"-b", "47", "--vers=1"}, text, why);
    if (!rows)
      GTEST_SKIP() << why.toStdString();
    TqlxBarcode barcode = ZintGenerator(bcCodeMSI, text);
    const QString ours = PatternModules(barcode, barcode.BuildPattern());
    ASSERT_EQ(rows->size(), 1);
    EXPECT_EQ(rows->front().left(ours.size()), ours) << text;
    EXPECT_FALSE(rows->front().mid(ours.size()).contains(u'1')) << text;
  }
}

TEST(BarcodeAgainstZint, PostNetBarByBarWithoutZintsCheckDigit) {
  for (const char *text : {"12", "55555", "9876543210"}) {
    QString why;
    const auto rows = ZintModules({"-b", "40"}, text, why);
    if (!rows)
      GTEST_SKIP() << why.toStdString();
    ASSERT_EQ(rows->size(), 2);
    // zint: a bar every second module, tall where the top row has it.
    QString zint;
    for (qsizetype i = 0; i < rows->at(1).size(); i += 2)
      if (rows->at(1)[i] == u'1')
        zint += rows->at(0)[i] == u'1' ? u'T' : u'h';
    const qsizetype digits = qsizetype(strlen(text));
    zint.remove(1 + 5 * digits, 5); // the check digit zint adds
    TqlxBarcode barcode = ZintGenerator(bcCodePostNet, text);
    QString ours;
    for (QChar element : barcode.BuildPattern())
      if (element.unicode() >= u'5')
        ours += element == u'5' ? u'T' : u'h';
    EXPECT_EQ(ours, zint) << text;
  }
}

TEST(BarcodeAgainstZint, TwoOfFiveIndustrialAndMatrixByRunClasses) {
  const struct {
    TqlxBarcodeType type;
    const char *symbology;
  } kinds[] = {{bcCode_2_5_industrial, "7"}, {bcCode_2_5_matrix, "2"}};
  for (const auto &kind : kinds)
    for (const char *text : {"12", "0123456789", "5"}) {
      QString why;
      const auto rows = ZintModules({"-b", kind.symbology}, text, why);
      if (!rows)
        GTEST_SKIP() << why.toStdString();
      TqlxBarcode barcode = ZintGenerator(kind.type, text);
      EXPECT_EQ(RunClasses(PatternModules(barcode, barcode.BuildPattern())), RunClasses(rows->front()))
          << BCdata[kind.type].name << " " << text;
    }
}

// The leading FNC1 that makes Code 128 an EAN-128 symbol is invisible to the
// decoders, which read the same text without it: zint's GS1-128, which keeps
// to set B for these texts, shows it module by module.
TEST(BarcodeAgainstZint, Ean128BModuleByModule) {
  const struct {
    const char *ours, *zint;
  } texts[] = {{"91AbCdEf", "[91]AbCdEf"}, {"10abc", "[10]abc"}, {"21x-7/y", "[21]x-7/y"}};
  for (const auto &text : texts) {
    QString why;
    const auto rows = ZintModules({"-b", "16", "--gs1nocheck"}, text.zint, why);
    if (!rows)
      GTEST_SKIP() << why.toStdString();
    TqlxBarcode barcode = ZintGenerator(bcCodeEAN128B, text.ours);
    const QString ours = PatternModules(barcode, barcode.BuildPattern());
    ASSERT_EQ(rows->size(), 1);
    EXPECT_EQ(rows->front().left(ours.size()), ours) << text.ours;
    EXPECT_FALSE(rows->front().mid(ours.size()).contains(u'1')) << text.ours;
  }
}

} // namespace
