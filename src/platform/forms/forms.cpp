// TForm: the window, its placement and the modal run.
#include "platform/forms/forms.h"

#include "platform/forms/std_controls.h"
#include "platform/forms/ui_services.h"
#include "platform/forms/widget_events.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/qt_surface.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"

#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <utility>

// Runs a form as a Qt dialog window and decides when it may close. Window events reach the form
// through callbacks set in the constructor, which call the Do methods and then the program's
// handlers. In a modal run, requests to close end in SetModalResult, which asks CloseQuery and
// then tells the UI service through the hook; outside one, OnClose chooses what happens to the
// window. A button click holds its result back until its handler has returned.
const TEnumInfo &GetEnumInfo(TFormBorderStyle) {
  static const TEnumInfo info("TFormBorderStyle",
                              {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"});
  return info;
}

const TEnumInfo &GetEnumInfo(TPosition) {
  static const TEnumInfo info("TPosition", {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
                                            "poScreenCenter", "poDesktopCenter", "poMainFormCenter",
                                            "poOwnerFormCenter"});
  return info;
}

const TEnumInfo &GetEnumInfo(TWindowState) {
  static const TEnumInfo info("TWindowState", {"wsNormal", "wsMinimized", "wsMaximized"});
  return info;
}

const TEnumInfo &GetEnumInfo(TFormStyle) {
  static const TEnumInfo info("TFormStyle", {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"});
  return info;
}

namespace {

// The dialog widget of a form: Escape clicks the form's Cancel button rather
// than closing the window behind the form's back.
class TFormWidget : public QDialog {
public:
  // Set by the form's constructor and cleared by its destructor; both handlers below test it, as
  // the widget can exist without its form.
  TForm *form = nullptr;

protected:
  // Escape is accepted even when there is no Cancel button, because QDialog would otherwise reject
  // and hide the dialog. With a modifier held, the key goes to QDialog as usual.
  void keyPressEvent(QKeyEvent *event) override {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && form) {
      if (TButton *cancel = form->CancelButton())
        cancel->Click();
      event->accept();
      return;
    }
    QDialog::keyPressEvent(event);
  }
  // The base class paints first, so that OnPaint draws over the background.
  void paintEvent(QPaintEvent *event) override {
    QDialog::paintEvent(event);
    if (form) {
      QPainter painter(this);
      form->DoPaint(painter);
    }
  }
};

} // namespace

const TClassInfo &TForm::StaticClassInfo() {
  using T = TForm;
  static const TClassInfo info = TClassBuilder<T, TWinControl>("TForm")
                                     .Property("Caption", &T::Caption, &T::SetCaption)
                                     .Property("ClientWidth", &T::ClientWidth, &T::SetClientWidth)
                                     .Property("ClientHeight", &T::ClientHeight, &T::SetClientHeight)
                                     .Property("BorderStyle", &T::BorderStyle, &T::SetBorderStyle)
                                     .Property("Position", &T::Position, &T::SetPosition)
                                     .Property("KeyPreview", &T::KeyPreview, &T::SetKeyPreview);
  return info;
}

TForm::TForm(TComponent *owner)
    : TWinControl(owner, std::make_unique<TFormWidget>()), canvas_(std::make_unique<TCanvas>()) {
  static_cast<TFormWidget &>(Widget()).form = this;
  Widget().setFocusPolicy(Qt::NoFocus);
  SetControlStyle({csSetCaption});
  TWidgetEvents &events = Events();
  events.SetOnShow([this](TObject *) { DoShow(); });
  events.SetOnHide([this](TObject *) { DoHide(); });
  events.SetOnActivate([this](TObject *) { DoActivate(); });
  events.SetOnDeactivate([this](TObject *) { DoDeactivate(); });
  events.SetOnMove([this](TObject *) { MovedOrResized(); });
  // The form uses the widget's resize event itself, so the program's handler is kept in onResize_
  // and called from here.
  events.SetOnResize([this](TObject *) {
    MovedOrResized();
    if (onResize_)
      onResize_(this);
  });
  // In a modal run the window must not close by itself: the request becomes mrCancel and the
  // action caNone, and the run ends through the hook if the query agrees. Otherwise the query
  // comes first, and OnClose may still change the action.
  events.SetOnClose([this](TObject *, TCloseAction &action) {
    if (modal_) {
      SetModalResult(mrCancel);
      action = caNone;
      return;
    }
    if (!CloseQuery()) {
      action = caNone;
      return;
    }
    if (onClose_)
      onClose_(this, action);
  });
  ApplyWindowFlags();
}

// The handler runs while the widget and all fields still exist. Taking it out of the field first
// means it cannot run twice.
TForm::~TForm() {
  RunEventHandler(std::exchange(onDestroy_, nullptr), this);
  static_cast<TFormWidget &>(Widget()).form = nullptr;
}

void TForm::DoPaint(QPainter &painter) {
  if (!onPaint_)
    return;
  canvas_->SetSurface(std::make_unique<TQtSurface>(&painter, TQtSurface::CapsOf(Widget(), false)));
  // Detaches the canvas on every way out, so it never keeps a painter that has ended.
  struct TDetach {
    TCanvas &canvas;
    ~TDetach() { canvas.SetSurface(nullptr); }
  } detach{*canvas_};
  RunEventHandler(onPaint_, this);
}

QString TForm::Caption() const { return Widget().windowTitle(); }
void TForm::SetCaption(const QString &value) { Widget().setWindowTitle(value); }
int TForm::ClientWidth() const { return Widget().width(); }
int TForm::ClientHeight() const { return Widget().height(); }
void TForm::SetClientWidth(int value) { Widget().resize(std::max(0, value), Widget().height()); }
void TForm::SetClientHeight(int value) { Widget().resize(Widget().width(), std::max(0, value)); }

void TForm::SetBorderStyle(TFormBorderStyle value) {
  borderStyle_ = value;
  ApplyWindowFlags();
}

void TForm::SetFormStyle(TFormStyle value) {
  formStyle_ = value;
  ApplyWindowFlags();
}

// Builds the flags from border and form style together, so either setter can call it. The tool
// window styles replace Qt::Dialog, while the others add to it.
void TForm::ApplyWindowFlags() {
  Qt::WindowFlags flags = Qt::Dialog;
  switch (borderStyle_) {
  case bsNone: flags |= Qt::FramelessWindowHint; break;
  case bsToolWindow:
  case bsSizeToolWin: flags = Qt::Tool; break;
  case bsDialog:
  case bsSingle: flags |= Qt::MSWindowsFixedSizeDialogHint; break;
  default: flags |= Qt::WindowMinMaxButtonsHint; break;
  }
  // CustomizeWindowHint turns off Qt's default decorations, so title and close button have to be
  // asked for by name.
  flags |= Qt::WindowCloseButtonHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
  if (formStyle_ == fsStayOnTop)
    flags |= Qt::WindowStaysOnTopHint;
  QWidget &widget = Widget();
  // Setting flags hides a window, so unchanged flags are left alone to spare a shown form the
  // hiding and showing.
  if (widget.windowFlags() == flags)
    return;
  // New flags hide the window; a shown one is shown again.
  const bool shown = widget.isVisible();
  widget.setWindowFlags(flags);
  if (shown)
    widget.show();
}

void TForm::SetPosition(TPosition value) { position_ = value; }

// Centres within the area free of taskbars, whose corner need not be at 0: an area starting at 0
// and 1920 wide puts a form 800 wide at 560. Without a screen the form stays where it is.
void TForm::Center() {
  const QScreen *screen = QGuiApplication::primaryScreen();
  if (!screen)
    return;
  const QRect area = screen->availableGeometry();
  SetBounds(area.x() + (area.width() - Width()) / 2, area.y() + (area.height() - Height()) / 2, Width(), Height());
}

void TForm::SetWindowState(TWindowState value) {
  windowState_ = value;
  Widget().setWindowState(value == wsMaximized   ? Qt::WindowMaximized
                          : value == wsMinimized ? Qt::WindowMinimized
                                                 : Qt::WindowNoState);
}

// Centring comes before showing, so a hidden form is already in place when it appears, and
// MovedOrResized does not report the move.
void TForm::Show() {
  if (position_ == poScreenCenter || position_ == poDesktopCenter)
    Center();
  SetVisible(true);
  Widget().show();
}

void TForm::SetKeyPreview(bool value) {
  keyPreview_ = value;
  Events().SetKeyPreview(value);
}

void TForm::Hide() {
  SetVisible(false);
  Widget().hide();
}

// An old result is cleared before the run starts, as SetModalResult also keeps values set outside
// a run. The small struct resets modal_ even when the service throws; otherwise the form could not
// be shown modally again.
int TForm::ShowModal() {
  if (modal_)
    throw EInvalidOperation("Cannot make a visible window modal");
  if (position_ == poScreenCenter || position_ == poDesktopCenter)
    Center();
  modalResult_ = mrNone;
  modal_ = true;
  struct TEnd {
    bool &modal;
    ~TEnd() { modal = false; }
  } end{modal_};
  return UIServices().ShowModal(*this);
}

// The value is stored before the query, so an OnCloseQuery handler can read which result is being
// asked for. During a button click it is only stored, and RunButtonClick comes back here
// afterwards.
void TForm::SetModalResult(int value) {
  modalResult_ = value;
  if (!modal_ || value == mrNone || inButtonClick_)
    return;
  if (!CloseQuery()) {
    modalResult_ = mrNone;
    return;
  }
  if (modalEndHook_)
    modalEndHook_();
}

// With value mrOk the result is 1 while the handler runs; if the handler sets mrNone, nothing is
// left at the end and the run goes on.
void TForm::RunButtonClick(int value, const std::function<void()> &handler) {
  if (inButtonClick_) {
    // A click made by another button's handler belongs to the outer click.
    if (value != mrNone)
      modalResult_ = value;
    handler();
    return;
  }
  // Kept for a handler that throws, also from a click nested in this one.
  const int before = modalResult_;
  inButtonClick_ = true;
  if (value != mrNone)
    modalResult_ = value;
  try {
    handler();
  } catch (...) {
    // The flag must be cleared before the exception leaves, or later results would be held back
    // and the run could not end.
    inButtonClick_ = false;
    modalResult_ = before;
    throw;
  }
  inButtonClick_ = false;
  // With the flag cleared, the remaining result now passes the close query and reaches the hook.
  if (modalResult_ != mrNone)
    SetModalResult(modalResult_);
}

// Without a handler the form may close; a handler refuses by setting its second argument to false.
bool TForm::CloseQuery() {
  bool canClose = true;
  if (onCloseQuery_)
    onCloseQuery_(this, canClose);
  return canClose;
}

void TForm::Close() {
  if (modal_) {
    SetModalResult(mrCancel);
    return;
  }
  if (!CloseQuery())
    return;
  // Hiding is the default, and OnClose may replace it; caNone leaves the form as it is.
  TCloseAction action = caHide;
  if (onClose_)
    onClose_(this, action);
  if (action == caHide || action == caFree)
    Hide();
  else if (action == caMinimize)
    SetWindowState(wsMinimized);
}

// Searches with a stack instead of recursion. All children of one parent are looked at before any
// container inside it is opened, so a button directly on the form is found before one on a panel.
TButton *TForm::FindButton(bool cancel) const {
  std::vector<const TWinControl *> pending{this};
  while (!pending.empty()) {
    const TWinControl *parent = pending.back();
    pending.pop_back();
    for (int i = 0; i < parent->ControlCount(); ++i) {
      TControl *control = parent->Controls(i);
      if (auto *button = dynamic_cast<TButton *>(control); button && (cancel ? button->Cancel() : button->Default()))
        return button;
      if (auto *windowed = dynamic_cast<TWinControl *>(control))
        pending.push_back(windowed);
    }
  }
  return nullptr;
}

TButton *TForm::DefaultButton() const { return FindButton(false); }
TButton *TForm::CancelButton() const { return FindButton(true); }

void TForm::DoShow() {
  // The flag is set at the first showing even when there is no OnCreate handler, so one assigned
  // later does not run.
  if (!std::exchange(shownOnce_, true) && onCreate_)
    onCreate_(this);
  if (onShow_)
    onShow_(this);
}

void TForm::DoHide() {
  if (onHide_)
    onHide_(this);
}

void TForm::DoActivate() {
  if (onActivate_)
    onActivate_(this);
}

void TForm::DoDeactivate() {
  if (onDeactivate_)
    onDeactivate_(this);
}

void TForm::MovedOrResized() {
  // The program places a form while it is hidden; a shown one is moved by the user.
  if (Widget().isVisible() && onMoveResize_)
    onMoveResize_(this);
}
