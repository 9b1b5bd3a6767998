// Qt widget signals and input events delivered to the platform's event callbacks.
#include "platform/forms/widget_events.h"

#include "platform/forms/ui_services.h"
#include "platform/rtl/exceptions.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QSpinBox>
#include <QTextEdit>
#include <QWidget>

namespace {

// Runs a callback; an error is reported and answers false (the event is then dropped).
template <class F> bool Guarded(F &&call) {
  // Qt does not support exceptions passing through its event delivery, so whatever the callback
  // throws ends here as a message, and control falls to the false at the end.
  try {
    call();
    return true;
  } catch (const Exception &e) {
    ReportEventError(e.Message());
  } catch (const std::exception &e) {
    ReportEventError(QString::fromUtf8(e.what()));
  } catch (...) {
    ReportEventError(QStringLiteral("Unknown error in an event handler"));
  }
  return false;
}

// Several Qt keys may share a virtual key, because Qt names the typed character and the platform
// the key: Key_Semicolon and Key_Colon both give 186.
struct KeyPair {
  int qtKey;
  std::uint16_t virtualKey;
};

// Keys other than letters, digits and function keys; the first pair of a
// virtual key is the Qt key it turns back into.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, 8},    {Qt::Key_Tab, 9},          {Qt::Key_Backtab, 9},       {Qt::Key_Clear, 12},
    {Qt::Key_Return, 13},      {Qt::Key_Enter, 13},       {Qt::Key_Shift, 16},        {Qt::Key_Control, 17},
    {Qt::Key_Alt, 18},         {Qt::Key_Pause, 19},       {Qt::Key_CapsLock, 20},     {Qt::Key_Escape, 27},
    {Qt::Key_Space, 32},       {Qt::Key_PageUp, 33},      {Qt::Key_PageDown, 34},     {Qt::Key_End, 35},
    {Qt::Key_Home, 36},        {Qt::Key_Left, 37},        {Qt::Key_Up, 38},           {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},        {Qt::Key_Print, 44},       {Qt::Key_Insert, 45},       {Qt::Key_Delete, 46},
    {Qt::Key_Help, 47},        {Qt::Key_Meta, 91},        {Qt::Key_Menu, 93},         {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145}, {Qt::Key_Semicolon, 186},  {Qt::Key_Colon, 186},       {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},       {Qt::Key_Comma, 188},      {Qt::Key_Less, 188},        {Qt::Key_Minus, 189},
    {Qt::Key_Underscore, 189}, {Qt::Key_Period, 190},     {Qt::Key_Greater, 190},     {Qt::Key_Slash, 191},
    {Qt::Key_Question, 191},   {Qt::Key_QuoteLeft, 192},  {Qt::Key_AsciiTilde, 192},  {Qt::Key_BracketLeft, 219},
    {Qt::Key_BraceLeft, 219},  {Qt::Key_Backslash, 220},  {Qt::Key_Bar, 220},         {Qt::Key_BracketRight, 221},
    {Qt::Key_BraceRight, 221}, {Qt::Key_Apostrophe, 222}, {Qt::Key_QuoteDbl, 222},    {Qt::Key_Exclam, 49},
    {Qt::Key_At, 50},          {Qt::Key_NumberSign, 51},  {Qt::Key_Dollar, 52},       {Qt::Key_Percent, 53},
    {Qt::Key_AsciiCircum, 54}, {Qt::Key_Ampersand, 55},   {Qt::Key_Asterisk, 56},     {Qt::Key_ParenLeft, 57},
    {Qt::Key_ParenRight, 48},
};

// The numeric pad: digits 96..105, * + - . / 106, 107, 109, 110, 111.
std::uint16_t KeypadKeyOf(int qtKey) {
  // Key_7 on the pad gives 96 + 7 = 103. The 0 for other keys sends VirtualKeyOf on to its general
  // rules, so the pad's Enter still becomes 13.
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
    return std::uint16_t(96 + qtKey - Qt::Key_0);
  switch (qtKey) {
  case Qt::Key_Asterisk: return 106;
  case Qt::Key_Plus: return 107;
  case Qt::Key_Minus: return 109;
  case Qt::Key_Period: return 110;
  case Qt::Key_Slash: return 111;
  default: return 0;
  }
}

