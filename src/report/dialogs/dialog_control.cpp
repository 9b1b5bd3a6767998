// The dialog control base: the wrapped control's placement and the event routing.
#include "report/dialogs/dialog_control.h"

#include "platform/forms/control_host.h"
#include "platform/forms/widget_application.h"
#include "platform/graphics/canvas.h"
#include "platform/rtl/conversions.h"
#include "platform/rtl/property_metadata.h"
#include "report/data/report_hooks.h"
#include "report/data/report_options.h"
#include "report/dialogs/dialog_form.h"
#include "report/dialogs/dialog_page.h"

#include <QImage>

const TClassInfo &TqlxDialogControl::StaticClassInfo() {
  using T = TqlxDialogControl;
  // Enabled, Hint and ShowHint are kept in the wrapped control alone, so a control must have been
  // handed to InitControl before stored values for them can take effect.
  static const TClassInfo info = TClassBuilder<T, TqlxReportComponent>("TqlxDialogControl")
                                     .Property("Left", &T::Left, &T::SetLeft)
                                     .Property("Top", &T::Top, &T::SetTop)
                                     .Property("Width", &T::Width, &T::SetWidth)
                                     .Property("Height", &T::Height, &T::SetHeight)
                                     .Property("Font", &T::Font, &T::SetFont)
                                     .Stored(&T::IsFontStored)
                                     .Property("GroupIndex", &T::GroupIndex, &T::SetGroupIndex)
                                     .Default(0)
                                     .Property("ParentFont", &T::ParentFont, &T::SetParentFont)
                                     .Default(true)
                                     .Property("Enabled", &T::Enabled, &T::SetEnabled)
                                     .Default(true)
                                     .Property("Hint", &T::Hint, &T::SetHint)
                                     .Property("ShowHint", &T::ShowHint, &T::SetShowHint)
                                     .Property("Visible", &T::Visible, &T::SetVisible)
                                     .Default(true)
                                     .Abstract();
  return info;
}

// Splits at the first bar: "Save|Saves the file" gives "Saves the file", and "a|b|c" gives "b|c".
// A hint without a bar is returned whole, and one that ends in its only bar gives an empty text.
QString GetLongHint(const QString &hint) {
  const qsizetype bar = hint.indexOf('|');
  return bar < 0 ? hint : hint.mid(bar + 1);
}

TqlxDialogControl::TqlxDialogControl(TComponent *owner) : TqlxReportComponent(owner) {
  // Every concrete control makes a widget next; without a widget application
  // that would abort the process, so the object refuses to exist instead.
  RequireWidgetApplication(ClassName());
}

TqlxDialogControl::~TqlxDialogControl() = default;

// Takes ownership of the control, which must not be null, and connects it to this object. Until
// this has run, the setters below reach no control; the steps at the end copy over the placement,
// visibility, font and parent set before.
void TqlxDialogControl::InitControl(std::unique_ptr<TControl> control) {
  control_ = std::move(control);
  IqlxReportHooks *hooks = ReportHooks(this);
  // Read once, here: a later change to DestroyForms does not reach this control. With DestroyForms
  // off the flag is true and goes along with each script event as its force argument; without
  // report hooks it stays false.
  alwaysRunEvents_ = hooks && !hooks->EngineOptions().DestroyForms();
  TControl &c = *control_;
  // The handlers read the procedure name when they fire, not now, so event names assigned after
  // InitControl still take effect. They capture this object, which therefore has to outlive the
  // control's last event.
  c.SetOnClick([this](TObject *) { RunEvent(events_.click); });
  c.SetOnDblClick([this](TObject *) { RunEvent(events_.dblClick); });
  c.SetOnMouseDown([this](TObject *, TMouseButton button, TShiftState shift, int x, int y) {
    MouseButton(events_.mouseDown, button, shift, x, y);
  });
  c.SetOnMouseMove([this](TObject *, TShiftState shift, int x, int y) { MouseMove(shift, x, y); });
  c.SetOnMouseUp([this](TObject *, TMouseButton button, TShiftState shift, int x, int y) {
    MouseButton(events_.mouseUp, button, shift, x, y);
  });
  // Focus and keyboard events exist only on windowed controls; other controls get just the mouse
  // handlers above.
  if (auto *windowed = dynamic_cast<TWinControl *>(&c)) {
    windowed->SetOnEnter([this](TObject *) { RunEvent(events_.enter); });
    windowed->SetOnExit([this](TObject *) { RunEvent(events_.exit); });
    windowed->SetOnKeyDown([this](TObject *, std::uint16_t &key, TShiftState shift) {
      RunKeyEvent(ReportHooks(this), events_.keyDown, this, key, shift, alwaysRunEvents_);
    });
    windowed->SetOnKeyPress([this](TObject *, QChar &key) {
      RunKeyPressEvent(ReportHooks(this), events_.keyPress, this, key, alwaysRunEvents_);
    });
    windowed->SetOnKeyUp([this](TObject *, std::uint16_t &key, TShiftState shift) {
      RunKeyEvent(ReportHooks(this), events_.keyUp, this, key, shift, alwaysRunEvents_);
    });
  }
  QString baseName = ClassName();
  // Turns a class name such as TqlxButtonControl into the base name Button. When a word is missing
  // the length passed is 0, so that call removes nothing.
  baseName.remove(baseName.indexOf("Tqlx"), baseName.contains("Tqlx") ? 4 : 0);
  baseName.remove(baseName.indexOf("Control"), baseName.contains("Control") ? 7 : 0);
  SetBaseName(baseName);
  c.SetBounds(int(Round(Left())), int(Round(Top())), int(Round(Width())), int(Round(Height())));
  c.SetVisible(Visible());
  c.SetFont(Font());
  c.SetParentFont(ParentFont());
  // Looks redundant but is needed: an earlier SetParent returned before placing anything because
  // there was no control yet.
  SetParent(Parent());
}

