// The OLE object's component editor: Edit shows the object's dialog, and the
// context menu's "Stretched" sets every selected OLE object that may be
// modified, before the items every view has.
#pragma once

#include "designer/editors/view_editors.h"

class TqlxOLEEditor : public TqlxViewEditor {
public:
  static constexpr const char *kClassName = "TqlxOLEEditor";
  static constexpr int StretchedTag = 1;
  using TqlxViewEditor::TqlxViewEditor;

  bool HasEditor() const override { return true; }
  // The dialog on a copy of the object; true when it closed with Close.
  bool Edit() override;
  void BuildMenuItems() override;
  bool ExecuteMenuItem(int tag, bool checked) override;
};
