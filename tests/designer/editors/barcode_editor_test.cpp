// The barcode's context-menu switches through the page's context menu: they
// show the first selected barcode's state and set every selected barcode
// that is not locked against modification.
#include "designer/editors/barcode_editor.h"
#include "designer/fake_designer.h"
#include "designer/inspector/editor_registries.h"
#include "designer/workspace/page_popup.h"
#include "objects/barcode/barcode_view.h"
#include "platform/forms/ui_services.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"

#include <gtest/gtest.h>

namespace {

// The test selects three barcodes, one of them locked, and a memo, then asks for the popup's state
// and runs its items as the page menu would. PagePopupState only reads the selection, while
// RunEditorMenuItem writes the new value and returns whether anything changed. The designer has to
// be set up and loaded with the report before objects are selected.
TEST(BarcodeEditor, MenuSwitchesSetEverySelectedBarcodeThatMayChange) {
  TScopedHeadlessUI ui;
  TqlxReport report;
  auto *page = new TqlxReportPage(&report);
  page->SetName("Page1");
  auto *band = new TqlxMasterData(page);
  band->SetName("MasterData1");
  std::vector<TqlxBarCodeView *> barcodes;
  for (const char *name : {"BarCode1", "BarCode2", "Locked"}) {
    auto *barcode = new TqlxBarCodeView(band);
    barcode->SetName(name);
    barcodes.push_back(barcode);
  }
  // The locked barcode stays in the selection, so the menu command itself has to pass over it.
  barcodes[2]->SetRestrictions(TqlxRestrictions{rfDontModify});
  auto *memo = new TqlxMemoView(band);
  memo->SetName("Memo1");
  qlx::test::TFakeDesigner designer{nullptr};
  designer.Setup(&report, false);
  designer.LoadReportIntoDesigner();
  // The memo is no barcode, yet its presence does not take the two switches off the menu.
  designer.SelectedObjects() = {barcodes[0], barcodes[1], barcodes[2], memo};

  const TqlxPagePopupState state = PagePopupState(designer, ComponentEditorRegistry());
  ASSERT_EQ(state.EditorItems.size(), 2u);
  EXPECT_EQ(state.EditorItems[0].Caption, "Calc Checksum");
  EXPECT_FALSE(state.EditorItems[0].Checked);
  EXPECT_EQ(state.EditorItems[1].Caption, "Show Text");
  EXPECT_TRUE(state.EditorItems[1].Checked);
  EXPECT_FALSE(state.EditEnabled);

  // The argument after the tag is the value to set, not a toggle: false turns the text off in both
  // unlocked barcodes.
  EXPECT_TRUE(RunEditorMenuItem(designer, TqlxBarcodeEditor::ShowTextTag, false, ComponentEditorRegistry()));
  EXPECT_FALSE(barcodes[0]->ShowText());
  EXPECT_FALSE(barcodes[1]->ShowText());
  EXPECT_TRUE(barcodes[2]->ShowText());
  EXPECT_TRUE(RunEditorMenuItem(designer, TqlxBarcodeEditor::CalcChecksumTag, true, ComponentEditorRegistry()));
  EXPECT_TRUE(barcodes[1]->CalcCheckSum());
  // The locked barcode still has the values it started with: text shown, no checksum calculated.
  EXPECT_FALSE(barcodes[2]->CalcCheckSum());

  // Only locked barcodes selected: nothing changes, nothing is reported.
  designer.SelectedObjects() = {barcodes[2]};
  EXPECT_FALSE(RunEditorMenuItem(designer, TqlxBarcodeEditor::ShowTextTag, false, ComponentEditorRegistry()));
}

} // namespace
