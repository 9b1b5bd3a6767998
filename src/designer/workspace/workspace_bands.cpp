// Band stacking on a report page: order by kind and position, child chains
// after their band, top, middle and bottom groups, and objects given to the
// band under their top, those left on the page kept in the designer's order;
// dialog controls given to the group box or panel under their top-left corner.
#include "designer/workspace/designer_workspace.h"

#include "designer/workspace/workspace_objects.h"
#include "platform/forms/std_controls.h"
#include "report/dialogs/dialog_control.h"
#include "report/objects/bands.h"
#include "report/objects/report_page.h"
#include "report/objects/view.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

enum TBandGroup { bgTop, bgMiddle, bgBottom };

double SortKey(TqlxBand *band, bool titleBeforeHeader) {
  if (dynamic_cast<TqlxPageHeader *>(band))
    return titleBeforeHeader ? 0.01 : 0;
  if (dynamic_cast<TqlxReportTitle *>(band))
    return titleBeforeHeader ? 0 : 0.01;
  if (dynamic_cast<TqlxColumnHeader *>(band))
    return 0.02;
  if (dynamic_cast<TqlxColumnFooter *>(band))
    return 99999;
  if (dynamic_cast<TqlxReportSummary *>(band))
    return 100000;
  if (dynamic_cast<TqlxPageFooter *>(band))
    return 100001;
  return std::abs(band->Top());
}

TBandGroup GroupOf(TqlxBand *band) {
  if (dynamic_cast<TqlxPageHeader *>(band) || dynamic_cast<TqlxReportTitle *>(band) ||
      dynamic_cast<TqlxColumnHeader *>(band))
    return bgTop;
  if (dynamic_cast<TqlxPageFooter *>(band) || dynamic_cast<TqlxReportSummary *>(band) ||
      dynamic_cast<TqlxColumnFooter *>(band))
    return bgBottom;
  return bgMiddle;
}

double GroupGap(TqlxGridKind kind) {
  switch (kind) {
  case gkPixels:
    return 40;
  case gkCentimetres:
    return 37.7953;
  case gkInches:
    return 38.4;
  case gkCharacters:
    return 17;
  default:
    return 0;
  }
}

// Sorted by key to two decimals; among equal keys the band met later first.
std::vector<TqlxBand *> SortedBands(const std::vector<TqlxComponent *> &objects, bool titleBeforeHeader) {
  std::vector<std::pair<long long, TqlxBand *>> keyed;
  for (auto it = objects.rbegin(); it != objects.rend(); ++it)
    if (IsHorizontalBand(*it)) {
      auto *band = static_cast<TqlxBand *>(*it);
      keyed.emplace_back(std::llround(SortKey(band, titleBeforeHeader) * 100), band);
    }
  std::stable_sort(keyed.begin(), keyed.end(), [](auto &a, auto &b) { return a.first < b.first; });
  std::vector<TqlxBand *> bands;
  for (auto &[key, band] : keyed)
    bands.push_back(band);
  return bands;
}

// Moves each band's child directly after it. A band is moved at most once, so
// a child chain that loops back ends instead of cycling.
void PlaceChildChains(std::vector<TqlxBand *> &bands) {
  QSet<TqlxBand *> placed;
  for (size_t i = 0; i < bands.size(); ++i) {
    TqlxBand *child = bands[i]->Child();
    if (!child || child == bands[i] || placed.contains(child))
      continue;
    auto at = std::find(bands.begin(), bands.end(), child);
    if (at == bands.end())
      continue;
    placed.insert(child);
    TqlxBand *band = bands[i];
    bands.erase(at);
    auto self = std::find(bands.begin(), bands.end(), band);
    i = size_t(self - bands.begin());
    bands.insert(self + 1, child);
  }
}

bool AcceptsControls(const TqlxDialogControl *control) {
  return dynamic_cast<TGroupBox *>(control->Control()) || dynamic_cast<TPanel *>(control->Control());
}

bool BandContains(const TqlxComponent *box, double x, double y) {
  const double left = box->AbsLeft(), top = box->AbsTop();
  return x >= left && x < left + box->Width() && y >= top && y < top + box->Height();
}

bool IsDescendantOf(const TqlxComponent *object, const TqlxComponent *ancestor) {
  for (const TqlxComponent *p = object->Parent(); p; p = p->Parent())
    if (p == ancestor)
      return true;
  return false;
}

// Moves the object to another parent where it stays on screen, its
// restrictions lifted for the move.
void Reparent(TqlxComponent *object, TqlxComponent *parent, double absLeft, double absTop) {
  const TqlxRestrictions restrictions = object->Restrictions();
  object->SetRestrictions({});
  object->SetParent(parent);
  const bool onPage = !dynamic_cast<TqlxDialogControl *>(parent);
  object->SetLeft(RoundTo8(onPage ? absLeft : absLeft - parent->AbsLeft()));
  object->SetTop(RoundTo8(onPage ? absTop : absTop - parent->AbsTop()));
  object->SetRestrictions(restrictions);
}

// The objects lying on the page itself take the order of the designer's list,
// the order it draws them and puts them into bands in: the ones just taken out
// of a band would otherwise stack above those that were on the page before.
// They change places among themselves only; the bands between them stay put.
void KeepPageObjectsInListOrder(TqlxComponent &page, const std::vector<TqlxComponent *> &objects) {
  std::vector<TqlxComponent *> listed;
  for (TqlxComponent *object : objects)
    if (object->Parent() == &page && !IsBand(object))
      listed.push_back(object);
  const QSet<TqlxComponent *> known(listed.begin(), listed.end());
  if (qsizetype(listed.size()) != known.size())
    return;
  std::vector<TqlxComponent *> order = page.Objects();
  auto next = listed.begin();
  for (TqlxComponent *&child : order)
    if (known.contains(child))
      child = *next++;
  if (order == page.Objects())
    return;
  for (size_t i = 0; i < order.size(); ++i)
    page.MoveChild(order[i], int(i));
}

} // namespace

