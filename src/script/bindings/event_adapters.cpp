// Event adapters: running a script procedure for a platform event and copying its var arguments back.
#include "script/bindings/event_adapters.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "script/host_class.h"
#include "script/procedures.h"

namespace {

// Liveness is tested before the handle is resolved, and the cast then rejects an object of another
// class. Callers therefore get one null result for both a dead handle and a wrong type.
template <class T> T *LiveObject(TObjectHandle handle) {
  return TObjectHandles::IsLive(handle) ? dynamic_cast<T *>(TObjectHandles::ObjectOf(handle)) : nullptr;
}

// Keeps the low eight bits, so a script sees the shift state as a number in 0..255.
int ShiftMask(TShiftState shift) { return int(shift.Mask() & 0xFF); }

// Both bounds are inclusive. Callers narrow the result right away, and without the check a key of
// 65536 would wrap to 0 as a 16-bit value.
int InRange(const Variant &value, int low, int high, const char *what) {
  const int number = value.ToInt();
  if (number < low || number > high)
    throw ERangeError(QString("%1 %2 is outside %3..%4").arg(what).arg(number).arg(low).arg(high));
  return number;
}

} // namespace

// Handles are stored instead of pointers, so the adapter can outlast either object and notice that
// on the next lookup.
TvnCustomEvent::TvnCustomEvent(TObject *instance, TvnProcVariable *handler)
    : instance_(TObjectHandles::HandleOf(instance)), handler_(TObjectHandles::HandleOf(handler)) {}

TvnProcVariable *TvnCustomEvent::Handler() const { return LiveObject<TvnProcVariable>(handler_); }

TObject *TvnCustomEvent::Instance() const { return LiveObject<TObject>(instance_); }

void TvnCustomEvent::CallHandler(std::vector<Variant> &args) {
  TvnProcVariable *handler = Handler();
  if (!handler)
    return;
  const int count = handler->ParamCount();
  // A handler that is running already is not entered again; its var
  // parameters then hold the running call's values.
  if (!handler->Running()) {
    // Every parameter is written, so none keeps a value from an earlier run. A three-parameter
    // handler on OnClick gets the sender, Null and Null.
    for (int i = 0; i < count; ++i)
      handler->Params(i)->WriteValue(std::size_t(i) < args.size() ? args[std::size_t(i)] : Variant::Null());
    // Reading the procedure variable is what runs the procedure, so its parameters must be filled
    // before this.
    handler->ReadValue();
  }
  // Both limits matter, as a handler may declare fewer or more parameters than the event supplies.
  for (int i = 0; i < count && std::size_t(i) < args.size(); ++i)
    if (handler->Params(i)->ByRef())
      args[std::size_t(i)] = handler->Params(i)->StoredValue();
}

void TvnNotifyEvent::DoEvent(TObject *sender) {
  std::vector<Variant> args{Variant(sender)};
  CallHandler(args);
}

void TvnMouseEvent::DoEvent(TObject *sender, TMouseButton button, TShiftState shift, int x, int y) {
  std::vector<Variant> args{Variant(sender), Variant(int(button)), Variant(ShiftMask(shift)), Variant(x), Variant(y)};
  CallHandler(args);
}

void TvnMouseMoveEvent::DoEvent(TObject *sender, TShiftState shift, int x, int y) {
  std::vector<Variant> args{Variant(sender), Variant(ShiftMask(shift)), Variant(x), Variant(y)};
  CallHandler(args);
}

void TvnKeyEvent::DoEvent(TObject *sender, std::uint16_t &key, TShiftState shift) {
  std::vector<Variant> args{Variant(sender), Variant(int(key)), Variant(ShiftMask(shift))};
  CallHandler(args);
  // If no handler ran, or Key is not a var parameter, args[1] still holds the original code and
  // key stays as it was. An error here is thrown before key is assigned.
  key = std::uint16_t(InRange(args[1], 0, 0xFFFF, "Key code"));
}

void TvnKeyPressEvent::DoEvent(TObject *sender, QChar &key) {
  std::vector<Variant> args{Variant(sender), Variant(QString(key))};
  CallHandler(args);
  const QString text = VarToStr(args[1]);
  key = text.isEmpty() ? QChar() : text[0];
}

void TvnCloseEvent::DoEvent(TObject *sender, TCloseAction &action) {
  std::vector<Variant> args{Variant(sender), Variant(int(action))};
  CallHandler(args);
  // The range check comes before the cast, so an ordinal outside the enumeration never becomes a
  // TCloseAction.
  action = TCloseAction(InRange(args[1], caNone, caMinimize, "Close action"));
}

void TvnCloseQueryEvent::DoEvent(TObject *sender, bool &canClose) {
  std::vector<Variant> args{Variant(sender), Variant(canClose)};
  CallHandler(args);
  canClose = args[1].ToBool();
}

void TvnCanResizeEvent::DoEvent(TObject *sender, int &newWidth, int &newHeight, bool &resize) {
  std::vector<Variant> args{Variant(sender), Variant(newWidth), Variant(newHeight), Variant(resize)};
  CallHandler(args);
  // Arguments the handler does not declare as var come back as they went in.
  newWidth = args[1].ToInt();
  newHeight = args[2].ToInt();
  resize = args[3].ToBool();
}

void RaiseNoSuchEvent(const TObject *instance, const AnsiString &eventName) {
  // ObjectClassName needs a reference, so a null instance is replaced by the text "(nil)" first.
  throw EPropertyError(QString("Class %1 has no event %2")
                           .arg(instance ? SystemToWide(ObjectClassName(*instance)) : QString("(nil)"),
                                SystemToWide(eventName)));
}
