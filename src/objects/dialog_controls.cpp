// The dialog-page controls: their platform controls, default sizes and published properties.
#include "objects/dialog_controls.h"

#include "objects/dialog_control_events.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/picture.h"
#include "platform/rtl/conversions.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/string_lists.h"
#include "report/resources/resources.h"

#include <initializer_list>

namespace {

using qlx::objects::AddDialogEvents;
using qlx::objects::kTenEvents;

// Which base events the other controls publish.
const std::initializer_list<const char *> kButtonEvents = {"OnClick",  "OnEnter",     "OnExit",      "OnKeyDown",
                                                            "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove",
                                                            "OnMouseUp"};
// For the label, the image and the speed button, which publish no TabStop either: no focus or key
// events.
const std::initializer_list<const char *> kMouseEvents = {"OnClick", "OnDblClick", "OnMouseDown", "OnMouseMove",
                                                           "OnMouseUp"};
// For the panel and the group box: focus entering and leaving is published, but no key events.
const std::initializer_list<const char *> kContainerEvents = {"OnClick", "OnDblClick",  "OnEnter",  "OnExit",
                                                               "OnMouseDown", "OnMouseMove", "OnMouseUp"};
// For the combo box and the date edit: focus and key events, and of the mouse only the clicks.
const std::initializer_list<const char *> kComboEvents = {"OnClick", "OnDblClick", "OnEnter",   "OnExit",
                                                           "OnKeyDown", "OnKeyPress", "OnKeyUp"};

} // namespace

// Publishes no properties or events of its own, so the builder can turn into the class info
// directly, without the lambda the controls below use.
const TClassInfo &TqlxDialogControls::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TqlxDialogControls, TComponent>("TqlxDialogControls");
  return info;
}

// --- Label ---------------------------------------------------------------------------------

const TClassInfo &TqlxLabelControl::StaticClassInfo() {
  using T = TqlxLabelControl;
  // The static is built once, on the first call, and the same object is returned afterwards. The
  // lambda gives the builder a name, because AddDialogEvents takes it by reference and could not
  // bind to a temporary; the finished builder then converts to the class info. The other controls
  // with events follow the same pattern.
  static const TClassInfo info = [] {
    TClassBuilder<T, TqlxDialogControl> b("TqlxLabelControl");
    // Default and TypeName apply to the Property just before them in the chain, so moving a line
    // without its followers gives them to the wrong property. Color has a type name but no
    // declared default.
    b.Property("Alignment", &T::Alignment, &T::SetAlignment)
        .Default(taLeftJustify)
        .Property("AutoSize", &T::AutoSize, &T::SetAutoSize)
        .Default(true)
        .Property("Caption", &T::Caption, &T::SetCaption)
        .Property("Color", &T::Color, &T::SetColor)
        .TypeName("TColor")
        .Property("WordWrap", &T::WordWrap, &T::SetWordWrap)
        .Default(false);
    AddDialogEvents(b, kMouseEvents);
    return b;
  }();
  return info;
}

// The starting size comes from the platform label itself instead of fixed numbers. It has to be
// read before the move, since label is empty once InitControl has taken the control.
TqlxLabelControl::TqlxLabelControl(TComponent *owner) : TqlxDialogControl(owner) {
  auto label = std::make_unique<TLabel>(nullptr);
  const int width = label->Width(), height = label->Height();
  InitControl(std::move(label));
  SetWidth(width);
  SetHeight(height);
}

// The text is looked up by key on each call and not kept, as in the other controls' descriptions.
QString TqlxLabelControl::ClassDescription() const { return qlxResources().Get("obLabel"); }

void TqlxLabelControl::TakeObjectSize() {
  Label()->SetWidth(int(Round(Width())));
  Label()->SetHeight(int(Round(Height())));
}

// Settles which side owns the size before the base class draws with it. With AutoSize on, the
// label's measured size is copied to the object; with it off, the object's size is imposed on the
// label. The qualified setter calls go straight to the base class, without virtual dispatch.
void TqlxLabelControl::Draw(TCanvas *canvas, double scaleX, double scaleY, double offsetX, double offsetY) {
  if (AutoSize()) {
    TqlxDialogControl::SetWidth(Label()->Width());
    TqlxDialogControl::SetHeight(Label()->Height());
  } else {
    TakeObjectSize();
  }
  TqlxDialogControl::Draw(canvas, scaleX, scaleY, offsetX, offsetY);
}

