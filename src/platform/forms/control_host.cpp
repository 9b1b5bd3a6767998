// The control host's window procedure, its list of controls and the single host.
#include "platform/forms/control_host.h"

#include "platform/forms/ui_services.h"

#include <algorithm>

// Tracks hosted controls by pointer without owning them, and supplies one host for the whole
// program, made when first asked for. Window requests enter through Perform and run by way of
// RunOnWindowThread. Letting go works by setting a control's parent to none, and both the
// destructor and FreeControlHostForm rely on it.
TParentForm::~TParentForm() { ReleaseHostedControls(); }

std::intptr_t TParentForm::Perform(unsigned message, IHostedControl *control) {
  switch (message) {
  case CM_CREATEHOSTEDHANDLE:
    if (control)
      RunOnWindowThread([control] {
        if (!control->HandleAllocated())
          control->CreateHandle();
      });
    return 0;
  case CM_DESTROYHOSTEDHANDLE:
    if (control)
      RunOnWindowThread([control] {
        if (control->HandleAllocated())
          control->DestroyHandle();
      });
    return 0;
  default:
    return DefaultHandler(message, control);
  }
}

std::intptr_t TParentForm::DefaultHandler(unsigned, IHostedControl *) { return 0; }

void TParentForm::InsertControl(IHostedControl &control) {
  if (std::find(controls_.begin(), controls_.end(), &control) == controls_.end())
    controls_.push_back(&control);
}

void TParentForm::RemoveControl(IHostedControl &control) { std::erase(controls_, &control); }

void TParentForm::ReleaseHostedControls() {
  while (!controls_.empty()) {
    IHostedControl *control = controls_.front();
    control->SetParent(nullptr);
    // A control that left through SetParent is already off the list, and this erase finds nothing.
    // For one that stayed, it keeps the loop from meeting the same front entry forever.
    RemoveControl(*control);
  }
}

namespace {
std::unique_ptr<TParentForm> &Host() {
  static std::unique_ptr<TParentForm> host;
  return host;
}
} // namespace

TParentForm &ControlHostForm() {
  if (!Host())
    Host() = UIServices().CreateControlHost();
  return *Host();
}

TParentForm *ExistingControlHostForm() { return Host().get(); }

void FreeControlHostForm() {
  if (!Host())
    return;
  // Done while the host is still whole; the destructor's own release then finds an empty list.
  Host()->ReleaseHostedControls();
  Host().reset();
}
