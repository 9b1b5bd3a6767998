// The dialog page: its form, its bounds and the modal run with routed events.
#include "report/dialogs/dialog_page.h"

#include "platform/forms/widget_application.h"
#include "platform/rtl/conversions.h"
#include "platform/rtl/property_metadata.h"
#include "report/components/global_model_lock.h"
#include "report/data/report_hooks.h"
#include "report/data/report_options.h"
#include "report/dialogs/dialog_control.h"
#include "report/dialogs/dialog_form.h"
#include "report/resources/resources.h"

#include <QWidget>
#include <mutex>

// Ties a page of the report to a live window and runs it modally. Caption, colour and client size
// are read from and written to the form, while border style, position, window state and script
// names wait in the page until they are needed. Bounds exist on both sides: the setters push them
// to the form, and TakeFormBounds pulls them back. ShowModal calls PrepareForm first, which
// refreshes alwaysRunEvents_ and installs the handlers that carry form events through the report
// hooks to the script.
const TClassInfo &TqlxDialogPage::StaticClassInfo() {
  using T = TqlxDialogPage;
  // The defaults named here match what the constructor and the member initialisers set. Keep them
  // in step, since a value equal to its default need not be stored.
  static const TClassInfo info =
      TClassBuilder<T, TqlxPage>("TqlxDialogPage")
          .Property("BorderStyle", &T::BorderStyle, &T::SetBorderStyle)
          .Default(bsSizeable)
          .Property("Caption", &T::Caption, &T::SetCaption)
          .Property("Color", &T::Color, &T::SetColor)
          .TypeName("TColor")
          .Default(clBtnFace)
          .Property("Height", &T::Height, &T::SetHeight)
          .Stored(false)
          .Property("ClientHeight", &T::ClientHeight, &T::SetClientHeight)
          .Property("Left", &T::Left, &T::SetLeft)
          .Property("Position", &T::Position, &T::SetPosition)
          .Default(poScreenCenter)
          .Property("Top", &T::Top, &T::SetTop)
          .Property("Width", &T::Width, &T::SetWidth)
          .Stored(false)
          .Property("ClientWidth", &T::ClientWidth, &T::SetClientWidth)
          .Property("WindowState", &T::WindowState, &T::SetWindowState)
          .Default(wsNormal)
          .Event("OnActivate", "TqlxNotifyEvent", &T::OnActivate, &T::SetOnActivate)
          .Event("OnClick", "TqlxNotifyEvent", &T::OnClick, &T::SetOnClick)
          .Event("OnDeactivate", "TqlxNotifyEvent", &T::OnDeactivate, &T::SetOnDeactivate)
          .Event("OnHide", "TqlxNotifyEvent", &T::OnHide, &T::SetOnHide)
          .Event("OnShow", "TqlxNotifyEvent", &T::OnShow, &T::SetOnShow)
          .Event("OnResize", "TqlxNotifyEvent", &T::OnResize, &T::SetOnResize)
          .Event("OnCloseQuery", "TqlxCloseQueryEvent", &T::OnCloseQuery, &T::SetOnCloseQuery)
          .Event("OnKeyDown", "TqlxKeyEvent", &T::OnKeyDown, &T::SetOnKeyDown)
          .Event("OnKeyPress", "TqlxKeyPressEvent", &T::OnKeyPress, &T::SetOnKeyPress)
          .Event("OnKeyUp", "TqlxKeyEvent", &T::OnKeyUp, &T::SetOnKeyUp);
  return info;
}

TqlxDialogPage::TqlxDialogPage(TComponent *owner) : TqlxPage(owner) {
  RequireWidgetApplication(ClassName());
  // In thread-safe mode the form skips its form resource: the page's tag tells it.
  const int tag = Tag();
  IqlxReportHooks *hooks = ReportHooks(this);
  // Without hooks the tag becomes 0, so the form resource is applied even if the page's own tag
  // happened to be 318.
  SetTag(hooks && hooks->EngineOptions().ThreadSafeMode() ? TqlxDialogForm::SkipFormResourceTag : 0);
  form_ = std::make_unique<TqlxDialogForm>(this);
  // Only the form's constructor looks at the borrowed tag, so the page gets its own back at once.
  SetTag(tag);
  // Repeated here because the form sets it only when it applies its form resource.
  form_->SetKeyPreview(true);
  // A new page has no caption, as the designer shows it: the blank the form
  // starts with would be stored in every template as if the user had typed it.
  form_->SetCaption(QString());
  // This is the page's font; HandleFontChange is what hands it to the form.
  Font()->SetName("Tahoma");
  Font()->SetSize(8);
  form_->SetBorderStyle(bsSizeable);
  form_->SetPosition(poScreenCenter);
  form_->SetWindowState(wsNormal);
  form_->SetColor(clBtnFace);
  form_->SetShowHint(true);
  // Comes last, so that the page starts with the outer size the form has after the border style is
  // set.
  TakeFormBounds();
}

