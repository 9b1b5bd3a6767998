// The text way of a page: a text object's fill, frame and wrapped lines, each
// line as bytes of its font's code page placed where the text renderer puts it,
// or, beyond the code page, as the glyphs the canvas draws.
#include "export/pdf/pdf_charsets.h"
#include "export/pdf/pdf_font.h"
#include "export/pdf/pdf_file.h"
#include "export/pdf/pdf_output.h"
#include "export/pdf/pdf_page.h"
#include "export/pdf/pdf_page_writer.h"
#include "platform/graphics/font_face.h"
#include "platform/graphics/font_program.h"
#include "platform/graphics/text_shaping.h"
#include "platform/rtl/code_pages.h"
#include "report/objects/memo_view.h"
#include "report/text/draw_text.h"
#include "report/text/shared_draw_text.h"

#include <QHash>
#include <QPointF>
#include <QRawFont>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
#include <vector>

namespace {

// How far the canvas slants a face without italic: a fifth of the height above the baseline.
constexpr double kSyntheticSlant = 0.2;
// The pixel by which the canvas thickens a face without bold, in points.
constexpr double kSyntheticBoldStroke = 0.75;

// Whether the face's outlines are compact (CFF), read once per font file.
bool HasCompactOutlines(const TFontFace &face) {
  static std::mutex lock;
  static QHash<QString, bool> known;
  const QString key = face.Match().file + QLatin1Char('#') + QString::number(face.Match().index);
  std::lock_guard guard(lock);
  if (const auto it = known.constFind(key); it != known.cend())
    return *it;
  const bool compact = !CompactOutlinesFontFile(face.Match()).isEmpty();
  known.insert(key, compact);
  return compact;
}

// The top of line i's cell where the canvas puts it: the lines, a line height
// (spacing included) apart, start at the top of the text's room, or lower by
// all or half of what they leave of it when aligned to the bottom or the middle.
double LineTop(TqlxVAlign align, int i, int count, double room, double top, double lineHeight) {
  const double spare = room - count * lineHeight;
  const double first = align == vaBottom ? top + spare : align == vaCenter ? top + spare / 2 : top;
  return first + i * lineHeight;
}

// A line in the order its characters appear from left to right.
QString VisualOrder(const QString &line, const TFont &font, bool rightToLeftReading) {
  const TShapedText shaped =
      ShapeText(GetFontFace(font.Name(), font.Height(), font.Style()), line, rightToLeftReading);
  QString visual;
  visual.reserve(line.size());
  for (const TShapedCluster &cluster : shaped.clusters)
    visual += QStringView(line).mid(cluster.start, cluster.length);
  return visual;
}

// True when every character of a line in display order is one glyph of its own:
// none carries a mark or joins its neighbours. Hebrew letters stand alone.
bool OneGlyphEach(QStringView visual) {
  for (qsizetype i = 0; i < visual.size(); ++i) {
    const char16_t c = visual[i].unicode();
    const bool hebrew = (c >= 0x05D0 && c <= 0x05F4) || c == 0x05BE || c == 0x05C0 || c == 0x05C3 || c == 0x05C6;
    if (!hebrew && NeedsShaping(visual.mid(i, 1)))
      return false;
  }
  return true;
}

// The lines of a wrapped text, each ended by CR LF (the last one may lack it).
template <typename Lines> void SplitWrappedLines(QStringView text, Lines &lines) {
  qsizetype start = 0;
  for (qsizetype i = 0; i + 1 < text.size(); ++i)
    if (text[i] == u'\r' && text[i + 1] == u'\n') {
      lines.push_back(text.mid(start, i - start));
      start = i + 2;
      ++i;
    }
  if (start < text.size())
    lines.push_back(text.mid(start));
}

// Where a turned text's lines start, by the text renderer's rules (in
// unrounded pixels): the corner of the text box the first line starts from,
// moved across the lines by the vertical alignment. A line starts at the top
// left corner of its turned cell; the next one lies a line height further
// across.
struct TTurnedLines {
  double x = 0, y = 0;   // the first line's start
  double lineWidth = 0;  // the room along each line
  double sinT = 0, cosT = 1;

