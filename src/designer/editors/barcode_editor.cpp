/*
 * Builds the barcode's two context-menu switches from the edited object, applies a chosen one to
 * the selected barcodes, and registers the editor for the barcode class.
 */
#include "designer/editors/barcode_editor.h"

#include "designer/inspector/editor_registries.h"
#include "objects/barcode/barcode_view.h"
#include "report/document/custom_designer.h"
#include "report/resources/resources.h"

void TqlxBarcodeEditor::BuildMenuItems() {
  auto *barcode = static_cast<TqlxBarCodeView *>(Component());
  AddMenuItem(qlxResources().Get("bcCalcChecksum"), CalcChecksumTag, barcode->CalcCheckSum());
  AddMenuItem(qlxResources().Get("bcShowText"), ShowTextTag, barcode->ShowText());
}

bool TqlxBarcodeEditor::ExecuteMenuItem(int tag, bool checked) {
  if (tag != CalcChecksumTag && tag != ShowTextTag)
    return false;
  // The edited object is the target only when there is no designer; otherwise the selection
  // replaces it, even an empty one.
  std::vector<TqlxComponent *> targets{Component()};
  if (Designer())
    targets = Designer()->SelectedObjects();
  bool changed = false;
  for (TqlxComponent *object : targets) {
    auto *barcode = dynamic_cast<TqlxBarCodeView *>(object);
    // Other kinds of objects and locked barcodes are passed over without stopping the rest. The
    // result is true once one barcode was set, even to the value it already had.
    if (!barcode || barcode->Restrictions().Contains(rfDontModify))
      continue;
    if (tag == CalcChecksumTag)
      barcode->SetCalcCheckSum(checked);
    else
      barcode->SetShowText(checked);
    changed = true;
  }
  return changed;
}

void RegisterAddOnObjectEditors() {
  ComponentEditorRegistry().RegisterComponentEditor(&TqlxBarCodeView::StaticClassInfo(),
                                                    ComponentEditorClass<TqlxBarcodeEditor>());
}