TqlxDialogPage::~TqlxDialogPage() {
  std::lock_guard<std::recursive_mutex> lock(GlobalModelLock());
  // The children go first (their controls leave the form), then the form.
  Clear();
  // Reset here and not left to the member's own destruction, which would come after the lock is
  // released.
  form_.reset();
}

QString TqlxDialogPage::ClassDescription() const { return qlxResources().Get("obDlgPage"); }

// The page keeps the fraction and the form gets whole pixels: 10.4 is stored as 10.4 but moves the
// form to 10. There is no form before the constructor makes it or after the destructor drops it,
// and then only the base value changes. The other three bounds work the same way.
void TqlxDialogPage::SetLeft(double value) {
  TqlxPage::SetLeft(value);
  if (form_)
    form_->SetLeft(int(Round(value)));
}

void TqlxDialogPage::SetTop(double value) {
  TqlxPage::SetTop(value);
  if (form_)
    form_->SetTop(int(Round(value)));
}

void TqlxDialogPage::SetWidth(double value) {
  TqlxPage::SetWidth(value);
  if (form_)
    form_->SetWidth(int(Round(value)));
}

void TqlxDialogPage::SetHeight(double value) {
  TqlxPage::SetHeight(value);
  if (form_)
    form_->SetHeight(int(Round(value)));
}

void TqlxDialogPage::HandleFontChange() {
  TqlxPage::HandleFontChange();
  if (form_)
    form_->SetFont(Font());
}

QString TqlxDialogPage::Caption() const { return form_->Caption(); }
void TqlxDialogPage::SetCaption(const QString &value) { form_->SetCaption(value); }
TColor TqlxDialogPage::Color() const { return form_->Color(); }
void TqlxDialogPage::SetColor(TColor value) { form_->SetColor(value); }
double TqlxDialogPage::ClientWidth() const { return form_->ClientWidth(); }
double TqlxDialogPage::ClientHeight() const { return form_->ClientHeight(); }

// The form works out its outer width from the client width, and that is stored through the base
// setter, as this class's SetWidth would write it to the form again. With a frame 16 pixels wide
// in all, a client width of 300 gives a Width of 316.
void TqlxDialogPage::SetClientWidth(double value) {
  form_->SetClientWidth(int(Round(value)));
  TqlxPage::SetWidth(form_->Width());
}

void TqlxDialogPage::SetClientHeight(double value) {
  form_->SetClientHeight(int(Round(value)));
  TqlxPage::SetHeight(form_->Height());
}

int TqlxDialogPage::ModalResult() const { return form_->ModalResult(); }
void TqlxDialogPage::SetModalResult(int value) { form_->SetModalResult(value); }

// Runs also from the form's own move and resize notification, where the overriding setters would
// change the form's bounds again while it is reporting them.
void TqlxDialogPage::TakeFormBounds() {
  TqlxPage::SetLeft(form_->Left());
  TqlxPage::SetTop(form_->Top());
  TqlxPage::SetWidth(form_->Width());
  TqlxPage::SetHeight(form_->Height());
}

// --- The modal run ----------------------------------------------------------------------

int TqlxDialogPage::ShowModal() {
  PrepareForm();
  // The destructor runs on a normal return and on an exception alike, so the form is left as
  // fsStayOnTop after each run; PrepareForm puts it back to fsNormal before the next.
  struct TAfterwards {
    TqlxDialogForm &form;
    ~TAfterwards() { form.SetFormStyle(fsStayOnTop); }
  } afterwards{*form_};
  return form_->ShowModal();
}

