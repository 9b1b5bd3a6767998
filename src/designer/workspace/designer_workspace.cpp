// The workspace model: state, selection, hit tests and deleting.
#include "designer/workspace/designer_workspace.h"

#include "designer/workspace/workspace_objects.h"
#include "platform/rtl/exceptions.h"
#include "report/objects/bands.h"
#include "report/objects/line_view.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"

#include <QSet>
#include <algorithm>
#include <cmath>

// Clears the noise of floating-point sums: 0.1 + 0.2 comes in as 0.30000000000000004 and leaves as
// 0.3.
double RoundTo8(double value) { return std::nearbyint(value * 1e8) / 1e8; }

TqlxDesignerWorkspace::TqlxDesignerWorkspace() { SetGridKind(gkCentimetres); }

// A null list falls back to the workspace's own empty one, so objects_ and selection_ can be
// dereferenced without a test. The lists passed in are borrowed and have to outlive their use
// here.
void TqlxDesignerWorkspace::SetLists(std::vector<TqlxComponent *> *objects, std::vector<TqlxComponent *> *selection) {
  objects_ = objects ? objects : &emptyObjects_;
  selection_ = selection ? selection : &emptySelection_;
}

void TqlxDesignerWorkspace::SetPageDimensions(int width, int height, int left, int top, int right, int bottom) {
  pageWidth_ = width;
  pageHeight_ = height;
  margins_[0] = left, margins_[1] = top, margins_[2] = right, margins_[3] = bottom;
  // Another page (or paper) is shown: the text that offered its drop-down may not be on it.
  dropDownMemo_ = nullptr;
  AdjustBands(true);
}

// Page and margins are rounded separately, and the 1 taken off the margins leaves room for one
// more unit: a page of 794 with margins of 38 and 38 at scale 1 gives 794 - 75 = 719.
int TqlxDesignerWorkspace::WorkspaceWidth() const {
  return int(std::nearbyint(pageWidth_ * scale_)) - int(std::nearbyint((margins_[0] + margins_[2] - 1) * scale_));
}

int TqlxDesignerWorkspace::WorkspaceHeight() const {
  return int(std::nearbyint(pageHeight_ * scale_)) - int(std::nearbyint((margins_[1] + margins_[3] - 1) * scale_));
}

namespace {

double CaptionHeightOf(TqlxGridKind kind, double current) {
  switch (kind) {
  case gkCentimetres:
    return 18.89765;
  case gkInches:
    return 19.2;
  case gkCharacters:
    return 17;
  case gkDataPage:
    return current;
  default:
    return 16;
  }
}

} // namespace

void TqlxDesignerWorkspace::SetGridKind(TqlxGridKind value) {
  gridKind_ = value;
  bandCaptionHeight_ = showBandCaptions_ ? CaptionHeightOf(value, bandCaptionHeight_) : 0;
  // The constructor comes through here with the selection still the empty list, so no mouse move
  // is played then.
  if (!selection_->empty())
    MouseMove({}, 0, 0);
  AdjustBands(true);
  Repaint();
}

void TqlxDesignerWorkspace::SetShowBandCaptions(bool value) {
  showBandCaptions_ = value;
  // Hiding the captions set the height to 0, and gkDataPage keeps whatever height it is given.
  // Passing 16 instead of the current height lets the captions come back on such a grid.
  bandCaptionHeight_ = value ? CaptionHeightOf(gridKind_, 16) : 0;
  AdjustBands(true);
  Repaint();
}

void TqlxDesignerWorkspace::DisableUpdates() {
  disableUpdate_ = true;
  editAction_ = waNone;
  // The objects these point at are about to be freed or reloaded; an open
  // in-place editor closes without writing into them.
  const bool editing = inplaceObject_;
  // Cleared before OnInplaceCancel goes out, so its handler finds InplaceObject() already null;
  // the local flag remembers that an editor was open.
  inplaceObject_ = hoverMemo_ = pendingInplace_ = dropDownMemo_ = nullptr;
  virtualGuideObjects_.clear();
  virtualGuides_.clear();
  simulateMove_ = false;
  // A change under way ends with the objects it changed.
  modifyFlag_ = false;
  rulerGuidePreview_ = -1;
  if (editing && OnInplaceCancel)
    OnInplaceCancel();
  insertState_ = 0;
  insertion_ = {};
}

void TqlxDesignerWorkspace::NotifyModified() {
  if (modifyFlag_ && OnModify)
    OnModify();
  // Dropped after the event, so ModifyFlag() still answers true inside an OnModify handler.
  // Without a handler it is dropped all the same.
  modifyFlag_ = false;
}

void TqlxDesignerWorkspace::Repaint() {
  if (OnRepaint)
    OnRepaint();
}

