/*
 * Paints the shared palette as a grid with a button below it and turns a mouse release into a
 * colour. Painting and release both leave the hit testing to shared functions, and hot_, kept by
 * the base class, decides which cell is framed. A choice updates color_ first, then calls
 * OnColorChanged, then hides the popup.
 */
#include "designer_ui/selectors/color_selector.h"

#include "designer/selectors/color_palette.h"
#include "engine_ui/controls/popup_form.h"
#include "platform/forms/ui_services.h"

#include <QMouseEvent>
#include <QPointer>
#include <QPainter>

namespace {

const QColor CellFrame(0x80, 0x80, 0x80);

} // namespace

TqlxColorSelector::TqlxColorSelector(QWidget *anchor)
    : TqlxCustomSelector(anchor, QSize(ColorSelectorWidth, ColorSelectorHeight)) {
  setObjectName("ColorSelector");
}

void TqlxColorSelector::paintEvent(QPaintEvent *event) {
  TqlxCustomSelector::paintEvent(event);
  QPainter painter(this);
  const TqlxColorPalette &palette = SharedColorPalette();
  for (int r = 0; r < TqlxColorPalette::Rows; ++r)
    for (int c = 0; c < TqlxColorPalette::Columns; ++c) {
      // Cells repeat every 18 pixels: row 2, column 3 gives x 54 and y 36, so its square starts at
      // 62, 44.
      const int x = c * 18, y = r * 18;
      const TColor color = palette[r * TqlxColorPalette::Columns + c];
      painter.setPen(CellFrame);
      // clNone has no colour to show, so its cell is white with a black cross.
      painter.setBrush(ColorToQColor(color == clNone ? clWhite : color));
      painter.drawRect(x + 8, y + 8, 11, 11);
      if (color == clNone) {
        painter.setPen(Qt::black);
        painter.drawLine(x + 10, y + 10, x + 17, y + 17);
        painter.drawLine(x + 17, y + 10, x + 9, y + 17);
      }
    }
  painter.setPen(CellFrame);
  painter.setBrush(ColorToQColor(clBtnFace));
  painter.drawRect(QRect(QPoint(8, 116), QPoint(width() - 10, height() - 10)));
  painter.setPen(Qt::black);
  painter.drawText(QRect(8, 118, width() - 17, height() - 127), Qt::AlignHCenter | Qt::AlignTop,
                   "Other...");
  if (hot_.x() < 0)
    return;
  const TqlxColorHit hit = ColorSelectorHitAt(hot_.x(), hot_.y());
  // The frame lies 3 pixels outside the square on the left and top: column 3 is framed from 59,
  // its square starting at 62.
  QRect frame = hit.Other ? QRect(QPoint(5, 113), QPoint(width() - 7, height() - 7))
                          : QRect(hit.Column * 18 + 5, hit.Row * 18 + 5, 18, 18);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QColor(0x31, 0x6A, 0xC5));
  painter.drawRect(frame);
  painter.setPen(QColor(0xE2, 0xE6, 0xE8));
  // Two lighter frames are nested inside the blue one, each a pixel further in.
  for (int i = 0; i < 2; ++i) {
    frame.adjust(1, 1, -1, -1);
    painter.drawRect(frame);
  }
}

void TqlxColorSelector::mouseReleaseEvent(QMouseEvent *event) {
  const QPoint p = event->position().toPoint();
  const std::optional<TqlxColorHit> hit = ColorSelectorReleaseAt(p.x(), p.y());
  // A release that hits nothing changes nothing and leaves the popup open.
  if (!hit)
    return;
  if (hit->Other) {
    // The palette gives way to the colour dialog.
    PopupForm()->hide();
    // The selector may be destroyed while the dialog is open, so the choice goes into a local and
    // self is checked before any member is touched. A cancelled dialog leaves the colour and the
    // palette as they were.
    const QPointer<TqlxColorSelector> self(this);
    TColor chosen = color_;
    if (!UIServices().ColorDialog(chosen) || !self)
      return;
    color_ = chosen;
    SharedColorPalette().AddCustomColor(chosen);
  } else {
    color_ = SharedColorPalette()[hit->Index()];
  }
  update();
  if (OnColorChanged)
    OnColorChanged(color_);
  HidePopup();
}
