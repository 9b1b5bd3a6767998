// Shaped, draggable windows painted with their skin picture.
#include "shell_ui/skinned_window.h"

#include "shell_ui/skin_pictures.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace {
// Shows a picture as a window cut to its outline and lets the left button drag it. A press stores
// the pointer and window positions, and the first move beyond the tolerance offers the drag to the
// window system. If that is refused, this and later moves place the window themselves until the
// release clears both flags.
const int kDragTolerance = 5;
}

TQXSkinnedWindow::TQXSkinnedWindow(const QImage &skin, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), skin_(skin) {
  // The size must be set before centring, which uses rect().
  setFixedSize(skin.size());
  setMask(SkinOutline(skin));
  CentreOnScreen();
}

void TQXSkinnedWindow::CentreOnScreen() {
  const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (screen)
    move(screen->availableGeometry().center() - rect().center());
}

void TQXSkinnedWindow::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.drawImage(0, 0, skin_);
}

void TQXSkinnedWindow::mousePressEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton)
    return QWidget::mousePressEvent(event);
  pressed_ = true;
  dragging_ = false;
  pressAt_ = event->globalPosition().toPoint();
  windowAt_ = pos();
}

void TQXSkinnedWindow::mouseMoveEvent(QMouseEvent *event) {
  if (!pressed_)
    return QWidget::mouseMoveEvent(event);
  const QPoint delta = event->globalPosition().toPoint() - pressAt_;
  // The distance is the sum of both axes: 3 across and 1 down is still a click, 3 and 2 start a
  // drag.
  if (!dragging_ && delta.manhattanLength() < kDragTolerance)
    return;
  if (!dragging_) {
    dragging_ = true;
    // The window system moves the window where it can (it knows the pointer
    // best); elsewhere the window follows the mouse itself.
    if (windowHandle() && windowHandle()->startSystemMove()) {
      // The system has taken over the drag, so later moves must not place the window as well.
      pressed_ = false;
      return;
    }
  }
  // Measured from the press, not from the previous move, so skipped events leave no error.
  move(windowAt_ + delta);
}

void TQXSkinnedWindow::mouseReleaseEvent(QMouseEvent *event) {
  pressed_ = false;
  dragging_ = false;
  QWidget::mouseReleaseEvent(event);
}
