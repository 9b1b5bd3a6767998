// TqlxDialogControl, the base of the report objects that wrap one platform
// control each (buttons, edits, lists ... on dialog pages): it owns the
// control, keeps it at the object's bounds and in the window of the object's
// parent (a container control, the page's form, or the control host), draws
// it, and forwards the control's mouse, keyboard, click, enter and exit
// events to the script procedures its event properties name.
//
// Caption, Color, Enabled, Hint, ShowHint and TabStop live in the control
// only. Concrete controls publish Caption, Color, TabStop and the events they
// need; this class publishes what every control has.
#pragma once

#include "platform/forms/controls.h"
#include "report/components/report_component.h"

#include <functional>
#include <memory>

class TqlxDialogControl : public TqlxReportComponent {
  QLX_CLASS_INFO(TqlxDialogControl)
public:
  explicit TqlxDialogControl(TComponent *owner);
  ~TqlxDialogControl() override;

  // The wrapped control; nullptr until a concrete control hands it over.
  TControl *Control() const { return control_.get(); }
  // True when the control's events run also while no report is being built:
  // the report's DestroyForms is off (taken when the control is attached and
  // each time its page is shown).
  bool AlwaysRunEvents() const { return alwaysRunEvents_; }
  void SetAlwaysRunEvents(bool value) { alwaysRunEvents_ = value; }
  // Called by the dialog page when its form is activated.
  const TNotifyEvent &ActivateHook() const { return activateHook_; }
  void SetActivateHook(TNotifyEvent hook) { activateHook_ = std::move(hook); }

  // --- Overrides -----------------------------------------------------------------
  void SetLeft(double value) override;
  void SetTop(double value) override;
  void SetWidth(double value) override;
  void SetHeight(double value) override;
  void SetVisible(bool value) override;
  void SetParentFont(bool value) override;
  void HandleFontChange() override;
  // A control that shows its name as caption by default keeps doing so while
  // its caption is still its name (not while loading).
  void SetName(const QString &newName) override;
  // The control's window parent follows: a container control's, the page's
  // form, or else the control host.
  void SetParent(TqlxComponent *value) override;
  // The control as it looks, at the object's absolute position (scale and offsets ignored).
  void Draw(TCanvas *canvas, double scaleX, double scaleY, double offsetX, double offsetY) override;
  // Gives the control the keyboard focus (windowed controls only).
  void SetFocus();

  // --- Properties kept in the control --------------------------------------------
  QString Caption() const;
  void SetCaption(const QString &value);
  TColor Color() const;
  void SetColor(TColor value);
  bool Enabled() const;
  void SetEnabled(bool value);
  QString Hint() const;
  void SetHint(const QString &value);
  bool ShowHint() const;
  void SetShowHint(bool value);
  // True and no effect for a control that is not windowed.
  bool TabStop() const;
  void SetTabStop(bool value);

  // --- Script events: names of script procedures ----------------------------------
  const QString &OnClick() const { return events_.click; }
  void SetOnClick(const QString &value) { events_.click = value; }
  const QString &OnDblClick() const { return events_.dblClick; }
  void SetOnDblClick(const QString &value) { events_.dblClick = value; }
  const QString &OnEnter() const { return events_.enter; }
  void SetOnEnter(const QString &value) { events_.enter = value; }
  const QString &OnExit() const { return events_.exit; }
  void SetOnExit(const QString &value) { events_.exit = value; }
  const QString &OnKeyDown() const { return events_.keyDown; }
  void SetOnKeyDown(const QString &value) { events_.keyDown = value; }
  const QString &OnKeyPress() const { return events_.keyPress; }
  void SetOnKeyPress(const QString &value) { events_.keyPress = value; }
  const QString &OnKeyUp() const { return events_.keyUp; }
  void SetOnKeyUp(const QString &value) { events_.keyUp = value; }
  const QString &OnMouseDown() const { return events_.mouseDown; }
  void SetOnMouseDown(const QString &value) { events_.mouseDown = value; }
  const QString &OnMouseMove() const { return events_.mouseMove; }
  void SetOnMouseMove(const QString &value) { events_.mouseMove = value; }
  const QString &OnMouseUp() const { return events_.mouseUp; }
  void SetOnMouseUp(const QString &value) { events_.mouseUp = value; }

protected:
  // Called by each concrete control's constructor with the control it made:
  // keeps it, takes AlwaysRunEvents, routes its events, names the class's
  // BaseName and places the control by re-applying Parent.
  void InitControl(std::unique_ptr<TControl> control);
  // Runs the procedure with the object as argument, under the rule of AlwaysRunEvents.
  void RunEvent(const QString &procName);
  // Runs the procedure with an argument array that it may change.
  void RunEventWithParams(const QString &procName, Variant &params);

private:
  struct TEventNames {
    QString click, dblClick, enter, exit, keyDown, keyPress, keyUp, mouseDown, mouseMove, mouseUp;
  };
  void MouseButton(const QString &procName, TMouseButton button, TShiftState shift, int x, int y);
  void MouseMove(TShiftState shift, int x, int y);

  TEventNames events_;
  TNotifyEvent activateHook_;
  bool alwaysRunEvents_ = false;
  // Last, so that it goes first: the control's handlers use the members above.
  std::unique_ptr<TControl> control_;
};

// The long part of a hint: the text after its first "|", or all of it.
QString GetLongHint(const QString &hint);

class IqlxReportHooks;
// Key events of dialog controls and pages as script events: (Sender, var Key,
// Shift) with Key taken back as an integer, and (Sender, var Key) with Key a
// one-character text taken back as its first character (character 0 when
// empty). Nothing without hooks or a procedure name.
void RunKeyEvent(IqlxReportHooks *hooks, const QString &procName, TObject *sender, std::uint16_t &key,
                 TShiftState shift, bool force);
void RunKeyPressEvent(IqlxReportHooks *hooks, const QString &procName, TObject *sender, QChar &key, bool force);