// An auto-sized label keeps the size it has measured, so only a fixed size needs to be handed over
// before the report runs.
void TqlxLabelControl::PrepareForReport() {
  if (!AutoSize())
    TakeObjectSize();
}

// --- Edits -----------------------------------------------------------------------------------

const TClassInfo &TqlxCustomEditControl::StaticClassInfo() {
  // Abstract because it has no platform control of its own; the derived edits supply one through
  // InitEdit. OnChange is not published here, so each derived edit must publish it itself.
  static const TClassInfo info =
      TClassBuilder<TqlxCustomEditControl, TqlxDialogControl>("TqlxCustomEditControl").Abstract();
  return info;
}

// Takes over the platform edit and wires its change notification, so derived constructors must
// call this instead of InitControl or OnChange would never run. The reference is taken first
// because edit is empty after the move, while the object it pointed to lives on in the base class.
void TqlxCustomEditControl::InitEdit(std::unique_ptr<TCustomEdit> edit) {
  TCustomEdit &control = *edit;
  InitControl(std::move(edit));
  // onChange_ is read when the change happens, not when the handler is set, so an event assigned
  // after construction still runs.
  control.SetOnChange([this](TObject *) { RunEvent(onChange_); });
}

const TClassInfo &TqlxEditControl::StaticClassInfo() {
  using T = TqlxEditControl;
  static const TClassInfo info = [] {
    TClassBuilder<T, TqlxCustomEditControl> b("TqlxEditControl");
    // The default of PasswordChar is QChar(), the null character, which is not the same as a space
    // or the digit 0.
    b.Property("Color", &T::Color, &T::SetColor)
        .TypeName("TColor")
        .Property("MaxLength", &T::MaxLength, &T::SetMaxLength)
        .Default(0)
        .Property("PasswordChar", &T::PasswordChar, &T::SetPasswordChar)
        .Default(QChar())
        .Property("ReadOnly", &T::ReadOnly, &T::SetReadOnly)
        .Default(false)
        .Property("TabStop", &T::TabStop, &T::SetTabStop)
        .Default(true)
        .Property("Text", &T::Text, &T::SetText)
        .Event("OnChange", "TqlxNotifyEvent", &T::OnChange, &T::SetOnChange);
    AddDialogEvents(b, kTenEvents);
    return b;
  }();
  return info;
}

// The control is handed over first and sized afterwards, the order that all constructors in these
// controls keep.
TqlxEditControl::TqlxEditControl(TComponent *owner) : TqlxCustomEditControl(owner) {
  InitEdit(std::make_unique<TEdit>(nullptr));
  SetWidth(121);
  SetHeight(21);
}

QString TqlxEditControl::ClassDescription() const { return qlxResources().Get("obEdit"); }

const TClassInfo &TqlxMaskEditControl::StaticClassInfo() {
  using T = TqlxMaskEditControl;
  static const TClassInfo info = [] {
    TClassBuilder<T, TqlxCustomEditControl> b("TqlxMaskEditControl");
    // The mask before the text, so that a loaded text is laid into its mask.
    b.Property("Color", &T::Color, &T::SetColor)
        .TypeName("TColor")
        .Property("EditMask", &T::EditMask, &T::SetEditMask)
        .Property("MaxLength", &T::MaxLength, &T::SetMaxLength)
        .Default(0)
        .Property("ReadOnly", &T::ReadOnly, &T::SetReadOnly)
        .Default(false)
        .Property("TabStop", &T::TabStop, &T::SetTabStop)
        .Default(true)
        .Property("Text", &T::Text, &T::SetText)
        .Event("OnChange", "TqlxNotifyEvent", &T::OnChange, &T::SetOnChange);
    AddDialogEvents(b, kTenEvents);
    return b;
  }();
  return info;
}

// Starts at the same 121 by 21 as the plain edit and gets its OnChange wiring from InitEdit in the
// same way.
TqlxMaskEditControl::TqlxMaskEditControl(TComponent *owner) : TqlxCustomEditControl(owner) {
  InitEdit(std::make_unique<TMaskEdit>(nullptr));
  SetWidth(121);
  SetHeight(21);
}

QString TqlxMaskEditControl::ClassDescription() const { return qlxResources().Get("obMEdit"); }