  TTurnedLines(int degrees, double left, double top, double right, double bottom, double blockHeight,
               TqlxVAlign vAlign) {
    const double radians = degrees * M_PI / 180;
    sinT = std::sin(radians);
    cosT = std::cos(radians);
    const double c = std::abs(cosT), s = std::abs(sinT), h = blockHeight;
    const bool square = degrees % 90 == 0;
    double &w = lineWidth;
    double across = 0; // the room across the lines
    if (!square)
      w = (right - left - s * h) / c;
    if (degrees < 90) {
      x = left, y = top + s * w, across = h + bottom - y - c * h;
    } else if (degrees == 90) {
      x = left, y = bottom, w = bottom - top, across = right - left;
    } else if (degrees < 180) {
      x = left + c * w, y = bottom, across = h + bottom - top - (c * h + s * w);
    } else if (degrees == 180) {
      x = right, y = bottom, w = right - left, across = bottom - top;
    } else if (degrees < 270) {
      x = right, y = bottom - s * w, across = h + y - top - c * h;
    } else if (degrees == 270) {
      x = right, y = top, w = bottom - top, across = right - left;
    } else {
      x = left + s * h, y = top, across = h + bottom - top - (s * w + c * h);
    }
    double u = -1, v = 0;
    if (square)
      u = cosT, v = sinT;
    else if (degrees < 90 || degrees > 270)
      u = 1;
    const double d = vAlign == vaBottom ? across - h : vAlign == vaCenter ? (across - h) / 2 : 0;
    y += u * d;
    x += v * d;
  }

  // The baseline start of line i, moved along the line by shift.
  QPointF Baseline(int i, double lineHeight, double shift, double ascent) const {
    return {x + i * lineHeight * sinT + shift * cosT + ascent * sinT,
            y + i * lineHeight * cosT - shift * sinT + ascent * cosT};
  }
};

// How far a clipped text's box grows on each side for its frame: the frame's
// width; a pixel for a negative one, drawn as the thinnest line on the edge.
double ClipGrowth(const TqlxCustomMemoView &memo) {
  const double width = memo.Frame()->Width();
  return width < 0 ? 1 : width;
}

} // namespace

void TqlxPDFPage::AddText(TqlxCustomMemoView &memo) {
  const double left = memo.AbsLeft(), top = memo.AbsTop();
  const double f = ClipGrowth(memo);
  Put("q");
  // A text that is not clipped shows what runs past its box, as on the canvas.
  if (memo.Clipped()) {
    PutOp({X(left - f), Y(top + memo.Height() + f), (2 * f + memo.Width()) * 0.75, (2 * f + memo.Height()) * 0.75},
          "re");
    Put("W");
    Put("n");
  }
  double boxWidth = memo.Width(), boxHeight = memo.Height();
  const TqlxFrame &frame = *memo.Frame();
  if (frame.DropShadow()) {
    const double s = frame.ShadowWidth();
    boxWidth -= s;
    boxHeight -= s;
    PutColor(frame.ShadowColor(), "rg");
    PutColor(frame.ShadowColor(), "RG");
    PutOp({X(left + memo.Width() - s), Y(top + memo.Height()), s * 0.75, (memo.Height() - s) * 0.75}, "re");
    Put("B");
    PutOp({X(left + s), Y(top + memo.Height()), (memo.Width() - s) * 0.75, s * 0.75}, "re");
    Put("B");
  }
  const TColor fill = memo.Highlight()->Active() ? memo.Highlight()->Color() : memo.Color();
  if (fill != clNone) {
    PutColor(fill, "rg");
    PutOp({X(left), Y(top + boxHeight), boxWidth * 0.75, boxHeight * 0.75}, "re");
    Put("f");
  }
  AddFrame(memo, left, top);
  AddTextLines(memo, left, top, boxWidth, boxHeight);
  Put("Q");
}

