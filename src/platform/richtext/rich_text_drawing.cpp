// Drawing laid-out rich text onto a TCanvas: each run of a line through
// ExtTextOut with the layout's advances, highlights as filled rectangles,
// pictures stretched into their place (metafiles played, a crossed box for
// those that cannot be shown), bullets and numbers beside their paragraphs.
#include "platform/richtext/rich_text.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/metafile.h"
#include "platform/graphics/metafile_player.h"
#include "platform/richtext/rtf_charsets.h"

#include <QGlyphRun>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qlx::richtext {

namespace {

TColor ToColor(const QColor &color) { return TColor(color.red() | (color.green() << 8) | (color.blue() << 16)); }

int Round(double value) { return int(std::lround(value)); }

// The canvas font for a run; super- and subscripts at two thirds, as laid out.
void SetCanvasFont(TCanvas &canvas, const QTextCharFormat &format, const QFont &documentFont) {
  TFont &font = *canvas.Font();
  const QStringList families = format.fontFamilies().toStringList();
  font.SetName(families.isEmpty() ? documentFont.family() : families.first());
  double points = format.fontPointSize() > 0 ? format.fontPointSize() : documentFont.pointSizeF();
  if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript ||
      format.verticalAlignment() == QTextCharFormat::AlignSubScript)
    points = points * 2 / 3;
  font.SetPixelsPerInch(canvas.DpiY());
  font.SetHeight(-std::max(1, Round(points * canvas.DpiY() / 72.0)));
  TFontStyles style;
  if (format.fontWeight() >= QFont::DemiBold)
    style.Include(fsBold);
  if (format.fontItalic())
    style.Include(fsItalic);
  if (format.fontUnderline())
    style.Include(fsUnderline);
  if (format.fontStrikeOut())
    style.Include(fsStrikeOut);
  font.SetStyle(style);
  font.SetCharset(format.hasProperty(CharsetProperty) ? format.intProperty(CharsetProperty) : 1);
  font.SetColor(format.hasProperty(QTextFormat::ForegroundBrush) ? ToColor(format.foreground().color())
                                                                 : clBlack);
}

// Characters whose glyph stands at the character's own place: one glyph
// each, left to right (no marks, surrogates, tabs, objects or right-to-left
// text, whose glyphs do not map one to one).
bool PlacedOneToOne(QStringView text) {
  for (const QChar c : text) {
    if (c.isSurrogate() || c.isMark() || c.unicode() < 0x20 || c == QChar(QChar::ObjectReplacementCharacter) ||
        c == QChar(QChar::LineSeparator))
      return false;
    const QChar::Direction direction = c.direction();
    if (direction == QChar::DirR || direction == QChar::DirAL || direction >= QChar::DirLRE)
      return false;
  }
  return true;
}

// The x of each character of [start, end) of the line and of its end, on the
// canvas. Asking the line for one character's place costs as much as adding
// up the advances before it, so a run of simple text takes its places from
// the line's glyphs at once; the rest asks character by character.
std::vector<double> CharacterPlaces(const QTextLine &line, const QString &blockText, int start, int end,
                                    double originX, double scale) {
  std::vector<double> xs(size_t(end - start + 1));
  int solid = end; // trailing white space has no glyphs in the line's runs
  while (solid > start && blockText[solid - 1].isSpace())
    --solid;
  int from = start;
  if (solid - start > 1 && PlacedOneToOne(QStringView(blockText).mid(start, solid - start))) {
    std::vector<double> glyphXs;
    glyphXs.reserve(size_t(solid - start));
    for (const QGlyphRun &run : line.glyphRuns(start, solid - start))
      for (const QPointF &position : run.positions())
        glyphXs.push_back(position.x());
    if (glyphXs.size() == size_t(solid - start)) {
      std::sort(glyphXs.begin(), glyphXs.end());
      for (size_t i = 0; i < glyphXs.size(); ++i)
        xs[i] = originX + glyphXs[i] * scale;
      from = solid;
    }
  }
  for (int i = from; i <= end; ++i)
    xs[size_t(i - start)] = originX + line.cursorToX(i) * scale;
  return xs;
}

