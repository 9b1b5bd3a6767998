// The bands' and the report page's component editors.
#include "designer/editors/band_editors.h"

#include "designer/commands/designer_dialogs.h"
#include "designer/designer_controller.h"
#include "designer/inspector/editor_dialogs.h"
#include "designer/settings/designer_component.h"
#include "report/objects/bands.h"
#include "report/objects/report_page.h"
#include "report/resources/resources.h"

namespace {

// The cast also matches classes derived from a listed one, so such a band is treated like its
// base.
template <class... T> bool IsOneOf(const TqlxComponent *object) {
  return ((dynamic_cast<const T *>(object) != nullptr) || ...);
}

// A result other than nullptr points at a hook that is set, so callers may call it without another
// test. It points into the designer's dialogs object and must not outlive it.
const std::function<bool(TqlxReportPage &)> *PageSettingsHook(TqlxCustomDesigner *designer) {
  auto *controller = dynamic_cast<TqlxDesignerController *>(designer);
  if (!controller || !controller->Dialogs() || !controller->Dialogs()->PageSettings)
    return nullptr;
  return &controller->Dialogs()->PageSettings;
}

} // namespace

// --- TqlxPageEditor ---------------------------------------------------------------

bool TqlxPageEditor::HasEditor() const {
  // The cast gives nullptr for any other component, so page has to be tested before its members
  // are used.
  auto *page = dynamic_cast<TqlxReportPage *>(Component());
  // The same restriction as the Page Settings command's.
  return page && !page->SubReport() && IsRestrictionAllowed(drDontChangePageOptions) &&
         PageSettingsHook(Designer());
}

bool TqlxPageEditor::Edit() {
  // This test makes the next line valid: it proves both that the component is a report page and
  // that the hook is there.
  if (!HasEditor())
    return false;
  return (*PageSettingsHook(Designer()))(*static_cast<TqlxReportPage *>(Component()));
}

// --- TqlxBandEditor ---------------------------------------------------------------

bool TqlxBandEditor::SingleSelection() const { return !Designer() || Designer()->SelectedObjects().size() <= 1; }

// With a designer, the edited component plays no part, only the front of the selection. If a memo
// was selected first and a band second, the result is nullptr and the command does nothing.
TqlxBand *TqlxBandEditor::TargetBand() const {
  TqlxComponent *object = Component();
  // An empty selection gives nullptr, which the cast below passes on as nullptr.
  if (Designer())
    object = Designer()->SelectedObjects().empty() ? nullptr : Designer()->SelectedObjects().front();
  auto *band = dynamic_cast<TqlxBand *>(object);
  return band && !band->Restrictions().Contains(rfDontModify) ? band : nullptr;
}

// The check marks show the state of the edited component, while ExecuteMenuItem changes
// TargetBand. Building only for a single selection keeps the two from drifting apart.
void TqlxBandEditor::BuildMenuItems() {
  if (!SingleSelection())
    return;
  auto *band = static_cast<TqlxBand *>(Component());
  // Vertical bands get none of the three height and child-keeping items, only those further down.
  if (!band->Vertical()) {
    AddMenuItem(UIText("mvStretch"), StretchTag, band->Stretched());
    // The tests narrow the list per kind of band. A horizontal TqlxPageHeader, for example, passes
    // neither this one nor the next nor the last, so it ends up with "mvStretch" and
    // "bvPrintChild".
    if (!IsOneOf<TqlxPageHeader, TqlxPageFooter, TqlxColumnHeader, TqlxColumnFooter>(band))
      AddMenuItem(UIText("bvSplit"), SplitTag, band->AllowSplit());
    if (!IsOneOf<TqlxPageHeader, TqlxColumnHeader>(band))
      AddMenuItem(UIText("bvKeepChild"), KeepChildTag, band->KeepChild());
  }
  AddMenuItem(UIText("bvPrintChild"), PrintChildTag, band->PrintChildIfInvisible());
  if (!IsOneOf<TqlxPageHeader, TqlxPageFooter, TqlxFooter, TqlxGroupFooter, TqlxColumnHeader, TqlxColumnFooter>(band))
    AddMenuItem(UIText("bvStartPage"), StartPageTag, band->StartNewPage());
}

