// The masked edit: an edit whose text follows an edit mask ("!(999)000-0000;1;_").
// Typing is guided by the widget's own input mask, translated from ours; the
// text the program reads and writes follows the platform's rules: blanks read
// as spaces, and literals are left out when the mask says the value holds none.
#pragma once

#include "platform/forms/std_controls.h"
#include "platform/rtl/edit_mask.h"

class TMaskEdit : public TEdit {
  QLX_CLASS_INFO(TMaskEdit)
public:
  explicit TMaskEdit(TComponent *owner);
  const QString &EditMask() const { return editMask_; }
  // Keeps the text: it is laid into the new mask.
  void SetEditMask(const QString &value);
  // The value: with a mask, input positions (blanks as spaces) and, when the
  // mask keeps them, its literals.
  QString Caption() const override;
  // A value laid into the mask as FormatMaskText does.
  void SetCaption(const QString &value) override;
  // What the edit shows, blanks included.
  QString EditText() const;

private:
  QLineEdit &Edit() const;
  QString editMask_;
  TEditMask mask_;
};

// Our mask in the widget's mask language; empty for an empty mask.
QString WidgetInputMask(const TEditMask &mask);