void TqlxPDFPage::AddTextLines(TqlxCustomMemoView &memo, double left, double top, double boxWidth,
                               double boxHeight) {
  // Glyphs in visual order are shaped by the exporting thread.
  if (aside_ && memo.RTLReading())
    throw TqlxPDFPageLeft();
  bool oneLine = false;
  const QString wrapped =
      aside_ ? memo.WrappedLines(aside_->LayoutRenderer(), oneLine) : memo.WrappedLines(oneLine);
  QVarLengthArray<QStringView, 16> lines;
  if (oneLine)
    lines.push_back(wrapped);
  else
    SplitWrappedLines(wrapped, lines);
  if (lines.isEmpty())
    return;
  // Laying out a text that sets its own width may have moved it.
  if (memo.AutoWidth()) {
    left = memo.AbsLeft();
    top = memo.AbsTop();
  }
  const TFont &font = memo.Highlight()->Active() ? *memo.Highlight()->Font() : *memo.Font();
  const TTextFont &textFont = TextFont(font);
  content_ += textFont.selection;
  const int codePage = textFont.codePage, size = textFont.size;
  const TColor fontColor = font.Color() == clNone ? TColor(0) : font.Color();
  const double charSpacing = memo.CharSpacing();
  if (charSpacing != 0)
    PutOp({charSpacing * 0.75}, "Tc");

  // As the text renderer has them: a line's height is the font's and the spacing.
  const double fontHeight = textFont.fontHeight, lineHeight = fontHeight + memo.LineSpacing();
  const double ascent = textFont.ascent;
  // Only aligned and underlined texts are measured: the shared renderer is
  // taken for them alone.
  std::optional<TqlxTextLock> lock;
  TqlxDrawText *renderer = nullptr;
  auto measure = [&](QStringView text) {
    if (text.isEmpty())
      return 0.0;
    if (!renderer) {
      renderer = &MeasuringRenderer();
      if (!aside_)
        lock.emplace(*renderer);
      renderer->SetFont(font);
    }
    std::vector<int> &extents = Building().extents;
    if (extents.size() < std::size_t(text.size()))
      extents.resize(std::size_t(text.size()));
    renderer->Metrics().Extents(renderer->MeasureFont(), text, extents.data());
    return extents[std::size_t(text.size()) - 1] / TqlxDrawText::MeasureFactor;
  };

  const double xL = X(left), xR = X(left + boxWidth);
  const double gapX = memo.GapX(), gapY = memo.GapY();
  if (memo.Underlines() && lineHeight > 0) {
    const int n = int(memo.Height() / lineHeight);
    for (int i = 0; i <= n; ++i) {
      const double y = Y(LineTop(vaTop, i, n, 0, top + gapY + 1, lineHeight) + fontHeight);
      PutColor(memo.Frame()->Color(), "RG");
      PutLineWidth(memo.Frame()->Width());
      PutOp({xL, y}, "m");
      PutOp({xR, y}, "l");
      Put("S");
    }
  }

  const int count = int(lines.size());
  const int rotation = (memo.Rotation() % 360 + 360) % 360;
  std::optional<TTurnedLines> turned;
  if (rotation != 0)
    turned.emplace(rotation, left + gapX, top + gapY, left + boxWidth - gapX, top + boxHeight - gapY,
                   count * lineHeight, memo.VAlign());
  // Where a clipped unturned text is cut (AddText clips it to its box grown by the frame).
  std::optional<double> clipTop, clipBottom;
  if (memo.Clipped() && !turned) {
    clipTop = memo.AbsTop() - ClipGrowth(memo);
    clipBottom = memo.AbsTop() + memo.Height() + ClipGrowth(memo);
  }
  // Justified lines are written flush to the side the text is read from, as
  // the canvas places a justified paragraph's last line.
  const TqlxHAlign align = memo.HAlign() == haBlock && memo.RTLReading() ? haRight : memo.HAlign();
  QString untabbed, visual;
  for (int i = 0; i < count; ++i) {
    QStringView line = lines[i];
    // A tab advances as a blank does on the canvas; the fonts have no glyph for it.
    if (line.contains(u'\t')) {
      untabbed = line.toString().replace(u'\t', u' ');
      line = untabbed;
    }
    const QStringView logical = line;
    const bool shaped = memo.RTLReading() || NeedsShaping(logical);
    if (shaped) {
      if (aside_)
        throw TqlxPDFPageLeft();
      visual = VisualOrder(logical.toString(), font, memo.RTLReading());
      line = visual;
    }
    // A line of blanks writes nothing.
    if (std::all_of(line.begin(), line.end(), [](QChar c) { return c.isSpace(); }))
      continue;
    // A piece that goes on with a paragraph was wrapped at the full width: its
    // first line is no paragraph start and takes no indent.
    const double indent = i == 0 && !memo.FirstParaBreak() ? memo.ParagraphGap() : 0;
    const double avail = boxWidth - 2 * gapX - indent;
    const double textStart = left + gapX + size * 0.01 + gapX / 2 + indent;
    double width = 0;
    double textLeft = textStart;
    if (align == haCenter || align == haRight) {
      width = measure(logical) + charSpacing * line.size();
      textLeft = align == haCenter ? textStart + (avail - width) / 2 : textStart + avail - width;
    }
    double x = X(textLeft);
    if (align == haRight)
      x += charSpacing * 0.75;
    // The renderer draws a line from the top of its cell, so the baseline is
    // the cell's top plus the ascent of the face it draws with.
    // The canvas's text rectangle reaches one pixel past the gaps.
    const double cellTop = LineTop(memo.VAlign(), i, count, boxHeight - 2 * gapY + 1, top + gapY, lineHeight);
    // A line wholly outside the clip would only be found or copied, never seen.
    if (clipTop && (cellTop >= *clipBottom || cellTop + ascent + textFont.descent <= *clipTop))
      continue;
    const double y = Y(cellTop + ascent);
    Put("BT");
    TTextLine textLine{x, y, 1, 0, fontColor, charSpacing * 0.75, textFont.syntheticBold, textFont.syntheticItalic};
    if (turned) {
      // Turned lines start where the canvas starts them, along their own direction.
      double shift = indent;
      if (align == haCenter || align == haRight) {
        const double room = turned->lineWidth - indent - width;
        shift += align == haCenter ? room / 2 : room;
      }
      const QPointF start = turned->Baseline(i, lineHeight, shift, ascent);
      textLine.x = X(start.x());
      textLine.y = Y(start.y());
      textLine.cosT = turned->cosT;
      textLine.sinT = turned->sinT;
    }
    if (!turned && !textLine.slanted)
      PutOp({x, y}, "Td");
    else
      PutTextMatrix(textLine, 0, textLine.slanted);
    if (textLine.bold)
      PutThickened(true, fontColor);
    // A code page's bytes show one glyph each, left to right: letters that join,
    // carry marks or read right to left are shaped glyphs even where the font's
    // code page has them.
    if (!textFont.glyphsOnly && (!shaped || OneGlyphEach(line)) && !DrawnInAnotherFace(line, font) &&
        AppendPdfHexText(content_, line, codePage)) {
      content_.append(" Tj\r\n", 5);
    } else {
      AppendGlyphRuns(logical, font, memo.RTLReading(), textFont, textLine);
    }
    // The rendering mode outlasts the text object: the next line starts filling.
    if (textLine.bold)
      PutThickened(false, fontColor);
    Put("ET");
    // Underline below the baseline, strike-out through the middle of the small letters.
    for (const auto &[style, rise] : {std::pair(fsUnderline, -0.12), std::pair(fsStrikeOut, 0.26)}) {
      if (!font.Style().Contains(style) || rotation != 0)
        continue;
      const double lineY = y + size * rise;
      PutColor(fontColor, "RG");
      PutOp({size * 0.08}, "w");
      PutOp({x, lineY}, "m");
      PutOp({(line.size() * charSpacing + measure(logical)) * 0.75 + x, lineY}, "l");
      Put("S");
    }
  }
}

