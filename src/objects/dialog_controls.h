// The controls of dialog pages: report objects that wrap one platform control
// each (label, edit, memo, button, check box, radio button, list box, combo
// box, panel, group box, date edit, image, bevel, bitmap button, speed button,
// masked edit, check list box). Every published property reads and writes the
// wrapped control; events name script procedures.
#pragma once

#include "platform/forms/buttons.h"
#include "platform/forms/ext_controls.h"
#include "platform/forms/mask_edit.h"
#include "platform/forms/std_controls.h"
#include "report/dialogs/dialog_control.h"

// The pack component a host program places on a form to include the controls.
class TqlxDialogControls : public TComponent {
  // The pack adds nothing to TComponent but its class info. It holds no state, so the inherited
  // constructors are enough.
  QLX_CLASS_INFO(TqlxDialogControls)
public:
  using TComponent::TComponent;
};

// Of the controls in this header, the label alone overrides Draw and PrepareForReport; the others
// keep what TqlxDialogControl does there. A change to the base drawing therefore has to be checked
// against the label separately.
class TqlxLabelControl : public TqlxDialogControl {
  QLX_CLASS_INFO(TqlxLabelControl)
public:
  explicit TqlxLabelControl(TComponent *owner);
  QString ClassDescription() const override;
  // With AutoSize the object takes the label's size, else the label the object's.
  void Draw(TCanvas *canvas, double scaleX, double scaleY, double offsetX, double offsetY) override;
  void PrepareForReport() override;
  // The cast is unchecked: it holds only while the wrapped control really is a TLabel, so whatever
  // sets the control must keep to that type. The typed accessors of the other classes here rest on
  // the same rule.
  TLabel *Label() const { return static_cast<TLabel *>(Control()); }

  TAlignment Alignment() const { return Label()->Alignment(); }
  void SetAlignment(TAlignment value) { Label()->SetAlignment(value); }
  // The flag lives in the label and has no copy in the object, so a change made directly on the
  // label shows here at once.
  bool AutoSize() const { return Label()->AutoSize(); }
  void SetAutoSize(bool value) { Label()->SetAutoSize(value); }
  bool WordWrap() const { return Label()->WordWrap(); }
  void SetWordWrap(bool value) { Label()->SetWordWrap(value); }

private:
  void TakeObjectSize();
};

// The edits whose text changes run OnChange.
class TqlxCustomEditControl : public TqlxDialogControl {
  QLX_CLASS_INFO(TqlxCustomEditControl)
public:
  using TqlxDialogControl::TqlxDialogControl;
  // Cast to the common base, so that MaxLength and ReadOnly work alike for the edit, the masked
  // edit and the memo. Subclasses add an accessor of their own that casts the same pointer to the
  // exact type.
  TCustomEdit *CustomEdit() const { return static_cast<TCustomEdit *>(Control()); }
  int MaxLength() const { return CustomEdit()->MaxLength(); }
  void SetMaxLength(int value) { CustomEdit()->SetMaxLength(value); }
  bool ReadOnly() const { return CustomEdit()->ReadOnly(); }
  void SetReadOnly(bool value) { CustomEdit()->SetReadOnly(value); }
  // Holds the script procedure's name, not a callable. Setting it stores the string and leaves the
  // platform control alone; the link to the control's change event is made by InitEdit.
  const QString &OnChange() const { return onChange_; }
  void SetOnChange(const QString &value) { onChange_ = value; }

protected:
  // InitControl, then the edit's change event runs OnChange.
  void InitEdit(std::unique_ptr<TCustomEdit> edit);

private:
  // Kept in the report object, unlike the properties above, which have no field and live in the
  // wrapped edit.
  QString onChange_;
};

// Text is declared here and again in the masked edit rather than in the shared base, since the
// memo offers its content as Lines instead.
class TqlxEditControl : public TqlxCustomEditControl {
  QLX_CLASS_INFO(TqlxEditControl)
public:
  // Being a TqlxCustomEditControl, the object has to receive its control through InitEdit; a plain
  // InitControl would leave OnChange unconnected.
  explicit TqlxEditControl(TComponent *owner);
  QString ClassDescription() const override;
  TEdit *Edit() const { return static_cast<TEdit *>(Control()); }
  QChar PasswordChar() const { return Edit()->PasswordChar(); }
  void SetPasswordChar(QChar value) { Edit()->SetPasswordChar(value); }
  QString Text() const { return Edit()->Text(); }
  void SetText(const QString &value) { Edit()->SetText(value); }
};