TMouseButton PlatformButton(Qt::MouseButton button) {
  switch (button) {
  case Qt::RightButton: return mbRight;
  case Qt::MiddleButton: return mbMiddle;
  default: return mbLeft;
  }
}

} // namespace

std::uint16_t VirtualKeyOf(int qtKey, bool keypad) {
  // The pad goes first because its digits carry the same Qt keys as the main row: Key_5 is 101
  // with the pad flag and 53 without.
  if (keypad)
    if (const std::uint16_t key = KeypadKeyOf(qtKey))
      return key;
  if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
    return std::uint16_t(qtKey); // Qt numbers them as the platform does
  // F1 gives 112, F5 gives 116 and F24 gives 135, the range QtKeyOf turns back.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
    return std::uint16_t(112 + qtKey - Qt::Key_F1);
  for (const KeyPair &pair : kKeys)
    if (pair.qtKey == qtKey)
      return pair.virtualKey;
  // No virtual key exists; KeyEvent then skips the key handlers but can still deliver a typed
  // character.
  return 0;
}

// Not an exact inverse of VirtualKeyOf: 186 always comes back as Key_Semicolon, and 49 as the
// digit 1, since digits are settled before the table with its Key_Exclam row is searched.
int QtKeyOf(std::uint16_t virtualKey) {
  if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z'))
    return virtualKey;
  if (virtualKey >= 112 && virtualKey <= 135)
    return Qt::Key_F1 + (virtualKey - 112);
  if (virtualKey >= 96 && virtualKey <= 105)
    return Qt::Key_0 + (virtualKey - 96);
  for (const KeyPair &pair : kKeys)
    if (pair.virtualKey == virtualKey)
      return pair.qtKey;
  return Qt::Key_unknown;
}

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  TShiftState shift;
  if (modifiers & Qt::ShiftModifier)
    shift.Include(ssShift);
  if (modifiers & Qt::AltModifier)
    shift.Include(ssAlt);
  if (modifiers & Qt::ControlModifier)
    shift.Include(ssCtrl);
  if (buttons & Qt::LeftButton)
    shift.Include(ssLeft);
  if (buttons & Qt::RightButton)
    shift.Include(ssRight);
  if (buttons & Qt::MiddleButton)
    shift.Include(ssMiddle);
  return shift;
}

// Goes through the installed services, so under the headless ones a handler's error lands in their
// messages list, where a test can find it.
void ReportEventError(const QString &message) {
  UIServices().MessageBox(message, QCoreApplication::applicationName(), MB_OK | MB_ICONERROR);
}

// Hears the keys of the whole application for a window that previews them:
// Qt hands a key to the focused widget and then up to its parents, so only
// an application-wide filter hears it before the widget inside the window.
class TWidgetEvents::KeyPreviewFilter : public QObject {
public:
  // Qt runs application-wide filters before those of the receiving object, so PreviewKey has set
  // its mark by the time the window's own filter meets the same key.
  explicit KeyPreviewFilter(TWidgetEvents &events) : events_(events) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~KeyPreviewFilter() override {
    // The application object may already be gone when a window is destroyed late in shutdown.
    if (QCoreApplication *application = QCoreApplication::instance())
      application->removeEventFilter(this);
  }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    // The type test must come first: all kinds of events pass through here, and PreviewKey casts
    // what it gets to QKeyEvent.
    return (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
           events_.PreviewKey(watched, event);
  }

private:
  TWidgetEvents &events_;
};

// The widget is the QObject parent and deletes this object with its children. The sender is not
// owned, only handed to the handlers, so it must live as long as they can run.
TWidgetEvents::TWidgetEvents(QWidget &widget, TObject *sender) : QObject(&widget), widget_(widget), sender_(sender) {
  widget.installEventFilter(this);
  // Qt delivers the mouse events of a scroll area to its viewport, not to the area itself, so both
  // need the filter.
  if (auto *area = qobject_cast<QAbstractScrollArea *>(&widget)) {
    viewport_ = area->viewport();
    viewport_->installEventFilter(this);
    // Heard here once; what it leaves unhandled is not heard again from the widget.
    viewport_->setAttribute(Qt::WA_NoMousePropagation);
  }
}

// Defined here because deleting keyPreview_ needs the complete KeyPreviewFilter.
TWidgetEvents::~TWidgetEvents() = default;

