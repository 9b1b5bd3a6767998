// The barcode object's component editor: Edit opens the barcode dialog, and
// the context menu's "Calc Checksum" and "Show Text" set every selected
// barcode that may be modified, before the items every view has.
#pragma once

#include "designer/editors/view_editors.h"

class TqlxBarcodeEditor : public TqlxViewEditor {
public:
  static constexpr const char *kClassName = "TqlxBarcodeEditor";
  static constexpr int CalcChecksumTag = 1;
  static constexpr int ShowTextTag = 2;
  using TqlxViewEditor::TqlxViewEditor;

  bool HasEditor() const override { return true; }
  // The dialog on the edited barcode; true when it closed with OK.
  bool Edit() override;
  void BuildMenuItems() override;
  bool ExecuteMenuItem(int tag, bool checked) override;
};
