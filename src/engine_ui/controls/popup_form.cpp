// Drop-down popup windows.
#include "engine_ui/controls/popup_form.h"

#include <QElapsedTimer>

namespace {

// Notes when a popup was last hidden, on one clock shared by all popups, so that a click just
// after can be recognised.
qint64 lastClose = -1;

QElapsedTimer &Clock() {
  static QElapsedTimer clock;
  if (!clock.isValid())
    clock.start();
  return clock;
}

} // namespace

TqlxPopupForm::TqlxPopupForm(QWidget *parent) : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint) {
  setAttribute(Qt::WA_DeleteOnClose);
}

qint64 TqlxPopupForm::Now() { return Clock().elapsed(); }

qint64 TqlxPopupForm::LastCloseTick() { return lastClose; }

bool TqlxPopupForm::IsCloseClick(qint64 now) { return lastClose >= 0 && now - lastClose < 100; }

void TqlxPopupForm::hideEvent(QHideEvent *event) {
  lastClose = Now();
  QWidget::hideEvent(event);
  // Deletion is tied to closing, so a popup that was merely hidden must be closed too.
  close();
}
