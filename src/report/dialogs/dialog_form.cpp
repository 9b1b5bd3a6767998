// The dialog page's form and its built-in settings.
#include "report/dialogs/dialog_form.h"

#include "platform/rtl/property_metadata.h"

// Builds the form's class record once and gives a new form its starting size, font and close
// handler.
const TClassInfo &TqlxDialogForm::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TqlxDialogForm, TForm>("TqlxDialogForm");
  return info;
}

TqlxDialogForm::TqlxDialogForm(TComponent *owner)
    : TForm(nullptr), skipFormResource_(owner && owner->Tag() == SkipFormResourceTag) {
  if (!skipFormResource_)
    ApplyFormResource();
}

void TqlxDialogForm::ApplyFormResource() {
  SetCaption(" ");
  SetClientWidth(115);
  SetClientHeight(59);
  SetColor(clBtnFace);
  Font()->SetName("Tahoma");
  // A negative height is the character height in pixels: 8 points at 96 dots per inch is 8 * 96 /
  // 72 = 10.67, so 11.
  Font()->SetHeight(-11);
  SetKeyPreview(true);
  SetLeft(200);
  SetTop(108);
  SetOnCloseQuery([](TObject *, bool &canClose) { canClose = false; });
}
