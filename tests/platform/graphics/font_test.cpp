// Font substitution through fontconfig and measuring with the substituted faces.
#include "platform/graphics/canvas.h"
#include "platform/graphics/font_face.h"
#include "support/test_support.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Checks which installed fonts stand in for the requested names and how text is measured with
// them. MatchFont turns a name and style into a family and file, GetFontFace gives the face for a
// name, height and style, and a canvas measures with the face of its current font. Installed
// counts a family as present when a match for it comes back under its own name, because an unknown
// name still yields some other family. Tests that need particular fonts skip themselves where
// these are absent.
bool Installed(const QString &family) { return MatchFont(family, false, false).family == family; }

} // namespace

TEST(FontSubstitution, WindowsFamiliesMapToMetricCompatibleOnes) {
  struct Case {
    const char *name;
    const char *family;
  } cases[] = {{"Arial", "Liberation Sans"},          {"arial", "Liberation Sans"},
               {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
               {"Tahoma", "Tahoma"},                  {"MS Sans Serif", "Tahoma"},
               {"Verdana", "Verdana"}};
  for (const Case &c : cases)
    EXPECT_EQ(SubstituteFontFamily(c.name), QString(c.family)) << c.name;
}

TEST(FontSubstitution, ArialResolvesToTheLiberationSansFaces) {
  if (!Installed("Liberation Sans"))
    GTEST_SKIP() << "Liberation Sans is not installed (fonts-liberation2)";
  TFontMatch regular = MatchFont("Arial", false, false);
  TFontMatch bold = MatchFont("Arial", true, false);
  EXPECT_EQ(regular.family, "Liberation Sans");
  EXPECT_FALSE(regular.bold);
  EXPECT_TRUE(bold.bold);
  // Bold has to come from a file of its own, not from the regular face made heavier.
  EXPECT_NE(regular.file, bold.file);
  EXPECT_TRUE(QFile::exists(regular.file));
  // An unknown family still matches some font, so callers get a usable family name.
  EXPECT_FALSE(MatchFont("NoSuchFamilyAnywhere", false, false).family.isEmpty());
}

TEST(FontSubstitution, WineFontsStandInForTahomaAndMsSansSerif) {
  if (!QFile::exists(WineFontsFolder() + "/tahoma.ttf"))
    GTEST_SKIP() << "Wine's fonts are not installed (fonts-wine)";
  EXPECT_EQ(MatchFont("Tahoma", false, false).family, "Tahoma");
  EXPECT_TRUE(MatchFont("Tahoma", true, false).bold);
  EXPECT_EQ(MatchFont("MS Sans Serif", false, false).family, "Tahoma");
  // Tahoma has no italic face: it is slanted when drawn, its advances stay.
  const TFontFace &italic = GetFontFace("Tahoma", -11, {fsItalic});
  EXPECT_TRUE(italic.SyntheticItalic());
  EXPECT_DOUBLE_EQ(italic.Advance('W'), GetFontFace("Tahoma", -11, {}).Advance('W'));
}

TEST(FontSubstitution, FacesOfBitmapsOnlyGiveWayToScalableOnes) {
  if (!QFile::exists(WineFontsFolder() + "/courier.ttf"))
    GTEST_SKIP() << "Wine's fonts are not installed (fonts-wine)";
  // Wine's "Courier" holds bitmaps only.
  TFontMatch courier = MatchFont("Courier", false, false);
  // Any other file will do; which font replaces it depends on what is installed.
  EXPECT_NE(courier.file, WineFontsFolder() + "/courier.ttf");
}

TEST(FontMeasuring, ASynthesisedBoldIsOnePixelWiderPerCharacter) {
  TFontMatch regularFace = MatchFont("Marlett", false, false);
  // The test needs a family that is present but has no bold file, so it also skips when the bold
  // match is a real bold face.
  if (regularFace.family != "Marlett" || MatchFont("Marlett", true, false).bold)
    GTEST_SKIP() << "no font without a bold face is installed (Wine's Marlett)";
  const TFontFace &regular = GetFontFace("Marlett", -20, {});
  const TFontFace &bold = GetFontFace("Marlett", -20, {fsBold});
  EXPECT_TRUE(bold.SyntheticBold());
  EXPECT_DOUBLE_EQ(bold.Advance('a'), regular.Advance('a') + 1);
  int width = regular.TextWidth(u"aaaa");
  // Four characters, each one pixel wider. The addition is a whole pixel, so it comes through the
  // rounding of the total unchanged.
  EXPECT_EQ(bold.TextWidth(u"aaaa"), width + 4);
}

TEST(FontMeasuring, HelloInArialIsMeasuredAsLiberationSansAndAsHarfBuzzShapesIt) {
  if (!Installed("Liberation Sans"))
    GTEST_SKIP() << "Liberation Sans is not installed (fonts-liberation2)";
  TFont font;
  font.SetName("Arial");
  // 10 points are 10 * 96 / 72 = 13.33 pixels, rounded to 13. The negative sign means the em size
  // and not the height of the character cell.
  font.SetSize(10); // 96 dpi: height -13
  TCanvas canvas;
  canvas.SetFont(&font);
  const TFontFace &arial = canvas.Face();
  const TFontFace &liberation = GetFontFace("Liberation Sans", -13, {});
  EXPECT_EQ(arial.EmPixels(), 13);
  EXPECT_EQ(arial.Match().file, liberation.Match().file);
  EXPECT_EQ(canvas.TextWidth(u"Hello"), liberation.TextWidth(u"Hello"));

  std::vector<int> extents;
  canvas.TextExtents(u"Hello", extents);
  int advances[5];
  arial.Advances(u"Hello", advances);
  int sum = 0;
  for (int i = 0; i < 5; ++i) {
    sum += advances[i];
    // Extents are running totals: entry i is the width of the first i + 1 characters, and the
    // whole-pixel advances must add up to exactly these.
    EXPECT_EQ(sum, extents[i]) << i;
  }
  EXPECT_EQ(sum, canvas.TextWidth(u"Hello"));
  // Liberation Sans keeps Arial's vertical metrics (ascent 1854, descent 434 of 2048).
  EXPECT_EQ(canvas.TextExtent(u"Hello"), (TSize{sum, 15}));
  // At 13 pixels the ascent is 1854 * 13 / 2048 = 11.77, rounded to 12, and the descent 2.75,
  // rounded to 3. Together they give the height of 15, and 15 - 13 leaves 2 as internal leading.
  EXPECT_EQ(canvas.TextMetrics().Ascent, 12);
  EXPECT_EQ(canvas.TextMetrics().InternalLeading, 2);

  // The comparisons above have already run by now; only the check against HarfBuzz is left out.
  if (!qlx::test::HaveTool("hb-shape"))
    GTEST_SKIP() << "hb-shape is not installed (libharfbuzz-bin)";
  int unitsPerEm = int(arial.RawFont().unitsPerEm());
  // At a font size equal to the units per em the advances come back in font units, not yet rounded
  // to pixels. Kerning is switched off because the canvas's widths are compared without it.
  qlx::test::ToolResult shaped = qlx::test::RunTool(
      "hb-shape", {"--font-size=" + QString::number(unitsPerEm), "--features=-kern", "--output-format=json",
                   "--no-glyph-names", arial.Match().file, "Hello"});
  ASSERT_EQ(shaped.exitCode, 0) << shaped.err;
  QJsonArray glyphs = QJsonDocument::fromJson(QByteArray::fromStdString(shaped.out)).array();
  ASSERT_EQ(glyphs.size(), 5);
  double total = 0;
  for (int i = 0; i < 5; ++i) {
    total += glyphs[i].toObject()["ax"].toDouble() * 13.0 / unitsPerEm;
    // The running total is rounded, not each advance, so rounding errors do not pile up along the
    // text.
    EXPECT_EQ(extents[i], int(std::nearbyint(total))) << i;
  }
}

TEST(FontMeasuring, HeightsSelectTheEmSizeLikeThePlatform) {
  if (!Installed("Liberation Sans"))
    GTEST_SKIP() << "Liberation Sans is not installed (fonts-liberation2)";
  // A negative height is the em size itself, a positive one the cell height. For 16 the em is 14,
  // since its ascent of 13 and descent of 3 fill the cell exactly. Height 0 gives the same em as
  // 16, and absurd sizes stop at MaxFontPixels.
  struct Case {
    int height;
    int em;
  } cases[] = {{-13, 13}, {-83, 83}, {16, 14}, {0, 14}, {-100000, TFontFace::MaxFontPixels}};
  for (const Case &c : cases)
    EXPECT_EQ(GetFontFace("Arial", c.height, {}).EmPixels(), c.em) << c.height;
}

// Documents size text in points: a height given as the character cell (or
// none) has a negative or zero Size, which a reader mirrors or hides.
TEST(FontMeasuring, EmPointsArePositiveForEitherKindOfHeight) {
  if (!Installed("Liberation Sans"))
    GTEST_SKIP() << "Liberation Sans is not installed (fonts-liberation2)";
  // Points are em pixels * 72 / pixels per inch, rounded: 18 pixels at 96 give 13.5, so 14, and 14
  // pixels give 10.5, so 11. One pixel gives 0.75 and becomes 1, not 0. At 72 per inch pixels and
  // points are equal.
  struct Case {
    int height, pixelsPerInch, emPixels, emPoints;
  } cases[] = {{-20, 96, 20, 15}, {-1, 96, 1, 1}, {20, 96, 18, 14}, {16, 96, 14, 11}, {0, 96, 14, 11}, {20, 72, 18, 18}};
  for (const Case &c : cases) {
    TFont font;
    font.SetName("Arial");
    font.SetPixelsPerInch(c.pixelsPerInch);
    font.SetHeight(c.height);
    EXPECT_EQ(FontEmPixels(font), c.emPixels) << c.height;
    EXPECT_EQ(FontEmPoints(font), c.emPoints) << c.height << " at " << c.pixelsPerInch;
  }
}

TEST(FontMeasuring, FacesAreCachedAndSurrogatePairsShareOneAdvance) {
  // The addresses are compared, so the cache has to return the same object for the same face. The
  // reference is used again after other faces are made, so making faces must not move or drop this
  // one.
  const TFontFace &a = GetFontFace("Arial", -20, {fsItalic});
  EXPECT_EQ(&a, &GetFontFace("Arial", -20, {fsItalic, fsUnderline})); // underline does not change the face
  EXPECT_NE(&a, &GetFontFace("Arial", -20, {}));
  EXPECT_NE(&a, &GetFontFace("Arial", -21, {fsItalic}));

  QString text = QString("a") + QString::fromUcs4(U"\U0001F600") + "b";
  // The emoji lies outside the 16-bit range and takes two UTF-16 units, so three characters give
  // four extents.
  ASSERT_EQ(text.size(), 4);
  std::vector<int> extents(4);
  a.Extents(text, extents.data());
  // Both halves of the pair report the same running width, the one after the whole character, so
  // no position falls inside it.
  EXPECT_EQ(extents[1], extents[2]);
  EXPECT_LT(extents[0], extents[1]);
  EXPECT_LT(extents[2], extents[3]);
  EXPECT_EQ(a.TextWidth(u""), 0);
}