const TqlxPDFPage::TTextFont &TqlxPDFPage::TextFont(const TFont &font) {
  TBuilding &building = Building();
  TTextFont &known = building.textFont;
  if (building.textFontKnown && known.data == font.Data() && known.pixelsPerInch == font.PixelsPerInch())
    return known;
  const TFontFace &face = GetFontFace(font.Name(), font.Height(), font.Style());
  const bool glyphsOnly = file_.EmbeddedFonts && HasCompactOutlines(face);
  // Glyph runs are the exporting thread's.
  if (glyphsOnly && aside_)
    throw TqlxPDFPageLeft();
  known.data = font.Data();
  known.pixelsPerInch = font.PixelsPerInch();
  known.size = FontEmPoints(font);
  const int charset = PdfCharset(font.Charset());
  known.codePage = PDFCharsetToCodePage(charset);
  const TFontStyles style = font.Style() * TFontStyles{fsBold, fsItalic};
  known.glyphsOnly = glyphsOnly;
  known.fontIndex = glyphsOnly ? -1
                    : aside_   ? aside_->NumberedFont(font.Name(), style, charset)
                               : file_.AddFont(font.Name(), style, charset);
  {
    TqlxDrawText &renderer = MeasuringRenderer();
    std::optional<TqlxTextLock> lock;
    if (!aside_)
      lock.emplace(renderer);
    renderer.SetFont(font);
    known.fontHeight = renderer.FontHeight();
  }
  known.ascent = face.Metrics().Ascent;
  known.descent = face.Metrics().Descent;
  known.syntheticBold = face.SyntheticBold();
  known.syntheticItalic = face.SyntheticItalic();
  std::string &selection = known.selection;
  selection.clear();
  if (!glyphsOnly) {
    selection.assign("/F");
    AppendPdfInt(selection, known.fontIndex);
    selection += ' ';
    AppendPdfInt(selection, known.size);
    selection.append(" Tf\r\n");
  }
  const QByteArray color = ColorText(font.Color() == clNone ? TColor(0) : font.Color());
  selection.append(color.constData(), std::size_t(color.size())).append(" rg\r\n");
  building.textFontKnown = true;
  return known;
}

