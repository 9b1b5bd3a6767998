// TqlxInheritErrorForm: the fixed dialog that asks what to do when a template
// made to inherit from another has objects of the same names: delete the
// duplicates (checked at first) or rename them; Cancel gives the inheritance up.
#pragma once

#include "platform/forms/forms.h"
#include "platform/graphics/image_list.h"

#include <optional>

class TLabel;
class TPaintBox;
class TRadioButton;

class TqlxInheritErrorForm : public TForm {
  QLX_CLASS_INFO(TqlxInheritErrorForm)
public:
  // The controls with their texts from the UI strings, mirrored in a
  // right-to-left user interface.
  explicit TqlxInheritErrorForm(TComponent *owner = nullptr);

  TLabel *MessageL() const { return messageL_; }
  TPaintBox *PaintBox1() const { return paintBox1_; }
  TRadioButton *DeleteRB() const { return deleteRB_; }
  TRadioButton *RenameRB() const { return renameRB_; }
  TButton *OkB() const { return okB_; }
  TButton *CancelB() const { return cancelB_; }
  TImageList &ImageList1() { return imageList1_; }

  // Shows the dialog modally: nullopt when cancelled, otherwise whether the
  // duplicates are to be deleted (true) or renamed (false). The shape of the
  // report's inheritance question.
  static std::optional<bool> Ask();

private:
  void PaintPicture();

  TImageList imageList1_{32, 32};
  TLabel *messageL_;
  TPaintBox *paintBox1_;
  TRadioButton *deleteRB_;
  TRadioButton *renameRB_;
  TButton *okB_;
  TButton *cancelB_;
};