// A sibling of TqlxEditControl, not a subclass: code that looks for TqlxEditControl does not find
// masked edits, and PasswordChar is not offered here.
class TqlxMaskEditControl : public TqlxCustomEditControl {
  QLX_CLASS_INFO(TqlxMaskEditControl)
public:
  explicit TqlxMaskEditControl(TComponent *owner);
  QString ClassDescription() const override;
  TMaskEdit *MaskEdit() const { return static_cast<TMaskEdit *>(Control()); }
  // Returns a reference obtained from the control, while Text returns a value. Copy the mask if it
  // has to outlive the control or a later SetEditMask.
  const QString &EditMask() const { return MaskEdit()->EditMask(); }
  void SetEditMask(const QString &value) { MaskEdit()->SetEditMask(value); }
  QString Text() const { return MaskEdit()->Text(); }
  void SetText(const QString &value) { MaskEdit()->SetText(value); }
};

class TqlxMemoControl : public TqlxCustomEditControl {
  QLX_CLASS_INFO(TqlxMemoControl)
public:
  explicit TqlxMemoControl(TComponent *owner);
  QString ClassDescription() const override;
  TMemo *Memo() const { return static_cast<TMemo *>(Control()); }
  // Passes on the pointer the memo gives out and makes no copy, so the caller works on the memo's
  // own list and should not hold the pointer longer than the control lives.
  TStrings *Lines() const { return Memo()->Lines(); }
  void SetLines(TStrings *value) { Memo()->SetLines(value); }
  TScrollStyle ScrollBars() const { return Memo()->ScrollBars(); }
  void SetScrollBars(TScrollStyle value) { Memo()->SetScrollBars(value); }
  // The label, the memo and the button kinds each declare their own WordWrap because the flag
  // belongs to the platform control; there is no common one in the classes of this header.
  bool WordWrap() const { return Memo()->WordWrap(); }
  void SetWordWrap(bool value) { Memo()->SetWordWrap(value); }
};

// The button has no event field of its own here, in contrast to the edits, the combo box and the
// date edit, which each carry an OnChange name.
class TqlxButtonControl : public TqlxDialogControl {
  QLX_CLASS_INFO(TqlxButtonControl)
public:
  explicit TqlxButtonControl(TComponent *owner);
  QString ClassDescription() const override;
  TButton *Button() const { return static_cast<TButton *>(Control()); }
  bool Cancel() const { return Button()->Cancel(); }
  void SetCancel(bool value) { Button()->SetCancel(value); }
  bool Default() const { return Button()->Default(); }
  void SetDefault(bool value) { Button()->SetDefault(value); }
  // A plain int rather than an enum, so values outside the platform's predefined results pass
  // through unchanged.
  int ModalResult() const { return Button()->ModalResult(); }
  void SetModalResult(int value) { Button()->SetModalResult(value); }
  bool WordWrap() const { return Button()->WordWrap(); }
  void SetWordWrap(bool value) { Button()->SetWordWrap(value); }
};

class TqlxCheckBoxControl : public TqlxDialogControl {
  QLX_CLASS_INFO(TqlxCheckBoxControl)
public:
  // The text stands right of the box.
  explicit TqlxCheckBoxControl(TComponent *owner);
  QString ClassDescription() const override;
  TCheckBox *CheckBox() const { return static_cast<TCheckBox *>(Control()); }
  TAlignment Alignment() const { return CheckBox()->Alignment(); }
  void SetAlignment(TAlignment value) { CheckBox()->SetAlignment(value); }
  // Checked and State are two views of the same check box, with nothing cached here. A bool cannot
  // tell three states apart, so code that allows the greyed state has to read State.
  bool Checked() const { return CheckBox()->Checked(); }
  void SetChecked(bool value) { CheckBox()->SetChecked(value); }
  bool AllowGrayed() const { return CheckBox()->AllowGrayed(); }
  void SetAllowGrayed(bool value) { CheckBox()->SetAllowGrayed(value); }
  TCheckBoxState State() const { return CheckBox()->State(); }
  void SetState(TCheckBoxState value) { CheckBox()->SetState(value); }
  bool WordWrap() const { return CheckBox()->WordWrap(); }
  void SetWordWrap(bool value) { CheckBox()->SetWordWrap(value); }
};

