// The control host under Qt: a hidden top-level widget, its native window
// created at once. Hosted controls put their widgets inside Window().
#pragma once

#include "platform/forms/control_host.h"

#include <memory>

class QWidget;

class TQtParentForm : public TParentForm {
public:
  TQtParentForm();
  // Releases the hosted controls before the widget goes, so that their widgets
  // are not freed with it.
  ~TQtParentForm() override;

  bool HandleAllocated() const override;
  QWidget &Window() const { return *window_; }
  QWidget *HostWidget() const override { return window_.get(); }

protected:
  // Through the window's event loop when called from another thread.
  void RunOnWindowThread(const std::function<void()> &work) override;

private:
  std::unique_ptr<QWidget> window_;
};
