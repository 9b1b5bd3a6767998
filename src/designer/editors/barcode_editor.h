// The barcode object's component editor: its context-menu switches "Calc
// Checksum" and "Show Text", which set every selected barcode that may be
// modified. (The editor dialog is not here yet: HasEditor stays false.)
#pragma once

#include "designer/inspector/component_editor.h"

class TqlxBarcodeEditor : public TqlxComponentEditor {
public:
  static constexpr const char *kClassName = "TqlxBarcodeEditor";
  static constexpr int CalcChecksumTag = 1;
  static constexpr int ShowTextTag = 2;
  using TqlxComponentEditor::TqlxComponentEditor;

  void BuildMenuItems() override;
  bool ExecuteMenuItem(int tag, bool checked) override;
};

// Registers the editors of the add-on report objects.
void RegisterAddOnObjectEditors();