bool TqlxPDFPage::DrawnInAnotherFace(QStringView line, const TFont &font) {
  if (std::all_of(line.begin(), line.end(), [](QChar c) { return c.unicode() < 0x80; }))
    return false;
  const TFontFace &face = GetFontFace(font.Name(), font.Height(), font.Style());
  for (const char32_t c : line.toUcs4()) {
    if (c < 0x80 || face.Glyph(c) != 0)
      continue;
    // Finding the other face is the exporting thread's.
    if (aside_)
      throw TqlxPDFPageLeft();
    if (FallbackFace(face, c) != &face)
      return true;
  }
  return false;
}

void TqlxPDFPage::PutTextMatrix(const TTextLine &line, double along, bool slanted) {
  // The canvas slants a face that has no italic by a fifth of the height
  // above the baseline, as the shear (1 0 k 1) does in text space.
  const double k = slanted ? kSyntheticSlant : 0;
  PutOp({line.cosT, line.sinT, k * line.cosT - line.sinT, k * line.sinT + line.cosT, line.x + along * line.cosT,
         line.y + along * line.sinT},
        "Tm");
}

void TqlxPDFPage::PutThickened(bool thickened, TColor color) {
  if (!thickened) {
    Put("0 Tr");
    return;
  }
  // The canvas draws a face that has no bold twice, a pixel apart: outlining
  // the glyphs with a line a pixel wide thickens them as much.
  PutColor(color, "RG");
  PutOp({kSyntheticBoldStroke}, "w");
  Put("2 Tr");
}