void TqlxDesignerWorkspace::NotifyPosition(const TqlxFloatBounds &bounds) {
  if (OnNotifyPosition)
    OnNotifyPosition(bounds);
}

void TqlxDesignerWorkspace::UpdateView() {
  Repaint();
  NotifyPosition(SelectionBounds());
}

// --- Selection ---------------------------------------------------------------------------------------------

bool TqlxDesignerWorkspace::IsSelected(TqlxComponent *object) const {
  return std::find(selection_->begin(), selection_->end(), object) != selection_->end();
}

void TqlxDesignerWorkspace::SelectOnly(TqlxComponent *object) {
  selection_->assign(1, object);
}

// The page or the report is left out only when it stands alone: the page gives 0, the page with
// one text gives 2.
int TqlxDesignerWorkspace::SelectedCount() const {
  if (selection_->size() == 1 && (selection_->front() == page_ || IsReportObject(selection_->front())))
    return 0;
  return int(selection_->size());
}

TqlxFloatBounds TqlxDesignerWorkspace::SelectionBounds() const {
  if (SelectedCount() == 0)
    return {};
  if (selection_->size() == 1) {
    TqlxComponent *object = selection_->front();
    return {object->Left(), object->Top(), object->Width(), object->Height()};
  }
  // Absolute rectangles, because the objects may have different parents. Objects spanning 10 to 50
  // and 30 to 90 across give left 10 and width 80.
  double left = 1e10, top = 1e10, right = -1e10, bottom = -1e10;
  for (TqlxComponent *object : *selection_) {
    if (object == page_ || IsReportObject(object))
      continue;
    const FloatRect r = AbsoluteBounds(object);
    left = std::min(left, r.Left);
    top = std::min(top, r.Top);
    right = std::max(right, r.Right);
    bottom = std::max(bottom, r.Bottom);
  }
  return {left, top, right - left, bottom - top};
}

void TqlxDesignerWorkspace::SelectionChanged() {
  // The loop below appends to the selection, which would invalidate iterators into it, so it walks
  // a copy. Added objects need no pass of their own: they share the group that brought them in.
  const std::vector<TqlxComponent *> chosen = *selection_;
  for (TqlxComponent *object : chosen) {
    if (!IsPrintable(object) || object->GroupIndex() == 0)
      continue;
    for (TqlxComponent *other : *objects_)
      if (IsPrintable(other) && other->GroupIndex() == object->GroupIndex() && !IsSelected(other))
        selection_->push_back(other);
  }
  if (OnSelectionChanged)
    OnSelectionChanged();
  Repaint();
}

// Clearing the old numbers first lets a group that is regrouped whole reuse its own. The lowest
// free number from 1 is taken: with 1 and 3 in use elsewhere the selection gets 2. 0 means no
// group, and the page stays at 0.
void TqlxDesignerWorkspace::GroupSelection() {
  for (TqlxComponent *object : *selection_)
    object->SetGroupIndex(0);
  QSet<int> used;
  for (TqlxComponent *object : *objects_)
    used.insert(object->GroupIndex());
  int n = 1;
  while (used.contains(n))
    ++n;
  for (TqlxComponent *object : *selection_)
    if (object != page_)
      object->SetGroupIndex(n);
}

void TqlxDesignerWorkspace::UngroupSelection() {
  for (TqlxComponent *object : *selection_)
    object->SetGroupIndex(0);
}

TqlxComponent *TqlxDesignerWorkspace::BottomRightObject() const {
  TqlxComponent *best = nullptr;
  double right = -1e10, bottom = -1e10;
  for (TqlxComponent *object : *selection_) {
    if (object == page_ || IsReportObject(object))
      continue;
    const FloatRect r = AbsoluteBounds(object);
    // A full tie keeps the object selected first; a selection of only the page or the report gives
    // nullptr.
    if (r.Right > right || (r.Right == right && r.Bottom > bottom)) {
      best = object;
      right = r.Right;
      bottom = r.Bottom;
    }
  }
  return best;
}

// --- Hit tests ---------------------------------------------------------------------------------------------

