// The rich text object's component editor: Edit opens the rich editor, and
// the context menu's "Allow Expressions", "Stretch" and "Stretch to Max
// Height" set every selected rich text object that may be modified, before
// the items every view has.
#pragma once

#include "designer/editors/view_editors.h"

class TqlxRichEditor : public TqlxViewEditor {
public:
  static constexpr const char *kClassName = "TqlxRichEditor";
  enum Tag { ExpressionsTag = 1, StretchTag = 2, StretchToMaxTag = 3 };
  using TqlxViewEditor::TqlxViewEditor;

  bool HasEditor() const override { return true; }
  // The editor on the object; true when it closed with OK.
  bool Edit() override;
  void BuildMenuItems() override;
  bool ExecuteMenuItem(int tag, bool checked) override;
};