// Checked is a bare bool, with no State or AllowGrayed as the check box has. The setter touches
// this one button; any effect on its neighbours is up to the platform control.
class TqlxRadioButtonControl : public TqlxDialogControl {
  QLX_CLASS_INFO(TqlxRadioButtonControl)
public:
  // The text stands right of the button.
  explicit TqlxRadioButtonControl(TComponent *owner);
  QString ClassDescription() const override;
  TRadioButton *RadioButton() const { return static_cast<TRadioButton *>(Control()); }
  TAlignment Alignment() const { return RadioButton()->Alignment(); }
  void SetAlignment(TAlignment value) { RadioButton()->SetAlignment(value); }
  bool Checked() const { return RadioButton()->Checked(); }
  void SetChecked(bool value) { RadioButton()->SetChecked(value); }
  bool WordWrap() const { return RadioButton()->WordWrap(); }
  void SetWordWrap(bool value) { RadioButton()->SetWordWrap(value); }
};

class TqlxListBoxControl : public TqlxDialogControl {
  QLX_CLASS_INFO(TqlxListBoxControl)
public:
  explicit TqlxListBoxControl(TComponent *owner);
  QString ClassDescription() const override;
  TListBox *ListBox() const { return static_cast<TListBox *>(Control()); }
  // The pointer comes straight from the list box. Changes made through it bypass SetItems, so a
  // check added to that setter would not see them.
  TStrings *Items() const { return ListBox()->Items(); }
  void SetItems(TStrings *value) { ListBox()->SetItems(value); }
  // The index goes to and from the list box as it is, with no range check at this level.
  int ItemIndex() const { return ListBox()->ItemIndex(); }
  void SetItemIndex(int value) { ListBox()->SetItemIndex(value); }
};

// Not derived from TqlxCustomEditControl, although it has a Text and an OnChange: its control is
// cast to TComboBox, not TCustomEdit, so the accessors of the edit base must not be used on it.
class TqlxComboBoxControl : public TqlxDialogControl {
  QLX_CLASS_INFO(TqlxComboBoxControl)
public:
  explicit TqlxComboBoxControl(TComponent *owner);
  QString ClassDescription() const override;
  TComboBox *ComboBox() const { return static_cast<TComboBox *>(Control()); }
  TStrings *Items() const { return ComboBox()->Items(); }
  void SetItems(TStrings *value) { ComboBox()->SetItems(value); }
  TComboBoxStyle Style() const { return ComboBox()->Style(); }
  void SetStyle(TComboBoxStyle value) { ComboBox()->SetStyle(value); }
  QString Text() const { return ComboBox()->Text(); }
  void SetText(const QString &value) { ComboBox()->SetText(value); }
  // ItemIndex and Text are both forwarded to the same combo box and never reconciled here; which
  // of them wins after both were set is decided by the control and the order of the calls.
  int ItemIndex() const { return ComboBox()->ItemIndex(); }
  void SetItemIndex(int value) { ComboBox()->SetItemIndex(value); }
  const QString &OnChange() const { return onChange_; }
  void SetOnChange(const QString &value) { onChange_ = value; }

private:
  // A separate field from the one in TqlxCustomEditControl, so a change in how the edits keep
  // their OnChange has to be repeated here and in the date edit.
  QString onChange_;
};

class TqlxPanelControl : public TqlxDialogControl {
  QLX_CLASS_INFO(TqlxPanelControl)
public:
  // The panel paints its own colour: parent colour and background are off.
  explicit TqlxPanelControl(TComponent *owner);
  QString ClassDescription() const override;
  // The bevel and alignment properties below go through this accessor, so they need the panel to
  // exist already; the constructor has to create it before using them.
  TPanel *Panel() const { return static_cast<TPanel *>(Control()); }
  TAlignment Alignment() const { return Panel()->Alignment(); }
  void SetAlignment(TAlignment value) { Panel()->SetAlignment(value); }
  TBevelCut BevelInner() const { return Panel()->BevelInner(); }
  void SetBevelInner(TBevelCut value) { Panel()->SetBevelInner(value); }
  TBevelCut BevelOuter() const { return Panel()->BevelOuter(); }
  void SetBevelOuter(TBevelCut value) { Panel()->SetBevelOuter(value); }
  int BevelWidth() const { return Panel()->BevelWidth(); }
  void SetBevelWidth(int value) { Panel()->SetBevelWidth(value); }
};

