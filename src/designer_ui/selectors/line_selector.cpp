/*
 * Paints one sample line per frame style and turns a mouse release on a row into the new style.
 * Painting works in rows of 16 pixels, which must agree with LineSelectorRowAt and
 * LineSelectorReleaseAt.
 */
#include "designer_ui/selectors/line_selector.h"

#include "designer/selectors/line_style_rows.h"
#include "platform/graphics/colors.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Indexed by row; the last row, the double line, is drawn apart and has no entry here.
constexpr Qt::PenStyle PenStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};

void DrawLinePair(QPainter &painter, int y, int right, Qt::PenStyle style) {
  painter.setPen(QPen(Qt::black, 1, style));
  painter.drawLine(7, y, right, y);
  painter.drawLine(7, y + 1, right, y + 1);
}

} // namespace

TqlxLineSelector::TqlxLineSelector(QWidget *anchor)
    : TqlxCustomSelector(anchor, QSize(LineSelectorWidth, LineSelectorHeight)) {
  setObjectName("LineSelector");
}

void TqlxLineSelector::paintEvent(QPaintEvent *event) {
  TqlxCustomSelector::paintEvent(event);
  QPainter painter(this);
  const int right = width() - 8;
  for (int i = 0; i < LineStyleCount; ++i) {
    // Row 0 has its line at y 12 and row 2 at y 44, midway down the hot frame.
    const int y = i * 16 + 12;
    if (i == LineStyleCount - 1) {
      // Double: two solid pairs.
      DrawLinePair(painter, y - 2, right, Qt::SolidLine);
      DrawLinePair(painter, y + 2, right, Qt::SolidLine);
    } else {
      DrawLinePair(painter, y, right, PenStyles[i]);
    }
  }
  if (hot_.y() < 0 && hot_.x() < 0)
    return;
  const int row = LineSelectorRowAt(hot_.y());
  painter.setPen(QPen(ColorToQColor(clBtnShadow), pressed_ ? 2 : 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRect(QPoint(5, row * 16 + 5), QPoint(width() - 6, row * 16 + 20)));
}

void TqlxLineSelector::mouseReleaseEvent(QMouseEvent *event) {
  const QPoint p = event->position().toPoint();
  const std::optional<int> row = LineSelectorReleaseAt(p.x(), p.y());
  // A release that hits no row leaves the popup open and the style unchanged.
  if (!row)
    return;
  // Stored before the callback, so a handler that reads Style() gets the new value.
  style_ = *row;
  update();
  if (OnStyleChanged)
    OnStyleChanged(style_);
  HidePopup();
}
