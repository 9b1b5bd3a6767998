// The main window's round picture buttons and their glyphs, drawn in code.
#include "shell_ui/image_button.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// Paints a round badge with a white glyph from code alone. paintEvent takes the glyph's colour
// through Badge, shades it for a press or the mouse, draws the disc and passes the disc's
// rectangle to PaintGlyph. PaintGlyph sets the white pen and no brush, insets the rectangle and
// calls the small painters for the glyph. These work in fractions of the rectangle they get, so
// the picture scales with the button, and draw with the pen and brush set on the painter, so one
// that changes them must restore them.
QColor BadgeColour(TQXGlyph glyph) {
  switch (glyph) {
  case TQXGlyph::DesignNow:
    return QColor(0xF0, 0x8C, 0x1E);
  case TQXGlyph::Close:
    return QColor(0xC8, 0x32, 0x32);
  case TQXGlyph::DeleteTable:
  case TQXGlyph::DeleteAllTables:
    return QColor(0x3C, 0x64, 0x96);
  default:
    return QColor(0x1E, 0x8C, 0x96);
  }
}

// A small table: a frame, a heading row and a column line.
void PaintTable(QPainter &painter, const QRectF &r) {
  painter.drawRoundedRect(r, r.width() * 0.08, r.width() * 0.08);
  const double row = r.height() / 3;
  painter.drawLine(QPointF(r.left(), r.top() + row), QPointF(r.right(), r.top() + row));
  painter.drawLine(QPointF(r.left(), r.top() + 2 * row), QPointF(r.right(), r.top() + 2 * row));
  painter.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
}

void PaintCross(QPainter &painter, const QRectF &r) {
  painter.drawLine(r.topLeft(), r.bottomRight());
  painter.drawLine(r.topRight(), r.bottomLeft());
}

// A sign (plus, minus or cross) in a small disc at the lower right of box.
void PaintSign(QPainter &painter, const QRectF &box, TQXGlyph glyph, const QColor &disc) {
  const double d = box.width() * 0.5;
  const QRectF circle(box.right() - d, box.bottom() - d, d, d);
  painter.save();
  painter.setBrush(disc);
  painter.drawEllipse(circle);
  const QRectF inner = circle.adjusted(d * 0.27, d * 0.27, -d * 0.27, -d * 0.27);
  // The strokes add up: InsertTable gets the bar here and the upright below, a plus; DeleteTable
  // gets the bar alone, a minus.
  if (glyph == TQXGlyph::InsertTable || glyph == TQXGlyph::DeleteTable)
    painter.drawLine(QPointF(inner.left(), inner.center().y()), QPointF(inner.right(), inner.center().y()));
  if (glyph == TQXGlyph::InsertTable)
    painter.drawLine(QPointF(inner.center().x(), inner.top()), QPointF(inner.center().x(), inner.bottom()));
  if (glyph == TQXGlyph::DeleteAllTables)
    PaintCross(painter, inner);
  painter.restore();
}

void PaintDisk(QPainter &painter, const QRectF &r) {
  QPainterPath outline;
  const double cut = r.width() * 0.22;
  outline.moveTo(r.topLeft());
  outline.lineTo(r.right() - cut, r.top());
  outline.lineTo(r.right(), r.top() + cut);
  outline.lineTo(r.bottomRight());
  outline.lineTo(r.bottomLeft());
  outline.closeSubpath();
  painter.drawPath(outline);
  painter.drawRect(QRectF(r.left() + r.width() * 0.22, r.top(), r.width() * 0.45, r.height() * 0.3));
  painter.drawRect(QRectF(r.left() + r.width() * 0.15, r.top() + r.height() * 0.55, r.width() * 0.7,
                          r.height() * 0.45));
}

