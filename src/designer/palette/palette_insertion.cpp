/*
 * Carries out palette and band menu choices on the designer's current page. Objects take two
 * steps: ArmObject hands the workspace a class and a size, and the workspace later calls
 * InsertObject, which builds the object from the insertion the workspace holds. Bands need no
 * drawing: CreateBand makes and places one, and FinishBand selects it and records the change, with
 * AddChildBand linking the chain between the two. Every new component stays in a unique_ptr until
 * its first setup is done, so a failure up to then frees it.
 */
#include "designer/palette/palette_insertion.h"

#include "designer/designer_controller.h"
#include "designer/settings/designer_component.h"
#include "designer/settings/designer_units.h"
#include "designer/workspace/workspace_objects.h"
#include "platform/rtl/class_registry.h"
#include "report/components/class_kinds.h"
#include "report/components/component.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"
#include "report/objects/subreport.h"

#include <cmath>
#include <memory>

namespace {

// The position in this table is the menu tag, so reordering it would break kChildTag and
// IsPageUniqueTag, which name positions. The page-unique ones are 0 to 3 (title, summary, page
// header and footer) and 15 and 16 (column header and footer).
const struct {
  const char *cls, *caption;
} kBands[kBandMenuCount] = {
    {"TqlxReportTitle", "Report Title"},     {"TqlxReportSummary", "Report Summary"},
    {"TqlxPageHeader", "Page Header"},       {"TqlxPageFooter", "Page Footer"},
    {"TqlxHeader", "Header"},                {"TqlxFooter", "Footer"},
    {"TqlxMasterData", "Master Data"},       {"TqlxDetailData", "Detail Data"},
    {"TqlxSubdetailData", "Subdetail Data"}, {"TqlxDataBand4", "Data 4th level"},
    {"TqlxDataBand5", "Data 5th level"},     {"TqlxDataBand6", "Data 6th level"},
    {"TqlxGroupHeader", "Group Header"},     {"TqlxGroupFooter", "Group Footer"},
    {"TqlxChild", "Child"},                  {"TqlxColumnHeader", "Column Header"},
    {"TqlxColumnFooter", "Column Footer"},   {"TqlxOverlay", "Overlay"},
};
const int kChildTag = 14;

// Tag 106 becomes 6, the vertical form of "Master Data". Negative tags pass through unchanged,
// which is why the callers test the lower bound too.
int HorizontalTag(int tag) { return tag >= kVerticalBandTag ? tag - kVerticalBandTag : tag; }

// The bands a page holds at most once.
bool IsPageUniqueTag(int tag) { return tag <= 3 || tag == 15 || tag == 16; }

// One band's extent by the units, as its Height (or Left and Width when vertical).
double BandSize(int units) {
  // The results are pixels: 28.8 is 0.3 inches at 96 per inch, and in characters a band is one
  // line high.
  switch (units) {
  case duInches:
    return 28.8;
  case duPixels:
    return 20;
  case duChars:
    return qx1CharY;
  default:
    return 6 * qx01cm;
  }
}

} // namespace

const char *BandClassName(int tag) {
  const int index = HorizontalTag(tag);
  return index >= 0 && index < kBandMenuCount ? kBands[index].cls : nullptr;
}

const char *BandCaption(int tag) {
  const int index = HorizontalTag(tag);
  return index >= 0 && index < kBandMenuCount ? kBands[index].caption : nullptr;
}

TqlxPaletteInsertion::TqlxPaletteInsertion(TqlxDesignerController &designer) : designer_(designer) {
  designer_.Workspace().OnInsert = [this] { InsertObject(); };
}

// The handler captures this object, so it must be cleared before the object goes. The designer and
// its workspace have to outlive it.
TqlxPaletteInsertion::~TqlxPaletteInsertion() { designer_.Workspace().OnInsert = nullptr; }

void TqlxPaletteInsertion::SelectTool(TqlxPaletteTool tool) {
  tool_ = tool;
  designer_.Workspace().SetInsertion(nullptr, 0, 0, 0);
  designer_.Workspace().SetTool(TqlxWorkspaceTool(tool));
}

void TqlxPaletteInsertion::Cancel() { SelectTool(ptSelect); }

