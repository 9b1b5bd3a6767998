/*
 * Draws a ruler from its settings and starts guide drags. Layout() completes the settings with the
 * widget's current size and font metrics and has LayoutRuler place the marks, labels and marker,
 * which paintEvent then only draws. The mouse handlers are separate from this: a press is
 * remembered, and moving far enough starts a drag that tells the drop target the guide's
 * direction.
 */
#include "designer_ui/rulers/ruler.h"

#include "platform/graphics/colors.h"

#include <QApplication>
#include <QDrag>
#include <QFontMetrics>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The marks sit in a band of this width, this far from the outer edge.
constexpr int BandWidth = 13, BandInset = 3;

QFont RulerFont() {
  QFont font("Arial");
  font.setPointSize(7);
  return font;
}

} // namespace

TqlxRuler::TqlxRuler(Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent), vertical_(orientation == Qt::Vertical) {
  setObjectName(vertical_ ? "LeftRuler" : "TopRuler");
  // Qt no longer clears the background, so paintEvent has to fill the whole widget first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFont(RulerFont());
  if (vertical_)
    setFixedWidth(Thickness);
  else
    setFixedHeight(Thickness);
  settings_.Vertical = vertical_;
}

// FeedRulers sets every value on each scroll step, so values that stay the same must not cause a
// repaint.
template <typename T> void TqlxRuler::Change(T &field, T value) {
  if (field == value)
    return;
  field = value;
  update();
}

void TqlxRuler::SetOffset(int value) { Change(settings_.Offset, value); }
void TqlxRuler::SetScale(double value) { Change(settings_.Scale, value > MinRulerScale ? value : MinRulerScale); }
void TqlxRuler::SetStart(int value) { Change(settings_.Start, value); }
void TqlxRuler::SetUnits(TqlxRulerUnits value) { Change(settings_.Units, value); }
void TqlxRuler::SetPosition(double value) { Change(settings_.Position, value); }
void TqlxRuler::SetSize(int value) { Change(settings_.Size, value); }

TqlxRulerLayout TqlxRuler::Layout() const {
  // A copy is completed, as the size belongs to the widget and is not kept in settings_.
  TqlxRulerSettings settings = settings_;
  settings.Width = width();
  settings.Height = height();
  const QFontMetrics metrics(font());
  return LayoutRuler(settings, [&](const QString &text) { return metrics.horizontalAdvance(text); });
}

void TqlxRuler::paintEvent(QPaintEvent *) {
  const TqlxRulerLayout layout = Layout();
  QPainter painter(this);
  painter.fillRect(rect(), ColorToQColor(clBtnFace));
  const QColor window = ColorToQColor(clWindow);
  // A QRect made from two points includes both, hence PageEnd - 1. Across, the page strip covers
  // pixels 3 to 16 of the ruler's 21.
  if (vertical_)
    painter.fillRect(QRect(QPoint(BandInset, layout.PageStart), QPoint(width() - 5, layout.PageEnd - 1)), window);
  else
    painter.fillRect(QRect(QPoint(layout.PageStart, BandInset), QPoint(layout.PageEnd - 1, height() - 5)), window);
  painter.setPen(Qt::black);
  const QFontMetrics metrics(font());
  for (const TqlxRulerMark &mark : layout.Marks) {
    // Centres the mark in the band: a length of 5 starts at 3 + (13 - 5) / 2 = 7 and ends at 11.
    const int across = BandInset + (BandWidth - mark.Length) / 2;
    if (vertical_)
      painter.drawLine(across, mark.At, across + mark.Length - 1, mark.At);
    else
      painter.drawLine(mark.At, across, mark.At, across + mark.Length - 1);
  }
  for (const TqlxRulerLabel &label : layout.Labels) {
    const int textWidth = metrics.horizontalAdvance(label.Text);
    if (vertical_) {
      // Read from bottom to top, centred on the division.
      painter.save();
      // Rotated text runs upwards, so it starts below the division: a label at 100 with a text 20
      // wide starts at 111. The painter is saved and restored so that the next label is not
      // rotated too.
      painter.translate(width() - metrics.height() - 6, label.At + textWidth / 2 + 1);
      painter.rotate(-90);
      painter.drawText(0, metrics.ascent(), label.Text);
      painter.restore();
    } else {
      painter.drawText(label.At - textWidth / 2 + 1, 4 + metrics.ascent(), label.Text);
    }
  }
  if (layout.Marker) {
    if (vertical_)
      painter.drawLine(BandInset, *layout.Marker, BandInset + BandWidth - 1, *layout.Marker);
    else
      painter.drawLine(*layout.Marker, BandInset, *layout.Marker, BandInset + BandWidth - 1);
  }
}

void TqlxRuler::mousePressEvent(QMouseEvent *event) {
  pressed_ = event->button() == Qt::LeftButton;
  pressAt_ = event->position().toPoint();
}

void TqlxRuler::mouseMoveEvent(QMouseEvent *event) {
  // Waits for the platform's drag distance, so a click with a slight tremble starts no drag.
  if (!pressed_ || !(event->buttons() & Qt::LeftButton) ||
      (event->position().toPoint() - pressAt_).manhattanLength() < QApplication::startDragDistance())
    return;
  // Cleared before exec(), which returns only when the drag is over; the button's release then
  // need not reach this widget, and each drag needs a new press.
  pressed_ = false;
  auto *data = new QMimeData;
  data->setData(GuideMimeType, vertical_ ? "V" : "H");
  auto *drag = new QDrag(this);
  // The drag takes ownership of the data, and Qt deletes the drag object itself.
  drag->setMimeData(data);
  drag->exec(Qt::CopyAction);
}
