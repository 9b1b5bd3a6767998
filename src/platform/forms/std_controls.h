// The platform's standard controls over Qt widgets: label, edit, memo, button,
// check box, radio button, list box, combo box, group box and panel, with the
// properties and events dialogs and scripts use of them. Every property reads
// and writes the widget itself.
#pragma once

#include "platform/forms/controls.h"

#include <memory>

class QCheckBox;
class QPainter;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TCanvas;
class TStringList;
class TStrings;

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
const TEnumInfo &GetEnumInfo(TScrollStyle);
enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
const TEnumInfo &GetEnumInfo(TCheckBoxState);
enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
const TEnumInfo &GetEnumInfo(TComboBoxStyle);
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
const TEnumInfo &GetEnumInfo(TBevelCut);

class TLabel : public TControl {
  QLX_CLASS_INFO(TLabel)
public:
  // A label sizes itself to its text and shows its name as caption when new.
  explicit TLabel(TComponent *owner);
  QString Caption() const override;
  void SetCaption(const QString &value) override;
  TAlignment Alignment() const;
  void SetAlignment(TAlignment value);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);
  bool WordWrap() const;
  void SetWordWrap(bool value);
  // With AutoSize the label keeps the size of its text (a wrapping one its width).
  void SetBounds(int left, int top, int width, int height) override;

private:
  void AdjustSize();
  QLabel &Label() const;
  bool autoSize_ = true;
};

class TCustomEdit : public TWinControl {
  QLX_CLASS_INFO(TCustomEdit)
public:
  using TWinControl::TWinControl;
  virtual int MaxLength() const = 0;
  virtual void SetMaxLength(int value) = 0;
  virtual bool ReadOnly() const = 0;
  virtual void SetReadOnly(bool value) = 0;
  void SetOnChange(TNotifyEvent handler);
  void ApplyColor() override;
};

class TEdit : public TCustomEdit {
  QLX_CLASS_INFO(TEdit)
public:
  explicit TEdit(TComponent *owner);
  // The edit's text.
  QString Caption() const override;
  void SetCaption(const QString &value) override;
  QString Text() const { return Caption(); }
  void SetText(const QString &value) { SetCaption(value); }
  // How many characters the user may type; 0 for no limit. Text the program
  // sets is kept whole, as the platform's edits do.
  int MaxLength() const override { return maxLength_; }
  void SetMaxLength(int value) override;
  bool ReadOnly() const override;
  void SetReadOnly(bool value) override;
  // Character 0: the text shows as typed; any other masks it.
  QChar PasswordChar() const { return passwordChar_; }
  void SetPasswordChar(QChar value);

private:
  QLineEdit &Edit() const;
  QChar passwordChar_;
  int maxLength_ = 0;
};

class TMemo : public TCustomEdit {
  QLX_CLASS_INFO(TMemo)
public:
  explicit TMemo(TComponent *owner);
  ~TMemo() override;
  QString Caption() const override;
  void SetCaption(const QString &value) override;
  // The lines, kept in step with the widget's text both ways.
  TStrings *Lines() const;
  void SetLines(TStrings *value);
  // 0: no limit; the widget refuses text beyond it.
  int MaxLength() const override { return maxLength_; }
  void SetMaxLength(int value) override;
  bool ReadOnly() const override;
  void SetReadOnly(bool value) override;
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle value);
  bool WordWrap() const;
  void SetWordWrap(bool value);

private:
  QPlainTextEdit &Memo() const;
  void TextChanged();
  std::unique_ptr<TStringList> lines_;
  int maxLength_ = 0;
  TScrollStyle scrollBars_ = ssNone;
  bool syncing_ = false;
};

class TButtonControl : public TWinControl {
  QLX_CLASS_INFO(TButtonControl)
public:
  using TWinControl::TWinControl;
  // The caption wraps onto more lines (through a line break inside the text).
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value) { wordWrap_ = value; }

private:
  bool wordWrap_ = false;
};

class TButton : public TButtonControl {
  QLX_CLASS_INFO(TButton)
public:
  explicit TButton(TComponent *owner);
  QString Caption() const override;
  void SetCaption(const QString &value) override;
  bool Cancel() const { return cancel_; }
  void SetCancel(bool value) { cancel_ = value; }
  // The button's own flag: the widget of a dialog keeps one default button
  // and clears the others, but each button's flag stays as it was set.
  bool Default() const { return default_; }
  void SetDefault(bool value);
  // Clicking the button gives its form this modal result (when non-zero).
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int value) { modalResult_ = value; }
  // Clicks the button as the user would: the form takes the modal result, then
  // OnClick runs (and may take the result back).
  void Click();
  void SetOnClick(TNotifyEvent handler) override;

private:
  QPushButton &Button() const;
  void Clicked();
  TNotifyEvent onClick_;
  bool cancel_ = false;
  bool default_ = false;
  int modalResult_ = 0;
};