void TWidgetEvents::SetOnClick(TNotifyEvent handler) {
  // The handler is replaced on every call but the signal is connected once; a second connection
  // would run the handler twice per click. For widgets that are no buttons, MouseButtonEvent makes
  // the clicks.
  onClick_ = std::move(handler);
  auto *button = qobject_cast<QAbstractButton *>(&widget_);
  if (!button || clickConnected_)
    return;
  connect(button, &QAbstractButton::clicked, this, [this] {
    if (onClick_)
      Guarded([this] { onClick_(sender_); });
  });
  clickConnected_ = true;
}

void TWidgetEvents::SetOnChange(TNotifyEvent handler) {
  if (!changeConnected_) {
    // Looks at onChange_ when the signal arrives, so a handler can be swapped or emptied without
    // touching the connection. The signals also fire when the program changes the value, not just
    // the user.
    auto changed = [this] {
      if (onChange_)
        Guarded([this] { onChange_(sender_); });
    };
    if (auto *edit = qobject_cast<QLineEdit *>(&widget_))
      connect(edit, &QLineEdit::textChanged, this, changed);
    else if (auto *text = qobject_cast<QTextEdit *>(&widget_))
      connect(text, &QTextEdit::textChanged, this, changed);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(&widget_))
      connect(plain, &QPlainTextEdit::textChanged, this, changed);
    else if (auto *combo = qobject_cast<QComboBox *>(&widget_))
      connect(combo, &QComboBox::currentTextChanged, this, changed);
    else if (auto *dateTime = qobject_cast<QDateTimeEdit *>(&widget_))
      connect(dateTime, &QDateTimeEdit::dateTimeChanged, this, changed);
    else if (auto *spin = qobject_cast<QSpinBox *>(&widget_))
      connect(spin, &QSpinBox::valueChanged, this, changed);
    else if (auto *doubleSpin = qobject_cast<QDoubleSpinBox *>(&widget_))
      connect(doubleSpin, &QDoubleSpinBox::valueChanged, this, changed);
    else if (auto *slider = qobject_cast<QAbstractSlider *>(&widget_))
      connect(slider, &QAbstractSlider::valueChanged, this, changed);
    else
      throw EInvalidOperation(
          QString("Widget %1 (%2) has no change notification").arg(widget_.objectName(), widget_.metaObject()->className()));
    changeConnected_ = true;
  }
  // Stored last, so a widget without a change signal raises the error and leaves the previous
  // handler in place.
  onChange_ = std::move(handler);
}

void TWidgetEvents::SetOnMouseDown(TMouseEvent handler) { onMouseDown_ = std::move(handler); }
void TWidgetEvents::SetOnMouseUp(TMouseEvent handler) { onMouseUp_ = std::move(handler); }

void TWidgetEvents::SetOnMouseMove(TMouseMoveEvent handler) {
  onMouseMove_ = std::move(handler);
  if (!onMouseMove_)
    return;
  // Without tracking, Qt reports moves only while a button is held. Tracking stays on when the
  // handler is later emptied; MouseMoveEvent then returns at its first test.
  widget_.setMouseTracking(true);
  if (viewport_)
    viewport_->setMouseTracking(true);
}

void TWidgetEvents::SetOnKeyDown(TKeyEvent handler) { onKeyDown_ = std::move(handler); }
void TWidgetEvents::SetOnKeyUp(TKeyEvent handler) { onKeyUp_ = std::move(handler); }
void TWidgetEvents::SetOnKeyPress(TKeyPressEvent handler) { onKeyPress_ = std::move(handler); }
void TWidgetEvents::SetOnCloseQuery(TCloseQueryEvent handler) { onCloseQuery_ = std::move(handler); }
void TWidgetEvents::SetOnClose(TCloseEvent handler) { onClose_ = std::move(handler); }
void TWidgetEvents::SetOnCanResize(TCanResizeEvent handler) { onCanResize_ = std::move(handler); }
void TWidgetEvents::SetOnDblClick(TNotifyEvent handler) { onDblClick_ = std::move(handler); }
void TWidgetEvents::SetOnEnter(TNotifyEvent handler) { onEnter_ = std::move(handler); }
void TWidgetEvents::SetOnExit(TNotifyEvent handler) { onExit_ = std::move(handler); }
void TWidgetEvents::SetOnShow(TNotifyEvent handler) { onShow_ = std::move(handler); }
void TWidgetEvents::SetOnHide(TNotifyEvent handler) { onHide_ = std::move(handler); }
void TWidgetEvents::SetOnActivate(TNotifyEvent handler) { onActivate_ = std::move(handler); }
void TWidgetEvents::SetOnDeactivate(TNotifyEvent handler) { onDeactivate_ = std::move(handler); }
void TWidgetEvents::SetOnResize(TNotifyEvent handler) { onResize_ = std::move(handler); }
void TWidgetEvents::SetOnMove(TNotifyEvent handler) { onMove_ = std::move(handler); }

