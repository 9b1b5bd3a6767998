// Font metrics for documents and the font files they embed: the values of the
// font's own tables at a 1000-unit em, and collection faces extracted whole.
#include "platform/graphics/font_program.h"
#include "support/test_support.h"

#include <QFile>
#include <QRawFont>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace qlx::test;

namespace {

TEST(FontProgram, MetricsAtAThousandUnitEm) {
  // Liberation Sans (Arial's stand-in): 2048 units, Windows ascent 1854 and
  // descent 434, bounding box -1114 -621 2666 2007 (units).
  const TFontProgramMetrics regular = ReadFontProgramMetrics(GetFontFace("Arial", -1000, {}));
  EXPECT_EQ(regular.Ascent, 905);
  EXPECT_EQ(regular.Descent, -212);
  EXPECT_EQ(regular.Height, 1117);
  EXPECT_EQ(regular.InternalLeading, 117);
  EXPECT_EQ(regular.BBoxLeft, -544);
  EXPECT_EQ(regular.BBoxTop, 980);
  EXPECT_EQ(regular.Weight, 400);
  EXPECT_EQ(regular.ItalicAngle, 0);
  EXPECT_TRUE(regular.TrueTypeOutlines);
  EXPECT_FALSE(regular.Symbolic);

  const TFontProgramMetrics boldItalic = ReadFontProgramMetrics(GetFontFace("Arial", -1000, {fsBold, fsItalic}));
  EXPECT_EQ(boldItalic.Weight, 700);
  EXPECT_EQ(boldItalic.ItalicAngle, -12); // degrees, as the font's post table says
}

TEST(FontProgram, CodePageAdvancesFollowTheCodePage) {
  const TFontFace &face = GetFontFace("Arial", -1000, {});
  // Code 0xC8 is "È" (667 units) in 1252 and "Č" (722) in 1250; 0xE8 is "è"
  // (556) and "č" (500).
  const std::vector<int> western = CodePageAdvances(face, 1252, 0xC8, 0xE8);
  const std::vector<int> central = CodePageAdvances(face, 1250, 0xC8, 0xE8);
  ASSERT_EQ(western.size(), 33u);
  EXPECT_EQ(western.front(), 667);
  EXPECT_EQ(central.front(), 722);
  EXPECT_EQ(western.back(), 556);
  EXPECT_EQ(central.back(), 500);
  EXPECT_EQ(CodePageAdvances(face, 1252, 32, 32), std::vector<int>{278});
}

QByteArray TableOf(const QByteArray &font, const char *tag) { return QRawFont(font, 12).fontTable(tag); }

TEST(FontProgram, EmbedsTrueTypeFilesAndExtractsCollectionFaces) {
  const TFontMatch match = MatchFont("Arial", false, false);
  const QByteArray whole = TrueTypeFontFile(match);
  QFile file(match.file);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(whole, file.readAll());

  // A collection of two faces: a dummy first entry, then the real face, its
  // table offsets moved by the collection header.
  const int header = 20;
  QByteArray collection("ttcf\x00\x01\x00\x00", 8);
  auto append32 = [&](quint32 value) {
    char bytes[4];
    qToBigEndian(value, bytes);
    collection.append(bytes, 4);
  };
  append32(2);
  append32(header);
  append32(header);
  QByteArray moved = whole;
  const int tables = qFromBigEndian<quint16>(moved.constData() + 4);
  for (int i = 0; i < tables; ++i) {
    char *offset = moved.data() + 12 + 16 * i + 8;
    qToBigEndian(qFromBigEndian<quint32>(offset) + header, offset);
  }
  collection += moved;
  ScratchDir dir;
  const QString path = dir.File("pair.ttc");
  WriteFile(path, collection.toStdString());
  const QByteArray extracted = TrueTypeFontFile(TFontMatch{"Liberation Sans", path, 1});
  ASSERT_FALSE(extracted.isEmpty());
  for (const char *tag : {"glyf", "cmap", "head", "hmtx", "OS/2"})
    EXPECT_EQ(TableOf(extracted, tag), TableOf(whole, tag)) << tag;
  EXPECT_TRUE(TrueTypeFontFile(TFontMatch{"Liberation Sans", path, 2}).isEmpty()); // no such face

  // Outlines other than TrueType's are not embedded.
  const QString cff = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";
  if (QFile::exists(cff)) {
    EXPECT_TRUE(TrueTypeFontFile(TFontMatch{"Nimbus Sans", cff, 0}).isEmpty());
  }
}

TEST(FontProgram, CompactOutlineFilesAndTheirTables) {
  const QString cff = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";
  if (!QFile::exists(cff))
    GTEST_SKIP() << "no face with compact outlines is installed";
  const QByteArray program = CompactOutlinesFontFile(TFontMatch{"Nimbus Sans", cff, 0});
  QFile file(cff);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(program, file.readAll());
  EXPECT_TRUE(CompactOutlinesFontFile(MatchFont("Arial", false, false)).isEmpty());
  // A table as the font engine reads it; none of a tag the file lacks.
  for (const char *tag : {"CFF ", "cmap", "head"}) {
    EXPECT_FALSE(FontFileTable(program, tag).isEmpty()) << tag;
    EXPECT_EQ(FontFileTable(program, tag), TableOf(program, tag)) << tag;
  }
  EXPECT_TRUE(FontFileTable(program, "glyf").isEmpty());
  EXPECT_TRUE(FontFileTable(program.left(40), "CFF ").isEmpty()); // cut short
}

} // namespace
