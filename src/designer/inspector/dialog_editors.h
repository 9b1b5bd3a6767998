// The inspector's editors that open the designer's dialogs: a text object's
// memo, frames, pictures, string lists and display formats. No editor opens a
// dialog for, or writes into, an object whose restrictions hold rfDontModify.
#pragma once

#include "designer/inspector/kind_editors.h"

// The memo dialog on the first text object; its text after OK.
class TqlxMemoProperty : public TqlxClassProperty {
public:
  static constexpr const char *kClassName = "TqlxMemoProperty";
  using TqlxClassProperty::TqlxClassProperty;
  TqlxEditorFlags GetEditorFlags() const override { return efDialog | efReadOnly; }
  bool Edit() override;
};

// The frame dialog on a copy of the first object's frame; the result goes to
// every selected object.
class TqlxFrameProperty : public TqlxClassProperty {
public:
  static constexpr const char *kClassName = "TqlxFrameProperty";
  using TqlxClassProperty::TqlxClassProperty;
  TqlxEditorFlags GetEditorFlags() const override { return efDialog | efMultiSelect | efReadOnly; }
  bool Edit() override;
};

// "(Picture)" with a graphic, "(Not assigned)" without; the picture dialog.
class TqlxPictureProperty : public TqlxClassProperty {
public:
  static constexpr const char *kClassName = "TqlxPictureProperty";
  using TqlxClassProperty::TqlxClassProperty;
  TqlxEditorFlags GetEditorFlags() const override { return efDialog | efReadOnly; }
  QString GetValueText() const override;
  bool Edit() override;
};

// A held bitmap: always "(Picture)"; the picture dialog on a copy, whose
// graphic the bitmap takes after OK.
class TqlxBitmapProperty : public TqlxClassProperty {
public:
  static constexpr const char *kClassName = "TqlxBitmapProperty";
  using TqlxClassProperty::TqlxClassProperty;
  TqlxEditorFlags GetEditorFlags() const override { return efDialog | efReadOnly; }
  QString GetValueText() const override;
  bool Edit() override;
};

// The lines dialog on a copy of the list.
class TqlxStringsProperty : public TqlxClassProperty {
public:
  static constexpr const char *kClassName = "TqlxStringsProperty";
  using TqlxClassProperty::TqlxClassProperty;
  TqlxEditorFlags GetEditorFlags() const override { return efDialog | efReadOnly; }
  bool Edit() override;
};

// The display-format dialog on a copy of the first object's format; the result
// goes to every text object selected in the designer. The value cell stays empty.
class TqlxDisplayFormatProperty : public TqlxClassProperty {
public:
  static constexpr const char *kClassName = "TqlxDisplayFormatProperty";
  using TqlxClassProperty::TqlxClassProperty;
  TqlxEditorFlags GetEditorFlags() const override { return efDialog | efMultiSelect | efReadOnly; }
  QString GetValueText() const override { return {}; }
  bool Edit() override;
};

// False for a report object that must not be modified (rfDontModify).
bool MayModify(const TObject *object);

void RegisterDialogPropertyEditors();
