// The hidden Qt widget that stands for the control host's window.
#include "platform/forms_ui/qt_control_host.h"

#include <QMetaObject>
#include <QThread>
#include <QWidget>

TQtParentForm::TQtParentForm() : window_(std::make_unique<QWidget>()) {
  window_->setObjectName("ParentForm");
  window_->setAttribute(Qt::WA_DontShowOnScreen);
  window_->winId(); // the window exists from the start, as hosted controls expect
}

TQtParentForm::~TQtParentForm() { ReleaseHostedControls(); }

bool TQtParentForm::HandleAllocated() const { return window_->testAttribute(Qt::WA_WState_Created); }

void TQtParentForm::RunOnWindowThread(const std::function<void()> &work) {
  if (QThread::currentThread() == window_->thread())
    work();
  else
    QMetaObject::invokeMethod(window_.get(), work, Qt::BlockingQueuedConnection);
}
