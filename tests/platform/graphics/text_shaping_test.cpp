// Right-to-left and joining scripts on the real canvas: bidirectional order in
// both reading orders, Arabic letters joined, and measuring that follows the
// shaped glyphs.
#include "platform/graphics/canvas.h"
#include "platform/graphics/font_face.h"
#include "platform/graphics/qt_surface.h"
#include "platform/graphics/text_shaping.h"

#include <QImage>
#include <gtest/gtest.h>
#include <set>

namespace {

bool FontInstalled(const QString &family) { return MatchFont(family, false, false).family == family; }

constexpr int Cell = 10; // every UTF-16 unit is drawn ten pixels wide

QImage Blank() {
  QImage image(220, 24, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

void SetFont(TCanvas &canvas, const char *name, TFontStyles style = {}) {
  TFont font;
  font.SetName(name);
  font.SetSize(11);
  font.SetStyle(style);
  canvas.SetFont(&font);
}

// Draws text at x with Cell-wide units and the given options.
void DrawCells(TCanvas &canvas, int x, const QString &text, unsigned options) {
  std::vector<int> dx(std::size_t(text.size()), Cell);
  canvas.ExtTextOut(x, 2, options, nullptr, text, dx.data());
}

QImage Drawn(const char *fontName, const QString &text, unsigned options) {
  QImage image = Blank();
  {
    TCanvas canvas(MakeImageSurface(&image));
    SetFont(canvas, fontName);
    canvas.Brush()->SetStyle(bsClear);
    DrawCells(canvas, 0, text, options);
  }
  return image;
}

// The pieces drawn one after another from the left, each on its own and left
// to right.
QImage DrawnInPieces(const char *fontName, const QStringList &pieces) {
  QImage image = Blank();
  {
    TCanvas canvas(MakeImageSurface(&image));
    SetFont(canvas, fontName);
    canvas.Brush()->SetStyle(bsClear);
    int x = 0;
    for (const QString &piece : pieces) {
      DrawCells(canvas, x, piece, 0);
      x += Cell * int(piece.size());
    }
  }
  return image;
}

} // namespace

TEST(TextShaping, LinesShowTheirRunsInBidirectionalOrder) {
  if (!FontInstalled("Liberation Sans"))
    GTEST_SKIP() << "Liberation Sans is not installed (fonts-liberation2)";
  // Hebrew letters: shin, lamed, vav, final mem.
  const QString shalom = QString::fromUtf8("שלום");
  const QStringList shalomSeen = {QString::fromUtf8("ם"), QString::fromUtf8("ו"), QString::fromUtf8("ל"),
                                  QString::fromUtf8("ש")};
  struct Case {
    const char *what;
    QString text;
    unsigned options;
    QStringList seen; // what shows from left to right
  } cases[] = {
      {"Latin read right to left stays as written", "Hello world, 123", ETO_RTLREADING, {"Hello world, 123"}},
      {"a full stop read right to left goes left", "Hello world.", ETO_RTLREADING, {".", "Hello world"}},
      {"Hebrew reads right to left", shalom, 0, shalomSeen},
      {"Hebrew read right to left", shalom, ETO_RTLREADING, shalomSeen},
      {"mixed, left to right", "abc " + shalom + " 12", 0, QStringList{"abc ", "12", " "} + shalomSeen},
      {"mixed, right to left", "abc " + shalom + " 12", ETO_RTLREADING,
       QStringList{"12", " "} + shalomSeen + QStringList{" ", "abc"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    QImage whole = Drawn("Arial", c.text, c.options);
    EXPECT_NE(whole, Blank()) << "nothing drawn";
    EXPECT_EQ(whole, DrawnInPieces("Arial", c.seen));
  }
}

TEST(TextShaping, ArabicLettersJoin) {
  if (!FontInstalled("DejaVu Sans"))
    GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
  // Arial's stand-in has no Arabic: its letters come from a face that has them.
  // No italic face has Arabic: the upright letters lean instead.
  const struct {
    const char *name;
    TFontStyles style;
  } cases[] = {{"DejaVu Sans", {}}, {"Arial", {}}, {"DejaVu Sans", {fsItalic}}, {"Arial", {fsItalic}}};
  for (const auto &[name, style] : cases) {
    SCOPED_TRACE(std::string(name) + (style.Contains(fsItalic) ? " italic" : ""));
    TCanvas canvas;
    SetFont(canvas, name, style);
    const TFontFace &face = canvas.Face();
    const TFontFace &arabic = GetFontFace("DejaVu Sans", -face.EmPixels(), {});
    // Joined forms are narrower than letters standing alone.
    EXPECT_LT(canvas.TextWidth(QString::fromUtf8("ببب")), 3 * canvas.TextWidth(QString::fromUtf8("ب")));
    // Three behs: final, medial and initial forms from the left; none isolated.
    TShapedText behs = ShapeText(face, QString::fromUtf8("ببب"), false);
    ASSERT_EQ(behs.clusters.size(), 3u);
    std::set<quint32> forms;
    for (const TShapedGlyph &glyph : behs.glyphs) {
      EXPECT_EQ(glyph.face->Match().family, "DejaVu Sans");
      EXPECT_NE(glyph.glyph, arabic.Glyph(0x0628));
      EXPECT_EQ(glyph.face->Style().Contains(fsItalic), style.Contains(fsItalic));
      forms.insert(glyph.glyph);
    }
    EXPECT_EQ(forms.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k)
      EXPECT_EQ(behs.clusters[k].start, int(2 - k)) << "visual order";
    // Lam and alef become one ligature, one cell of two characters.
    TShapedText lamAlef = ShapeText(face, QString::fromUtf8("لا"), false);
    ASSERT_EQ(lamAlef.clusters.size(), 1u);
    EXPECT_EQ(lamAlef.clusters[0].length, 2);
    EXPECT_EQ(lamAlef.clusters[0].glyphCount, 1);
  }
}

TEST(TextShaping, MeasuringFollowsTheShapedGlyphs) {
  if (!FontInstalled("DejaVu Sans"))
    GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
  TCanvas canvas;
  SetFont(canvas, "Arial");
  const TFontFace &face = canvas.Face();
  struct Case {
    const char *text;
    std::vector<int> unitsPerCell; // logical
  } cases[] = {{"لا", {2}}, {"مرحبا", {1, 1, 1, 1, 1}}, {"שָׁלוֹם", {3, 1, 2, 1}}, {"e\u0301x", {2, 1}}};
  for (const Case &c : cases) {
    const QString text = QString::fromUtf8(c.text);
    SCOPED_TRACE(c.text);
    TShapedText shaped = ShapeText(face, text, false);
    double total = 0;
    for (const TShapedCluster &cluster : shaped.clusters)
      total += cluster.advance;
    std::vector<int> extents;
    canvas.TextExtents(text, extents);
    EXPECT_EQ(extents.back(), int(std::nearbyint(total)));
    EXPECT_EQ(canvas.TextWidth(text), extents.back());
    // A cell's later characters take no width of their own.
    std::size_t unit = 0;
    for (int units : c.unitsPerCell) {
      for (int k = 1; k < units; ++k)
        EXPECT_EQ(extents[unit + std::size_t(k)], extents[unit]) << unit + std::size_t(k);
      unit += std::size_t(units);
    }
    EXPECT_EQ(unit, std::size_t(text.size()));
  }
}
