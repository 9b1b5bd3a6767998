// Owner-drawn property values and list entries.
#include "designer_ui/inspector/property_painting.h"

#include "designer/inspector/property_editor.h"
#include "designer/inspector/sample_editors.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/qt_surface.h"
#include "report/objects/frame.h"
#include "report/objects/view.h"

#include <QPaintDevice>
#include <functional>
#include <QPainter>

namespace {

TRect CellRect(const QRect &r) { return Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1); }
QRect SampleArea(const TRect &r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

// The grey frame around a sample square.
void PaintSampleFrame(QPainter &painter, const QRect &area) {
  painter.save();
  painter.setPen(QColor(128, 128, 128));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(area.adjusted(0, 0, -1, -1));
  painter.restore();
}

// The grey-framed swatch of a sample colour.
void PaintSwatch(QPainter &painter, const TRect &where, TColor color) {
  const QRect area = SampleArea(where);
  painter.fillRect(area, ColorToQColor(color));
  PaintSampleFrame(painter, area);
}

// Draws through the platform canvas, so samples show the styles as the report draws them.
void WithCanvas(QPainter &painter, const std::function<void(TCanvas &)> &draw) {
  painter.save();
  {
    TCanvas canvas(std::make_unique<TQtSurface>(&painter, TQtSurface::CapsOf(*painter.device(), false)));
    draw(canvas);
  }
  painter.restore();
}

// A square filled black in the brush style, on white.
void PaintBrushSample(QPainter &painter, const TRect &where, int style) {
  painter.fillRect(SampleArea(where), Qt::white);
  WithCanvas(painter, [&](TCanvas &canvas) {
    canvas.Brush()->SetColor(clBlack);
    canvas.Brush()->SetStyle(TBrushStyle(style));
    canvas.FillRect(where);
  });
  PaintSampleFrame(painter, SampleArea(where));
}

// A white box with a two-pixel line of the frame style across its middle;
// the double style is two lines two pixels apart.
void PaintFrameStyleSample(QPainter &painter, const TRect &box, int lineLeft, int style) {
  painter.fillRect(SampleArea(box), Qt::white);
  const int middle = (box.Top + box.Bottom) / 2;
  WithCanvas(painter, [&](TCanvas &canvas) {
    TPen &pen = *canvas.Pen();
    pen.SetColor(clBlack);
    pen.SetWidth(1);
    pen.SetStyle(TqlxView::PenStyleOf(TqlxFrameStyle(style)));
    if (style == fsAltDot || style == fsSquare)
      pen.SetDashPattern(style == fsAltDot ? std::vector<int>{1, 1} : std::vector<int>{2, 2});
    const std::vector<int> rows = style == fsDouble ? std::vector<int>{middle - 1, middle + 1}
                                                    : std::vector<int>{middle - 1, middle};
    for (int y : rows) {
      canvas.MoveTo(lineLeft, y);
      canvas.LineTo(lineLeft + 32, y);
    }
  });
}

// A box on the window colour with a black tick when ticked; on screens above
// 96 dots per inch the tick sits 2 pixels further right and down.
void PaintCheckBox(QPainter &painter, const TRect &where, bool ticked) {
  const QRect area = SampleArea(where);
  painter.fillRect(area, ColorToQColor(clWindow));
  PaintSampleFrame(painter, area);
  if (ticked) {
    painter.save();
    const int shift = painter.device() && painter.device()->logicalDpiX() > 96 ? 2 : 0;
    const int x = area.left() + 2 + shift, y = area.top() + area.height() / 2 - 1 + shift;
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(x, y, x + 2, y + 2);
    painter.drawLine(x + 2, y + 2, x + 7, y - 3);
    painter.restore();
  }
}

// The editor's sample for the value (index -1) or a list entry.
void PaintSample(QPainter &painter, const TqlxPropertyEditor &editor, int index, const TRect &rect) {
  const bool value = index < 0;
  const TRect square = value ? TqlxPropertyEditor::ValueSampleRect(rect) : TqlxPropertyEditor::ListSampleRect(rect);
  TColor color = 0;
  if (editor.SampleColor(index, color))
    return PaintSwatch(painter, square, color);
  int ordinal = 0;
  if (!editor.SampleOrdinal(index, ordinal))
    return;
  switch (editor.SampleKind()) {
  case TqlxSampleKind::BrushStyle: PaintBrushSample(painter, square, ordinal); break;
  case TqlxSampleKind::FrameStyle:
    if (value)
      PaintFrameStyleSample(painter, TqlxFrameStyleProperty::ValueBoxRect(rect), rect.Left + 1, ordinal);
    else
      PaintFrameStyleSample(painter, TqlxFrameStyleProperty::ListBoxRect(rect), rect.Left + 3, ordinal);
    break;
  case TqlxSampleKind::CheckBox: PaintCheckBox(painter, square, ordinal != 0); break;
  case TqlxSampleKind::None: break;
  }
}

} // namespace

void PaintPropertyValue(QPainter &painter, const TqlxPropertyEditor &editor, const QRect &cell) {
  const TRect rect = CellRect(cell);
  const int left = editor.ValueTextLeft(rect);
  painter.drawText(QRect(left, cell.top(), cell.right() - left + 1, cell.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   editor.GetValueText());
  PaintSample(painter, editor, -1, rect);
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
  PaintSample(painter, editor, index, rect);
}