const TClassInfo &TqlxMemoControl::StaticClassInfo() {
  using T = TqlxMemoControl;
  static const TClassInfo info = [] {
    TClassBuilder<T, TqlxCustomEditControl> b("TqlxMemoControl");
    // The content is published as Lines, where the single-line edits publish Text. WordWrap
    // defaults to true here, unlike in the label, the buttons and the check box.
    b.Property("Color", &T::Color, &T::SetColor)
        .TypeName("TColor")
        .Property("Lines", &T::Lines, &T::SetLines)
        .Property("MaxLength", &T::MaxLength, &T::SetMaxLength)
        .Default(0)
        .Property("ReadOnly", &T::ReadOnly, &T::SetReadOnly)
        .Default(false)
        .Property("ScrollBars", &T::ScrollBars, &T::SetScrollBars)
        .Default(ssNone)
        .Property("TabStop", &T::TabStop, &T::SetTabStop)
        .Default(true)
        .Property("WordWrap", &T::WordWrap, &T::SetWordWrap)
        .Default(true)
        .Event("OnChange", "TqlxNotifyEvent", &T::OnChange, &T::SetOnChange);
    AddDialogEvents(b, kTenEvents);
    return b;
  }();
  return info;
}

// Sized for several lines, 185 by 89, where the single-line edits start 21 high.
TqlxMemoControl::TqlxMemoControl(TComponent *owner) : TqlxCustomEditControl(owner) {
  InitEdit(std::make_unique<TMemo>(nullptr));
  SetWidth(185);
  SetHeight(89);
}

QString TqlxMemoControl::ClassDescription() const { return qlxResources().Get("obMemoC"); }

// --- Buttons ---------------------------------------------------------------------------------

const TClassInfo &TqlxButtonControl::StaticClassInfo() {
  using T = TqlxButtonControl;
  static const TClassInfo info = [] {
    TClassBuilder<T, TqlxDialogControl> b("TqlxButtonControl");
    // The property named Default is the button's own setting; the Default(...) calls around it are
    // the builder's and declare the default value of the property before them. ModalResult is
    // published under the type name TModalResult.
    b.Property("Cancel", &T::Cancel, &T::SetCancel)
        .Default(false)
        .Property("Caption", &T::Caption, &T::SetCaption)
        .Property("Default", &T::Default, &T::SetDefault)
        .Default(false)
        .Property("ModalResult", &T::ModalResult, &T::SetModalResult)
        .TypeName("TModalResult")
        .Default(0)
        .Property("WordWrap", &T::WordWrap, &T::SetWordWrap)
        .Default(false)
        .Property("TabStop", &T::TabStop, &T::SetTabStop)
        .Default(true);
    // Nine of the ten base events: a button publishes no OnDblClick.
    AddDialogEvents(b, kButtonEvents);
    return b;
  }();
  return info;
}

// A button has no change event to wire, so the platform control goes straight to InitControl.
TqlxButtonControl::TqlxButtonControl(TComponent *owner) : TqlxDialogControl(owner) {
  InitControl(std::make_unique<TButton>(nullptr));
  SetWidth(75);
  SetHeight(25);
}

QString TqlxButtonControl::ClassDescription() const { return qlxResources().Get("obButton"); }

const TClassInfo &TqlxCheckBoxControl::StaticClassInfo() {
  using T = TqlxCheckBoxControl;
  static const TClassInfo info = [] {
    TClassBuilder<T, TqlxDialogControl> b("TqlxCheckBoxControl");
    // State follows Checked and AllowGrayed. When properties are loaded in this order, the
    // three-way state is applied last: a box stored as grayed with Checked false ends up grayed,
    // not unchecked. Keep that order when adding properties.
    b.Property("Alignment", &T::Alignment, &T::SetAlignment)
        .Default(taRightJustify)
        .Property("Caption", &T::Caption, &T::SetCaption)
        .Property("Checked", &T::Checked, &T::SetChecked)
        .Default(false)
        .Property("AllowGrayed", &T::AllowGrayed, &T::SetAllowGrayed)
        .Default(false)
        .Property("State", &T::State, &T::SetState)
        .Default(cbUnchecked)
        .Property("TabStop", &T::TabStop, &T::SetTabStop)
        .Default(true)
        .Property("WordWrap", &T::WordWrap, &T::SetWordWrap)
        .Default(false)
        .Property("Color", &T::Color, &T::SetColor)
        .TypeName("TColor");
    AddDialogEvents(b, kButtonEvents);
    return b;
  }();
  return info;
}

