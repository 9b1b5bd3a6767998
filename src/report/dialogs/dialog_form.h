// TqlxDialogForm, the window of a dialog page: a platform form that starts as
// its form resource describes it (unless told to skip that) and refuses to be
// closed until its page routes the close query to the page's script.
#pragma once

#include "platform/forms/forms.h"

class TqlxDialogForm : public TForm {
  QLX_CLASS_INFO(TqlxDialogForm)
public:
  // The tag of an owner that asks the form to skip its form resource.
  static constexpr int SkipFormResourceTag = 318;

  // SkipFormResource when owner is given and its Tag is SkipFormResourceTag;
  // the form itself is made without an owner.
  explicit TqlxDialogForm(TComponent *owner);

  bool SkipFormResource() const { return skipFormResource_; }

private:
  // Caption " ", client area 115 x 59, button face, "Tahoma" 8, KeyPreview,
  // position 200, 108, and the close query that refuses.
  void ApplyFormResource();

  bool skipFormResource_;
};