// The tags here run from 10 to 14 and those of the derived editors from 0 to 4. That is what lets
// a derived editor hand over a tag it does not know without it being taken for another command;
// new tags must keep the ranges apart.
bool TqlxBandEditor::ExecuteMenuItem(int tag, bool checked) {
  TqlxBand *band = TargetBand();
  if (!band)
    return false;
  switch (tag) {
  case StretchTag: band->SetStretched(checked); return true;
  case SplitTag: band->SetAllowSplit(checked); return true;
  case KeepChildTag: band->SetKeepChild(checked); return true;
  case PrintChildTag: band->SetPrintChildIfInvisible(checked); return true;
  case StartPageTag: band->SetStartNewPage(checked); return true;
  default: return false;
  }
}

// --- TqlxDataBandEditor -----------------------------------------------------------

bool TqlxDataBandEditor::HasEditor() const { return HasObjectDialog(odDataBand); }

// The conditions run from left to right, so a locked band never opens the dialog, and
// EditorDialogs is used only after HasEditor has confirmed the dialog.
bool TqlxDataBandEditor::Edit() {
  auto *band = static_cast<TqlxDataBand *>(Component());
  return !band->Restrictions().Contains(rfDontModify) && HasEditor() && EditorDialogs()->EditDataBand(*band);
}

void TqlxDataBandEditor::BuildMenuItems() {
  // The test is needed here as well: the return inside the base method would end only that method,
  // and the items below would still be added.
  if (!SingleSelection())
    return;
  TqlxBandEditor::BuildMenuItems();
  auto *band = static_cast<TqlxDataBand *>(Component());
  AddMenuItem(UIText("bvPrintIfEmpty"), PrintIfEmptyTag, band->PrintIfDetailEmpty());
  AddMenuItem(UIText("bvFooterAfterEach"), FooterAfterEachTag, band->FooterAfterEach());
  // A vertical data band stops here with its first two items; the keep-together items are for
  // horizontal ones.
  if (band->Vertical())
    return;
  AddMenuItem(UIText("bvKeepDetail"), KeepDetailTag, band->KeepTogether());
  AddMenuItem(UIText("bvKeepFooter"), KeepFooterTag, band->KeepFooter());
  AddMenuItem(UIText("bvKeepHeader"), KeepHeaderTag, band->KeepHeader());
}

// When the first selected object is not a data band, the base still gets its chance. Tag 11 then
// switches splitting on that band, while tag 2 is unknown to the base and returns false.
bool TqlxDataBandEditor::ExecuteMenuItem(int tag, bool checked) {
  auto *band = dynamic_cast<TqlxDataBand *>(TargetBand());
  if (!band)
    return TqlxBandEditor::ExecuteMenuItem(tag, checked);
  switch (tag) {
  case PrintIfEmptyTag: band->SetPrintIfDetailEmpty(checked); return true;
  case FooterAfterEachTag: band->SetFooterAfterEach(checked); return true;
  case KeepDetailTag: band->SetKeepTogether(checked); return true;
  case KeepFooterTag: band->SetKeepFooter(checked); return true;
  case KeepHeaderTag: band->SetKeepHeader(checked); return true;
  default: return TqlxBandEditor::ExecuteMenuItem(tag, checked);
  }
}

// --- Header, page header, page footer ---------------------------------------------

void TqlxHeaderEditor::BuildMenuItems() {
  if (!SingleSelection())
    return;
  TqlxBandEditor::BuildMenuItems();
  AddMenuItem(UIText("bvReprint"), ReprintTag, static_cast<TqlxHeader *>(Component())->ReprintOnNewPage());
}

// Only tag 0 on a header band is handled here; the rest goes to the base, which looks up the
// target band again and returns false if there is none.
bool TqlxHeaderEditor::ExecuteMenuItem(int tag, bool checked) {
  auto *band = dynamic_cast<TqlxHeader *>(TargetBand());
  if (!band || tag != ReprintTag)
    return TqlxBandEditor::ExecuteMenuItem(tag, checked);
  band->SetReprintOnNewPage(checked);
  return true;
}

void TqlxPageHeaderEditor::BuildMenuItems() {
  if (!SingleSelection())
    return;
  TqlxBandEditor::BuildMenuItems();
  AddMenuItem(UIText("bvOnFirst"), OnFirstTag, static_cast<TqlxPageHeader *>(Component())->PrintOnFirstPage());
}