class TCheckBox : public TButtonControl {
  QLX_CLASS_INFO(TCheckBox)
public:
  explicit TCheckBox(TComponent *owner);
  QString Caption() const override;
  void SetCaption(const QString &value) override;
  // taRightJustify: the text right of the box; taLeftJustify: left of it.
  TAlignment Alignment() const;
  void SetAlignment(TAlignment value);
  bool Checked() const { return State() == cbChecked; }
  void SetChecked(bool value) { SetState(value ? cbChecked : cbUnchecked); }
  bool AllowGrayed() const;
  void SetAllowGrayed(bool value);
  TCheckBoxState State() const;
  void SetState(TCheckBoxState value);

private:
  QCheckBox &Box() const;
};

class TRadioButton : public TButtonControl {
  QLX_CLASS_INFO(TRadioButton)
public:
  explicit TRadioButton(TComponent *owner);
  QString Caption() const override;
  void SetCaption(const QString &value) override;
  TAlignment Alignment() const;
  void SetAlignment(TAlignment value);
  bool Checked() const;
  void SetChecked(bool value);

private:
  QRadioButton &Radio() const;
};

class TListBox : public TWinControl {
  QLX_CLASS_INFO(TListBox)
public:
  explicit TListBox(TComponent *owner);
  ~TListBox() override;
  // The lines; the widget shows them as they change.
  TStrings *Items() const;
  void SetItems(TStrings *value);
  // -1: none selected.
  int ItemIndex() const;
  void SetItemIndex(int value);
  // The number of selected lines, and whether line index is one of them.
  int SelCount() const;
  bool Selected(int index) const;
  // Raises EListError for an index outside the lines.
  void SetSelected(int index, bool value);
  void ApplyColor() override;

private:
  QListWidget &List() const;
  std::unique_ptr<TStringList> items_;
};

class TComboBox : public TWinControl {
  QLX_CLASS_INFO(TComboBox)
public:
  explicit TComboBox(TComponent *owner);
  ~TComboBox() override;
  TStrings *Items() const;
  void SetItems(TStrings *value);
  int ItemIndex() const;
  void SetItemIndex(int value);
  TComboBoxStyle Style() const { return style_; }
  // csDropDown and csSimple take typed text; the list styles only choose.
  void SetStyle(TComboBoxStyle value);
  // The shown text.
  QString Caption() const override;
  void SetCaption(const QString &value) override;
  QString Text() const { return Caption(); }
  void SetText(const QString &value) { SetCaption(value); }
  // Whether the list is open.
  bool DroppedDown() const;
  void SetDroppedDown(bool value);
  void SetOnChange(TNotifyEvent handler);
  // Before the list opens, and after it closed.
  void SetOnDropDown(TNotifyEvent handler);
  void SetOnCloseUp(TNotifyEvent handler);
  void ApplyColor() override;

private:
  QComboBox &Combo() const;
  std::unique_ptr<TStringList> items_;
  TComboBoxStyle style_ = csDropDown;
};

class TGroupBox : public TWinControl {
  QLX_CLASS_INFO(TGroupBox)
public:
  explicit TGroupBox(TComponent *owner);
  QString Caption() const override;
  void SetCaption(const QString &value) override;
};

class TPanel : public TWinControl {
  QLX_CLASS_INFO(TPanel)
public:
  explicit TPanel(TComponent *owner);
  QString Caption() const override;
  void SetCaption(const QString &value) override;
  TAlignment Alignment() const;
  void SetAlignment(TAlignment value);
  TBevelCut BevelInner() const { return bevelInner_; }
  void SetBevelInner(TBevelCut value);
  TBevelCut BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TBevelCut value);
  int BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(int value);
  // Off: the panel paints its own Color rather than its parent's background.
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool value);
  bool ParentBackground() const { return parentBackground_; }
  void SetParentBackground(bool value) { parentBackground_ = value; }

private:
  void ApplyBevel();
  TBevelCut bevelInner_ = bvNone, bevelOuter_ = bvRaised;
  int bevelWidth_ = 1;
  bool parentColor_ = true, parentBackground_ = true;
};

// A control that the program paints: OnPaint draws on Canvas, which exists
// only while the control is being painted.
class TPaintBox : public TControl {
  QLX_CLASS_INFO(TPaintBox)
public:
  explicit TPaintBox(TComponent *owner);
  ~TPaintBox() override;
  // nullptr outside OnPaint.
  TCanvas *Canvas() const { return canvas_; }
  void SetOnPaint(TNotifyEvent handler) { onPaint_ = std::move(handler); }
  // Paints through OnPaint on the painter's device.
  void Paint(QPainter &painter);

private:
  TNotifyEvent onPaint_;
  TCanvas *canvas_ = nullptr;
};
