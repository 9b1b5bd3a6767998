// The dialog controls' component editor: Edit goes to the control's click
// handler in the script, writing an empty one first when the script has none.
#pragma once

#include "designer/inspector/component_editor.h"

class TqlxDialogControlEditor : public TqlxComponentEditor {
public:
  static constexpr const char *kClassName = "TqlxDialogControlEditor";
  using TqlxComponentEditor::TqlxComponentEditor;
  bool HasEditor() const override { return true; }
  // Shows the code page at the handler's body; true when OnClick or the
  // script changed. A handler that cannot be placed clears OnClick and raises
  // "dsCantFindProc".
  bool Edit() override;
};