TqlxCheckBoxControl::TqlxCheckBoxControl(TComponent *owner) : TqlxDialogControl(owner) {
  InitControl(std::make_unique<TCheckBox>(nullptr));
  SetWidth(97);
  SetHeight(17);
  // Puts a new box at the value the class info declares as the default of Alignment. The two must
  // be changed together, or an untouched box would differ from its declared default.
  SetAlignment(taRightJustify);
}

QString TqlxCheckBoxControl::ClassDescription() const { return qlxResources().Get("obChBoxC"); }

const TClassInfo &TqlxRadioButtonControl::StaticClassInfo() {
  using T = TqlxRadioButtonControl;
  static const TClassInfo info = [] {
    TClassBuilder<T, TqlxDialogControl> b("TqlxRadioButtonControl");
    // A radio button is only on or off, so Checked alone carries its value and there is no State
    // or AllowGrayed as in the check box.
    b.Property("Alignment", &T::Alignment, &T::SetAlignment)
        .Default(taRightJustify)
        .Property("Caption", &T::Caption, &T::SetCaption)
        .Property("Checked", &T::Checked, &T::SetChecked)
        .Default(false)
        .Property("TabStop", &T::TabStop, &T::SetTabStop)
        .Default(true)
        .Property("WordWrap", &T::WordWrap, &T::SetWordWrap)
        .Default(false)
        .Property("Color", &T::Color, &T::SetColor)
        .TypeName("TColor");
    // Unlike the check box, the radio button publishes all ten events, OnDblClick included.
    AddDialogEvents(b, kTenEvents);
    return b;
  }();
  return info;
}

TqlxRadioButtonControl::TqlxRadioButtonControl(TComponent *owner) : TqlxDialogControl(owner) {
  InitControl(std::make_unique<TRadioButton>(nullptr));
  SetWidth(113);
  SetHeight(17);
  // Matches the declared default of Alignment, as in the check box; change both or neither.
  SetAlignment(taRightJustify);
}

QString TqlxRadioButtonControl::ClassDescription() const { return qlxResources().Get("obRButton"); }

// --- Lists -----------------------------------------------------------------------------------

const TClassInfo &TqlxListBoxControl::StaticClassInfo() {
  using T = TqlxListBoxControl;
  static const TClassInfo info = [] {
    TClassBuilder<T, TqlxDialogControl> b("TqlxListBoxControl");
    // The list box publishes its items but no selected index, and it has no OnChange; a script
    // follows the selection through the base events, such as OnClick.
    b.Property("Color", &T::Color, &T::SetColor)
        .TypeName("TColor")
        .Property("Items", &T::Items, &T::SetItems)
        .Property("TabStop", &T::TabStop, &T::SetTabStop)
        .Default(true);
    AddDialogEvents(b, kTenEvents);
    return b;
  }();
  return info;
}

// Tall enough for several items at 97; the check list box below starts at the same size.
TqlxListBoxControl::TqlxListBoxControl(TComponent *owner) : TqlxDialogControl(owner) {
  InitControl(std::make_unique<TListBox>(nullptr));
  SetWidth(121);
  SetHeight(97);
}

QString TqlxListBoxControl::ClassDescription() const { return qlxResources().Get("obLBox"); }

const TClassInfo &TqlxComboBoxControl::StaticClassInfo() {
  using T = TqlxComboBoxControl;
  static const TClassInfo info = [] {
    TClassBuilder<T, TqlxDialogControl> b("TqlxComboBoxControl");
    // Items come before Text and ItemIndex, so that when loading in this order an index refers to
    // a list already filled: an ItemIndex of 2 needs at least three items to be there. Neither
    // Text nor ItemIndex has a declared default.
    b.Property("Color", &T::Color, &T::SetColor)
        .TypeName("TColor")
        .Property("Items", &T::Items, &T::SetItems)
        .Property("Style", &T::Style, &T::SetStyle)
        .Default(csDropDown)
        .Property("TabStop", &T::TabStop, &T::SetTabStop)
        .Default(true)
        .Property("Text", &T::Text, &T::SetText)
        .Property("ItemIndex", &T::ItemIndex, &T::SetItemIndex)
        .Event("OnChange", "TqlxNotifyEvent", &T::OnChange, &T::SetOnChange);
    // OnChange is published above, as a property of this class; these are only the base events,
    // without the mouse button and move ones.
    AddDialogEvents(b, kComboEvents);
    return b;
  }();
  return info;
}