void TWidgetEvents::SetKeyPreview(bool value) {
  // Destroying the filter also removes it from the application.
  if (!value)
    keyPreview_.reset();
  else if (!keyPreview_)
    keyPreview_ = std::make_unique<KeyPreviewFilter>(*this);
  // A mark left over from before the switch could make WasPreviewed swallow a key the handlers
  // have not heard.
  previewed_.reset();
}

bool TWidgetEvents::Notify(const TNotifyEvent &handler) {
  // The event goes on to the widget whether the handler succeeded or not; these notifications
  // cannot stop it.
  RunEventHandler(handler, sender_);
  return false;
}

void RunEventHandler(const TNotifyEvent &handler, TObject *sender) {
  if (handler)
    Guarded([&] { handler(sender); });
}

bool TWidgetEvents::eventFilter(QObject *watched, QEvent *event) {
  // True keeps the event from the watched object, false lets it through. Of the viewport only
  // mouse events are taken; the rest comes from the widget itself.
  if (watched != &widget_)
    return viewport_ && watched == viewport_ && ViewportEvent(event);
  switch (event->type()) {
  case QEvent::MouseButtonPress:
  // Qt sends press, release, double click, release, so the double click has to stand in for the
  // second press, or the last release would have no mouse down before it.
  case QEvent::MouseButtonDblClick: return MouseButtonEvent(event, true);
  case QEvent::MouseButtonRelease: return MouseButtonEvent(event, false);
  case QEvent::MouseMove: return MouseMoveEvent(event);
  // A key the inner widget ignores climbs to this one. If PreviewKey already ran the handlers for
  // it, it passes on here without running them again.
  case QEvent::KeyPress: return !WasPreviewed(event) && KeyEvent(event, true, widget_);
  case QEvent::KeyRelease: return !WasPreviewed(event) && KeyEvent(event, false, widget_);
  case QEvent::Close: return CloseEvent(event);
  case QEvent::Resize: return ResizeEvent(event);
  case QEvent::Move: return Notify(onMove_);
  case QEvent::FocusIn: return Notify(onEnter_);
  case QEvent::FocusOut: return Notify(onExit_);
  case QEvent::Show: return Notify(onShow_);
  case QEvent::Hide: return Notify(onHide_);
  case QEvent::WindowActivate: return Notify(onActivate_);
  case QEvent::WindowDeactivate: return Notify(onDeactivate_);
  default: return false;
  }
}

bool TWidgetEvents::ViewportEvent(QEvent *event) {
  // Handlers get positions relative to the widget: with the viewport at (2, 2), a press at (10, 5)
  // inside it is reported as (12, 7).
  const QPoint offset = viewport_->mapTo(&widget_, QPoint(0, 0));
  switch (event->type()) {
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonDblClick: return MouseButtonEvent(event, true, offset);
  case QEvent::MouseButtonRelease: return MouseButtonEvent(event, false, offset);
  case QEvent::MouseMove: return MouseMoveEvent(event, offset);
  default: return false;
  }
}