bool TqlxDesignerWorkspace::IsObjectHit(TqlxComponent *object, double x, double y) const {
  FloatRect r = AbsoluteBounds(object);
  if (auto *line = dynamic_cast<TqlxCustomLineView *>(object);
      line && line->Diagonal() && object->Width() != 0 && object->Height() != 0) {
    // The test below measures against an endless line, so this box, 5 units wider on each side,
    // cuts it off at the ends.
    if (x < r.Left - 5 || x > r.Right + 5 || y < r.Top - 5 || y > r.Bottom + 5)
      return false;
    const double slope = object->Height() / object->Width();
    return std::abs(std::cos(std::atan(slope)) *
                    (slope * (x - object->AbsLeft()) - (y - object->AbsTop()))) < 5;
  }
  // A straight line has no area to hit, so it gets 4 units on either side.
  if (object->Width() == 0) {
    r.Left -= 4;
    r.Right += 4;
  } else if (object->Height() == 0) {
    r.Top -= 4;
    r.Bottom += 4;
  }
  // The caption is drawn outside the band's own rectangle, above a horizontal band and left of a
  // vertical one, and a click on it counts as a click on the band.
  if (auto *band = dynamic_cast<TqlxBand *>(object)) {
    if (band->Vertical())
      r.Left -= bandCaptionHeight_;
    else
      r.Top -= bandCaptionHeight_;
  }
  return x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom;
}

// The order of the points is the handle number: 1 top left, 2 bottom right, 3 top right, 4 bottom
// left, then the middles of the right, left, top and bottom edges. Where handles coincide, as on a
// line without width, the lowest number wins.
int TqlxDesignerWorkspace::HandleAt(TqlxComponent *object, double x, double y) const {
  const double l = object->AbsLeft(), t = object->AbsTop(), w = object->Width(), h = object->Height();
  const double points[8][2] = {{l, t},         {l + w, t + h}, {l + w, t},         {l, t + h},
                               {l + w, t + h / 2}, {l, t + h / 2}, {l + w / 2, t}, {l + w / 2, t + h}};
  for (int i = 0; i < 8; ++i)
    if (x >= points[i][0] - 2 && x <= points[i][0] + 3 && y >= points[i][1] - 2 && y <= points[i][1] + 3)
      return i + 1;
  return 0;
}

// --- Deleting ----------------------------------------------------------------------------------------------

void TqlxDesignerWorkspace::DeleteObjects() {
  if (SelectedCount() == 0)
    return;
  // An inherited object stops the whole deletion before anything is destroyed,
  // so the lists and the report never disagree.
  for (TqlxComponent *object : *selection_)
    if (object != page_ && !IsReportObject(object) && object->IsAncestor() &&
        !object->Restrictions().Contains(rfDontDelete))
      throw Exception("Could not delete " + object->Name() + ", it was introduced in the ancestor report");

  QSet<TqlxComponent *> doomed;
  // Objects with rfDontDelete are passed over silently here, yet they still go when a parent of
  // theirs is doomed.
  for (TqlxComponent *object : *selection_)
    if (object != page_ && !IsReportObject(object) && !object->Restrictions().Contains(rfDontDelete))
      doomed.insert(object);
  // Objects destroyed with a doomed ancestor go too, and only the topmost are freed.
  std::vector<TqlxComponent *> roots;
  // The whole parent chain is searched, so the order of the list does not matter. With a band and
  // a text on it both selected, only the band becomes a root; deleting the text as well would free
  // it twice.
  for (TqlxComponent *object : *objects_) {
    bool underDoomed = false;
    for (TqlxComponent *p = object->Parent(); p; p = p->Parent())
      if (doomed.contains(p)) {
        underDoomed = true;
        break;
      }
    if (underDoomed)
      doomed.insert(object);
    else if (doomed.contains(object))
      roots.push_back(object);
  }
  auto gone = [&](TqlxComponent *object) { return doomed.contains(object); };
  // An editor open on a text that goes would stay on the page over nothing.
  if (inplaceObject_ && gone(inplaceObject_) && OnInplaceCancel)
    OnInplaceCancel();
  for (TqlxCustomMemoView **memo : {&inplaceObject_, &hoverMemo_, &pendingInplace_, &dropDownMemo_})
    if (*memo && gone(*memo))
      *memo = nullptr;
  std::erase_if(virtualGuideObjects_, gone);
  if (editAction_ == waInplaceEdit)
    editAction_ = waNone;
  // Both lists let go of the objects before the first delete, so neither holds a dangling pointer
  // while destructors run.
  std::erase_if(*objects_, gone);
  std::erase_if(*selection_, gone);
  for (TqlxComponent *object : roots)
    delete object;
  // The page stands in for an emptied selection.
  if (selection_->empty())
    selection_->push_back(page_);
  AdjustBands(true);
  // Set after the bands are stacked again, so OnModify sees the final layout; NotifyModified does
  // nothing unless the flag is up.
  modifyFlag_ = true;
  NotifyModified();
  NotifyPosition(SelectionBounds());
  SelectionChanged();
}

// The page or the report alone counts 0 and so never raises OnEdit.
void TqlxDesignerWorkspace::EditObject() {
  if (SelectedCount() == 1 && OnEdit)
    OnEdit();
}