TqlxComboBoxControl::TqlxComboBoxControl(TComponent *owner) : TqlxDialogControl(owner) {
  auto combo = std::make_unique<TComboBox>(nullptr);
  // Set before the move, because combo is empty once InitControl has taken the control. The combo
  // box is not one of the custom edits, so it wires its own change event instead of using
  // InitEdit.
  combo->SetOnChange([this](TObject *) { RunEvent(onChange_); });
  InitControl(std::move(combo));
  SetWidth(145);
  SetHeight(21);
}

QString TqlxComboBoxControl::ClassDescription() const { return qlxResources().Get("obCBox"); }

// --- Containers ------------------------------------------------------------------------------

const TClassInfo &TqlxPanelControl::StaticClassInfo() {
  using T = TqlxPanelControl;
  static const TClassInfo info = [] {
    TClassBuilder<T, TqlxDialogControl> b("TqlxPanelControl");
    // By default the panel shows a single raised outer edge, one unit wide, and no inner one. Its
    // caption is centred, where the label's is left-justified.
    b.Property("Alignment", &T::Alignment, &T::SetAlignment)
        .Default(taCenter)
        .Property("BevelInner", &T::BevelInner, &T::SetBevelInner)
        .Default(bvNone)
        .Property("BevelOuter", &T::BevelOuter, &T::SetBevelOuter)
        .Default(bvRaised)
        .Property("BevelWidth", &T::BevelWidth, &T::SetBevelWidth)
        .Default(1)
        .Property("Caption", &T::Caption, &T::SetCaption)
        .Property("Color", &T::Color, &T::SetColor)
        .TypeName("TColor");
    AddDialogEvents(b, kContainerEvents);
    return b;
  }();
  return info;
}

TqlxPanelControl::TqlxPanelControl(TComponent *owner) : TqlxDialogControl(owner) {
  auto panel = std::make_unique<TPanel>(nullptr);
  // Both parent settings are switched off so that the panel paints its own colour. Otherwise it
  // would follow its parent's colour or background, and the published Color would have no visible
  // effect.
  panel->SetParentColor(false);
  panel->SetParentBackground(false);
  InitControl(std::move(panel));
  SetWidth(185);
  SetHeight(41);
}

QString TqlxPanelControl::ClassDescription() const { return qlxResources().Get("obPanel"); }

const TClassInfo &TqlxGroupBoxControl::StaticClassInfo() {
  using T = TqlxGroupBoxControl;
  static const TClassInfo info = [] {
    TClassBuilder<T, TqlxDialogControl> b("TqlxGroupBoxControl");
    // Only the caption and colour are published; the frame has no settings here, unlike the panel
    // with its bevels.
    b.Property("Caption", &T::Caption, &T::SetCaption).Property("Color", &T::Color, &T::SetColor).TypeName("TColor");
    AddDialogEvents(b, kContainerEvents);
    return b;
  }();
  return info;
}

// As wide as a panel at 185 but taller, 105 against 41; the parent settings are left as the
// platform control has them.
TqlxGroupBoxControl::TqlxGroupBoxControl(TComponent *owner) : TqlxDialogControl(owner) {
  InitControl(std::make_unique<TGroupBox>(nullptr));
  SetWidth(185);
  SetHeight(105);
}

QString TqlxGroupBoxControl::ClassDescription() const { return qlxResources().Get("obGrBox"); }

// --- Date edit, image, bevel, check list box ---------------------------------------------------

const TClassInfo &TqlxDateEditControl::StaticClassInfo() {
  using T = TqlxDateEditControl;
  static const TClassInfo info = [] {
    TClassBuilder<T, TqlxDialogControl> b("TqlxDateEditControl");
    // Date and Time are two properties with type names of their own, and both are published
    // whatever Kind is, so switching between date and time display does not drop the other part
    // from the published set.
    b.Property("Color", &T::Color, &T::SetColor)
        .TypeName("TColor")
        .Property("Date", &T::Date, &T::SetDate)
        .TypeName("TDate")
        .Property("DateFormat", &T::DateFormat, &T::SetDateFormat)
        .Default(dfShort)
        .Property("Kind", &T::Kind, &T::SetKind)
        .Default(dtkDate)
        .Property("TabStop", &T::TabStop, &T::SetTabStop)
        .Default(true)
        .Property("Time", &T::Time, &T::SetTime)
        .TypeName("TTime")
        .Event("OnChange", "TqlxNotifyEvent", &T::OnChange, &T::SetOnChange);
    // Shares the combo box's events, so mouse button and move events are not offered on a date
    // edit.
    AddDialogEvents(b, kComboEvents);
    return b;
  }();
  return info;
}

