// The control host: its window procedure, releasing its controls, the single
// host, and the hidden Qt window with controls' widgets inside it.
#include "platform/forms/control_host.h"
#include "platform/forms/ui_services.h"
#include "platform/forms_ui/qt_control_host.h"
#include "platform/forms_ui/qt_ui_services.h"
#include "support/stand_in_control.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

using qlx::test::TStandInControl;

// A control that ignores being taken off its parent.
class TStubbornControl : public TStandInControl {
public:
  // Only a null value is dropped, so parent keeps pointing at the old host until a test clears the
  // field itself.
  void SetParent(TParentForm *value) override {
    if (value)
      TStandInControl::SetParent(value);
  }
};

// A control whose window is a widget inside its parent's window.
class TWidgetControl : public TStandInControl {
public:
  // A window that died first has already deleted its child widgets and set the QPointer to null,
  // so this delete frees the widget at most once.
  ~TWidgetControl() override { delete widget; }
  bool HandleAllocated() const override { return !widget.isNull(); }
  // With no parent, or one that is no TQtParentForm, the cast gives null and the widget becomes a
  // top-level one. An earlier widget is not deleted here, so call this only while
  // HandleAllocated() is false.
  void CreateHandle() override {
    auto *host = dynamic_cast<TQtParentForm *>(parent);
    widget = new QWidget(host ? &host->Window() : nullptr);
  }
  void DestroyHandle() override { delete widget; }
  // Moving the widget along with the parent matters most for null: it detaches the widget from the
  // host's window, which would otherwise delete it as a child.
  void SetParent(TParentForm *value) override {
    TStandInControl::SetParent(value);
    auto *host = dynamic_cast<TQtParentForm *>(value);
    if (widget)
      widget->setParent(host ? &host->Window() : nullptr);
  }
  QPointer<QWidget> widget;
};

TEST(ControlHost, MessagesCreateAndDestroyTheControlsWindow) {
  THeadlessParentForm host;
  TStandInControl control;
  control.SetParent(&host);
  EXPECT_EQ(unsigned(CM_CREATEHOSTEDHANDLE), 1025u);
  EXPECT_EQ(unsigned(CM_DESTROYHOSTEDHANDLE), 1026u);

  host.Perform(1025, &control);
  host.Perform(1025, &control); // a window that exists is kept
  EXPECT_TRUE(control.created);
  // created would be true after a second creation too; only the count shows that the repeated
  // message did nothing.
  EXPECT_EQ(control.createCount, 1);
  host.Perform(WM_USER + 3, &control); // not the host's message: left alone
  EXPECT_TRUE(control.created);
  host.Perform(1026, &control);
  EXPECT_FALSE(control.created);
  // A message without a control must be answered with 0, not dereferenced.
  EXPECT_EQ(host.Perform(1025, nullptr), 0);
  EXPECT_EQ(host.Perform(1026, nullptr), 0);
}

TEST(ControlHost, ReleaseTakesEveryControlOff) {
  THeadlessParentForm host;
  TStandInControl first, second;
  TStubbornControl stubborn;
  first.SetParent(&host);
  // Attached between the other two, at index 1, so the release has to get past it from whichever
  // end it starts.
  stubborn.SetParent(&host);
  second.SetParent(&host);
  ASSERT_EQ(host.ControlCount(), 3);
  EXPECT_EQ(host.Controls(1), &stubborn);

  host.ReleaseHostedControls(); // ends although one control will not leave
  EXPECT_EQ(host.ControlCount(), 0);
  EXPECT_EQ(first.parent, nullptr);
  EXPECT_EQ(second.parent, nullptr);
  // The host no longer lists this control, but its parent still points there because the null was
  // ignored. Clearing the field by hand keeps the control from being destroyed with that stale
  // link.
  stubborn.parent = nullptr;
}

TEST(ControlHost, FreedHostLeavesNoControlWithItAsParent) {
  TStandInControl control;
  {
    // The inner block destroys the host before the control, so a parent left set would dangle.
    THeadlessParentForm host;
    control.SetParent(&host);
  }
  EXPECT_EQ(control.parent, nullptr);
}

TEST(ControlHost, SingleHostMadeByTheUIServicesAndFreedWithItsControlsReleased) {
  TScopedHeadlessUI ui;
  ASSERT_EQ(ExistingControlHostForm(), nullptr);
  TParentForm &host = ControlHostForm();
  EXPECT_EQ(&ControlHostForm(), &host);
  EXPECT_NE(dynamic_cast<THeadlessParentForm *>(&host), nullptr);
  TStandInControl control;
  control.SetParent(&host);

  // The host reference is dangling after this call. The check below asks
  // ExistingControlHostForm(), since ControlHostForm() would make a new host.
  FreeControlHostForm();
  EXPECT_EQ(ExistingControlHostForm(), nullptr);
  EXPECT_EQ(control.parent, nullptr);
  FreeControlHostForm(); // nothing left to free
}

TEST(QtControlHost, HiddenTopLevelWindowHoldsTheControlsWidgets) {
  TWidgetControl control;
  {
    TQtParentForm host;
    EXPECT_TRUE(host.HandleAllocated());
    EXPECT_TRUE(host.Window().isWindow());
    EXPECT_FALSE(host.Window().isVisible());

    control.SetParent(&host);
    host.Perform(CM_CREATEHOSTEDHANDLE, &control);
    ASSERT_TRUE(control.HandleAllocated());
    EXPECT_EQ(control.widget->parentWidget(), &host.Window());
    host.Perform(CM_DESTROYHOSTEDHANDLE, &control);
    EXPECT_FALSE(control.HandleAllocated());
    // Created again so that a live widget is inside the window when the block destroys the host.
    host.Perform(CM_CREATEHOSTEDHANDLE, &control);
  } // the host goes first: the control's widget must survive it
  ASSERT_TRUE(control.HandleAllocated());
  EXPECT_EQ(control.widget->parentWidget(), nullptr);
  EXPECT_EQ(control.parent, nullptr);

  TQtUIServices services; // the program's services make this kind of host
  EXPECT_NE(dynamic_cast<TQtParentForm *>(services.CreateControlHost().get()), nullptr);
}

TEST(QtControlHost, WindowsAskedForFromAnotherThreadAreMadeOnTheWindowThread) {
  TQtParentForm host;
  TWidgetControl control;
  control.SetParent(&host);
  std::atomic<bool> done = false;
  std::thread worker([&] {
    host.Perform(CM_CREATEHOSTEDHANDLE, &control);
    done = true;
  });
  // The widget has to be made on this thread, which owns the window, so events are pumped until
  // the worker reports back. Joining at once would leave nobody to serve its request.
  while (!done)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  worker.join();
  ASSERT_TRUE(control.HandleAllocated());
  EXPECT_EQ(control.widget->thread(), host.Window().thread());
  EXPECT_EQ(control.widget->parentWidget(), &host.Window());
}

} // namespace
