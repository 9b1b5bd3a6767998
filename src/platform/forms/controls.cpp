// The control bases: placement of the widget, appearance and event hookup.
#include "platform/forms/controls.h"

#include "platform/forms/widget_events.h"
#include "platform/graphics/font_substitution.h"
#include "platform/graphics/geometry.h"
#include "platform/rtl/property_metadata.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QWidget>
#include <algorithm>

// Ties each control to one Qt widget and keeps the two in step. Property setters store a value and
// push it to the widget, while bounds, caption and enabled state are read back from it. A control
// hangs on a parent or on the control host, not both, and SetParent and SetHostParent keep the
// lists, the links and the widget's place in agreement. Font changes run from a windowed control
// down to the children that still follow their parent's font.
const TEnumInfo &GetEnumInfo(TAlignment) {
  static const TEnumInfo info("TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});
  return info;
}

// A height of -11 gives 11 pixels, and a height of 0 is raised to 1 because Qt rejects pixel sizes
// of zero or less.
QFont ToQFont(const TFont &font) {
  QFont result(QtFontFamily(font.Name()));
  // A negative height is the character height, a positive one the cell height;
  // Qt's pixel size is the character height.
  result.setPixelSize(std::max(1, std::abs(font.Height())));
  result.setBold(font.Style().Contains(fsBold));
  result.setItalic(font.Style().Contains(fsItalic));
  result.setUnderline(font.Style().Contains(fsUnderline));
  result.setStrikeOut(font.Style().Contains(fsStrikeOut));
  return result;
}

// --- TControl ------------------------------------------------------------------------

const TClassInfo &TControl::StaticClassInfo() {
  using T = TControl;
  static const TClassInfo info = TClassBuilder<T, TComponent>("TControl")
                                     .Abstract()
                                     .Property("Left", &T::Left, &T::SetLeft)
                                     .Property("Top", &T::Top, &T::SetTop)
                                     .Property("Width", &T::Width, &T::SetWidth)
                                     .Property("Height", &T::Height, &T::SetHeight)
                                     .Property("Visible", &T::Visible, &T::SetVisible)
                                     .Property("Enabled", &T::Enabled, &T::SetEnabled)
                                     .Property("Color", &T::Color, &T::SetColor)
                                     .TypeName("TColor")
                                     .Property("Font", &T::Font, &T::SetFont)
                                     .Property("Hint", &T::Hint, &T::SetHint)
                                     .Property("ShowHint", &T::ShowHint, &T::SetShowHint);
  return info;
}

TControl::TControl(TComponent *owner, std::unique_ptr<QWidget> widget)
    : TComponent(owner), widget_(std::move(widget)), events_(new TWidgetEvents(*widget_, this)),
      font_(std::make_unique<TFont>()) {
  font_->SetName("Tahoma");
  font_->SetHeight(-11);
  // Connected after the name and height are set: FontChanged would take those for the control's
  // own choice and clear parentFont_, and the control would never follow its parent's font.
  font_->SetOnChange([this](TObject *) { FontChanged(); });
  // Mouse input is the control's under the pointer alone: what it leaves
  // unhandled must not reach its parent (a click on a label is no click on
  // the form, a move over a button no move over the form).
  widget_->setAttribute(Qt::WA_NoMousePropagation);
  widget_->hide();
  ApplyFont();
}

// The event object is a child of the widget. Deleting it here also takes it off the widget's child
// list, so the widget does not delete it again when it is freed after this body.
TControl::~TControl() {
  // Leaving the parent (or the window going) can still raise events, such as
  // the loss of the focus; the half-destroyed owner must hear none of them.
  delete events_;
  events_ = nullptr;
  SetParent(nullptr);
  SetHostParent(nullptr);
}

// Qt's setParent hides the widget and may move it, so the geometry is saved and put back and the
// visibility set anew. Without a parent widget it stays hidden whatever visible_ says, since
// showing it would open a separate window.
void TControl::ReparentWidget(QWidget *parentWidget) {
  const QRect geometry = widget_->geometry();
  widget_->setParent(parentWidget);
  widget_->setGeometry(geometry);
  widget_->setVisible(visible_ && parentWidget);
}

// A parent and a host exclude each other, so taking one first clears the other. These cross calls
// pass nullptr, which leads to no further cross call, so the two methods cannot loop. The lists
// and parent_ are settled before the widget moves.
void TControl::SetParent(TWinControl *parent) {
  if (parent == parent_ && !(parent && host_))
    return;
  if (parent && host_)
    SetHostParent(nullptr);
  if (parent_)
    parent_->RemoveControl(*this);
  parent_ = parent;
  if (parent_)
    parent_->InsertControl(*this);
  ReparentWidget(parent_ ? &parent_->Widget() : nullptr);
  if (parent_ && parentFont_)
    ParentFontChanged();
}

// The host also gets here through hostSide_ when it releases its controls, and the RemoveControl
// below is what takes the entry off its list. A host without a window gives no widget, so the
// control's widget stays hidden there.
void TControl::SetHostParent(TParentForm *host) {
  if (host == host_)
    return;
  if (host && parent_)
    SetParent(nullptr);
  if (host_)
    host_->RemoveControl(hostSide_);
  host_ = host;
  if (host_)
    host_->InsertControl(hostSide_);
  ReparentWidget(host_ ? host_->HostWidget() : nullptr);
}

// A window's bounds are those of its frame, as the platform measures forms.
int TControl::Left() const { return widget_->x(); }
int TControl::Top() const { return widget_->y(); }
int TControl::Width() const { return widget_->isWindow() ? widget_->frameGeometry().width() : widget_->width(); }
int TControl::Height() const { return widget_->isWindow() ? widget_->frameGeometry().height() : widget_->height(); }
// The four single setters go through the virtual SetBounds with the other three values read back
// from the widget, so a subclass that overrides SetBounds also sees these changes.
void TControl::SetLeft(int value) { SetBounds(value, Top(), Width(), Height()); }
void TControl::SetTop(int value) { SetBounds(Left(), value, Width(), Height()); }
void TControl::SetWidth(int value) { SetBounds(Left(), Top(), value, Height()); }
void TControl::SetHeight(int value) { SetBounds(Left(), Top(), Width(), value); }

// Bounds read from a file may be anything: held within these, a widget's
// rectangle is worked out without overflow (Qt holds sizes to
// QWIDGETSIZE_MAX in any case).
void TControl::SetBounds(int left, int top, int width, int height) {
  left = ClampCoordinate(left);
  top = ClampCoordinate(top);
  width = std::clamp(width, 0, QWIDGETSIZE_MAX);
  height = std::clamp(height, 0, QWIDGETSIZE_MAX);
  if (!widget_->isWindow()) {
    widget_->setGeometry(left, top, width, height);
    return;
  }
  // Qt's resize takes the size without the frame, while the bounds given here include it. With a
  // frame of 416 by 339 around a widget of 400 by 300, a request for 500 by 400 resizes to 484 by
  // 361. A request smaller than the frame itself ends at 0.
  const QRect frame = widget_->frameGeometry();
  widget_->move(left, top);
  widget_->resize(std::max(0, width - (frame.width() - widget_->width())),
                  std::max(0, height - (frame.height() - widget_->height())));
}

void TControl::SetVisible(bool value) {
  visible_ = value;
  // With neither parent nor host the wish is only remembered in visible_, and ReparentWidget
  // applies it once the control is put somewhere.
  widget_->setVisible(value && (parent_ || host_));
}

bool TControl::Enabled() const { return widget_->isEnabled(); }
void TControl::SetEnabled(bool value) { widget_->setEnabled(value); }

QString TControl::Caption() const { return widget_->windowTitle(); }
void TControl::SetCaption(const QString &value) { widget_->setWindowTitle(value); }

void TControl::SetColor(TColor value) {
  color_ = value;
  ApplyColor();
}

void TControl::ApplyColor() {
  if (color_ == clBtnFace) {
    widget_->setAutoFillBackground(false);
    // An empty palette returns the widget to the inherited colours, which also drops the text
    // colours set earlier, so ApplyFontColor has to put them back.
    widget_->setPalette(QPalette());
    ApplyFontColor();
    return;
  }
  // Starting from the widget's current palette keeps the text colours already set by
  // ApplyFontColor.
  QPalette palette = widget_->palette();
  palette.setColor(widget_->backgroundRole(), ColorToQColor(color_));
  widget_->setPalette(palette);
  widget_->setAutoFillBackground(true);
}

void TControl::SetFont(TFont *value) {
  if (value)
    font_->Assign(value);
}

void TControl::ApplyFont() {
  widget_->setFont(ToQFont(*font_));
  ApplyFontColor();
}

void TControl::ApplyFontColor() {
  // A disabled control keeps the platform's greyed text, whatever its font;
  // the system's text colour is the platform's own, as with clBtnFace.
  QPalette palette = widget_->palette();
  const QPalette platform = QApplication::palette(widget_.get());
  const bool systemText = font_->Color() == clWindowText;
  // Qt widgets differ in the role they draw text with: labels use WindowText, edits Text and
  // buttons ButtonText. Setting all three makes this work for whichever widget the control holds.
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      palette.setColor(group, role, systemText ? platform.color(group, role) : ColorToQColor(font_->Color()));
  widget_->setPalette(palette);
}

// Turning this on copies the parent's font at once. Turning it off leaves the current font in
// place and only stops later changes from arriving.
void TControl::SetParentFont(bool value) {
  parentFont_ = value;
  if (value && parent_)
    ParentFontChanged();
}

// Runs on each change the font reports. takingParentFont_ tells an inherited change from the
// control's own, and only the latter ends the following. The children are told after this control
// is done, and each that takes the font passes it on in the same way.
void TControl::FontChanged() {
  if (!takingParentFont_)
    parentFont_ = false;
  ApplyFont();
  if (auto *windowed = dynamic_cast<TWinControl *>(this))
    for (int i = 0; i < windowed->ControlCount(); ++i)
      windowed->Controls(i)->ParentFontChanged();
}

void TControl::ParentFontChanged() {
  if (!parentFont_ || !parent_)
    return;
  // The flag must be up while Assign runs, because a change reported then enters FontChanged,
  // which would otherwise clear parentFont_ after the first inherited font.
  takingParentFont_ = true;
  font_->Assign(parent_->Font());
  takingParentFont_ = false;
}

// With hints shown, "Save|Saves the report" gives the tooltip "Save", and a text without a bar is
// shown whole.
void TControl::SetHint(const QString &value) {
  hint_ = value;
  // "Short|Long": the tooltip shows the short part; the long one is for a status line.
  widget_->setToolTip(showHint_ ? value.section('|', 0, 0) : QString());
}

void TControl::SetShowHint(bool value) {
  showHint_ = value;
  // The text does not change; the call recomputes the tooltip, which is empty while showHint_ is
  // false.
  SetHint(hint_);
}

QImage TControl::PaintToImage() const {
  QImage image(widget_->size(), QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so the areas the widget does not paint need a colour
  // first.
  image.fill(ColorToQColor(clBtnFace));
  // isHidden speaks of the widget itself, not of its ancestors, so a control that is merely inside
  // a hidden parent is not shown and hidden again here.
  const bool hidden = widget_->isHidden();
  // A hidden widget paints nothing; it is shown off screen for the moment.
  if (hidden) {
    widget_->setAttribute(Qt::WA_DontShowOnScreen, !widget_->parentWidget());
    widget_->show();
  }
  widget_->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
  if (hidden)
    widget_->hide();
  return image;
}

void TControl::SetOnClick(TNotifyEvent handler) { events_->SetOnClick(std::move(handler)); }
void TControl::SetOnDblClick(TNotifyEvent handler) { events_->SetOnDblClick(std::move(handler)); }
void TControl::SetOnMouseDown(TMouseEvent handler) { events_->SetOnMouseDown(std::move(handler)); }
void TControl::SetOnMouseMove(TMouseMoveEvent handler) { events_->SetOnMouseMove(std::move(handler)); }
void TControl::SetOnMouseUp(TMouseEvent handler) { events_->SetOnMouseUp(std::move(handler)); }

void TControl::SetOnCanResize(TCanResizeEvent handler) { Events().SetOnCanResize(std::move(handler)); }

void TControl::SetOnResize(TNotifyEvent handler) { Events().SetOnResize(std::move(handler)); }

// --- TWinControl ---------------------------------------------------------------------

const TClassInfo &TWinControl::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TWinControl, TControl>("TWinControl")
                                     .Abstract()
                                     .Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop);
  return info;
}