TqlxDateEditControl::TqlxDateEditControl(TComponent *owner) : TqlxDialogControl(owner) {
  auto picker = std::make_unique<TDateTimePicker>(nullptr);
  // Wired before the control is handed over, as in the combo box, since picker is empty after the
  // move.
  picker->SetOnChange([this](TObject *) { RunEvent(onChange_); });
  InitControl(std::move(picker));
  SetWidth(145);
  SetHeight(21);
}

QString TqlxDateEditControl::ClassDescription() const { return qlxResources().Get("obDateEdit"); }

const TClassInfo &TqlxImageControl::StaticClassInfo() {
  using T = TqlxImageControl;
  static const TClassInfo info = [] {
    TClassBuilder<T, TqlxDialogControl> b("TqlxImageControl");
    // AutoSize is off by default here, while for the label it is on: an image keeps the size given
    // to it unless told otherwise.
    b.Property("AutoSize", &T::AutoSize, &T::SetAutoSize)
        .Default(false)
        .Property("Center", &T::Center, &T::SetCenter)
        .Default(false)
        .Property("Picture", &T::Picture, &T::SetPicture)
        .Property("Stretch", &T::Stretch, &T::SetStretch)
        .Default(false);
    AddDialogEvents(b, kMouseEvents);
    return b;
  }();
  return info;
}

// Starts as a square of 100 whatever picture is loaded later.
TqlxImageControl::TqlxImageControl(TComponent *owner) : TqlxDialogControl(owner) {
  InitControl(std::make_unique<TImage>(nullptr));
  SetWidth(100);
  SetHeight(100);
}

QString TqlxImageControl::ClassDescription() const { return qlxResources().Get("obImageC"); }

const TClassInfo &TqlxBevelControl::StaticClassInfo() {
  using T = TqlxBevelControl;
  // A bevel publishes no events, so there is no call that needs a named builder and the whole
  // chain can initialise the class info directly.
  static const TClassInfo info = TClassBuilder<T, TqlxDialogControl>("TqlxBevelControl")
                                     .Property("Shape", &T::Shape, &T::SetShape)
                                     .Default(bsBox)
                                     .Property("Style", &T::Style, &T::SetStyle)
                                     .Default(bsLowered);
  return info;
}

// The bevel is a plain 50 by 50 square until a template sizes it; having no events, it wires no
// handlers.
TqlxBevelControl::TqlxBevelControl(TComponent *owner) : TqlxDialogControl(owner) {
  InitControl(std::make_unique<TBevel>(nullptr));
  SetWidth(50);
  SetHeight(50);
}

QString TqlxBevelControl::ClassDescription() const { return qlxResources().Get("obBevel"); }

const TClassInfo &TqlxCheckListBoxControl::StaticClassInfo() {
  using T = TqlxCheckListBoxControl;
  static const TClassInfo info = [] {
    TClassBuilder<T, TqlxDialogControl> b("TqlxCheckListBoxControl");
    // AllowGrayed, Items and Sorted are published, but there is no property for the check marks
    // themselves, so the published set does not carry which items are ticked.
    b.Property("AllowGrayed", &T::AllowGrayed, &T::SetAllowGrayed)
        .Default(false)
        .Property("Color", &T::Color, &T::SetColor)
        .TypeName("TColor")
        .Property("Items", &T::Items, &T::SetItems)
        .Property("Sorted", &T::Sorted, &T::SetSorted)
        .Default(false)
        .Property("TabStop", &T::TabStop, &T::SetTabStop)
        .Default(true);
    // All ten events, like the plain list box; there is no separate event for a change of a check
    // mark.
    AddDialogEvents(b, kTenEvents);
    return b;
  }();
  return info;
}