// Has no typed accessor and adds no properties; what it publishes beyond its description comes
// from TqlxDialogControl.
class TqlxGroupBoxControl : public TqlxDialogControl {
  QLX_CLASS_INFO(TqlxGroupBoxControl)
public:
  explicit TqlxGroupBoxControl(TComponent *owner);
  QString ClassDescription() const override;
};

class TqlxDateEditControl : public TqlxDialogControl {
  QLX_CLASS_INFO(TqlxDateEditControl)
public:
  explicit TqlxDateEditControl(TComponent *owner);
  QString ClassDescription() const override;
  TDateTimePicker *Picker() const { return static_cast<TDateTimePicker *>(Control()); }
  // Date and Time are separate properties of one picker, although both have the type TDateTime.
  // Each is forwarded on its own, so setting a full moment takes both setters.
  TDateTime Date() const { return Picker()->Date(); }
  void SetDate(TDateTime value) { Picker()->SetDate(value); }
  TDTDateFormat DateFormat() const { return Picker()->DateFormat(); }
  void SetDateFormat(TDTDateFormat value) { Picker()->SetDateFormat(value); }
  TDateTimeKind Kind() const { return Picker()->Kind(); }
  void SetKind(TDateTimeKind value) { Picker()->SetKind(value); }
  TDateTime Time() const { return Picker()->Time(); }
  void SetTime(TDateTime value) { Picker()->SetTime(value); }
  // The procedure name is stored in the object; the picker itself knows nothing of it.
  const QString &OnChange() const { return onChange_; }
  void SetOnChange(const QString &value) { onChange_ = value; }

private:
  QString onChange_;
};

class TqlxImageControl : public TqlxDialogControl {
  QLX_CLASS_INFO(TqlxImageControl)
public:
  explicit TqlxImageControl(TComponent *owner);
  QString ClassDescription() const override;
  TImage *Image() const { return static_cast<TImage *>(Control()); }
  // AutoSize, Center and Stretch are independent flags at this level: setting one does not clear
  // another, and the platform image settles how they combine.
  bool AutoSize() const { return Image()->AutoSize(); }
  void SetAutoSize(bool value) { Image()->SetAutoSize(value); }
  bool Center() const { return Image()->Center(); }
  void SetCenter(bool value) { Image()->SetCenter(value); }
  // Gives the image's own picture object, so loading into it changes what the control shows
  // without a call to SetPicture.
  TPicture *Picture() const { return Image()->Picture(); }
  void SetPicture(TPicture *value) { Image()->SetPicture(value); }
  bool Stretch() const { return Image()->Stretch(); }
  void SetStretch(bool value) { Image()->SetStretch(value); }
};

// Shape and Style have different enum types and map to different bevel properties, so neither can
// be set through the other.
class TqlxBevelControl : public TqlxDialogControl {
  QLX_CLASS_INFO(TqlxBevelControl)
public:
  explicit TqlxBevelControl(TComponent *owner);
  QString ClassDescription() const override;
  TBevel *Bevel() const { return static_cast<TBevel *>(Control()); }
  TBevelShape Shape() const { return Bevel()->Shape(); }
  void SetShape(TBevelShape value) { Bevel()->SetShape(value); }
  TBevelStyle Style() const { return Bevel()->Style(); }
  void SetStyle(TBevelStyle value) { Bevel()->SetStyle(value); }
};

// Not a TqlxListBoxControl: Items and ItemIndex are declared anew because the control is reached
// through its own type, TCheckListBox.
class TqlxCheckListBoxControl : public TqlxDialogControl {
  QLX_CLASS_INFO(TqlxCheckListBoxControl)
public:
  explicit TqlxCheckListBoxControl(TComponent *owner);
  QString ClassDescription() const override;
  TCheckListBox *CheckListBox() const { return static_cast<TCheckListBox *>(Control()); }
  bool AllowGrayed() const { return CheckListBox()->AllowGrayed(); }
  void SetAllowGrayed(bool value) { CheckListBox()->SetAllowGrayed(value); }
  TStrings *Items() const { return CheckListBox()->Items(); }
  void SetItems(TStrings *value) { CheckListBox()->SetItems(value); }
  bool Sorted() const { return CheckListBox()->Sorted(); }
  void SetSorted(bool value) { CheckListBox()->SetSorted(value); }
  int ItemIndex() const { return CheckListBox()->ItemIndex(); }
  void SetItemIndex(int value) { CheckListBox()->SetItemIndex(value); }
  // Takes an item's position, unchecked here. A position is no lasting identity: once an item is
  // inserted before it, as can happen in a sorted list, the same index names another item.
  bool Checked(int index) const { return CheckListBox()->Checked(index); }
  void SetChecked(int index, bool value) { CheckListBox()->SetChecked(index, value); }
  // The state travels as an int here, while the check box uses TCheckBoxState, so passing one to
  // the other needs a cast.
  int State(int index) const { return CheckListBox()->State(index); }
  void SetState(int index, int value) { CheckListBox()->SetState(index, value); }
};