bool TWidgetEvents::MouseButtonEvent(QEvent *event, bool down, QPoint offset) {
  auto *mouse = static_cast<QMouseEvent *>(event);
  const QPoint at = mouse->position().toPoint() + offset;
  // The buttons held besides the one that changed, as the platform reports them.
  TShiftState shift = ShiftStateOf(mouse->modifiers(), mouse->buttons());
  if (event->type() == QEvent::MouseButtonDblClick)
    shift.Include(ssDouble);
  const TMouseEvent &handler = down ? onMouseDown_ : onMouseUp_;
  // After an error the event is dropped and the method ends, so neither a double click nor a click
  // follows from it.
  if (handler && !Guarded([&] { handler(sender_, PlatformButton(mouse->button()), shift, at.x(), at.y()); }))
    return true;
  // Comes after the mouse down handler, which has already seen ssDouble in the shift state.
  if (event->type() == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton)
    Notify(onDblClick_);
  // Widgets without a clicked signal click on a left press and release inside them.
  if (mouse->button() == Qt::LeftButton && !qobject_cast<QAbstractButton *>(&widget_)) {
    // Qt keeps sending the mouse to the pressed widget until release, so a release outside arrives
    // here too and is rejected as a click by this test.
    const bool inside = widget_.rect().contains(at);
    if (down) {
      leftPressedInside_ = inside;
    } else if (leftPressedInside_ && inside && onClick_) {
      // Cleared before the handler runs: it may open a dialog with its own event loop, and one
      // press must not give a second click meanwhile.
      leftPressedInside_ = false;
      Guarded([this] { onClick_(sender_); });
    }
  }
  return false;
}

bool TWidgetEvents::MouseMoveEvent(QEvent *event, QPoint offset) {
  if (!onMouseMove_)
    return false;
  auto *mouse = static_cast<QMouseEvent *>(event);
  const QPoint at = mouse->position().toPoint() + offset;
  const TShiftState shift = ShiftStateOf(mouse->modifiers(), mouse->buttons());
  // A handler that succeeds answers false here, so the widget still gets the move; one that fails
  // drops it.
  return !Guarded([&] { onMouseMove_(sender_, shift, at.x(), at.y()); });
}

bool TWidgetEvents::PreviewKey(QObject *watched, QEvent *event) {
  // Keys also pass the filter on their way to objects that are no widgets, such as the native
  // window; the cast gives null for these and they are let through.
  auto *target = qobject_cast<QWidget *>(watched);
  // The widget the key is for, not the parents Qt hands it on to afterwards.
  if (resending_ || !target || target == &widget_ || !widget_.isAncestorOf(target) ||
      (target != QApplication::focusWidget() && target != widget_.focusWidget()))
    return false;
  // Marked before the handlers run, so that the key is recognized if it later climbs to the
  // window.
  previewed_ = MarkOf(event);
  // The handlers run with the window's sender, but a changed key is resent to the inner widget it
  // was meant for.
  return KeyEvent(event, event->type() == QEvent::KeyPress, *target);
}

TWidgetEvents::KeyMark TWidgetEvents::MarkOf(QEvent *event) {
  const auto *key = static_cast<QKeyEvent *>(event);
  // A press and its release differ in type, and repeated presses of one key normally differ in
  // time stamp, so a mark stands for a single key event.
  return {int(event->type()), key->key(), int(key->modifiers()), key->timestamp()};
}

bool TWidgetEvents::WasPreviewed(QEvent *event) {
  if (!previewed_ || *previewed_ != MarkOf(event))
    return false;
  // A mark serves once; the next key must be previewed anew to be skipped.
  previewed_.reset();
  return true;
}