TqlxDrawText &TqlxPDFPage::MeasuringRenderer() { return aside_ ? aside_->MeasuringRenderer() : *SharedDrawText(); }

void TqlxPDFPage::AppendGlyphRuns(QStringView line, const TFont &font, bool rightToLeft, const TTextFont &textFont,
                                  TTextLine &start) {
  // The glyphs a document's Type0 fonts gather are numbered in page order.
  if (aside_)
    throw TqlxPDFPageLeft();
  const TShapedText shaped = ShapeText(GetFontFace(font.Name(), font.Height(), font.Style()), line, rightToLeft);
  const int size = textFont.size, textFontIndex = textFont.fontIndex;
  int current = textFontIndex;
  double along = 0; // points shown so far along the line
  std::string codes;
  auto flush = [&] {
    if (codes.empty())
      return;
    content_ += '<';
    content_ += codes;
    content_.append("> Tj\r\n");
    codes.clear();
  };
  auto select = [&](int fontIndex) {
    if (fontIndex == current)
      return;
    flush();
    content_.append("/F");
    AppendPdfInt(content_, fontIndex);
    content_ += ' ';
    AppendPdfInt(content_, size);
    content_.append(" Tf\r\n");
    current = fontIndex;
  };
  for (const TShapedCluster &cluster : shaped.clusters)
    for (int k = 0; k < cluster.glyphCount; ++k) {
      const TShapedGlyph &shapedGlyph = shaped.glyphs[std::size_t(cluster.firstGlyph + k)];
      const QStringView characters = line.mid(cluster.start, cluster.length);
      if (!shapedGlyph.face)
        continue;
      const TFontFace *face = shapedGlyph.face;
      quint32 glyph = shapedGlyph.glyph;
      // A character its face lacks is drawn, as the canvas draws it, in an
      // installed face that has it.
      if (glyph == 0 && cluster.glyphCount == 1) {
        const char32_t c = characters.toString().toUcs4().value(0);
        face = FallbackFace(*face, c);
        glyph = face->Glyph(c);
      }
      // A character no installed face has is its face's missing-glyph box
      // (glyph 0), read back as the replacement character, so that it does not
      // vanish unnoticed; blanks and control characters show nothing.
      const bool missing = glyph == 0;
      if (missing && (characters.front().isSpace() || characters.front().unicode() < 0x20))
        continue;
      const int fontIndex = file_.AddType0Font(*face);
      select(fontIndex);
      // A glyph of another face is thickened or slanted as that face is on the canvas.
      if (face->SyntheticBold() != start.bold || face->SyntheticItalic() != start.slanted) {
        flush();
        if (face->SyntheticItalic() != start.slanted)
          PutTextMatrix(start, along, face->SyntheticItalic());
        if (face->SyntheticBold() != start.bold)
          PutThickened(face->SyntheticBold(), start.color);
        start.bold = face->SyntheticBold();
        start.slanted = face->SyntheticItalic();
      }
      const QRawFont &raw = face->RawFont();
      const QList<QPointF> advances = raw.advancesForGlyphIndexes(QList<quint32>{glyph});
      const int advance =
          raw.pixelSize() > 0 && !advances.isEmpty() ? int(std::lround(advances[0].x() * 1000 / raw.pixelSize())) : 0;
      along += advance / 1000.0 * size + start.charSpacing;
      // The cluster's text goes with its first glyph.
      QString text;
      if (missing)
        text = QString(QChar::ReplacementCharacter);
      else if (k == 0)
        text = characters.toString();
      file_.Fonts()[std::size_t(fontIndex)]->UseGlyph(glyph, advance, text);
      codes += QByteArray::number(glyph, 16).toUpper().rightJustified(4, '0').toStdString();
    }
  flush();
  if (textFontIndex >= 0)
    select(textFontIndex);
}
