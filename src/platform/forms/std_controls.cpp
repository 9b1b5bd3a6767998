// The standard controls: each property reads and writes its Qt widget.
#include "platform/forms/std_controls.h"

#include "platform/forms/forms.h"
#include "platform/forms/painted_widget.h"
#include "platform/forms/widget_events.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/qt_surface.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/string_lists.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>
#include <utility>

// The unnamed parameter only picks the overload by its type; its value is not used. The table is
// built at the first call and shared from then on.
const TEnumInfo &GetEnumInfo(TScrollStyle) {
  static const TEnumInfo info("TScrollStyle", {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"});
  return info;
}

const TEnumInfo &GetEnumInfo(TCheckBoxState) {
  static const TEnumInfo info("TCheckBoxState", {"cbUnchecked", "cbChecked", "cbGrayed"});
  return info;
}

const TEnumInfo &GetEnumInfo(TComboBoxStyle) {
  static const TEnumInfo info("TComboBoxStyle",
                              {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"});
  return info;
}

const TEnumInfo &GetEnumInfo(TBevelCut) {
  static const TEnumInfo info("TBevelCut", {"bvNone", "bvLowered", "bvRaised", "bvSpace"});
  return info;
}

namespace {

// The result also carries a vertical flag. The label and the panel mask it out and set their own,
// so a new caller has to decide which vertical placement it wants.
Qt::Alignment QtAlignment(TAlignment value) {
  switch (value) {
  case taRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
  case taCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
  default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

// Right is tested first, then centre; whatever else Qt reports, justified text included, reads as
// left.
TAlignment PlatformAlignment(Qt::Alignment value) {
  if (value & Qt::AlignRight)
    return taRightJustify;
  if (value & Qt::AlignHCenter)
    return taCenter;
  return taLeftJustify;
}

// The text of a box control sits right of the box unless it is mirrored.
TAlignment BoxAlignment(const QWidget &box) {
  return box.layoutDirection() == Qt::RightToLeft ? taLeftJustify : taRightJustify;
}
void SetBoxAlignment(QWidget &box, TAlignment value) {
  // Only taLeftJustify mirrors the box. Any other value, taCenter included, gives the normal
  // layout and reads back as taRightJustify.
  box.setLayoutDirection(value == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
}

// Keeps a list widget's lines equal to a string list.
// An editable box shows the text; a list-only one selects the item of that
// text, or none (Qt selects the first item of a box that was empty).
void ShowComboText(QComboBox &combo, const QString &text) {
  if (combo.isEditable())
    combo.setEditText(text);
  else
    combo.setCurrentIndex(combo.findText(text));
}

// Rebuilds all rows from the strings. The blocker silences the widget's own signals, so a refill
// raises no selection or change events. A combo box gets its text back afterwards; a list box
// loses its selection with the old rows.
template <class W> void FillItems(W &widget, const TStrings &items) {
  const QSignalBlocker blocker(&widget);
  QString text;
  if constexpr (std::is_same_v<W, QComboBox>)
    text = widget.currentText();
  widget.clear();
  for (int i = 0; i < items.Count(); ++i)
    widget.addItem(items.Strings(i));
  if constexpr (std::is_same_v<W, QComboBox>)
    ShowComboText(widget, text);
}

// A frame that writes its caption inside its bevel.
class TPanelWidget : public QFrame {
public:
  // Plain fields that TPanel writes through PanelOf; the writer must call update() itself, or the
  // old text stays on screen.
  QString caption;
  Qt::Alignment alignment = Qt::AlignCenter;

protected:
  void paintEvent(QPaintEvent *event) override {
    // The frame is drawn first so that the caption lies over it. contentsRect() leaves out the
    // frame's width, and the vertical centring is added here because TPanel stores only the
    // horizontal part.
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawText(contentsRect(), int(alignment | Qt::AlignVCenter), caption);
  }
};

// A combo box that tells when its list opens and closes.
class TComboWidget : public QComboBox {
public:
  // The control passed to both handlers; TComboBox sets it in its constructor.
  TObject *sender = nullptr;
  TNotifyEvent onDropDown, onCloseUp;

  void showPopup() override {
    // Runs before Qt opens the list, so a handler can still fill the items that are about to be
    // shown.
    RunEventHandler(onDropDown, sender);
    QComboBox::showPopup();
    dropped_ = true;
  }
  // Qt also hides a list that is not open (the widget going away): no event then.
  void hidePopup() override {
    QComboBox::hidePopup();
    // The flag is cleared before the handler runs, so a second hide, even one made by the handler
    // itself, raises no second event.
    if (std::exchange(dropped_, false))
      RunEventHandler(onCloseUp, sender);
  }

private:
  bool dropped_ = false;
};

// The cast holds because TPanel's constructor creates its widget as a TPanelWidget.
TPanelWidget &PanelOf(const TPanel &panel) { return static_cast<TPanelWidget &>(panel.Widget()); }

} // namespace

// --- TLabel --------------------------------------------------------------------------

const TClassInfo &TLabel::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TLabel, TControl>("TLabel")
                                     .Property("Caption", &TLabel::Caption, &TLabel::SetCaption)
                                     .Property("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize)
                                     .Property("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap);
  return info;
}

TLabel::TLabel(TComponent *owner) : TControl(owner, std::make_unique<QLabel>()) {
  SetControlStyle({csSetCaption});
  // Qt would centre the text vertically; a label here starts at the top, and SetAlignment keeps it
  // there.
  Label().setAlignment(Qt::AlignLeft | Qt::AlignTop);
  AdjustSize();
}

QLabel &TLabel::Label() const { return static_cast<QLabel &>(Widget()); }
QString TLabel::Caption() const { return Label().text(); }

void TLabel::SetCaption(const QString &value) {
  Label().setText(value);
  AdjustSize();
}

TAlignment TLabel::Alignment() const { return PlatformAlignment(Label().alignment()); }
void TLabel::SetAlignment(TAlignment value) {
  // Takes only the horizontal part of QtAlignment, whose vertical centring would move the text
  // away from the top.
  Label().setAlignment((QtAlignment(value) & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
}

// Turning it off keeps the size the label has at that moment; turning it on fits the label at
// once.
void TLabel::SetAutoSize(bool value) {
  autoSize_ = value;
  AdjustSize();
}

bool TLabel::WordWrap() const { return Label().wordWrap(); }
void TLabel::SetWordWrap(bool value) {
  Label().setWordWrap(value);
  AdjustSize();
}

// Sets the current bounds again, which makes SetBounds measure the text anew. Whatever changes the
// text or its wrapping has to call this, or an auto-sized label keeps its old size.
void TLabel::AdjustSize() { SetBounds(Left(), Top(), Width(), Height()); }

// With auto-size on, the given size is only a request. SetBounds(10, 20, 300, 50) on an unwrapped
// label whose hint is 80 by 15 ends as 10, 20, 80, 15; a wrapping one keeps the 300 and replaces
// the 50 by the height its lines need at that width.
void TLabel::SetBounds(int left, int top, int width, int height) {
  if (autoSize_) {
    // A wrapping label keeps its width and takes the height of its lines.
    if (WordWrap()) {
      height = Label().heightForWidth(width);
    } else {
      const QSize hint = Label().sizeHint();
      width = hint.width();
      height = hint.height();
    }
  }
  TControl::SetBounds(left, top, width, height);
}

// --- Edits ---------------------------------------------------------------------------

const TClassInfo &TCustomEdit::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TCustomEdit, TWinControl>("TCustomEdit").Abstract();
  return info;
}

void TCustomEdit::SetOnChange(TNotifyEvent handler) { Events().SetOnChange(std::move(handler)); }

// Base is the palette role Qt fills text fields with. Changing a copy of the widget's palette
// leaves the other roles as they were.
void TCustomEdit::ApplyColor() {
  QPalette palette = Widget().palette();
  palette.setColor(QPalette::Base, ColorToQColor(Color()));
  Widget().setPalette(palette);
}

const TClassInfo &TEdit::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TEdit, TCustomEdit>("TEdit")
                                     .Property("Text", &TEdit::Text, &TEdit::SetText)
                                     .Property("MaxLength", &TEdit::MaxLength, &TEdit::SetMaxLength)
                                     .Property("ReadOnly", &TEdit::ReadOnly, &TEdit::SetReadOnly);
  return info;
}

TEdit::TEdit(TComponent *owner) : TCustomEdit(owner, std::make_unique<QLineEdit>()) {
  SetControlStyle({csSetCaption});
  SetColor(clWindow);
}

QLineEdit &TEdit::Edit() const { return static_cast<QLineEdit &>(Widget()); }
QString TEdit::Caption() const { return Edit().text(); }

namespace {

// The widget's own limit would cut the text the program sets; this one only
// refuses typing that makes the text longer than both the limit and the text
// before (the widget asks after it changed its text, so that length is kept
// here). A masked edit's length is its mask's, as without a limit.
class TTypingLimit : public QValidator {
public:
  // The edit becomes the validator's parent and so deletes it. The limit is held by reference, so
  // it must outlive the validator's use, and a later change of it applies without a new validator.
  TTypingLimit(QLineEdit &edit, const int &limit)
      : QValidator(&edit), edit_(edit), limit_(limit), length_(edit.text().size()) {}
  // The program's text is taken whole.
  void Allow(qsizetype length) { length_ = length; }
  // With a limit of 5 and a program text of 8 characters, typing a ninth is refused, as 9 is more
  // than max(5, 8). Deleting one is accepted and lowers length_ to 7, after which going back to 8
  // is refused. A limit of 0 refuses nothing.
  State validate(QString &input, int &) const override {
    if (limit_ > 0 && input.size() > std::max(qsizetype(limit_), length_) && edit_.inputMask().isEmpty())
      return Invalid;
    length_ = input.size();
    return Acceptable;
  }

private:
  QLineEdit &edit_;
  const int &limit_;
  // Mutable because Qt declares validate() const, yet each accepted text has to be remembered for
  // the next comparison.
  mutable qsizetype length_;
};

} // namespace

void TEdit::SetCaption(const QString &value) {
  // The length must be allowed before setText, since the widget asks the validator about the new
  // text. The cast gives null while SetMaxLength has not been called, and then there is no limit
  // to adjust. The const_cast is needed because Qt hands out its validator as const.
  if (auto *limit = dynamic_cast<TTypingLimit *>(const_cast<QValidator *>(Edit().validator())))
    limit->Allow(value.size());
  Edit().setText(value);
}

void TEdit::SetMaxLength(int value) {
  maxLength_ = std::max(0, value);
  // One validator serves all later calls: it refers to maxLength_, so only the number changes.
  // Negative values were turned into 0, which means no limit.
  if (!Edit().validator())
    Edit().setValidator(new TTypingLimit(Edit(), maxLength_));
}
bool TEdit::ReadOnly() const { return Edit().isReadOnly(); }
void TEdit::SetReadOnly(bool value) { Edit().setReadOnly(value); }

// The widget is only told whether a character is set. Any non-null one switches to password echo,
// drawn with the style's own mask character; a null one shows the text again.
void TEdit::SetPasswordChar(QChar value) {
  passwordChar_ = value;
  Edit().setEchoMode(value.isNull() ? QLineEdit::Normal : QLineEdit::Password);
}

const TClassInfo &TMemo::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TMemo, TCustomEdit>("TMemo")
                                     .Property("Lines", &TMemo::Lines, &TMemo::SetLines)
                                     .Property("MaxLength", &TMemo::MaxLength, &TMemo::SetMaxLength)
                                     .Property("ReadOnly", &TMemo::ReadOnly, &TMemo::SetReadOnly)
                                     .Property("WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap);
  return info;
}

TMemo::TMemo(TComponent *owner)
    : TCustomEdit(owner, std::make_unique<QPlainTextEdit>()), lines_(std::make_unique<TStringList>()) {
  SetColor(clWindow);
  SetScrollBars(ssNone);
  // Tab and Shift+Tab move between the form's controls, as in every other
  // control of a form; the lines never take a tab character from the keyboard.
  Memo().setTabChangesFocus(true);
  // The strings and the widget mirror each other: this handler copies strings to the widget,
  // TextChanged() copies back. syncing_ marks a copy under way, so that the change it causes on
  // the other side is not copied back again.
  lines_->SetOnChange([this](TObject *) {
    if (syncing_)
      return;
    syncing_ = true;
    QStringList lines;
    for (int i = 0; i < lines_->Count(); ++i)
      lines << lines_->Strings(i);
    // The whole text is replaced in one call, so even a one-line change of the strings resets the
    // cursor and the undo history.
    Memo().setPlainText(lines.join('\n'));
    syncing_ = false;
  });
  // The widget is also the connection's context object, which is what lets the destructor find and
  // cut the connection.
  QObject::connect(&Memo(), &QPlainTextEdit::textChanged, &Memo(), [this] { TextChanged(); });
}

// The widget belongs to the base class and outlives lines_. Cutting the connection here keeps a
// late textChanged from reaching TextChanged() when the strings are gone.
TMemo::~TMemo() { QObject::disconnect(&Memo(), nullptr, &Memo(), nullptr); }

QPlainTextEdit &TMemo::Memo() const { return static_cast<QPlainTextEdit &>(Widget()); }
QString TMemo::Caption() const { return Memo().toPlainText(); }
void TMemo::SetCaption(const QString &value) { Memo().setPlainText(value); }
TStrings *TMemo::Lines() const { return lines_.get(); }
// The control keeps its own list object and only assigns to it, so the change handler set in the
// constructor stays in place. Null is ignored.
void TMemo::SetLines(TStrings *value) {
  if (value)
    lines_->Assign(*value);
}

// Runs after each change of the widget's text, whether typed or set by the program, so unlike in
// TEdit the limit also cuts program text.
void TMemo::TextChanged() {
  QString text = Memo().toPlainText();
  if (maxLength_ > 0 && text.size() > maxLength_) {
    // Setting the cut text emits textChanged again, and that nested call stores it in the strings.
    // With a limit of 5, "abcdefg" becomes "abcde" there, and this outer call has nothing left to
    // do.
    Memo().setPlainText(text.left(maxLength_));
    return;
  }
  if (syncing_)
    return;
  // Storing the text changes the strings; without the flag their handler would write the text back
  // and move the user's cursor.
  syncing_ = true;
  lines_->SetText(text);
  syncing_ = false;
}

// Only stores the number: text already in the memo is not cut before its next change. 0 or less
// means no limit.
void TMemo::SetMaxLength(int value) { maxLength_ = std::max(0, value); }
bool TMemo::ReadOnly() const { return Memo().isReadOnly(); }
void TMemo::SetReadOnly(bool value) { Memo().setReadOnly(value); }

// The bars are fixed on or off and never depend on whether the text fits: ssVertical shows a
// vertical bar even for an empty memo, and ssNone hides both for a long one.
void TMemo::SetScrollBars(TScrollStyle value) {
  scrollBars_ = value;
  const bool horizontal = value == ssHorizontal || value == ssBoth;
  const bool vertical = value == ssVertical || value == ssBoth;
  Memo().setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  Memo().setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

bool TMemo::WordWrap() const { return Memo().lineWrapMode() != QPlainTextEdit::NoWrap; }
void TMemo::SetWordWrap(bool value) {
  Memo().setLineWrapMode(value ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

// --- Buttons -------------------------------------------------------------------------

const TClassInfo &TButtonControl::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TButtonControl, TWinControl>("TButtonControl").Abstract();
  return info;
}

const TClassInfo &TButton::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TButton, TButtonControl>("TButton")
                                     .Property("Caption", &TButton::Caption, &TButton::SetCaption)
                                     .Property("Cancel", &TButton::Cancel, &TButton::SetCancel)
                                     .Property("Default", &TButton::Default, &TButton::SetDefault)
                                     .Property("ModalResult", &TButton::ModalResult, &TButton::SetModalResult);
  return info;
}

TButton::TButton(TComponent *owner) : TButtonControl(owner, std::make_unique<QPushButton>()) {
  SetControlStyle({csSetCaption});
  // In a dialog Qt lets a focused auto-default button act as the default one; switched off, only
  // SetDefault decides.
  Button().setAutoDefault(false);
  // The widget's click event is taken by the button itself. SetOnClick therefore stores the
  // program's handler in onClick_, and Clicked() runs it.
  Events().SetOnClick([this](TObject *) { Clicked(); });
}

QPushButton &TButton::Button() const { return static_cast<QPushButton &>(Widget()); }
QString TButton::Caption() const { return Button().text(); }
void TButton::SetCaption(const QString &value) { Button().setText(value); }
void TButton::SetDefault(bool value) {
  default_ = value;
  Button().setDefault(value);
}
void TButton::SetOnClick(TNotifyEvent handler) { onClick_ = std::move(handler); }

// Goes through the widget, so a click made by the program takes the same path as the user's. A
// disabled button does nothing.
void TButton::Click() {
  if (Enabled())
    Button().click();
}

void TButton::Clicked() {
  // The form this button lies on takes the result, first, as its handler may take it back.
  for (TWinControl *parent = Parent(); parent; parent = parent->Parent())
    if (auto *form = dynamic_cast<TForm *>(parent)) {
      // The nearest form up the parent chain gets the result together with the handler as a
      // callback, so the form controls the order of the two. onClick_ is tested when the callback
      // runs, not when it is passed.
      form->RunButtonClick(modalResult_, [this] {
        if (onClick_)
          onClick_(this);
      });
      return;
    }
  // Reached only when no parent is a form: there is nobody to take the result, so just the handler
  // runs.
  if (onClick_)
    onClick_(this);
}

const TClassInfo &TCheckBox::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TCheckBox, TButtonControl>("TCheckBox")
                                     .Property("Caption", &TCheckBox::Caption, &TCheckBox::SetCaption)
                                     .Property("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked);
  return info;
}

TCheckBox::TCheckBox(TComponent *owner) : TButtonControl(owner, std::make_unique<QCheckBox>()) {
  SetControlStyle({csSetCaption});
}

QCheckBox &TCheckBox::Box() const { return static_cast<QCheckBox &>(Widget()); }
QString TCheckBox::Caption() const { return Box().text(); }
void TCheckBox::SetCaption(const QString &value) { Box().setText(value); }
TAlignment TCheckBox::Alignment() const { return BoxAlignment(Box()); }
void TCheckBox::SetAlignment(TAlignment value) { SetBoxAlignment(Box(), value); }
bool TCheckBox::AllowGrayed() const { return Box().isTristate(); }
void TCheckBox::SetAllowGrayed(bool value) { Box().setTristate(value); }

TCheckBoxState TCheckBox::State() const {
  switch (Box().checkState()) {
  case Qt::Checked: return cbChecked;
  case Qt::PartiallyChecked: return cbGrayed;
  default: return cbUnchecked;
  }
}

// Setting cbGrayed also makes Qt's box three-state, so AllowGrayed() reads true afterwards.
void TCheckBox::SetState(TCheckBoxState value) {
  Box().setCheckState(value == cbChecked ? Qt::Checked : value == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
}

const TClassInfo &TRadioButton::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TRadioButton, TButtonControl>("TRadioButton")
                                     .Property("Caption", &TRadioButton::Caption, &TRadioButton::SetCaption)
                                     .Property("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked);
  return info;
}

TRadioButton::TRadioButton(TComponent *owner) : TButtonControl(owner, std::make_unique<QRadioButton>()) {
  SetControlStyle({csSetCaption});
}

QRadioButton &TRadioButton::Radio() const { return static_cast<QRadioButton &>(Widget()); }
QString TRadioButton::Caption() const { return Radio().text(); }
void TRadioButton::SetCaption(const QString &value) { Radio().setText(value); }
TAlignment TRadioButton::Alignment() const { return BoxAlignment(Radio()); }
void TRadioButton::SetAlignment(TAlignment value) { SetBoxAlignment(Radio(), value); }
bool TRadioButton::Checked() const { return Radio().isChecked(); }
// Qt keeps radio buttons with the same parent widget exclusive, so checking one unchecks its
// siblings.
void TRadioButton::SetChecked(bool value) { Radio().setChecked(value); }

// --- Lists ---------------------------------------------------------------------------

const TClassInfo &TListBox::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TListBox, TWinControl>("TListBox")
                                     .Property("Items", &TListBox::Items, &TListBox::SetItems);
  return info;
}

TListBox::TListBox(TComponent *owner)
    : TWinControl(owner, std::make_unique<QListWidget>()), items_(std::make_unique<TStringList>()) {
  SetColor(clWindow);
  // Any change of the strings refills the whole widget, so the rows must be changed through
  // items_; rows added to the widget directly would vanish at the next refill.
  items_->SetOnChange([this](TObject *) { FillItems(List(), *items_); });
}

// The handler captures this control, so it is taken off before the strings and the widget go.
TListBox::~TListBox() { items_->SetOnChange(nullptr); }

QListWidget &TListBox::List() const { return static_cast<QListWidget &>(Widget()); }
TStrings *TListBox::Items() const { return items_.get(); }
void TListBox::SetItems(TStrings *value) {
  if (value)
    items_->Assign(*value);
}
int TListBox::ItemIndex() const { return List().currentRow(); }
// An index past the end selects nothing instead of failing: with 3 rows, 3 becomes -1.
void TListBox::SetItemIndex(int value) { List().setCurrentRow(value < List().count() ? value : -1); }

int TListBox::SelCount() const { return int(List().selectedItems().size()); }

// An index without a row reads as not selected, while SetSelected throws EListError for it.
bool TListBox::Selected(int index) const {
  const QListWidgetItem *item = List().item(index);
  return item && item->isSelected();
}

void TListBox::SetSelected(int index, bool value) {
  QListWidgetItem *item = List().item(index);
  if (!item)
    throw EListError(QString("List index out of bounds (%1)").arg(index));
  item->setSelected(value);
}

void TListBox::ApplyColor() {
  QPalette palette = List().palette();
  palette.setColor(QPalette::Base, ColorToQColor(Color()));
  List().setPalette(palette);
}

const TClassInfo &TComboBox::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TComboBox, TWinControl>("TComboBox")
                                     .Property("Items", &TComboBox::Items, &TComboBox::SetItems)
                                     .Property("Style", &TComboBox::Style, &TComboBox::SetStyle)
                                     .Property("Text", &TComboBox::Text, &TComboBox::SetText);
  return info;
}

TComboBox::TComboBox(TComponent *owner)
    : TWinControl(owner, std::make_unique<TComboWidget>()), items_(std::make_unique<TStringList>()) {
  static_cast<TComboWidget &>(Combo()).sender = this;
  SetColor(clWindow);
  // Qt's combo box starts as list-only; this call makes the widget match csDropDown from the
  // start.
  SetStyle(csDropDown);
  items_->SetOnChange([this](TObject *) { FillItems(Combo(), *items_); });
}

// The combo widget is owned by the base class and outlives this destructor. It may hide its open
// list on the way out, which would run onCloseUp with a sender that is already gone, so both
// handlers are cleared first.
TComboBox::~TComboBox() {
  items_->SetOnChange(nullptr);
  auto &combo = static_cast<TComboWidget &>(Combo());
  combo.onDropDown = combo.onCloseUp = nullptr;
}

QComboBox &TComboBox::Combo() const { return static_cast<QComboBox &>(Widget()); }

bool TComboBox::DroppedDown() const { return Combo().view() && Combo().view()->isVisible(); }

void TComboBox::SetDroppedDown(bool value) {
  if (value)
    Combo().showPopup();
  else
    Combo().hidePopup();
}
TStrings *TComboBox::Items() const { return items_.get(); }
void TComboBox::SetItems(TStrings *value) {
  if (value)
    items_->Assign(*value);
}
// Qt keeps the current index while the user types. With item 1 "b" chosen and "bx" typed, the
// index is still 1 but the texts differ, so the result is -1.
int TComboBox::ItemIndex() const {
  const int index = Combo().currentIndex();
  // Typed text that is no item selects none.
  return index >= 0 && Combo().itemText(index) == Combo().currentText() ? index : -1;
}
void TComboBox::SetItemIndex(int value) {
  // Only a change of the index touches the box: typed text that is no item
  // (index -1) stays when -1 is set again, as a template's load does.
  if (value == ItemIndex())
    return;
  // An index past the end becomes -1, which selects no item.
  Combo().setCurrentIndex(value < Combo().count() ? value : -1);
  // Deselecting also empties the edit line, so that the text of the former item does not stay
  // behind.
  if (value < 0 && Combo().isEditable())
    Combo().setEditText({});
}

// The text is read before the switch and shown again after it, because changing editability
// changes how the box holds its text. Switching to a list-only style with a text that is no item
// selects none. The two owner-draw styles count as list-only here.
void TComboBox::SetStyle(TComboBoxStyle value) {
  style_ = value;
  const QString text = Combo().currentText();
  Combo().setEditable(value == csDropDown || value == csSimple);
  ShowComboText(Combo(), text);
}

QString TComboBox::Caption() const { return Combo().currentText(); }
void TComboBox::SetCaption(const QString &value) { ShowComboText(Combo(), value); }

void TComboBox::SetOnChange(TNotifyEvent handler) { Events().SetOnChange(std::move(handler)); }
// Qt's combo box has no signals for its list opening and closing, so these two handlers live in
// TComboWidget, which overrides the popup calls.
void TComboBox::SetOnDropDown(TNotifyEvent handler) {
  static_cast<TComboWidget &>(Combo()).onDropDown = std::move(handler);
}
void TComboBox::SetOnCloseUp(TNotifyEvent handler) {
  static_cast<TComboWidget &>(Combo()).onCloseUp = std::move(handler);
}

void TComboBox::ApplyColor() {
  QPalette palette = Combo().palette();
  palette.setColor(QPalette::Base, ColorToQColor(Color()));
  Combo().setPalette(palette);
}

// --- Containers ----------------------------------------------------------------------

const TClassInfo &TGroupBox::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TGroupBox, TWinControl>("TGroupBox")
                                     .Property("Caption", &TGroupBox::Caption, &TGroupBox::SetCaption);
  return info;
}

TGroupBox::TGroupBox(TComponent *owner) : TWinControl(owner, std::make_unique<QGroupBox>()) {
  SetControlStyle({csSetCaption});
  // The box only holds other controls, so neither a click nor Tab gives it the focus.
  Widget().setFocusPolicy(Qt::NoFocus);
}

QString TGroupBox::Caption() const { return static_cast<QGroupBox &>(Widget()).title(); }
void TGroupBox::SetCaption(const QString &value) { static_cast<QGroupBox &>(Widget()).setTitle(value); }

const TClassInfo &TPanel::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TPanel, TWinControl>("TPanel");
  return info;
}

TPanel::TPanel(TComponent *owner) : TWinControl(owner, std::make_unique<TPanelWidget>()) {
  SetControlStyle({csSetCaption});
  Widget().setFocusPolicy(Qt::NoFocus);
  // Brings the new frame in line with the initial bevel fields, which the widget knows nothing
  // about.
  ApplyBevel();
}

QString TPanel::Caption() const { return PanelOf(*this).caption; }
void TPanel::SetCaption(const QString &value) {
  PanelOf(*this).caption = value;
  // The caption is a plain field of the widget, so Qt has to be told to repaint.
  Widget().update();
}
TAlignment TPanel::Alignment() const { return PlatformAlignment(PanelOf(*this).alignment); }
void TPanel::SetAlignment(TAlignment value) {
  PanelOf(*this).alignment = QtAlignment(value) & Qt::AlignHorizontal_Mask;
  Widget().update();
}

void TPanel::SetBevelInner(TBevelCut value) {
  bevelInner_ = value;
  ApplyBevel();
}
void TPanel::SetBevelOuter(TBevelCut value) {
  bevelOuter_ = value;
  ApplyBevel();
}
void TPanel::SetBevelWidth(int value) {
  // A width below 1 is raised to 1; a panel without a frame is made by setting both bevels to
  // bvNone, not by a width of 0.
  bevelWidth_ = std::max(1, value);
  ApplyBevel();
}

// With the parent's colour the panel does not fill its background, so the parent shows through;
// otherwise it paints its own.
void TPanel::SetParentColor(bool value) {
  parentColor_ = value;
  Widget().setAutoFillBackground(!value);
}

// Qt's frame draws a single bevel, so the outer one wins and the inner one counts only when the
// outer is bvNone. Outer bvNone with inner bvLowered gives a sunken panel. bvSpace is drawn like
// bvRaised, as only bvLowered sinks.
void TPanel::ApplyBevel() {
  auto &frame = PanelOf(*this);
  const TBevelCut outer = bevelOuter_ != bvNone ? bevelOuter_ : bevelInner_;
  frame.setFrameShape(outer == bvNone ? QFrame::NoFrame : QFrame::Panel);
  frame.setFrameShadow(outer == bvLowered ? QFrame::Sunken : QFrame::Raised);
  frame.setLineWidth(bevelWidth_);
}

// --- TPaintBox -----------------------------------------------------------------------

const TClassInfo &TPaintBox::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TPaintBox, TControl>("TPaintBox");
  return info;
}

TPaintBox::TPaintBox(TComponent *owner) : TControl(owner, std::make_unique<TPaintedWidget<TPaintBox>>()) {
  PaintedOf(*this).control = this;
}

// The widget is owned by the base class and outlives this object's own part; with the pointer
// cleared, a late paint event draws nothing.
TPaintBox::~TPaintBox() { PaintedOf(*this).control = nullptr; }

// Called from the widget's paint event with a painter that lives only for that event. canvas_
// points to a local canvas, so it is set only while the handler runs, and a handler must not keep
// the canvas for later.
void TPaintBox::Paint(QPainter &painter) {
  if (!onPaint_)
    return;
  TCanvas canvas(std::make_unique<TQtSurface>(&painter, TQtSurface::CapsOf(*painter.device(), false)));
  canvas_ = &canvas;
  // Clears canvas_ on every way out, a thrown error included. It is declared after the canvas and
  // so destroyed before it, which means canvas_ never points to a dead canvas.
  struct TReset {
    TCanvas *&canvas;
    ~TReset() { canvas = nullptr; }
  } reset{canvas_};
  // Painting runs inside Qt's event loop, which no error may reach.
  try {
    onPaint_(this);
  } catch (const std::exception &e) {
    ReportEventError(QString::fromUtf8(e.what()));
  }
}