bool TqlxPaletteInsertion::ArmObject(const TqlxObjectItem &item) {
  TqlxComponent *page = designer_.Page();
  if (!page)
    return false;
  // This clears the workspace's insertion, so it must come before the new one is set. It also runs
  // for a category entry, which therefore drops whatever was armed before.
  SelectTool(ptSelect);
  if (!item.ObjectClass)
    return false;
  double width, height;
  {
    // The sample is made with the entry's flags so that the size read is that of the variant to be
    // inserted. It is destroyed at the end of this block, before the workspace is armed.
    std::unique_ptr<TqlxComponent> sample(TqlxComponent::CreateForDesign(*item.ObjectClass, page, item.DesignFlags));
    width = sample->Width();
    height = sample->Height();
  }
  // Only a class with neither width nor height gets the default; one that starts at 50 by 0 keeps
  // that size.
  if (width == 0 && height == 0)
    std::tie(width, height) = DefaultInsertSize(designer_.Units());
  designer_.Workspace().SetInsertion(item.ObjectClass, item.DesignFlags, width, height);
  return true;
}

void TqlxPaletteInsertion::InsertObject() {
  TqlxDesignerWorkspace &workspace = designer_.Workspace();
  // A copy, because the workspace's own insertion is reset below while these values are still
  // needed.
  const TqlxInsertion insertion = workspace.Insertion();
  TqlxComponent *page = designer_.Page();
  if (!IsRestrictionAllowed(drDontInsertObject) || insertion.Top < 0) {
    Cancel();
    return;
  }
  // Unlike the refusals above, this leaves the workspace armed, so after an empty drawing the user
  // can try again.
  if (!page || !insertion.ComponentClass || (insertion.Width == 0 && insertion.Height == 0))
    return;
  const bool subreport = qlx::IsClassKindOf(insertion.ComponentClass, u"TqlxSubreport");
  // A sub-report needs a page of its own; without one it would point at nothing (or its own page).
  if (subreport && !IsRestrictionAllowed(drDontCreatePage)) {
    Cancel();
    return;
  }
  std::unique_ptr<TqlxComponent> created(
      TqlxComponent::CreateForDesign(*insertion.ComponentClass, page, insertion.Flags));
  created->SetBounds(insertion.Left, insertion.Top, insertion.Width, insertion.Height);
  created->MakeUniqueName();
  TqlxComponent *object = created.release();

  // Lines stay armed with their starting size, not the drawn one, so several can be drawn in a
  // row. Other classes are disarmed after one object, and only the text tool remains chosen.
  if (qlx::IsClassKindOf(insertion.ComponentClass, u"TqlxCustomLineView"))
    workspace.SetInsertion(insertion.ComponentClass, insertion.Flags, insertion.DefaultWidth,
                           insertion.DefaultHeight);
  else {
    workspace.SetInsertion(nullptr, 0, 0, 0);
    if (tool_ != ptText)
      tool_ = ptSelect;
  }
  if (auto *memo = dynamic_cast<TqlxCustomMemoView *>(object)) {
    designer_.SampleFormat().ApplyTo(*memo);
    if (PageKindOf(page) == pkData)
      memo->SetWysiwyg(false);
  }

  // Absolute bounds make nested containers comparable with the new object. Touching edges count as
  // inside: an object from 10 to 100 fits a container from 0 to 100. The object itself is skipped,
  // as it would always hold itself, and the first container found in the page's order takes it.
  const FloatRect bounds = AbsoluteBounds(object);
  for (TqlxComponent *candidate : page->AllObjects()) {
    if (candidate == object || !candidate->ComponentStyle().Contains(sfContainer))
      continue;
    const FloatRect outer = AbsoluteBounds(candidate);
    if (outer.Left <= bounds.Left && outer.Top <= bounds.Top && outer.Right >= bounds.Right &&
        outer.Bottom >= bounds.Bottom) {
      candidate->AcceptChild(object);
      break;
    }
  }

  // The list is reloaded only after a container may have taken the object, so that it reflects the
  // final parent.
  designer_.ReloadPageObjects();
  designer_.SelectedObjects() = {object};
  if (TqlxDesigner *component = CurrentDesigner(); component && component->OnInsertObject)
    component->OnInsertObject(object);
  if (OnObjectInserted)
    OnObjectInserted(object);

  // A sub-report gets its new page here and the last page's tab is passed to the rebuild. The
  // early return means that neither the selection notice nor the editor below follows.
  if (subreport) {
    TqlxReport *report = designer_.Report();
    static_cast<TqlxSubreport *>(object)->SetPage(AddReportPage(*report));
    designer_.SetModified(true);
    designer_.RebuildPageTabs(report->PagesCount() - 1);
    return;
  }
  designer_.SetModified(true);
  designer_.SelectionChanged(TqlxDesignerController::lmWindow);
  if (designer_.SettingsValues().EditAfterInsert && !qlx::IsClassKindOf(insertion.ComponentClass, qlx::DialogControlKind) &&
      !qlx::IsClassKindOf(insertion.ComponentClass, qlx::DialogComponentKind))
    workspace.EditObject();
}

