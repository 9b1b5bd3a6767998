// Owner-drawn property values and list entries.
#include "designer_ui/inspector/property_painting.h"

#include "designer/inspector/property_editor.h"

#include <QPainter>

namespace {

TRect CellRect(const QRect &r) { return Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1); }
QRect SampleArea(const TRect &r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

// The grey-framed swatch of a sample colour.
void PaintSwatch(QPainter &painter, const TRect &where, TColor color) {
  const QRect area = SampleArea(where);
  painter.save();
  painter.fillRect(area, ColorToQColor(color));
  painter.setPen(QColor(128, 128, 128));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(area.adjusted(0, 0, -1, -1));
  painter.restore();
}

} // namespace

void PaintPropertyValue(QPainter &painter, const TqlxPropertyEditor &editor, const QRect &cell) {
  const TRect rect = CellRect(cell);
  const int left = editor.ValueTextLeft(rect);
  painter.drawText(QRect(left, cell.top(), cell.right() - left + 1, cell.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   editor.GetValueText());
  TColor color = 0;
  if (editor.SampleColor(-1, color))
    PaintSwatch(painter, TqlxPropertyEditor::ValueSampleRect(rect), color);
}

void PaintPropertyListItem(QPainter &painter, const TqlxPropertyEditor &editor, int index, const QRect &item,
                           const QColor &background) {
  painter.fillRect(item, background);
  if (index < 0 || index >= editor.Values.size())
    return;
  const TRect rect = CellRect(item);
  const int left = editor.ListTextLeft(rect);
  painter.drawText(QRect(left, item.top() + 1, item.right() - left + 1, item.height() - 1),
                   Qt::AlignLeft | Qt::AlignVCenter, editor.Values[index]);
  TColor color = 0;
  if (editor.SampleColor(index, color))
    PaintSwatch(painter, TqlxPropertyEditor::ListSampleRect(rect), color);
}
