// The cross-tab's component editor: Edit opens the cross-tab editor, and the
// context menu carries the switches every view has.
#pragma once

#include "designer/editors/view_editors.h"

class TqlxCrossEditor : public TqlxViewEditor {
public:
  static constexpr const char *kClassName = "TqlxCrossEditor";
  using TqlxViewEditor::TqlxViewEditor;

  bool HasEditor() const override { return true; }
  // The dialog on the edited cross-tab; true when it closed with OK (Cancel
  // puts the object back as it was).
  bool Edit() override;
};
