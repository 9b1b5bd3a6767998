// The progress window: layout, Cancel handling, dragging and the disabled form.
#include "platform/forms_ui/progress_window.h"

#include "platform/graphics/font_substitution.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

namespace {

// Builds a frameless window of fixed size from hand-placed pixel positions and drives it through
// plain setters. The constructor disables the given form, and both Hide and the destructor enable
// it again through ReleaseForm. A click on Cancel, the Escape key and a close request all end in
// CancelClicked, because the last two click the button from code. Dragging is left to the window
// manager where it agrees, otherwise dragOffset_ carries the state from press to release.
constexpr int kClientWidth = 271;
constexpr int kClientHeight = 101;
constexpr int kMessageLeft = 16, kMessageWidth = 237, kMessageHeight = 20;
// With the bar shown the text spans 15 to 35 and ends just above the bar at 37.
constexpr int kMessageTopWithBar = 15, kMessageTopWithoutBar = 35;

// Through the stand-in faces, so that the window looks the same before and
// after they are made known to Qt.
QFont PixelFont(const QString &family, int pixels) {
  QFont font(QtFontFamily(family));
  // Pixels rather than points keep the text in proportion to the pixel layout.
  font.setPixelSize(pixels);
  return font;
}

} // namespace

TProgressWindow::TProgressWindow(QWidget *formToDisable)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      mirrored_(QApplication::layoutDirection() == Qt::RightToLeft), form_(formToDisable) {
  setObjectName("qlxProgress");
  // Work is often started from a modal window (the preview, a dialog), which
  // blocks input to every window outside it: only a modal window of its own
  // keeps Cancel within reach. It blocks no more than the disabled form does.
  setWindowModality(Qt::ApplicationModal);
  setFixedSize(kClientWidth, kClientHeight);
  setFont(PixelFont("MS Sans Serif", 11));

  auto *panel = new QFrame(this);
  panel->setObjectName("Panel1");
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(2);
  panel->setGeometry(0, 0, kClientWidth, kClientHeight);

  message_ = new QLabel(panel);
  message_->setObjectName("LMessage");
  message_->setAlignment(Qt::AlignCenter);
  message_->setFont(PixelFont("Tahoma", 11));
  Place(message_, kMessageLeft, 11, kMessageWidth, kMessageHeight);

  bar_ = new QProgressBar(panel);
  bar_->setObjectName("Bar");
  bar_->setTextVisible(false);
  Place(bar_, 16, 37, 237, 17);

  cancel_ = new QPushButton(panel);
  cancel_->setObjectName("CancelB");
  cancel_->setFont(PixelFont("Tahoma", 11));
  Place(cancel_, 100, 64, 75, 25);
  QObject::connect(cancel_, &QPushButton::clicked, this, [this] { CancelClicked(); });

  if (QScreen *screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - rect().center());

  // Only a form that was enabled is recorded in formDisabled_, so one that was already disabled
  // stays so afterwards.
  if (form_ && form_->isEnabled()) {
    form_->setEnabled(false);
    formDisabled_ = true;
  }
}

TProgressWindow::~TProgressWindow() { ReleaseForm(); }

void TProgressWindow::Place(QWidget *widget, int x, int y, int width, int height) {
  // Mirroring keeps the distance to the opposite edge: Cancel at 100 with width 75 moves to 271 -
  // 100 - 75 = 96.
  widget->setGeometry(mirrored_ ? kClientWidth - x - width : x, y, width, height);
}

void TProgressWindow::SetCancelCaption(const QString &caption) { cancel_->setText(caption); }

void TProgressWindow::SetCancelVisible(bool visible) { cancel_->setVisible(visible); }

void TProgressWindow::SetMessage(const QString &text) {
  message_->setText(text);
  // Paints at once, since the running work may not return to the event loop for a while.
  message_->repaint();
}

void TProgressWindow::SetBarVisible(bool visible) {
  bar_->setVisible(visible);
  Place(message_, kMessageLeft, visible ? kMessageTopWithBar : kMessageTopWithoutBar, kMessageWidth,
        kMessageHeight);
}

void TProgressWindow::SetBarMaximum(int maximum) { bar_->setRange(0, maximum); }

void TProgressWindow::SetBarPosition(int position) { bar_->setValue(position); }

void TProgressWindow::Show() {
  if (form_)
    MoveOntoScreenOf(form_);
  show();
}

void TProgressWindow::MoveOntoScreenOf(const QWidget *form) {
  const QScreen *screen = form->screen();
  if (!screen)
    return;
  const QRect area = screen->geometry();
  QPoint topLeft = pos();
  // QRect::right() is the last column inside, hence the + 1: on a screen from 0 to 1919 the
  // largest x is 1920 - 271 = 1649. The outer max lets the left edge win on a screen narrower than
  // the window.
  topLeft.setX(std::max(area.left(), std::min(topLeft.x(), area.right() + 1 - width())));
  topLeft.setY(std::max(area.top(), std::min(topLeft.y(), area.bottom() + 1 - height())));
  move(topLeft);
}

void TProgressWindow::Hide() {
  hide();
  ReleaseForm();
}

void TProgressWindow::ReleaseForm() {
  // form_ turns null if the form was deleted meanwhile. Clearing the flag makes a second call,
  // such as the destructor's after Hide, do nothing.
  if (formDisabled_ && form_)
    form_->setEnabled(true);
  formDisabled_ = false;
}

void TProgressWindow::BringToFront() { raise(); }

void TProgressWindow::SetOnCancel(std::function<void()> handler) { onCancel_ = std::move(handler); }

void TProgressWindow::CancelClicked() {
  QString error;
  try {
    if (onCancel_)
      onCancel_();
    return;
  } catch (const std::exception &e) {
    error = QString::fromUtf8(e.what());
  } catch (...) {
    error = "Unknown error while cancelling";
  }
  UIServices().MessageBox(error, QApplication::applicationDisplayName(), MB_OK | MB_ICONERROR);
}

void TProgressWindow::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && cancel_->isVisible() &&
      cancel_->isEnabled()) {
    cancel_->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TProgressWindow::closeEvent(QCloseEvent *event) {
  // The event is refused in either case; the window goes away when its owner calls Hide or
  // destroys it.
  event->ignore();
  // click() ignores a disabled button but not a hidden one, so visibility must be tested here.
  if (cancel_->isVisible() && cancel_->isEnabled())
    cancel_->click();
}

void TProgressWindow::mousePressEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton)
    return QWidget::mousePressEvent(event);
  // The window manager moves the window where it can; elsewhere we follow the mouse.
  if (windowHandle() && windowHandle()->startSystemMove())
    return;
  // Distance from the window's corner to the press: a press at (500, 300) on a window at (450,
  // 280) gives (50, 20), which each move subtracts from the mouse position.
  dragOffset_ = event->globalPosition().toPoint() - pos();
}

void TProgressWindow::mouseMoveEvent(QMouseEvent *event) {
  if (dragOffset_ && (event->buttons() & Qt::LeftButton))
    move(event->globalPosition().toPoint() - *dragOffset_);
  else
    QWidget::mouseMoveEvent(event);
}

void TProgressWindow::mouseReleaseEvent(QMouseEvent *event) {
  dragOffset_.reset();
  QWidget::mouseReleaseEvent(event);
}