// A sheet with a pencil across it.
void PaintDesign(QPainter &painter, const QRectF &r) {
  const QRectF sheet(r.left(), r.top(), r.width() * 0.68, r.height());
  painter.drawRect(sheet);
  for (int i = 1; i <= 3; ++i) {
    const double y = sheet.top() + sheet.height() * i / 4.5;
    painter.drawLine(QPointF(sheet.left() + sheet.width() * 0.18, y), QPointF(sheet.right() - sheet.width() * 0.18, y));
  }
  painter.save();
  // The origin moves to the pencil's middle before the turn, so that it rotates about itself and
  // not about the widget's corner.
  painter.translate(r.left() + r.width() * 0.72, r.top() + r.height() * 0.62);
  painter.rotate(40);
  const double w = r.width() * 0.16, h = r.height() * 0.62;
  QPainterPath pencil;
  pencil.addRect(QRectF(-w / 2, -h / 2, w, h * 0.8));
  pencil.moveTo(-w / 2, h * 0.3);
  pencil.lineTo(0, h / 2);
  pencil.lineTo(w / 2, h * 0.3);
  painter.drawPath(pencil);
  painter.restore();
}

} // namespace

TQXImageButton::TQXImageButton(TQXGlyph glyph, int size, const QString &hint, QWidget *parent)
    : QAbstractButton(parent), glyph_(glyph), size_(size) {
  setToolTip(hint);
  setFixedSize(size, size);
  setCursor(Qt::PointingHandCursor);
  // Makes Qt repaint when the mouse enters or leaves, which the lighter shade in paintEvent
  // depends on.
  setAttribute(Qt::WA_Hover);
  setFocusPolicy(Qt::NoFocus);
}

QColor TQXImageButton::Badge() const {
  const QColor colour = BadgeColour(glyph_);
  // A disabled button is grey.
  if (isEnabled())
    return colour;
  // qGray weighs green most, then red, then blue: the orange of DesignNow (240, 140, 30) becomes
  // 157 in all three channels.
  const int grey = qGray(colour.rgb());
  return QColor(grey, grey, grey);
}

void TQXImageButton::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor base = Badge();
  // A pressed button is usually under the mouse too, so the press is tested first.
  if (isDown())
    base = base.darker(130);
  else if (underMouse())
    base = base.lighter(125);
  // A button of 36 gives a disc 33 wide; the margin holds the outer half of the outline. A press
  // moves disc and glyph together by one pixel, as both use this rectangle.
  const QRectF disc = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5).translated(isDown() ? 1 : 0, isDown() ? 1 : 0);
  QRadialGradient fill(disc.center() - QPointF(disc.width() * 0.2, disc.height() * 0.25), disc.width() * 0.75);
  fill.setColorAt(0, base.lighter(160));
  fill.setColorAt(1, base);
  painter.setPen(QPen(QColor(255, 255, 255, 200), 1.5));
  painter.setBrush(fill);
  painter.drawEllipse(disc);
  PaintGlyph(painter, disc);
}

void TQXImageButton::PaintGlyph(QPainter &painter, const QRectF &box) const {
  painter.setPen(QPen(Qt::white, std::max(1.6, box.width() / 16), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  const QRectF r = box.adjusted(box.width() * 0.27, box.height() * 0.27, -box.width() * 0.27, -box.height() * 0.27);
  // Taken from Badge and not from the shaded base, so the sign's disc keeps its colour under the
  // mouse and while pressed.
  const QColor disc = Badge().darker(140);
  switch (glyph_) {
  case TQXGlyph::InsertTable:
  case TQXGlyph::DeleteTable:
    // The table keeps the upper left 80 percent, and the sign's box reaches 12 percent past r, so
    // the sign covers just the table's corner. The table must come first, since the sign's disc is
    // filled.
    PaintTable(painter, r.adjusted(0, 0, -r.width() * 0.2, -r.height() * 0.2));
    PaintSign(painter, r.adjusted(0, 0, r.width() * 0.12, r.height() * 0.12), glyph_, disc);
    break;
  case TQXGlyph::DeleteAllTables:
    PaintTable(painter, r.adjusted(r.width() * 0.15, 0, -r.width() * 0.05, -r.height() * 0.3));
    PaintTable(painter, r.adjusted(0, r.height() * 0.12, -r.width() * 0.2, -r.height() * 0.18));
    PaintSign(painter, r.adjusted(0, 0, r.width() * 0.12, r.height() * 0.12), glyph_, disc);
    break;
  case TQXGlyph::SaveTable:
    PaintDisk(painter, r);
    break;
  case TQXGlyph::DesignNow:
    PaintDesign(painter, r);
    break;
  case TQXGlyph::Close:
    PaintCross(painter, r.adjusted(r.width() * 0.1, r.height() * 0.1, -r.width() * 0.1, -r.height() * 0.1));
    break;
  }
}
