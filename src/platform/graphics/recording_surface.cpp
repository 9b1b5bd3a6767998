// The recording surface: primitives as text lines.
#include "platform/graphics/recording_surface.h"

namespace {

// Turns drawing calls into text: each primitive formats its geometry, appends the texts of the
// pen, brush or font it uses, and adds one finished entry to lines_. The helpers here build the
// shared pieces, and the Describe functions can also be called on their own. Entries stay in call
// order, so clip changes stand between the primitives they affect. The clip methods also pass the
// call to the base class before recording it.
QString RectText(const TRect &r) { return QStringLiteral("%1,%2,%3,%4").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom); }

// Points are separated by spaces because the comma already divides x from y: (1,2) and (3,4) give
// "1,2 3,4". An empty list gives an empty text.
QString PointsText(const std::vector<TPoint> &points) {
  QStringList parts;
  for (const TPoint &p : points)
    parts << QStringLiteral("%1,%2").arg(p.X).arg(p.Y);
  return parts.join(' ');
}

QString EnumName(const TEnumInfo &info, int ordinal) { return info.NameOf(ordinal); }

// The range test relies on psDash to psDashDotDot being consecutive in the enum. Width 0 counts as
// one pixel, and a pen with its own dashPattern is excluded whatever its style.
bool IsDashedCosmetic(const TPenData &pen) {
  return pen.dashPattern.empty() && pen.width <= 1 && pen.style >= psDash && pen.style <= psDashDotDot;
}

// Relies on enum order: every style from bsHorizontal on counts as a hatch.
bool IsHatch(const TBrushData &brush) { return brush.style >= bsHorizontal; }

// The result is either empty or starts with its own space, so callers append it without a
// separator.
QString Background(const TDrawState &state, bool shows) {
  if (!shows || state.backgroundMode != bmOpaque)
    return {};
  return " bk=" + ColorToString(state.backgroundColor);
}

// The two conditions are joined so that a dashed pen together with a hatched brush still writes
// the background once.
QString PenAndBrush(const TDrawState &state) {
  return DescribePen(state.pen) + ' ' + DescribeBrush(state.brush) +
         Background(state, IsDashedCosmetic(state.pen) || IsHatch(state.brush));
}

QString Quoted(const QString &text) {
  QString escaped = text;
  // Backslashes must be doubled first. In the other order the backslash put before a quote would
  // itself be doubled, and a"b would become a\\"b instead of a\"b.
  escaped.replace('\\', "\\\\").replace('"', "\\\"");
  return '"' + escaped + '"';
}

} // namespace

QString DescribePen(const TPenData &pen) {
  // Colour, width and mode are left out here, so clear pens that differ only in those give the
  // same text.
  if (pen.style == psClear)
    return QStringLiteral("pen(psClear)");
  // The parenthesis stays open so that the optional parts below can be added; the return closes
  // it.
  QString text = QStringLiteral("pen(%1 %2 %3").arg(ColorToString(pen.color)).arg(pen.width).arg(EnumName(GetEnumInfo(pen.style), pen.style));
  if (pen.mode != pmCopy)
    text += ' ' + EnumName(GetEnumInfo(pen.mode), pen.mode);
  if (pen.endCap != pecRound)
    text += pen.endCap == pecSquare ? QStringLiteral(" cap=square") : QStringLiteral(" cap=flat");
  if (!pen.dashPattern.empty()) {
    QStringList parts;
    for (int length : pen.dashPattern)
      parts << QString::number(length);
    text += " dash=" + parts.join(',');
  }
  return text + ')';
}

QString DescribeBrush(const TBrushData &brush) {
  if (brush.style == bsClear)
    return QStringLiteral("brush(bsClear)");
  return QStringLiteral("brush(%1 %2)").arg(ColorToString(brush.color), EnumName(GetEnumInfo(brush.style), brush.style));
}

QString DescribeFont(const TFontData &font) {
  // fsBold only selects the enum's type information; the mask supplies the whole set of styles.
  QString text = QStringLiteral("font(%1 %2 %3 %4")
                     .arg(Quoted(font.name))
                     .arg(font.height)
                     .arg(GetEnumInfo(fsBold).SetToString(font.style.Mask()))
                     .arg(ColorToString(font.color));
  if (font.orientation != 0)
    text += QStringLiteral(" angle=%1").arg(font.orientation);
  return text + ')';
}

// The capabilities are only handed back by DeviceCaps(); coordinates are recorded as given,
// without scaling.
TRecordingSurface::TRecordingSurface(TDeviceCaps caps) : caps_(caps) {}

void TRecordingSurface::Line(TPoint from, TPoint to, const TDrawState &state) {
  lines_ << QStringLiteral("Line %1,%2 -> %3,%4 ").arg(from.X).arg(from.Y).arg(to.X).arg(to.Y) + DescribePen(state.pen) +
                Background(state, IsDashedCosmetic(state.pen));
}