// --- Placement and appearance --------------------------------------------------------

void TqlxDialogControl::SetLeft(double value) {
  // The base class stores the value first and Left() is then read back, so the control follows
  // what was actually stored. The control takes whole units: 10.2 places it at 10, while the
  // component keeps its own value. Top, Width and Height work the same way.
  TqlxReportComponent::SetLeft(value);
  if (control_)
    control_->SetLeft(int(Round(Left())));
}

void TqlxDialogControl::SetTop(double value) {
  TqlxReportComponent::SetTop(value);
  if (control_)
    control_->SetTop(int(Round(Top())));
}

void TqlxDialogControl::SetWidth(double value) {
  TqlxReportComponent::SetWidth(value);
  if (control_)
    control_->SetWidth(int(Round(Width())));
}

void TqlxDialogControl::SetHeight(double value) {
  TqlxReportComponent::SetHeight(value);
  if (control_)
    control_->SetHeight(int(Round(Height())));
}

void TqlxDialogControl::SetVisible(bool value) {
  TqlxReportComponent::SetVisible(value);
  if (control_)
    control_->SetVisible(value);
}

void TqlxDialogControl::SetParentFont(bool value) {
  TqlxReportComponent::SetParentFont(value);
  if (control_)
    control_->SetParentFont(value);
}

void TqlxDialogControl::HandleFontChange() {
  TqlxReportComponent::HandleFontChange();
  if (control_) {
    // ParentFont is saved before the font is assigned and written after it, so the assignment
    // cannot change the final setting.
    const bool parentFont = ParentFont();
    control_->SetFont(Font());
    control_->SetParentFont(parentFont);
  }
}

void TqlxDialogControl::SetName(const QString &newName) {
  // Must be worked out before the base class changes Name(). A control named Button1 with the
  // caption Button1 takes the new name as its caption; one captioned Cancel keeps it. While
  // loading, the caption is left alone.
  const bool captionFollows = control_ && control_->ControlStyle().Contains(csSetCaption) &&
                              control_->Caption() == Name() && !IsLoading();
  TqlxReportComponent::SetName(newName);
  if (captionFollows)
    control_->SetCaption(Name());
}

// Chooses the window in three steps: the parent's own control if it is windowed, the form of a
// dialog page, else the shared host form. A null parent, or a parent control that has no window,
// also ends at the host form.
void TqlxDialogControl::SetParent(TqlxComponent *value) {
  TqlxReportComponent::SetParent(value);
  if (!control_)
    return;
  if (auto *container = dynamic_cast<TqlxDialogControl *>(value)) {
    if (auto *windowed = dynamic_cast<TWinControl *>(container->Control())) {
      control_->SetParent(windowed);
      return;
    }
  }
  if (auto *page = dynamic_cast<TqlxDialogPage *>(value)) {
    control_->SetParent(page->Form());
    return;
  }
  // A control always has a window to sit in.
  control_->SetHostParent(&ControlHostForm());
}

// Paints a snapshot of the control at its absolute position and own size; the four unnamed
// arguments are not used. Without a control or canvas, or with a size that rounds to zero or less,
// nothing is drawn.
void TqlxDialogControl::Draw(TCanvas *canvas, double, double, double, double) {
  if (!control_ || !canvas)
    return;
  const int width = int(Round(Width()));
  const int height = int(Round(Height()));
  if (width <= 0 || height <= 0)
    return;
  const QImage image = control_->PaintToImage();
  const int left = int(Round(AbsLeft()));
  const int top = int(Round(AbsTop()));
  canvas->Lock();
  // Releases the canvas on every way out of the function, including an exception from DrawImage.
  struct TUnlock {
    TCanvas *canvas;
    ~TUnlock() { canvas->Unlock(); }
  } unlock{canvas};
  // The copy is cut or padded to exactly width by height, the size of the target rectangle, so a
  // snapshot of another size is not stretched.
  canvas->DrawImage(Rect(left, top, left + width, top + height), image.copy(0, 0, width, height));
}

// Does nothing for a control without a window, or before InitControl, since the cast then gives
// null.
void TqlxDialogControl::SetFocus() {
  if (auto *windowed = dynamic_cast<TWinControl *>(control_.get()))
    windowed->SetFocus();
}

