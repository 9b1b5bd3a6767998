/*
 * Passes keys from the scroll area to the widget inside it, turns Ctrl and the wheel into calls of
 * OnCtrlWheel, and lays the scroll box out with its two rulers.
 */
#include "designer_ui/rulers/scroll_box.h"

#include "designer_ui/rulers/ruler.h"
#include "platform/graphics/colors.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QWheelEvent>

TqlxScrollBox::TqlxScrollBox(QWidget *parent) : QScrollArea(parent) {
  setObjectName("ScrollBox");
  setFocusPolicy(Qt::StrongFocus);
}

void TqlxScrollBox::Forward(QKeyEvent *event) {
  if (QWidget *child = widget()) {
    // The child gets a copy, and the original is accepted whatever the child does with it, so the
    // key does not go on to the panel.
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                   ushort(event->count()));
    QCoreApplication::sendEvent(child, &copy);
  }
  event->accept();
}

// The scroll area's own keys would scroll the view under the objects the arrows move.
void TqlxScrollBox::keyPressEvent(QKeyEvent *event) { Forward(event); }

void TqlxScrollBox::keyReleaseEvent(QKeyEvent *event) { Forward(event); }

void TqlxScrollBox::wheelEvent(QWheelEvent *event) {
  // With no handler set, Ctrl and the wheel scroll as usual.
  if (!(event->modifiers() & Qt::ControlModifier) || !OnCtrlWheel) {
    QScrollArea::wheelEvent(event);
    return;
  }
  // Only the sign is passed on: 120 gives +1 and -120 gives -1. A purely sideways turn calls
  // nothing but is still accepted, so it does not scroll.
  if (event->angleDelta().y() != 0)
    OnCtrlWheel(event->angleDelta().y() > 0 ? 1 : -1);
  event->accept();
}

TqlxScrollBoxPanel::TqlxScrollBoxPanel(QWidget *parent) : QWidget(parent) {
  setObjectName("ScrollBoxPanel");
  auto *grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  corner_ = new QWidget(this);
  corner_->setAutoFillBackground(true);
  QPalette face = corner_->palette();
  face.setColor(QPalette::Window, ColorToQColor(clBtnFace));
  corner_->setPalette(face);
  // Fills the square where the rulers meet, which keeps both aligned with the scroll box.
  corner_->setFixedSize(TqlxRuler::Thickness, TqlxRuler::Thickness);
  topRuler_ = new TqlxRuler(Qt::Horizontal, this);
  leftRuler_ = new TqlxRuler(Qt::Vertical, this);
  scrollBox_ = new TqlxScrollBox(this);
  grid->addWidget(corner_, 0, 0);
  grid->addWidget(topRuler_, 0, 1);
  grid->addWidget(leftRuler_, 1, 0);
  grid->addWidget(scrollBox_, 1, 1);
}

void TqlxScrollBoxPanel::SetRulersVisible(bool visible) {
  // The corner goes with the rulers: a grid gives hidden widgets no room, so the scroll box then
  // fills the panel.
  corner_->setVisible(visible);
  topRuler_->setVisible(visible);
  leftRuler_->setVisible(visible);
}