class TLinePainter {
public:
  // scale: canvas pixels per layout unit.
  TLinePainter(TCanvas &canvas, const QTextDocument &document, double scale)
      : canvas_(canvas), document_(document), scale_(scale) {}

  // origin: the block layout's top-left corner on the canvas.
  void DrawLine(const QTextBlock &block, const QTextLine &line, QPointF origin);
  void DrawMarker(const QTextBlock &block, const QTextLine &line, QPointF origin);

private:
  // xs: the x of each character of run and of its end.
  void DrawRun(const QTextCharFormat &format, QStringView run, const double *xs, double baseline);
  void DrawPicture(const QTextImageFormat &format, double x, double baseline);

  TCanvas &canvas_;
  const QTextDocument &document_;
  double scale_;
};

void TLinePainter::DrawLine(const QTextBlock &block, const QTextLine &line, QPointF origin) {
  const QString blockText = block.text();
  const int lineStart = line.textStart(), lineEnd = line.textStart() + line.textLength();
  const double lineTop = origin.y() + line.y() * scale_;
  const double lineBottom = lineTop + line.height() * scale_;
  const double baseline = lineTop + line.ascent() * scale_;
  int lineSolidEnd = lineEnd; // after the line's last character that is not white space
  while (lineSolidEnd > lineStart && blockText[lineSolidEnd - 1].isSpace())
    --lineSolidEnd;
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    const int start = std::max(fragment.position() - block.position(), lineStart);
    const int end = std::min(fragment.position() - block.position() + fragment.length(), lineEnd);
    if (start >= end)
      continue;
    const QTextCharFormat format = fragment.charFormat();
    const std::vector<double> xs = CharacterPlaces(line, blockText, start, end, origin.x(), scale_);
    if (format.isImageFormat()) {
      DrawPicture(format.toImageFormat(), xs[0], baseline);
      continue;
    }
    if (format.hasProperty(QTextFormat::BackgroundBrush)) {
      canvas_.Brush()->SetColor(ToColor(format.background().color()));
      canvas_.Brush()->SetStyle(bsSolid);
      canvas_.FillRect(Rect(Round(xs.front()), Round(lineTop), Round(xs.back()), Round(lineBottom)));
    }
    // Runs of drawable characters; tabs, breaks and objects only move on.
    // An underline or strike-out runs on across the spaces and tabs between
    // words, as far as the line's last word.
    const bool lined = format.fontUnderline() || format.fontStrikeOut();
    int runStart = start;
    for (int i = start; i <= end; ++i) {
      const QChar c = i < end ? blockText[i] : QChar();
      const bool breaks = i == end || c == QChar(QChar::LineSeparator) ||
                          c == QChar(QChar::ObjectReplacementCharacter) ||
                          ((c.isSpace() || c == QLatin1Char('\t')) && (!lined || i >= lineSolidEnd));
      if (!breaks)
        continue;
      if (i > runStart)
        DrawRun(format, QStringView(blockText).mid(runStart, i - runStart), &xs[size_t(runStart - start)], baseline);
      runStart = i + 1;
    }
  }
}