TWinControl::TWinControl(TComponent *owner, std::unique_ptr<QWidget> widget) : TControl(owner, std::move(widget)) {
  Widget().setFocusPolicy(Qt::StrongFocus);
}

TWinControl::~TWinControl() {
  // TControl::SetParent erases the control from controls_, which is what ends the loop. It must
  // happen before the base destructor frees this widget: Qt deletes child widgets with their
  // parent, and the children's controls would then free theirs a second time.
  while (!controls_.empty())
    controls_.back()->SetParent(nullptr);
}

// No check for duplicates is needed, since SetParent takes the control off its old parent's list
// before adding it here.
void TWinControl::InsertControl(TControl &control) { controls_.push_back(&control); }
void TWinControl::RemoveControl(TControl &control) { std::erase(controls_, &control); }

void TWinControl::SetFocus() { Widget().setFocus(Qt::OtherFocusReason); }
bool TWinControl::Focused() const { return Widget().hasFocus(); }

bool TWinControl::TabStop() const { return Widget().focusPolicy() & Qt::TabFocus; }
// StrongFocus includes the TabFocus bit that TabStop tests and ClickFocus does not, so a control
// without a tab stop still takes the focus by mouse or SetFocus.
void TWinControl::SetTabStop(bool value) { Widget().setFocusPolicy(value ? Qt::StrongFocus : Qt::ClickFocus); }

void TWinControl::SetOnEnter(TNotifyEvent handler) { Events().SetOnEnter(std::move(handler)); }
void TWinControl::SetOnExit(TNotifyEvent handler) { Events().SetOnExit(std::move(handler)); }
void TWinControl::SetOnKeyDown(TKeyEvent handler) { Events().SetOnKeyDown(std::move(handler)); }
void TWinControl::SetOnKeyPress(TKeyPressEvent handler) { Events().SetOnKeyPress(std::move(handler)); }
void TWinControl::SetOnKeyUp(TKeyEvent handler) { Events().SetOnKeyUp(std::move(handler)); }
