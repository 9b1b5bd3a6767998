/*
 * Connects a barcode in the designer with its dialog and its context menu. Editing stops early
 * when the object may not be modified; otherwise the modal dialog does the work and its result is
 * passed back. The two menu switches show the state of the edited barcode but are applied to the
 * whole modifiable selection.
 */
#include "objects_ui/barcode/barcode_editor.h"

#include "objects/barcode/barcode_view.h"
#include "objects_ui/barcode/barcode_editor_form.h"
#include "report/document/custom_designer.h"
#include "report/resources/resources.h"

#include <QApplication>

bool TqlxBarcodeEditor::Edit() {
  auto *barcode = static_cast<TqlxBarCodeView *>(Component());
  if (barcode->Restrictions().Contains(rfDontModify))
    return false;
  return qlx::objects_ui::ShowBarcodeEditor(*barcode, Designer(), QApplication::activeWindow());
}

void TqlxBarcodeEditor::BuildMenuItems() {
  auto *barcode = static_cast<TqlxBarCodeView *>(Component());
  AddMenuItem(qlxResources().Get("bcCalcChecksum"), CalcChecksumTag, barcode->CalcCheckSum());
  AddMenuItem(qlxResources().Get("bcShowText"), ShowTextTag, barcode->ShowText());
  TqlxViewEditor::BuildMenuItems();
}

bool TqlxBarcodeEditor::ExecuteMenuItem(int tag, bool checked) {
  const bool viewResult = TqlxViewEditor::ExecuteMenuItem(tag, checked);
  if (tag != CalcChecksumTag && tag != ShowTextTag)
    return viewResult;
  bool changed = false;
  // Other kinds of object in a mixed selection are skipped; without a single barcode in it, only
  // the inherited result counts.
  for (TqlxComponent *object : ModifiableSelection())
    if (auto *barcode = dynamic_cast<TqlxBarCodeView *>(object)) {
      if (tag == CalcChecksumTag)
        barcode->SetCalcCheckSum(checked);
      else
        barcode->SetShowText(checked);
      changed = true;
    }
  return viewResult || changed;
}