// Stands beside TqlxButtonControl, not under it; ModalResult and WordWrap are therefore repeated,
// and code that handles buttons by class has to name both.
class TqlxBitBtnControl : public TqlxDialogControl {
  QLX_CLASS_INFO(TqlxBitBtnControl)
public:
  explicit TqlxBitBtnControl(TComponent *owner);
  QString ClassDescription() const override;
  TBitBtn *BitBtn() const { return static_cast<TBitBtn *>(Control()); }
  TBitmap *Glyph() const { return BitBtn()->Glyph(); }
  void SetGlyph(TBitmap *value) { BitBtn()->SetGlyph(value); }
  TBitBtnKind Kind() const { return BitBtn()->Kind(); }
  void SetKind(TBitBtnKind value) { BitBtn()->SetKind(value); }
  TButtonLayout Layout() const { return BitBtn()->Layout(); }
  void SetLayout(TButtonLayout value) { BitBtn()->SetLayout(value); }
  int Margin() const { return BitBtn()->Margin(); }
  void SetMargin(int value) { BitBtn()->SetMargin(value); }
  int ModalResult() const { return BitBtn()->ModalResult(); }
  void SetModalResult(int value) { BitBtn()->SetModalResult(value); }
  int NumGlyphs() const { return BitBtn()->NumGlyphs(); }
  void SetNumGlyphs(int value) { BitBtn()->SetNumGlyphs(value); }
  int Spacing() const { return BitBtn()->Spacing(); }
  void SetSpacing(int value) { BitBtn()->SetSpacing(value); }
  bool WordWrap() const { return BitBtn()->WordWrap(); }
  void SetWordWrap(bool value) { BitBtn()->SetWordWrap(value); }
};

// Offers no ModalResult, unlike the other two button classes; its own properties are the pressed
// state and the grouping with other speed buttons.
class TqlxSpeedButtonControl : public TqlxDialogControl {
  QLX_CLASS_INFO(TqlxSpeedButtonControl)
public:
  explicit TqlxSpeedButtonControl(TComponent *owner);
  QString ClassDescription() const override;
  TSpeedButton *SpeedButton() const { return static_cast<TSpeedButton *>(Control()); }
  bool AllowAllUp() const { return SpeedButton()->AllowAllUp(); }
  void SetAllowAllUp(bool value) { SpeedButton()->SetAllowAllUp(value); }
  bool Down() const { return SpeedButton()->Down(); }
  void SetDown(bool value) { SpeedButton()->SetDown(value); }
  bool Flat() const { return SpeedButton()->Flat(); }
  void SetFlat(bool value) { SpeedButton()->SetFlat(value); }
  TBitmap *Glyph() const { return SpeedButton()->Glyph(); }
  void SetGlyph(TBitmap *value) { SpeedButton()->SetGlyph(value); }
  // The button's group, kept also as the object's GroupIndex.
  int ButtonGroupIndex() const { return SpeedButton()->GroupIndex(); }
  // Writes both places, while the getter reads the button alone. After a call with 3, the object's
  // GroupIndex and the button's are both 3; setting only the button's index would let the two
  // drift apart.
  void SetButtonGroupIndex(int value) {
    SetGroupIndex(value);
    SpeedButton()->SetGroupIndex(value);
  }
  TButtonLayout Layout() const { return SpeedButton()->Layout(); }
  void SetLayout(TButtonLayout value) { SpeedButton()->SetLayout(value); }
  int Margin() const { return SpeedButton()->Margin(); }
  void SetMargin(int value) { SpeedButton()->SetMargin(value); }
  int Spacing() const { return SpeedButton()->Spacing(); }
  void SetSpacing(int value) { SpeedButton()->SetSpacing(value); }
};