void TqlxDesignerWorkspace::ArrangePage() {
  // Pinned first: the page sizes each band from where it starts.
  for (TqlxComponent *object : *objects_)
    if (auto *band = dynamic_cast<TqlxBand *>(object))
      band->Vertical() ? band->SetTop(0) : band->SetLeft(0);
  if (auto *page = dynamic_cast<TqlxReportPage *>(page_))
    page->ArrangeChildren();
}

void TqlxDesignerWorkspace::AdjustBands(bool force) {
  ArrangePage();
  if (auto *page = dynamic_cast<TqlxReportPage *>(page_))
    StackBands(*page, force);
  PlaceDialogControls();
  std::stable_partition(objects_->begin(), objects_->end(), [](TqlxComponent *object) { return IsBand(object); });
}

void TqlxDesignerWorkspace::PlaceDialogControls() {
  const std::vector<TqlxComponent *> &objects = *objects_;
  for (size_t i = 0; i < objects.size(); ++i) {
    auto *control = dynamic_cast<TqlxDialogControl *>(objects[i]);
    if (!control)
      continue;
    const double left = control->AbsLeft(), top = control->AbsTop();
    // The nearest container listed before the control that holds its corner.
    TqlxComponent *container = nullptr;
    for (size_t j = i; j-- > 0 && !container;) {
      auto *candidate = dynamic_cast<TqlxDialogControl *>(objects[j]);
      if (candidate && AcceptsControls(candidate) && !IsDescendantOf(candidate, control) &&
          BandContains(candidate, left, top))
        container = candidate;
    }
    if (container && control->Parent() != container)
      Reparent(control, container, left, top);
    else if (!container && control->Parent() != page_)
      Reparent(control, page_, left, top);
  }
}

void TqlxDesignerWorkspace::StackBands(TqlxReportPage &reportPage, bool force) {
  TqlxReportPage *page = &reportPage;
  std::vector<TqlxBand *> bands = SortedBands(*objects_, page->TitleBeforeHeader());
  PlaceChildChains(bands);

  QHash<TqlxBand *, TBandGroup> groups;
  for (TqlxBand *band : bands) {
    if (groups.contains(band))
      continue;
    const TBandGroup group = GroupOf(band);
    QSet<TqlxBand *> seen;
    for (TqlxBand *b = band; b && !seen.contains(b); b = b->Child()) {
      seen.insert(b);
      groups.insert(b, group);
    }
  }

  if (!freeBands_)
    for (size_t i = 0; i < bands.size(); ++i) {
      TqlxBand *band = bands[i];
      if (i == 0) {
        band->SetTop(RoundTo8(bandCaptionHeight_));
        continue;
      }
      TqlxBand *previous = bands[i - 1];
      const TBandGroup was = groups.value(previous), now = groups.value(band);
      const double gap = ((was == bgTop && now != bgTop) || (now == bgBottom && was != bgBottom)) ? GroupGap(gridKind_) : 0;
      const double stacked = previous->Top() + previous->Height() + bandCaptionHeight_ + bandsGap_;
      band->SetTop(RoundTo8(std::nearbyint(stacked / gridY_) * gridY_ + gap));
    }

  // Objects follow their bands: out to the page first, then into the band under their top.
  for (TqlxComponent *object : *objects_) {
    if (!IsHorizontalBand(object))
      continue;
    const std::vector<TqlxComponent *> children = object->Objects();
    for (TqlxComponent *child : children) {
      const TqlxRestrictions restrictions = child->Restrictions();
      child->SetRestrictions({});
      const double top = child->AbsTop();
      child->SetParent(page_);
      child->SetTop(top);
      child->SetRestrictions(restrictions);
    }
  }
  KeepPageObjectsInListOrder(*page_, *objects_);
  if (force)
    for (TqlxComponent *band : *objects_) {
      if (!IsHorizontalBand(band))
        continue;
      for (TqlxComponent *object : *objects_) {
        if (object->Parent() != page_ || IsBand(object) || !IsPrintable(object))
          continue;
        const double top = object->AbsTop();
        if (top >= band->Top() - 0.0001 && top < band->Top() + band->Height() + 0.0001) {
          const TqlxRestrictions restrictions = object->Restrictions();
          object->SetRestrictions({});
          object->SetParent(band);
          object->SetTop(RoundTo8(top - band->Top()));
          object->SetRestrictions(restrictions);
        }
      }
    }
}

void TqlxDesignerWorkspace::FitBandToChildren(TqlxBand *band) {
  double maxBottom = 0, minTop = 0;
  for (TqlxComponent *child : band->Objects()) {
    // Views aligned to the bottom or the client area follow the band instead.
    if (auto *view = dynamic_cast<TqlxView *>(child); view && (view->Align() == baBottom || view->Align() == baClient))
      continue;
    maxBottom = std::max(maxBottom, child->Top() + child->Height());
    minTop = std::min(minTop, child->Top());
  }
  if (maxBottom - minTop > band->Height())
    band->SetHeight(maxBottom - minTop);
  if (minTop < 0)
    for (TqlxComponent *child : band->Objects())
      child->SetTop(child->Top() - minTop);
}

void TqlxDesignerWorkspace::KeepChildrenInBand(TqlxBand *band) {
  if (band->Vertical())
    return;
  for (TqlxComponent *child : band->Objects())
    // AdjustBands keeps an object in the band while its top lies above this.
    if (child->Top() >= band->Height() + 0.0001) {
      FitBandToChildren(band);
      return;
    }
}
