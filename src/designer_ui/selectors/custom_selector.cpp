/*
 * Gives a selector its own popup form and keeps the last mouse position and button state for
 * painting. Each mouse event goes through HotTrack, which stores them and asks for a repaint.
 */
#include "designer_ui/selectors/custom_selector.h"

#include "engine_ui/controls/popup_form.h"
#include "platform/graphics/colors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

TqlxCustomSelector::TqlxCustomSelector(QWidget *anchor, QSize size) : popup_(new TqlxPopupForm()) {
  // The popup becomes the parent, so deleting it deletes the selector too.
  setParent(popup_);
  setFixedSize(size);
  // Without tracking, moves would arrive only while a button is held.
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  auto *layout = new QVBoxLayout(popup_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(this);
  popup_->adjustSize();
  // Without an anchor the popup is built but not shown; with one it opens 2 pixels below it.
  if (anchor) {
    popup_->move(anchor->mapToGlobal(QPoint(0, anchor->height() + 2)));
    popup_->show();
  }
}

void TqlxCustomSelector::HotTrack(int x, int y, bool pressed) {
  hot_ = {x, y};
  pressed_ = pressed;
  update();
}

void TqlxCustomSelector::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setPen(ColorToQColor(clBtnShadow));
  painter.setBrush(ColorToQColor(clWindow));
  // Shrunk by one, as the outline is drawn a pixel beyond the rectangle's width and height.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TqlxCustomSelector::mousePressEvent(QMouseEvent *event) {
  const QPoint p = event->position().toPoint();
  HotTrack(p.x(), p.y(), true);
}

void TqlxCustomSelector::mouseMoveEvent(QMouseEvent *event) {
  const QPoint p = event->position().toPoint();
  HotTrack(p.x(), p.y(), false);
}

void TqlxCustomSelector::HidePopup() { popup_->hide(); }