// Tag 0 means the first-page switch here but the reprint switch in the header editor, so a tag has
// a meaning only together with its editor class.
bool TqlxPageHeaderEditor::ExecuteMenuItem(int tag, bool checked) {
  auto *band = dynamic_cast<TqlxPageHeader *>(TargetBand());
  if (!band || tag != OnFirstTag)
    return TqlxBandEditor::ExecuteMenuItem(tag, checked);
  band->SetPrintOnFirstPage(checked);
  return true;
}

void TqlxPageFooterEditor::BuildMenuItems() {
  if (!SingleSelection())
    return;
  // The base's items are left out on purpose of this menu, so the base method is not called.
  auto *band = static_cast<TqlxPageFooter *>(Component());
  AddMenuItem(UIText("bvOnFirst"), OnFirstTag, band->PrintOnFirstPage());
  AddMenuItem(UIText("bvOnLast"), OnLastTag, band->PrintOnLastPage());
}

bool TqlxPageFooterEditor::ExecuteMenuItem(int tag, bool checked) {
  auto *band = dynamic_cast<TqlxPageFooter *>(TargetBand());
  // Unknown tags end here instead of going to the base: 10 to 14 are refused, matching a menu that
  // never offers them.
  if (!band || (tag != OnFirstTag && tag != OnLastTag))
    return false;
  if (tag == OnFirstTag)
    band->SetPrintOnFirstPage(checked);
  else
    band->SetPrintOnLastPage(checked);
  return true;
}

// --- TqlxGroupHeaderEditor --------------------------------------------------------

bool TqlxGroupHeaderEditor::HasEditor() const { return HasObjectDialog(odGroup); }

bool TqlxGroupHeaderEditor::Edit() {
  auto *band = static_cast<TqlxGroupHeader *>(Component());
  // The lock is tested before the dialog opens, so a locked group header cannot be edited by way
  // of it.
  return !band->Restrictions().Contains(rfDontModify) && HasEditor() && EditorDialogs()->EditGroup(*band);
}

void TqlxGroupHeaderEditor::BuildMenuItems() {
  if (!SingleSelection())
    return;
  TqlxBandEditor::BuildMenuItems();
  auto *band = static_cast<TqlxGroupHeader *>(Component());
  AddMenuItem(UIText("bvKeepGroup"), KeepGroupTag, band->KeepTogether());
  AddMenuItem(UIText("bvReprint"), ReprintTag, band->ReprintOnNewPage());
  AddMenuItem(UIText("bvDrillDown"), DrillDownTag, band->DrillDown());
  AddMenuItem(UIText("bvResetPageNo"), ResetPageNoTag, band->ResetPageNumbers());
}

// Tags 0 to 3 belong to the group header; a tag such as 14 falls through to the base and sets the
// page break alone.
bool TqlxGroupHeaderEditor::ExecuteMenuItem(int tag, bool checked) {
  auto *band = dynamic_cast<TqlxGroupHeader *>(TargetBand());
  if (!band)
    return TqlxBandEditor::ExecuteMenuItem(tag, checked);
  switch (tag) {
  case KeepGroupTag: band->SetKeepTogether(checked); return true;
  case ReprintTag: band->SetReprintOnNewPage(checked); return true;
  case DrillDownTag: band->SetDrillDown(checked); return true;
  case ResetPageNoTag:
    // Switching this on changes two properties of a band: with StartNewPage off before, both are
    // on afterwards, and switching it off again leaves StartNewPage on.
    band->SetResetPageNumbers(checked);
    // A numbering that restarts needs a page of its own; switching it off keeps the page break.
    if (checked)
      band->SetStartNewPage(true);
    return true;
  default: return TqlxBandEditor::ExecuteMenuItem(tag, checked);
  }
}

// --- TqlxColumnHeaderEditor -------------------------------------------------------

void TqlxColumnHeaderEditor::BuildMenuItems() {
  // The base builder is skipped, so no other band item appears even though the class derives from
  // the band editor.
  if (SingleSelection())
    AddMenuItem(UIText("mvStretch"), StretchTag, static_cast<TqlxBand *>(Component())->Stretched());
}

// The filter keeps the base from carrying out its other tags: 10 is passed on, 11 to 14 return
// false.
bool TqlxColumnHeaderEditor::ExecuteMenuItem(int tag, bool checked) {
  return tag == StretchTag && TqlxBandEditor::ExecuteMenuItem(tag, checked);
}
