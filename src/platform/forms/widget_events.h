// TWidgetEvents connects a Qt widget's signals and input events to the
// platform's event callbacks (control_events.h) as controls publish them:
// click, double click, change, mouse down, up and move, key down, up and press,
// enter and exit (focus), close query, close, can-resize, and the window events
// show, hide, activate, deactivate, resize and move. By-reference arguments the callback changes steer what
// happens next: a key code or character replaced or consumed (0), a close
// refused or turned into minimising, a new size corrected or refused.
//
// No exception leaves a callback into Qt's event loop: an error is shown
// through the UI services (ReportEventError) and the event that raised it is
// dropped (the key not typed, the form not closed).
#pragma once

#include "platform/forms/control_events.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <cstdint>
#include <memory>
#include <optional>

class QWidget;

class TWidgetEvents : public QObject {
public:
  // Watches widget and is destroyed with it; sender, the object that stands
  // for the widget, is passed to every callback and must outlive the widget.
  TWidgetEvents(QWidget &widget, TObject *sender);
  ~TWidgetEvents() override;

  QWidget &Widget() const { return widget_; }
  TObject *Sender() const { return sender_; }

  // An empty callback detaches the event.
  // Buttons click through their clicked signal, other widgets on a left mouse
  // button pressed and released inside them.
  void SetOnClick(TNotifyEvent handler);
  // Text edits, combo boxes, date-time edits, spin boxes and sliders; EInvalidOperation for a
  // widget that has no change notification.
  void SetOnChange(TNotifyEvent handler);
  // A double click comes as a second mouse down with ssDouble.
  void SetOnMouseDown(TMouseEvent handler);
  void SetOnMouseUp(TMouseEvent handler);
  // Turns on the widget's mouse tracking: moves arrive without a button held.
  void SetOnMouseMove(TMouseMoveEvent handler);
  void SetOnKeyDown(TKeyEvent handler);
  void SetOnKeyUp(TKeyEvent handler);
  void SetOnKeyPress(TKeyPressEvent handler);
  // A window's close: first the query (CanClose starts true), then OnClose
  // (Action starts caHide; caNone keeps the window, caMinimize minimises it,
  // caHide and caFree let it close: freeing is its owner's business).
  void SetOnCloseQuery(TCloseQueryEvent handler);
  void SetOnClose(TCloseEvent handler);
  // Asked with every new size; a corrected size is applied, a refusal restores the previous one.
  void SetOnCanResize(TCanResizeEvent handler);
  // A double click also comes as a mouse down with ssDouble.
  void SetOnDblClick(TNotifyEvent handler);
  // The widget gains or loses the keyboard focus.
  void SetOnEnter(TNotifyEvent handler);
  void SetOnExit(TNotifyEvent handler);
  // Window events; resize after the size is settled, move after the position changed.
  void SetOnShow(TNotifyEvent handler);
  void SetOnHide(TNotifyEvent handler);
  void SetOnActivate(TNotifyEvent handler);
  void SetOnDeactivate(TNotifyEvent handler);
  void SetOnResize(TNotifyEvent handler);
  void SetOnMove(TNotifyEvent handler);
  // A window's key preview: its key callbacks see each key typed into a widget
  // inside it before that widget does; a key they swallow or change reaches
  // the widget swallowed or changed, and is not heard again when the widget
  // leaves it to the window.
  void SetKeyPreview(bool value);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  // The mouse on the viewport of a scroll area (the items of a list, the
  // text of a memo) is the mouse on the widget.
  bool ViewportEvent(QEvent *event);
  // offset: where the point the event gives lies in the widget.
  bool MouseButtonEvent(QEvent *event, bool down, QPoint offset = {});
  bool MouseMoveEvent(QEvent *event, QPoint offset = {});
  // target: the widget that takes the key, changed, when the callbacks change it.
  bool KeyEvent(QEvent *event, bool down, QWidget &target);
  // A key for a widget inside this window, heard before that widget hears it.
  bool PreviewKey(QObject *watched, QEvent *event);
  // Whether a key that reaches this window is one it heard in preview.
  bool WasPreviewed(QEvent *event);
  bool CloseEvent(QEvent *event);
  bool ResizeEvent(QEvent *event);
  // Runs a notification, if set; never stops the event.
  bool Notify(const TNotifyEvent &handler);
  // Sends target a replacement key event past this filter.
  void Resend(QWidget &target, QEvent::Type type, int qtKey, Qt::KeyboardModifiers modifiers, const QString &text,
              bool autoRepeat);

  QWidget &widget_;
  TObject *sender_;
  QPointer<QWidget> viewport_; // a scroll area's, watched beside the widget
  TNotifyEvent onClick_;
  TNotifyEvent onChange_;
  TMouseEvent onMouseDown_;
  TMouseEvent onMouseUp_;
  TMouseMoveEvent onMouseMove_;
  TKeyEvent onKeyDown_;
  TKeyEvent onKeyUp_;
  TKeyPressEvent onKeyPress_;
  TCloseQueryEvent onCloseQuery_;
  TCloseEvent onClose_;
  TCanResizeEvent onCanResize_;
  TNotifyEvent onDblClick_, onEnter_, onExit_, onShow_, onHide_, onActivate_, onDeactivate_, onResize_, onMove_;
  bool clickConnected_ = false;
  bool changeConnected_ = false;
  bool leftPressedInside_ = false;
  bool resending_ = false;
  QSize settingSize_; // the size this filter is applying; its resize event passes unasked
  // The application-wide filter of the key preview, when on.
  class KeyPreviewFilter;
  std::unique_ptr<KeyPreviewFilter> keyPreview_;
  // The last key heard in preview: type, key, modifiers and time, which the
  // copy Qt hands on to the window keeps.
  struct KeyMark {
    int type = 0, key = 0, modifiers = 0;
    quint64 timestamp = 0;
    bool operator==(const KeyMark &) const = default;
  };
  static KeyMark MarkOf(QEvent *event);
  std::optional<KeyMark> previewed_;
};

// The platform's virtual key code of a Qt key (US layout for punctuation and
// shifted symbols, the numeric pad when keypad is set); 0 when it has none.
std::uint16_t VirtualKeyOf(int qtKey, bool keypad = false);
// The Qt key of a virtual key code; Qt::Key_unknown when it has none.
int QtKeyOf(std::uint16_t virtualKey);
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

// Shows the message of an error that left an event callback in a message box
// of the UI services, captioned with the application's name.
void ReportEventError(const QString &message);
// Runs a notify callback (if any) for events that come from outside the
// widget's event filter (painting, a list dropping down); an error is reported.
void RunEventHandler(const TNotifyEvent &handler, TObject *sender);
