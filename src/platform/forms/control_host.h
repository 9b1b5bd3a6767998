// The control host: a hidden form that holds the windows of controls that have
// no window of their own to sit in (a dialog control placed straight on a
// report page, the editor window of an add-on object). A control goes on the
// host by setting its parent to it; the host creates and destroys a control's
// window when asked through its window procedure.
//
// The program's UI services make the host (a hidden top-level widget under
// Qt); tests and batch runs get the headless one, which has no real window.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
class TParentForm;

// Messages of the host's window procedure.
enum : unsigned {
  WM_USER = 0x0400,
  // Creates the window of the control passed with the message.
  CM_CREATEHOSTEDHANDLE = WM_USER + 1,
  // Destroys the window of the control passed with the message.
  CM_DESTROYHOSTEDHANDLE = WM_USER + 2,
};

// The window side of a control the host can keep.
class IHostedControl {
public:
  virtual ~IHostedControl() = default;
  virtual bool HandleAllocated() const = 0;
  virtual void CreateHandle() = 0;
  virtual void DestroyHandle() = 0;
  // Moves the control (and its window, if any) to another parent, or to none.
  // A control moving onto or off a host calls the host's InsertControl and
  // RemoveControl.
  virtual void SetParent(TParentForm *parent) = 0;
};

class TParentForm {
public:
  TParentForm() = default;
  // Releases the controls still on the host, so that none keeps a parent that is gone.
  virtual ~TParentForm();
  TParentForm(const TParentForm &) = delete;
  TParentForm &operator=(const TParentForm &) = delete;

  // The host's window procedure: CM_CREATEHOSTEDHANDLE and CM_DESTROYHOSTEDHANDLE
  // act on control (nothing for none, nothing when the window already exists
  // or does not exist); every other message goes to DefaultHandler. Windows
  // are made and destroyed on the thread that owns the host's window, so a
  // report run in another thread can ask for them; that thread waits, and
  // the window thread must be processing events meanwhile.
  std::intptr_t Perform(unsigned message, IHostedControl *control);

  virtual bool HandleAllocated() const = 0;
  // The widget hosted controls' widgets go into; nullptr when the host has no window.
  virtual QWidget *HostWidget() const { return nullptr; }

  // The controls whose parent is this host, in the order they came.
  int ControlCount() const { return int(controls_.size()); }
  IHostedControl *Controls(int index) const { return controls_.at(std::size_t(index)); }
  void InsertControl(IHostedControl &control);
  void RemoveControl(IHostedControl &control);

  // Takes every control off the host (its parent becomes none), one by one
  // until none is left. A control that does not leave when its parent is set
  // to none is taken off the list anyway, so that this always ends.
  void ReleaseHostedControls();

protected:
  // Runs work on the thread that owns the host's window and waits for it.
  virtual void RunOnWindowThread(const std::function<void()> &work) { work(); }
  // The standard handling of messages the host does not know; answers 0.
  virtual std::intptr_t DefaultHandler(unsigned message, IHostedControl *control);

private:
  std::vector<IHostedControl *> controls_;
};

// The host without a window: for tests and runs without a display.
class THeadlessParentForm : public TParentForm {
public:
  bool HandleAllocated() const override { return true; }
};

// The single control host; created on first use through the UI services, its
// window created at once. The UI services in use at that moment make it, so a
// program installs its own before the libraries start.
TParentForm &ControlHostForm();
// The host when it exists, else nullptr.
TParentForm *ExistingControlHostForm();
// Releases the host's controls and frees it; nothing when it does not exist.
void FreeControlHostForm();