void TLinePainter::DrawRun(const QTextCharFormat &format, QStringView run, const double *xs, double baseline) {
  SetCanvasFont(canvas_, format, document_.defaultFont());
  canvas_.Brush()->SetStyle(bsClear);
  double y = baseline;
  if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
    y -= canvas_.TextMetrics().Ascent / 2.0;
  else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
    y += canvas_.TextMetrics().Descent;
  // The exact places too: drawn larger (through a metafile), each character
  // keeps its place in the line instead of the whole pixel it rounds to here.
  std::vector<int> dx(size_t(run.size()));
  std::vector<double> exactDx(size_t(run.size()));
  for (qsizetype i = 0; i < run.size(); ++i) {
    dx[size_t(i)] = Round(xs[i + 1]) - Round(xs[i]);
    exactDx[size_t(i)] = xs[i + 1] - xs[i];
  }
  const int ascent = canvas_.TextMetrics().Ascent;
  // A tab inside a run (under a line) is drawn as a blank as wide as it.
  QString text = run.toString();
  text.replace(QLatin1Char('\t'), QLatin1Char(' '));
  canvas_.ExtTextOut(Round(xs[0]), Round(y) - ascent, 0, nullptr, text, dx.data(), xs[0], y - ascent, exactDx.data());
}

void TLinePainter::DrawPicture(const QTextImageFormat &format, double x, double baseline) {
  const TRect place = Rect(Round(x), Round(baseline - format.height()), Round(x + format.width()), Round(baseline));
  const QImage image = document_.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
  if (!image.isNull()) {
    canvas_.DrawImage(place, image);
    return;
  }
  // A metafile is played; a picture that cannot be shown keeps its place.
  const QString kind = format.stringProperty(PictureKindProperty);
  const QByteArray bytes = format.property(PictureBytesProperty).toByteArray();
  if ((kind == QLatin1String("wmf") || kind == QLatin1String("emf")) &&
      PlayMetafile(canvas_, std::string_view(bytes.constData(), size_t(bytes.size())), place))
    return;
  DrawMetafilePlaceholder(canvas_, place);
}

void TLinePainter::DrawMarker(const QTextBlock &block, const QTextLine &line, QPointF origin) {
  QTextList *list = block.textList();
  const bool bullet = list->format().style() == QTextListFormat::ListDisc;
  const QString marker = bullet ? QString(QChar(0x2022)) : list->itemText(block);
  QTextCharFormat format = block.charFormat();
  if (block.begin() != block.end())
    format = block.begin().fragment().charFormat();
  format.setVerticalAlignment(QTextCharFormat::AlignNormal);
  format.clearProperty(QTextFormat::FontFamilies);
  SetCanvasFont(canvas_, format, document_.defaultFont());
  canvas_.Brush()->SetStyle(bsClear);
  const double textLeft = origin.x() + line.x() * scale_;
  const double lineTop = origin.y() + line.y() * scale_;
  const double offset = block.blockFormat().doubleProperty(BulletOffsetProperty);
  double x = textLeft + offset;
  if (offset >= 0)
    x = textLeft - canvas_.TextWidth(marker) - canvas_.TextMetrics().AveCharWidth;
  canvas_.TextOut(Round(x), Round(lineTop + line.ascent() * scale_) - canvas_.TextMetrics().Ascent, marker);
}

} // namespace

void TRichText::Draw(TCanvas &canvas, double left, double top, double width, double height) const {
  if (width <= 0 || height <= 0)
    return;
  Layout(width);
  TClipSaver clip(canvas);
  canvas.IntersectClipRect(Rect(Round(left), Round(top), Round(left + width), Round(top + height)));
  TLinePainter painter(canvas, *document_, toPixels_);
  // A first line taller than the rectangle is drawn cut at its bottom: such a
  // line (taller than a page) is a piece of a split text of its own.
  bool first = true;
  for (QTextBlock block = document_->begin(); block.isValid(); block = block.next()) {
    QTextLayout *lines = block.layout();
    const QPointF origin = lines->position() * toPixels_ + QPointF(left, top);
    for (int i = 0; i < lines->lineCount(); ++i, first = false) {
      const QTextLine line = lines->lineAt(i);
      if ((lines->position().y() + line.y() + line.height()) * toPixels_ > height + 0.01 && !first)
        return;
      if (i == 0 && block.textList())
        painter.DrawMarker(block, line, origin);
      painter.DrawLine(block, line, origin);
    }
  }
}

} // namespace qlx::richtext