void TRecordingSurface::Polyline(const std::vector<TPoint> &points, const TDrawState &state) {
  lines_ << "Polyline " + PointsText(points) + ' ' + DescribePen(state.pen) +
                Background(state, IsDashedCosmetic(state.pen));
}

void TRecordingSurface::Polygon(const std::vector<TPoint> &points, const TDrawState &state) {
  lines_ << "Polygon " + PointsText(points) + ' ' + PenAndBrush(state);
}

void TRecordingSurface::Rectangle(const TRect &rect, const TDrawState &state) {
  lines_ << "Rectangle " + RectText(rect) + ' ' + PenAndBrush(state);
}

void TRecordingSurface::RoundRect(const TRect &rect, int ellipseWidth, int ellipseHeight, const TDrawState &state) {
  lines_ << QStringLiteral("RoundRect %1 %2x%3 ").arg(RectText(rect)).arg(ellipseWidth).arg(ellipseHeight) +
                PenAndBrush(state);
}

void TRecordingSurface::Ellipse(const TRect &rect, const TDrawState &state) {
  lines_ << "Ellipse " + RectText(rect) + ' ' + PenAndBrush(state);
}

void TRecordingSurface::FillRect(const TRect &rect, const TDrawState &state) {
  lines_ << "FillRect " + RectText(rect) + ' ' + DescribeBrush(state.brush) + Background(state, IsHatch(state.brush));
}

void TRecordingSurface::FrameRect(const TRect &rect, const TDrawState &state) {
  lines_ << "FrameRect " + RectText(rect) + ' ' + DescribeBrush(state.brush);
}

void TRecordingSurface::TextOut(const TTextOutput &text, const TDrawState &state) {
  QString line = QStringLiteral("TextOut %1,%2 ").arg(text.x).arg(text.y) + Quoted(text.text) + ' ' + DescribeFont(state.font);
  if (!text.dx.empty()) {
    QStringList parts;
    for (int advance : text.dx)
      parts << QString::number(advance);
    line += " dx=" + parts.join(',');
  }
  // Exact places are shown only where they say more than the whole pixels.
  bool fractional = !text.exactDx.empty() && (text.exactX != text.x || text.exactY != text.y);
  // An advance with no whole-pixel partner counts as different, and that test must come first to
  // keep dx[k] in range. With dx 9,7, exact advances 9.0,7.0 add nothing, while 8.8,7.0 set the
  // flag at k = 0.
  for (std::size_t k = 0; k < text.exactDx.size() && !fractional; ++k)
    fractional = k >= text.dx.size() || text.exactDx[k] != text.dx[k];
  if (fractional) {
    QStringList parts;
    for (double advance : text.exactDx)
      parts << QString::number(advance, 'f', 2);
    // The comparison above uses unrounded values, so an advance of 9.001 against 9 still brings
    // this part in, though it prints as 9.00.
    line += QStringLiteral(" exact=%1,%2:").arg(text.exactX, 0, 'f', 2).arg(text.exactY, 0, 'f', 2) + parts.join(',');
  }
  QStringList options;
  if (text.options & ETO_OPAQUE)
    options << "opaque";
  if (text.options & ETO_CLIPPED)
    options << "clipped";
  if (text.options & ETO_RTLREADING)
    options << "rtl";
  if (!options.isEmpty())
    line += " options=" + options.join(',');
  // The rectangle is written only when filling or clipping is asked for; with right-to-left
  // reading alone it is omitted.
  if (text.options & (ETO_OPAQUE | ETO_CLIPPED))
    line += " rect=" + RectText(text.rect);
  // Text needs no pen or brush condition, so the background mode alone decides whether the colour
  // appears.
  lines_ << line + Background(state, true);
}

// The size after the destination is the image's own, so stretching can be seen: 0,0,64,32 with
// 32x16 means doubled both ways. The drawing state is not recorded.
void TRecordingSurface::DrawImage(const TRect &dest, const QImage &image, const TImageDrawing &how, const TDrawState &) {
  QString line = QStringLiteral("DrawImage %1 %2x%3").arg(RectText(dest)).arg(image.width()).arg(image.height());
  if (how.transparentColor != clNone)
    line += " transparent=" + ColorToString(how.transparentColor);
  if (how.halftone)
    line += " halftone";
  lines_ << line;
}

void TRecordingSurface::SetPixel(int x, int y, TColor color) {
  lines_ << QStringLiteral("SetPixel %1,%2 %3").arg(x).arg(y).arg(ColorToString(color));
}

// Reading a pixel adds no entry to the record.
TColor TRecordingSurface::GetPixel(int, int) { return CLR_INVALID; }

void TRecordingSurface::SaveClip() {
  TCanvasSurface::SaveClip();
  lines_ << "SaveClip";
}

void TRecordingSurface::RestoreClip() {
  TCanvasSurface::RestoreClip();
  lines_ << "RestoreClip";
}

void TRecordingSurface::IntersectClip(const TRect &rect) {
  TCanvasSurface::IntersectClip(rect);
  lines_ << "IntersectClipRect " + RectText(rect);
}
