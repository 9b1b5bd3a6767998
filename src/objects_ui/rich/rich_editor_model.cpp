// The rich editor's ruler, expression and file name rules.
#include "objects_ui/rich/rich_editor_model.h"

#include <QFileInfo>

#include <cmath>

namespace qlx::objects_ui::rich {

namespace {

// At 4/3 pixels a point, 72 points come to 96 pixels.
constexpr double PixelsPerPoint = 4.0 / 3.0;

int Pixels(double points) { return int(std::lround(points * PixelsPerPoint)); }
int Points(double pixels) { return int(std::lround(pixels / PixelsPerPoint)); }

} // namespace

// With first 36, left 18, right 0 and a ruler of 600, the markers stand at 50, 74 and 586; left is
// added to first because it counts from the first line.
TMarkers MarkerPositions(const TIndents &indents, int rulerWidth) {
  return {Pixels(indents.first) + 2, Pixels(indents.left + indents.first) + 2,
          rulerWidth - Pixels(indents.right + 6) - 6};
}

// Undoes MarkerPositions for a half width of 4: 50 + 4 - 6 is 48 pixels, 36 points.
int FirstIndentAt(int markerLeft, int halfWidth) { return Points(markerLeft + halfWidth - 6); }

// Negative when the marker is released left of the first line's indent.
int LeftIndentAt(int markerLeft, int halfWidth, int firstIndent) {
  return Points(markerLeft + halfWidth - 6) - firstIndent;
}

// 600 + 4 - 586 - 2 is 16 pixels, 12 points, so the indent is 0.
int RightIndentAt(int markerLeft, int halfWidth, int rulerWidth) {
  return Points(rulerWidth + halfWidth - markerLeft - 2) - 12;
}

QString ExpressionText(const QString &expression, const QString &delimiters) {
  if (expression.isEmpty())
    return {};
  QString text = expression;
  // The count keeps "<a> + <b>" whole; stripped, it would become "a> + <b".
  if (text.startsWith('<') && text.endsWith('>') && text.count('<') == 1)
    text = text.mid(1, text.size() - 2);
  // "[,]" gives "[" and "]"; without a comma the whole string opens and nothing closes.
  const qsizetype comma = delimiters.indexOf(',');
  const QString open = comma < 0 ? delimiters : delimiters.left(comma);
  const QString close = comma < 0 ? QString() : delimiters.mid(comma + 1);
  return open + text + close;
}

QString RtfFileName(const QString &chosen) {
  const QFileInfo info(chosen);
  if (info.suffix().compare("rtf", Qt::CaseInsensitive) == 0)
    return chosen;
  // "a.txt" becomes "a.rtf".
  const QString base = info.suffix().isEmpty() ? chosen : chosen.left(chosen.size() - info.suffix().size() - 1);
  return base + ".rtf";
}

} // namespace qlx::objects_ui::rich