bool TWidgetEvents::KeyEvent(QEvent *event, bool down, QWidget &target) {
  // The replacement sent by Resend passes through the same filters. Without this test the handlers
  // would be run on their own output.
  if (resending_)
    return false;
  auto *key = static_cast<QKeyEvent *>(event);
  const std::uint16_t originalCode = VirtualKeyOf(key->key(), key->modifiers().testFlag(Qt::KeypadModifier));
  const TShiftState shift = ShiftStateOf(key->modifiers(), QApplication::mouseButtons());
  const TKeyEvent &keyHandler = down ? onKeyDown_ : onKeyUp_;
  std::uint16_t code = originalCode;
  // The handler may change code: 0 consumes the key, another value replaces it. A key without a
  // virtual key is not offered, since its 0 would already read as consumed.
  if (keyHandler && originalCode != 0 && !Guarded([&] { keyHandler(sender_, code, shift); }))
    return true;

  // A key down that types one character is also a key press; the platform
  // delivers the character even when the key down consumed the key code.
  const QString text = key->text();
  // Null for a release and for text that is empty or longer than one character; such events make
  // no key press.
  QChar character = down && text.size() == 1 ? text[0] : QChar();
  const QChar originalCharacter = character;
  if (onKeyPress_ && !character.isNull() && !Guarded([&] { onKeyPress_(sender_, character); }))
    return true;

  // Nothing was changed, so the original event goes on to the widget untouched.
  if (code == originalCode && character == originalCharacter)
    return false;
  // The key is dropped only when nothing is left of it. If key down sets the code to 0 but the
  // character "a" remains, the widget still gets that "a"; on a release the code alone decides.
  if (code == 0 && (character.isNull() || !down))
    return true;
  // Something changed: the widget receives the changed key instead.
  const int qtKey = code == 0 ? int(Qt::Key_unknown) : code == originalCode ? key->key() : QtKeyOf(code);
  // When OnKeyPress turns "a" into "A", the code is still 65, so the original Qt key goes out with
  // the new text "A". A nulled character sends the key without text.
  const QString newText = !down ? text : character.isNull() ? QString() : QString(character);
  Resend(target, event->type(), qtKey, key->modifiers(), newText, key->isAutoRepeat());
  // Stops the original, so the widget gets the replacement alone.
  return true;
}

void TWidgetEvents::Resend(QWidget &target, QEvent::Type type, int qtKey, Qt::KeyboardModifiers modifiers,
                           const QString &text, bool autoRepeat) {
  QKeyEvent replacement(type, qtKey, modifiers, text, autoRepeat);
  resending_ = true;
  // The destructor clears the flag even if sendEvent is left by an exception; a flag left set
  // would silence all later key handlers.
  struct Reset {
    bool &flag;
    ~Reset() { flag = false; }
  } reset{resending_};
  // sendEvent delivers before it returns, so the event can live on the stack and the flag covers
  // the whole delivery.
  QCoreApplication::sendEvent(&target, &replacement);
}

bool TWidgetEvents::CloseEvent(QEvent *event) {
  bool canClose = true;
  // A close query that fails counts as a refusal, so an error cannot close the window.
  if (onCloseQuery_ && (!Guarded([&] { onCloseQuery_(sender_, canClose); }) || !canClose)) {
    // Both steps are needed: ignoring the event tells Qt that the window stays open, and true
    // keeps the event from the widget, whose own handling could accept it.
    event->ignore();
    return true;
  }
  TCloseAction action = caHide;
  if (onClose_ && !Guarded([&] { onClose_(sender_, action); })) {
    event->ignore();
    return true;
  }
  // Any action other than caNone and caMinimize lets the event through, and the widget closes in
  // Qt's usual way.
  switch (action) {
  case caNone: event->ignore(); return true;
  case caMinimize:
    event->ignore();
    widget_.showMinimized();
    return true;
  default: return false;
  }
}

bool TWidgetEvents::ResizeEvent(QEvent *event) {
  auto *resize = static_cast<QResizeEvent *>(event);
  // The widget already has its new size when this event arrives, so a refusal or correction means
  // resizing it once more.
  if (!onCanResize_)
    return Notify(onResize_);
  if (settingSize_.isValid()) {
    // Compared before settingSize_ is cleared, and cleared in either case: a different size means
    // another resize came between, and the handler is asked about that one.
    const bool applied = resize->size() == settingSize_;
    settingSize_ = QSize();
    if (applied)
      return false;
  }
  int width = resize->size().width();
  int height = resize->size().height();
  bool allowed = true;
  // The handler may change the size as well as refuse it. If it fails, the new size stands.
  if (!Guarded([&] { onCanResize_(sender_, width, height, allowed); }))
    return false;
  QSize target(width, height);
  if (!allowed)
    target = resize->oldSize();
  // Qt gives an invalid old size with a widget's first resize, so a refusal then has nothing to
  // return to and the new size is kept.
  if (!target.isValid() || target == resize->size())
    return Notify(onResize_);
  // The size applied here comes back as a resize event of its own, which passes unasked.
  settingSize_ = target;
  // On a visible widget the resize event arrives inside this call, so settingSize_ has to be set
  // first. If 100 x 80 is corrected to 150 x 80, the nested event carries 150 x 80, matches and
  // does not ask again.
  widget_.resize(target);
  return false;
}