// From here to TabStop the wrapped control holds the only copy of each property. Without a control
// the getters answer with fixed values, such as an empty caption or Enabled as true, and the
// setters drop what they are given.
QString TqlxDialogControl::Caption() const { return control_ ? control_->Caption() : QString(); }
void TqlxDialogControl::SetCaption(const QString &value) {
  if (control_)
    control_->SetCaption(value);
}
TColor TqlxDialogControl::Color() const { return control_ ? control_->Color() : clBtnFace; }
void TqlxDialogControl::SetColor(TColor value) {
  if (control_)
    control_->SetColor(value);
}
bool TqlxDialogControl::Enabled() const { return !control_ || control_->Enabled(); }
void TqlxDialogControl::SetEnabled(bool value) {
  if (control_)
    control_->SetEnabled(value);
}
QString TqlxDialogControl::Hint() const { return control_ ? control_->Hint() : QString(); }
void TqlxDialogControl::SetHint(const QString &value) {
  if (control_)
    control_->SetHint(value);
}
bool TqlxDialogControl::ShowHint() const { return control_ && control_->ShowHint(); }
void TqlxDialogControl::SetShowHint(bool value) {
  if (control_)
    control_->SetShowHint(value);
}
// A control without a window answers true, yet SetTabStop has no effect on it.
bool TqlxDialogControl::TabStop() const {
  auto *windowed = dynamic_cast<TWinControl *>(control_.get());
  return !windowed || windowed->TabStop();
}
void TqlxDialogControl::SetTabStop(bool value) {
  if (auto *windowed = dynamic_cast<TWinControl *>(control_.get()))
    windowed->SetTabStop(value);
}

// --- Events ---------------------------------------------------------------------------

void TqlxDialogControl::RunEvent(const QString &procName) {
  if (procName.isEmpty())
    return;
  if (IqlxReportHooks *hooks = ReportHooks(this))
    hooks->RunScriptEvent(this, procName, alwaysRunEvents_);
}

// Does not test for an empty procedure name; callers do that before they build params. The array
// is passed by reference, so changes made by the script are visible to the caller.
void TqlxDialogControl::RunEventWithParams(const QString &procName, Variant &params) {
  if (IqlxReportHooks *hooks = ReportHooks(this))
    hooks->RunScriptEventWithParams(procName, params, alwaysRunEvents_);
}

// Passes sender, key and shift state as elements 0, 1 and 2. A null hooks pointer or an empty name
// leaves key unchanged.
void RunKeyEvent(IqlxReportHooks *hooks, const QString &procName, TObject *sender, std::uint16_t &key,
                 TShiftState shift, bool force) {
  if (!hooks || procName.isEmpty())
    return;
  Variant params = VarArrayOf({Variant(sender), Variant(int(key)), Variant(int(shift.Mask()))});
  hooks->RunScriptEventWithParams(procName, params, force);
  // Hands the script's change back to the control: a script that sets the key to 0 makes it 0
  // here. Only the low 16 bits survive, so 65537 becomes 1.
  key = std::uint16_t(VarArrayGet(params, {1}).ToInt());
}

void RunKeyPressEvent(IqlxReportHooks *hooks, const QString &procName, TObject *sender, QChar &key, bool force) {
  if (!hooks || procName.isEmpty())
    return;
  Variant params = VarArrayOf({Variant(sender), Variant(QString(key))});
  hooks->RunScriptEventWithParams(procName, params, force);
  const QString text = VarArrayGet(params, {1}).ToString();
  // A script that empties the text gives the null character; from a longer text such as "ab" only
  // "a" is kept.
  key = text.isEmpty() ? QChar() : text.front();
}

// Button and shift state travel as plain integers. Nothing is read back from params, so a script
// cannot move the coordinates or change the button.
void TqlxDialogControl::MouseButton(const QString &procName, TMouseButton button, TShiftState shift, int x, int y) {
  if (procName.isEmpty())
    return;
  Variant params = VarArrayOf({Variant(static_cast<TObject *>(this)), Variant(int(button)), Variant(int(shift.Mask())),
                               Variant(x), Variant(y)});
  RunEventWithParams(procName, params);
}

void TqlxDialogControl::MouseMove(TShiftState shift, int x, int y) {
  IqlxReportHooks *hooks = ReportHooks(this);
  if (!hooks)
    return;
  // Comes before the test for a script handler so that the hint is shown even when no mouse-move
  // event is assigned. It is sent again on each move.
  if (ShowHint() && !Hint().isEmpty())
    hooks->SetProgressMessage(GetLongHint(Hint()), true);
  if (events_.mouseMove.isEmpty())
    return;
  Variant params =
      VarArrayOf({Variant(static_cast<TObject *>(this)), Variant(int(shift.Mask())), Variant(x), Variant(y)});
  hooks->RunScriptEventWithParams(events_.mouseMove, params, alwaysRunEvents_);
}
