// Layout with the real substituted fonts: the line breaks of the renderer are
// checked against the advances HarfBuzz's hb-shape reports for the same font
// file (no kerning, no ligatures, as the platform measures), and the height
// follows the font size alone.
#include "platform/graphics/canvas.h"
#include "platform/graphics/font_substitution.h"
#include "platform/graphics/qt_surface.h"
#include "report/text/draw_text.h"
#include "support/test_support.h"

#include <QFile>
#include <QImage>
#include <QRawFont>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using qlx::test::HaveTool;
using qlx::test::RunTool;

// Advances of text in font units, one per character, from hb-shape.
std::vector<double> HarfBuzzAdvances(const QString &fontFile, const QString &text) {
  qlx::test::ToolResult result =
      RunTool("hb-shape", {fontFile, text, "--no-glyph-names", "--features=-kern,-liga"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  std::vector<double> advances(std::size_t(text.size()), 0);
  static const QRegularExpression glyph(QStringLiteral("=(\\d+)(?:@-?\\d+,-?\\d+)?\\+(-?\\d+)"));
  auto it = glyph.globalMatch(QString::fromStdString(result.out));
  while (it.hasNext()) {
    QRegularExpressionMatch m = it.next();
    int cluster = m.captured(1).toInt();
    if (cluster >= 0 && cluster < text.size())
      advances[std::size_t(cluster)] += m.captured(2).toDouble();
  }
  return advances;
}

// Width of text in measuring pixels by HarfBuzz.
double HarfBuzzWidth(const QString &fontFile, double unitsPerEm, int emPixels, const QString &text) {
  double sum = 0;
  for (double advance : HarfBuzzAdvances(fontFile, text))
    sum += advance;
  return sum * emPixels / unitsPerEm;
}

struct TFontRow {
  const char *family;
  bool bold;
  int size;
};

TEST(TextLayoutFontsTest, LineBreaksMatchHarfBuzzAdvances) {
  if (!HaveTool("hb-shape"))
    GTEST_SKIP() << "hb-shape (package libharfbuzz-bin) is not installed";
  const QString text = QStringLiteral(
      "The quick brown fox jumps over the lazy dog while seven wizards quietly judge boxing matches, "
      "and a jovial sphinx of black quartz hears my vow before the night falls on Wellington Road.");
  const TFontRow rows[] = {{"Arial", false, 10}, {"Arial", true, 10}, {"Times New Roman", false, 12},
                           {"Courier New", false, 9}, {"Tahoma", false, 8}};
  for (const TFontRow &row : rows) {
    SCOPED_TRACE(row.family);
    TFontMatch match = MatchFont(row.family, row.bold, false);
    QFile file(match.file);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << match.file.toStdString();
    QRawFont raw(file.readAll(), 64);
    double unitsPerEm = raw.unitsPerEm();
    int emPixels = int(std::nearbyint(row.size * 600.0 / 72));

    TFont font;
    font.SetName(row.family);
    font.SetSize(row.size);
    if (row.bold)
      font.SetStyle(TFontStyles{fsBold});
    TqlxDrawText renderer;
    renderer.SetFont(font);
    renderer.SetLayoutOptions(true, false, 0, true, false, false, false);
    renderer.SetSpacing(0, 0, 0);
    const int width = 150;
    renderer.SetGeometry(Rect(0, 0, width, 1000), Rect(0, 0, width, 1000), 1, 1, 1);
    TqlxWideStrings lines;
    lines.Add(text);
    renderer.LayoutText(lines);
    EXPECT_DOUBLE_EQ(renderer.FontHeight(), emPixels / 6.25);

    int count = renderer.Lines().Count();
    ASSERT_GE(count, 3);
    double limit = width * 6.25;
    double widest = 0;
    QStringList joined;
    for (int i = 0; i < count; ++i) {
      QString line = renderer.Lines().Get(i);
      joined << line;
      double lineWidth = HarfBuzzWidth(match.file, unitsPerEm, emPixels, line);
      widest = std::max(widest, lineWidth);
      // Each line fits, and the next word would not have (a pixel of rounding aside).
      EXPECT_LE(lineWidth, limit + 1) << line.toStdString();
      if (i + 1 < count) {
        QString longer = line + ' ' + renderer.Lines().Get(i + 1).section(' ', 0, 0);
        EXPECT_GT(HarfBuzzWidth(match.file, unitsPerEm, emPixels, longer), limit - 1) << longer.toStdString();
      }
    }
    EXPECT_EQ(joined.join(' '), text);
    EXPECT_NEAR(renderer.TextWidth(), widest / 6.25, 1.5 / 6.25);
  }
}

// Horizontal extent of the dark pixels in rows [top, bottom) of image.
std::pair<int, int> InkColumns(const QImage &image, int top, int bottom) {
  int first = image.width(), last = -1;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  return {first, last};
}

TEST(TextLayoutFontsTest, DrawnOnAnImageInThreeAlignments) {
  const TRect area = Rect(20, 10, 220, 90);
  for (int align : {int(haLeft), int(haCenter), int(haRight)}) {
    SCOPED_TRACE(align);
    QImage image(240, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    TCanvas canvas(MakeImageSurface(&image));
    TFont font;
    font.SetName("Arial");
    font.SetSize(12);
    font.SetColor(clBlack);
    TqlxDrawText renderer;
    renderer.SetFont(font);
    renderer.SetLayoutOptions(true, false, 0, true, true, false, false);
    renderer.SetSpacing(0, 0, 0);
    renderer.SetGeometry(area, area, 1, 1, 1);
    TqlxWideStrings lines;
    lines.Add("Wrapped text drawn through the real canvas in three ways");
    renderer.LayoutText(lines);
    ASSERT_GE(renderer.Lines().Count(), 2);
    renderer.DrawLines(canvas, align, vaTop);
    canvas.Surface()->Flush();

    // The first line's ink sits against the left edge, the middle or the right edge.
    auto [first, last] = InkColumns(image, area.Top, area.Top + 16);
    ASSERT_GE(last, first);
    if (align == haLeft)
      EXPECT_NEAR(first, area.Left, 3);
    else if (align == haRight)
      EXPECT_NEAR(last, area.Right - 1, 4);
    else
      EXPECT_NEAR((first + last) / 2.0, (area.Left + area.Right) / 2.0, 3);
    // Nothing is drawn outside the clip rectangle.
    EXPECT_EQ(InkColumns(image, 0, area.Top).second, -1);
    EXPECT_EQ(InkColumns(image, area.Bottom, image.height()).second, -1);
  }
}

} // namespace