bool TqlxPaletteInsertion::BandItemEnabled(int tag) const {
  TqlxComponent *page = designer_.Page();
  const char *name = BandClassName(tag);
  if (!page || !name)
    return false;
  // Vertical tags are never limited. For the others the class name alone is compared, so a
  // vertical page header on the page also disables tag 2.
  if (tag >= kVerticalBandTag || !IsPageUniqueTag(tag))
    return true;
  for (TqlxComponent *object : page->Objects())
    if (object->ClassInfo()->ClassName() == QLatin1String(name))
      return false;
  return true;
}

TqlxBand *TqlxPaletteInsertion::CreateBand(int tag) {
  TqlxComponent *page = designer_.Page();
  const char *name = BandClassName(tag);
  // The menu rule is checked again here, so InsertBand and AddChildBand can't add a second
  // page-unique band either.
  if (!page || !name || !BandItemEnabled(tag))
    return nullptr;
  std::unique_ptr<TqlxComponent> created(TqlxComponent::CreateForDesign(FindClass(name), page, 0));
  auto *band = dynamic_cast<TqlxBand *>(created.get());
  if (!band)
    return nullptr;
  band->MakeUniqueName();
  // Must come before the placing below, which asks the band for its direction.
  band->SetVertical(tag >= kVerticalBandTag);
  TqlxDesignerWorkspace &workspace = designer_.Workspace();
  const double size = BandSize(designer_.Units());
  if (band->Vertical()) {
    band->SetLeft(size);
    band->SetWidth(size);
  } else {
    // Stays in force when bands aren't free: a place far down the page, set before FinishBand has
    // the workspace adjust the bands.
    double top = 10000;
    if (workspace.FreeBands()) {
      // Below the lowest band; a page without bands starts at its top.
      double bottom = 0;
      for (TqlxComponent *object : page->Objects())
        if (object != band && IsHorizontalBand(object))
          bottom = std::max(bottom, object->Top() + object->Height());
      // A grid of zero or less counts as 1, which keeps the division below valid.
      const double step = workspace.GridY() > 0 ? workspace.GridY() : 1;
      // Leaves room for the band's caption and 4 pixels, then goes to the nearest grid line, which
      // may lie a little higher: bottom 100, caption 18 and step 8 give 122 / 8 = 15.25, so 15
      // steps and a top of 120.
      top = RoundTo8(std::nearbyint((bottom + workspace.BandCaptionHeight() + 4) / step) * step);
    }
    band->SetTop(top);
    band->SetHeight(size);
  }
  return static_cast<TqlxBand *>(created.release());
}

TqlxBand *TqlxPaletteInsertion::InsertBand(int tag) {
  TqlxBand *band = CreateBand(tag);
  if (band)
    FinishBand(band);
  return band;
}

// The bands are adjusted before the selection is announced, so listeners see the final position.
// The editor opens last, after SelectTool has dropped any armed object.
void TqlxPaletteInsertion::FinishBand(TqlxBand *band) {
  TqlxDesignerWorkspace &workspace = designer_.Workspace();
  designer_.ReloadPageObjects();
  designer_.SelectedObjects() = {band};
  workspace.AdjustBands(false);
  designer_.SetModified(true);
  designer_.SelectionChanged(TqlxDesignerController::lmWindow);
  SelectTool(ptSelect);
  if (designer_.SettingsValues().EditAfterInsert)
    workspace.EditObject();
}

TqlxBand *TqlxPaletteInsertion::AddChildBand() {
  auto &selection = designer_.SelectedObjects();
  auto *parent = selection.empty() ? nullptr : dynamic_cast<TqlxBand *>(selection.front());
  if (!parent)
    return nullptr;
  // Read before SetChild replaces the link. A chain A, C becomes A, N, C; without an earlier child
  // the new band simply gets null.
  TqlxChild *oldChild = parent->Child();
  // The cast relies on kChildTag naming TqlxChild in the table; a null result stays null and is
  // caught below.
  auto *child = static_cast<TqlxChild *>(CreateBand(kChildTag));
  if (!child)
    return nullptr;
  parent->SetChild(child);
  child->SetChild(oldChild);
  FinishBand(child);
  return child;
}
