// Event adapters: the objects that join a platform event (a button's click, a
// form's close query) to a script procedure. An adapter knows the procedure and
// the object whose event it serves and offers a callback with the event's
// signature (HandlerAddress); when the event fires it passes the arguments to
// the procedure as variants, runs it, and copies what the procedure left in its
// var parameters back into the event's by-reference arguments.
//
// A binding module registers each event of a class with the attacher that fits
// the event's signature and the class's event setter:
//
//   c->AddEvent("OnClick", EventAttacher<TvnNotifyEvent>(&TButton::SetOnClick));
//   c->AddEvent("OnKeyPress", EventAttacher<TvnKeyPressEvent>(&TEdit::SetOnKeyPress));
//
// Writing a procedure name to the event in a script then makes an adapter
// (owned by the script program) and installs its callback; writing nil installs
// an empty callback. The callback holds the adapter by handle, so an event that
// fires after the program freed its adapters does nothing.
#pragma once

#include "platform/forms/control_events.h"
#include "platform/rtl/variant.h"
#include "script/helpers.h"

#include <memory>
#include <utility>
#include <vector>

class TvnProcVariable;

class TvnCustomEvent : public TObject {
public:
  TvnCustomEvent(TObject *instance, TvnProcVariable *handler);

  // The procedure to run; nullptr once it is gone.
  TvnProcVariable *Handler() const;
  // The object whose event the adapter serves; nullptr once it is gone.
  TObject *Instance() const;

  // Writes argument i into parameter i of the handler (Null into parameters the
  // event does not supply) and runs it, unless it is running already (the event
  // is then not delivered again); in both cases copies the handler's var
  // parameters back into args. A handler that is gone runs nothing. Errors of
  // the handler propagate to the code that fired the event.
  void CallHandler(std::vector<Variant> &args);

protected:
  // A callback that calls method on this adapter while the adapter lives.
  template <class A, class... Args> static std::function<void(Args...)> Bind(A *self, void (A::*method)(Args...)) {
    const TObjectHandle handle = TObjectHandles::HandleOf(self);
    return [handle, method](Args... args) {
      if (!TObjectHandles::IsLive(handle))
        return;
      if (auto *adapter = dynamic_cast<A *>(TObjectHandles::ObjectOf(handle)))
        (adapter->*method)(std::forward<Args>(args)...);
    };
  }

private:
  TObjectHandle instance_;
  TObjectHandle handler_;
};

// (Sender): Sender.
class TvnNotifyEvent : public TvnCustomEvent {
public:
  using TEvent = TNotifyEvent;
  using TvnCustomEvent::TvnCustomEvent;
  TEvent HandlerAddress() { return Bind(this, &TvnNotifyEvent::DoEvent); }
  void DoEvent(TObject *sender);
};

// (Sender, Button, Shift, X, Y): the button's ordinal and the shift mask.
class TvnMouseEvent : public TvnCustomEvent {
public:
  using TEvent = TMouseEvent;
  using TvnCustomEvent::TvnCustomEvent;
  TEvent HandlerAddress() { return Bind(this, &TvnMouseEvent::DoEvent); }
  void DoEvent(TObject *sender, TMouseButton button, TShiftState shift, int x, int y);
};

// (Sender, Shift, X, Y).
class TvnMouseMoveEvent : public TvnCustomEvent {
public:
  using TEvent = TMouseMoveEvent;
  using TvnCustomEvent::TvnCustomEvent;
  TEvent HandlerAddress() { return Bind(this, &TvnMouseMoveEvent::DoEvent); }
  void DoEvent(TObject *sender, TShiftState shift, int x, int y);
};

// (Sender, var Key, Shift): Key back as a 16-bit code (ERangeError outside 0..65535).
class TvnKeyEvent : public TvnCustomEvent {
public:
  using TEvent = TKeyEvent;
  using TvnCustomEvent::TvnCustomEvent;
  TEvent HandlerAddress() { return Bind(this, &TvnKeyEvent::DoEvent); }
  void DoEvent(TObject *sender, std::uint16_t &key, TShiftState shift);
};

// (Sender, var Key): Key as a one-character text; back as the first character
// of the text, character 0 (the key consumed) for an empty text.
class TvnKeyPressEvent : public TvnCustomEvent {
public:
  using TEvent = TKeyPressEvent;
  using TvnCustomEvent::TvnCustomEvent;
  TEvent HandlerAddress() { return Bind(this, &TvnKeyPressEvent::DoEvent); }
  void DoEvent(TObject *sender, QChar &key);
};

// (Sender, var Action): Action back as its ordinal (ERangeError outside caNone..caMinimize).
class TvnCloseEvent : public TvnCustomEvent {
public:
  using TEvent = TCloseEvent;
  using TvnCustomEvent::TvnCustomEvent;
  TEvent HandlerAddress() { return Bind(this, &TvnCloseEvent::DoEvent); }
  void DoEvent(TObject *sender, TCloseAction &action);
};

// (Sender, var CanClose).
class TvnCloseQueryEvent : public TvnCustomEvent {
public:
  using TEvent = TCloseQueryEvent;
  using TvnCustomEvent::TvnCustomEvent;
  TEvent HandlerAddress() { return Bind(this, &TvnCloseQueryEvent::DoEvent); }
  void DoEvent(TObject *sender, bool &canClose);
};

// (Sender, var NewWidth, NewHeight, var Resize).
class TvnCanResizeEvent : public TvnCustomEvent {
public:
  using TEvent = TCanResizeEvent;
  using TvnCustomEvent::TvnCustomEvent;
  TEvent HandlerAddress() { return Bind(this, &TvnCanResizeEvent::DoEvent); }
  void DoEvent(TObject *sender, int &newWidth, int &newHeight, bool &resize);
};

// EPropertyError: instance's class has no event of that name.
[[noreturn]] void RaiseNoSuchEvent(const TObject *instance, const AnsiString &eventName);

// The attacher of an event of class Host whose setter takes the adapter's
// event type (by value or by const reference); for TvnClassVariable::AddEvent.
template <class Adapter, class Host, class Arg> TvnEventAdapterClass EventAttacher(void (Host::*setter)(Arg)) {
  return [setter](TObject *instance, const AnsiString &eventName,
                  TvnProcVariable *handler) -> std::unique_ptr<TObject> {
    auto *host = dynamic_cast<Host *>(instance);
    if (!host)
      RaiseNoSuchEvent(instance, eventName);
    if (!handler) {
      (host->*setter)(typename Adapter::TEvent());
      return nullptr;
    }
    auto adapter = std::make_unique<Adapter>(instance, handler);
    (host->*setter)(adapter->HandlerAddress());
    return adapter;
  };
}
