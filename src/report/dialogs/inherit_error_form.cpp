// The inheritance conflict dialog.
#include "report/dialogs/inherit_error_form.h"

#include "platform/forms/std_controls.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/rtl/property_metadata.h"
#include "report/resources/resources.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>
#include <type_traits>

// Asks a question with two choices in a modal box and turns the answer into an optional bool. The
// constructor builds the whole dialog in code: resource texts, controls at fixed coordinates, the
// icon in an image list, and last the mirroring, which needs all controls in place. PaintPicture
// draws the stored icon whenever the paint box asks for it.
const TClassInfo &TqlxInheritErrorForm::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TqlxInheritErrorForm, TForm>("TqlxInheritErrorForm");
  return info;
}

namespace {

// The form is both owner and parent of the control, so the pointers kept in the class are not
// deleted by it.
template <class C> C *Place(TForm &form, const char *name, int left, int top, int width, int height) {
  auto *control = new C(&form);
  control->SetName(name);
  control->SetParent(&form);
  // The message label keeps the place it is given: sized to its still empty
  // caption, it would show a single letter.
  if constexpr (std::is_same_v<C, TLabel>)
    control->SetAutoSize(false);
  control->SetBounds(left, top, width, height);
  return control;
}

} // namespace

TqlxInheritErrorForm::TqlxInheritErrorForm(TComponent *owner) : TForm(owner) {
  SetName("qlxInheritErrorForm");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(256);
  SetClientHeight(152);
  Font()->SetName("Tahoma");
  Font()->SetHeight(-11);
  const TqlxResources &texts = qlxResources();
  SetCaption(texts.Get("6000"));

  messageL_ = Place<TLabel>(*this, "MessageL", 60, 16, 185, 41);
  messageL_->SetWordWrap(true);
  messageL_->SetCaption(texts.Get("6001"));
  paintBox1_ = Place<TPaintBox>(*this, "PaintBox1", 12, 16, 32, 32);
  paintBox1_->SetOnPaint([this](TObject *) { PaintPicture(); });
  // Tab order: the buttons first, then the choices.
  okB_ = Place<TButton>(*this, "OkB", 48, 120, 75, 25);
  okB_->SetCaption(texts.Get("1"));
  okB_->SetDefault(true);
  okB_->SetModalResult(mrOk);
  cancelB_ = Place<TButton>(*this, "CancelB", 128, 120, 75, 25);
  cancelB_->SetCaption(texts.Get("2"));
  cancelB_->SetCancel(true);
  cancelB_->SetModalResult(mrCancel);
  deleteRB_ = Place<TRadioButton>(*this, "DeleteRB", 12, 68, 229, 17);
  deleteRB_->SetCaption(texts.Get("6002"));
  deleteRB_->SetChecked(true);
  renameRB_ = Place<TRadioButton>(*this, "RenameRB", 12, 88, 229, 17);
  renameRB_->SetCaption(texts.Get("6003"));
  // Each call places the second widget after the first, so the pairs must be chained in this
  // order.
  QWidget::setTabOrder(&okB_->Widget(), &cancelB_->Widget());
  QWidget::setTabOrder(&cancelB_->Widget(), &deleteRB_->Widget());
  QWidget::setTabOrder(&deleteRB_->Widget(), &renameRB_->Widget());

  TBitmap picture;
  picture.SetImage(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32).toImage());
  imageList1_.AddMasked(picture, clNone);

  if (QGuiApplication::isRightToLeft())
    for (int i = 0; i < ControlCount(); ++i) {
      TControl *control = Controls(i);
      // Reflects the control within the client width: the label at 60, 185 wide, goes to 256 - 60
      // - 185 = 11, and the icon at 12, 32 wide, to 212.
      control->SetLeft(ClientWidth() - control->Left() - control->Width());
    }
}

void TqlxInheritErrorForm::PaintPicture() {
  TCanvas &canvas = *paintBox1_->Canvas();
  // The background goes first, so what the icon leaves uncovered shows the paint box's colour.
  canvas.Brush()->SetColor(paintBox1_->Color());
  canvas.FillRect(Rect(0, 0, 32, 32));
  imageList1_.Draw(canvas, 0, 0, 0);
}

std::optional<bool> TqlxInheritErrorForm::Ask() {
  TqlxInheritErrorForm form;
  // Any result but mrOk counts as cancelled.
  if (form.ShowModal() != mrOk)
    return std::nullopt;
  // Checking one radio button unchecks the other, so this one alone tells the choice. It is read
  // while the local form still exists.
  return form.DeleteRB()->Checked();
}
