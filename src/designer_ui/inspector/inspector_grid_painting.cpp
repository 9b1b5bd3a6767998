// The inspector grid's rows.
#include "designer_ui/inspector/inspector_grid_painting.h"

#include "designer/inspector/inspector_model.h"
#include "designer_ui/inspector/property_painting.h"
#include "platform/graphics/colors.h"

#include <QPainter>

namespace {

// Captions that stand out at the top level: where and how big an object is.
bool IsBoldCaption(const QString &caption, int level) {
  // The match is exact, and a row of the same name inside an expanded property stays plain because
  // its level is above 0.
  static const QStringList bold{"Name", "Width", "Height", "Left", "Top"};
  return level == 0 && bold.contains(caption);
}

void PaintExpandBox(QPainter &painter, const TRect &box, bool expanded) {
  const QRect r = ToQRect(box);
  painter.fillRect(r, Qt::white);
  painter.setPen(Qt::gray);
  // A one-pixel pen draws its right and bottom edges just outside the given rectangle, so it is
  // made one pixel smaller to stay within the box.
  painter.drawRect(r.adjusted(0, 0, -1, -1));
  painter.setPen(Qt::black);
  const int midX = r.left() + 4, midY = r.top() + 4;
  painter.drawLine(midX - 2, midY, midX + 2, midY);
  // The second stroke turns the minus into a plus for a collapsed row.
  if (!expanded)
    painter.drawLine(midX, midY - 2, midX, midY + 2);
}

void PaintRow(QPainter &painter, TqlxInspectorModel &model, int index) {
  const TqlxInspectorGeometry &g = model.Geometry;
  TqlxPropertyItem &row = *model.Row(index);
  TqlxPropertyEditor &editor = *row.Editor;
  editor.ItemHeight = g.RowHeight;
  const int level = model.RowLevel(index);
  const int y = g.RowTop(index);
  const bool current = index == model.ItemIndex();
  const QColor buttonFace = ColorToQColor(clBtnFace);

  if (current)
    painter.fillRect(ToQRect(g.NameRect(index)), buttonFace);
  painter.setPen(buttonFace);
  painter.drawLine(0, y + g.RowHeight - 1, g.Width, y + g.RowHeight - 1);

  const bool hasSubRows = TqlxInspectorModel::HasSubRows(row);
  if (hasSubRows)
    PaintExpandBox(painter, g.ExpandBox(index, level), row.Expanded);
  const QString caption = editor.GetPropName();
  const int captionLeft = g.CaptionLeft(level, hasSubRows);
  QFont font = painter.font();
  font.setBold(IsBoldCaption(caption, level));
  // Bold font and clip apply to the caption alone. With SplitPos 100 the clip covers x 0 to 98, so
  // a long caption ends before the divider at 99; restore() then frees the value's side for
  // drawing.
  painter.save();
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.setClipRect(QRect(0, y, std::max(g.SplitPos - 1, 0), g.RowHeight));
  painter.drawText(QRect(captionLeft, y + 1, g.SplitPos, g.RowHeight - 1), Qt::AlignLeft | Qt::AlignVCenter,
                   caption);
  painter.restore();

  // The in-place edit and its buttons lie over the current row's value, so neither divider nor
  // value is drawn there.
  if (current)
    return;
  painter.setPen(buttonFace.darker(115));
  painter.drawLine(g.SplitPos - 1, y, g.SplitPos - 1, y + g.RowHeight - 1);
  painter.setPen(QColor(0, 0, 128));
  const QRect value = ToQRect(g.ValueRect(index)).adjusted(0, 0, 0, -1);
  if (editor.GetEditorFlags() & efOwnerDrawn)
    PaintPropertyValue(painter, editor, value);
  else
    painter.drawText(value, Qt::AlignLeft | Qt::AlignVCenter, editor.GetValueText());
}

} // namespace

// Clears the area of all rows plus one pixel, then paints the current row after the others so that
// its fill and line end up on top. An ItemIndex outside the rows paints no current row.
void PaintInspectorGrid(QPainter &painter, TqlxInspectorModel &model, const QColor &background) {
  painter.fillRect(QRect(0, 0, model.Geometry.Width, model.RowCount() * model.Geometry.RowHeight + 1), background);
  const int count = model.RowCount();
  for (int i = 0; i < count; ++i)
    if (i != model.ItemIndex())
      PaintRow(painter, model, i);
  if (model.ItemIndex() >= 0 && model.ItemIndex() < count)
    PaintRow(painter, model, model.ItemIndex());
}