TqlxCheckListBoxControl::TqlxCheckListBoxControl(TComponent *owner) : TqlxDialogControl(owner) {
  InitControl(std::make_unique<TCheckListBox>(nullptr));
  SetWidth(121);
  SetHeight(97);
}

QString TqlxCheckListBoxControl::ClassDescription() const { return qlxResources().Get("obChLB"); }

// --- Bitmap and speed buttons ------------------------------------------------------------------

const TClassInfo &TqlxBitBtnControl::StaticClassInfo() {
  using T = TqlxBitBtnControl;
  static const TClassInfo info = [] {
    TClassBuilder<T, TqlxDialogControl> b("TqlxBitBtnControl");
    // Kind stands before Caption and ModalResult, so that when loading in this order a stored
    // caption or result is applied after the kind and is the one that stays. The plain button's
    // Cancel and Default are not published here.
    b.Property("Glyph", &T::Glyph, &T::SetGlyph)
        .Property("Kind", &T::Kind, &T::SetKind)
        .Default(bkCustom)
        .Property("Caption", &T::Caption, &T::SetCaption)
        .Property("Layout", &T::Layout, &T::SetLayout)
        .Default(blGlyphLeft)
        .Property("Margin", &T::Margin, &T::SetMargin)
        .Default(-1)
        .Property("ModalResult", &T::ModalResult, &T::SetModalResult)
        .TypeName("TModalResult")
        .Default(0)
        .Property("NumGlyphs", &T::NumGlyphs, &T::SetNumGlyphs)
        .Default(1)
        .Property("Spacing", &T::Spacing, &T::SetSpacing)
        .Default(4)
        .Property("WordWrap", &T::WordWrap, &T::SetWordWrap)
        .Default(false)
        .Property("TabStop", &T::TabStop, &T::SetTabStop)
        .Default(true);
    // The same nine events as the plain button, so a script can move between the two without
    // losing a handler.
    AddDialogEvents(b, kButtonEvents);
    return b;
  }();
  return info;
}

// Same starting size as the plain button, 75 by 25, with no extra room for a glyph.
TqlxBitBtnControl::TqlxBitBtnControl(TComponent *owner) : TqlxDialogControl(owner) {
  InitControl(std::make_unique<TBitBtn>(nullptr));
  SetWidth(75);
  SetHeight(25);
}

QString TqlxBitBtnControl::ClassDescription() const { return qlxResources().Get("obBBtn"); }

const TClassInfo &TqlxSpeedButtonControl::StaticClassInfo() {
  using T = TqlxSpeedButtonControl;
  static const TClassInfo info = [] {
    TClassBuilder<T, TqlxDialogControl> b("TqlxSpeedButtonControl");
    // The published name GroupIndex maps to accessors called ButtonGroupIndex, so templates and
    // C++ code use different names for the same value. Unlike the bitmap button it publishes no
    // TabStop, ModalResult or NumGlyphs.
    b.Property("AllowAllUp", &T::AllowAllUp, &T::SetAllowAllUp)
        .Default(false)
        .Property("Caption", &T::Caption, &T::SetCaption)
        .Property("Down", &T::Down, &T::SetDown)
        .Default(false)
        .Property("Flat", &T::Flat, &T::SetFlat)
        .Default(false)
        .Property("Glyph", &T::Glyph, &T::SetGlyph)
        .Property("GroupIndex", &T::ButtonGroupIndex, &T::SetButtonGroupIndex)
        .Default(0)
        .Property("Layout", &T::Layout, &T::SetLayout)
        .Default(blGlyphLeft)
        .Property("Margin", &T::Margin, &T::SetMargin)
        .Default(-1)
        .Property("Spacing", &T::Spacing, &T::SetSpacing)
        .Default(4);
    // Only clicks and mouse events: with no TabStop published, focus and key events are left out
    // as well.
    AddDialogEvents(b, kMouseEvents);
    return b;
  }();
  return info;
}

// A small square of 22, sized for a glyph rather than a caption; one with a longer caption needs a
// width of its own.
TqlxSpeedButtonControl::TqlxSpeedButtonControl(TComponent *owner) : TqlxDialogControl(owner) {
  InitControl(std::make_unique<TSpeedButton>(nullptr));
  SetWidth(22);
  SetHeight(22);
}

QString TqlxSpeedButtonControl::ClassDescription() const { return qlxResources().Get("obSBtn"); }