void TqlxDialogPage::PrepareForm() {
  IqlxReportHooks *hooks = ReportHooks(this);
  // False without hooks or when the report destroys its forms. The loop hands the fresh value to
  // the controls, whose copy may date from when they were attached.
  alwaysRunEvents_ = hooks && !hooks->EngineOptions().DestroyForms();
  for (TqlxComponent *object : AllObjects())
    if (auto *control = dynamic_cast<TqlxDialogControl *>(object))
      control->SetAlwaysRunEvents(alwaysRunEvents_);
  // On the first preparation the handlers are not routed yet, so this hide runs no script; on
  // later ones those of the earlier run are still in place.
  if (form_->Widget().isVisible())
    form_->Hide();
  form_->SetPosition(position_);
  form_->SetWindowState(windowState_);
  RouteFormEvents();
  form_->SetBorderStyle(borderStyle_);
  form_->SetFormStyle(fsNormal);
  // Set after the changes above, so that on the first preparation they do not write back to the
  // page's bounds.
  form_->SetOnMoveResize([this](TObject *) { TakeFormBounds(); });
}

// The handlers read the procedure names when an event fires, so a name changed after routing still
// takes effect. They capture the page, which owns the form and so outlives it.
void TqlxDialogPage::RouteFormEvents() {
  TqlxDialogForm &form = *form_;
  form.SetOnActivate([this](TObject *) { FormActivated(); });
  form.SetOnClick([this](TObject *) { RunEvent(events_.click); });
  // Replaces the form's starting handler that refuses each close; without this the dialog could
  // not be closed.
  form.SetOnCloseQuery([this](TObject *sender, bool &canClose) {
    if (events_.closeQuery.isEmpty())
      return;
    // Element 0 is the sender and element 1 the answer. A script that sets element 1 to False
    // makes canClose false, and the form stays open; if nothing changes it, the incoming value
    // comes back.
    Variant params = VarArrayOf({Variant(sender), Variant(canClose)});
    RunEventWithParams(events_.closeQuery, params);
    canClose = VarArrayGet(params, {1}).ToBool();
  });
  form.SetOnDeactivate([this](TObject *) { RunEvent(events_.deactivate); });
  form.SetOnHide([this](TObject *) { RunEvent(events_.hide); });
  form.SetOnKeyDown([this](TObject *sender, std::uint16_t &key, TShiftState shift) {
    RunKeyEvent(ReportHooks(this), events_.keyDown, sender, key, shift, alwaysRunEvents_);
  });
  form.SetOnKeyPress([this](TObject *sender, QChar &key) {
    RunKeyPressEvent(ReportHooks(this), events_.keyPress, sender, key, alwaysRunEvents_);
  });
  form.SetOnKeyUp([this](TObject *sender, std::uint16_t &key, TShiftState shift) {
    RunKeyEvent(ReportHooks(this), events_.keyUp, sender, key, shift, alwaysRunEvents_);
  });
  form.SetOnShow([this](TObject *) { RunEvent(events_.show); });
  form.SetOnResize([this](TObject *) { RunEvent(events_.resize); });
  // No script event: moving the mouse over the form sends an empty progress message to the hooks.
  form.SetOnMouseMove([this](TObject *, TShiftState, int, int) {
    if (IqlxReportHooks *hooks = ReportHooks(this))
      hooks->SetProgressMessage(QString(), true);
  });
}

void TqlxDialogPage::FormActivated() {
  // Taken before the script runs, so that it sees where the form really is, for instance after
  // centring.
  TakeFormBounds();
  RunEvent(events_.activate);
  // The controls' hooks follow the page's script, so they meet the controls as the script left
  // them.
  for (TqlxComponent *object : AllObjects())
    if (auto *control = dynamic_cast<TqlxDialogControl *>(object); control && control->ActivateHook())
      control->ActivateHook()(control);
}

void TqlxDialogPage::RunEvent(const QString &procName) {
  if (procName.isEmpty())
    return;
  IqlxReportHooks *hooks = ReportHooks(this);
  if (!hooks)
    return;
  // The form is the sender of the page's events.
  Variant params = VarArrayOf({Variant(static_cast<TObject *>(form_.get()))});
  // The array is local, so what the script writes into it is dropped; events that take a value
  // back use RunEventWithParams.
  hooks->RunScriptEventWithParams(procName, params, alwaysRunEvents_);
}

// Does not test for an empty name, so the caller must. Without hooks params stays as it was.
void TqlxDialogPage::RunEventWithParams(const QString &procName, Variant &params) {
  if (IqlxReportHooks *hooks = ReportHooks(this))
    hooks->RunScriptEventWithParams(procName, params, alwaysRunEvents_);
}
