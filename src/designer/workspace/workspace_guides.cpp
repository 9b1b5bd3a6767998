// Page guides (the report page's HGuides and VGuides), the virtual guides that
// show equal edges while objects move, guides dragged out of the rulers, and
// carrying pasted objects with the mouse.
#include "designer/workspace/designer_workspace.h"

#include "designer/workspace/workspace_objects.h"
#include "platform/rtl/conversions.h"
#include "platform/rtl/string_lists.h"
#include "report/objects/bands.h"
#include "report/objects/report_page.h"
#include "report/text/number_text.h"

#include <cmath>
#include <limits>

namespace {

// An edge this close to a page guide jumps onto it.
constexpr double kGuideAttraction = 6;
// Edges closer than this count as equal.
constexpr double kEqualEdges = 0.001;
// A guide is grabbed within this distance, and one released this close to the
// page's edge (or beyond it) is deleted.
constexpr double kGuideGrab = 5;
constexpr double kGuideMargin = 3;

TStringList *GuideList(TqlxComponent *page, bool vertical) {
  auto *report = dynamic_cast<TqlxReportPage *>(page);
  if (!report)
    return nullptr;
  return vertical ? report->VGuides() : report->HGuides();
}

// A guide's position; NaN for a text that is no number, which then matches nothing.
double GuideValue(const TStrings &list, int index) {
  try {
    return StrToFloatAny(list.Strings(index));
  } catch (const std::exception &) {
    return std::numeric_limits<double>::quiet_NaN();
  }
}

std::vector<double> GuideValues(TqlxComponent *page, bool vertical) {
  std::vector<double> values;
  if (TStringList *list = GuideList(page, vertical))
    for (int i = 0; i < list->Count(); ++i)
      values.push_back(GuideValue(*list, i));
  return values;
}

// One drag step's edge rules: attraction to the page guides bends the step,
// then equal edges of other objects are collected as lines.
struct TEdgeRules {
  std::vector<double> vGuides, hGuides;
  const std::vector<TqlxComponent *> &others;
  std::function<bool(TqlxComponent *)> skip;
  std::vector<TqlxGuideLine> &lines;
  double &dx, &dy;

  void Attract(double edge, double &step, const std::vector<double> &guides) const {
    for (double g : guides)
      if (std::abs(edge + step - g) < kGuideAttraction) {
        step = g - edge;
        return;
      }
  }
  // A vertical edge at x (the moving object's top at y).
  void X(double x, double y, bool align = true) {
    Attract(x, dx, vGuides);
    if (!align)
      return;
    for (TqlxComponent *o : others) {
      if (skip(o))
        continue;
      for (double edge : {o->AbsLeft(), o->AbsLeft() + o->Width()})
        if (std::abs(x + dx - edge) < kEqualEdges)
          lines.push_back({edge, o->AbsTop(), edge, y + dy});
    }
  }
  // A horizontal edge at y (the moving object's left at x).
  void Y(double y, double x, bool align = true) {
    Attract(y, dy, hGuides);
    if (!align)
      return;
    for (TqlxComponent *o : others) {
      if (skip(o))
        continue;
      for (double edge : {o->AbsTop(), o->AbsTop() + o->Height()})
        if (std::abs(y + dy - edge) < kEqualEdges)
          lines.push_back({x + dx, edge, o->AbsLeft(), edge});
    }
  }
};

} // namespace

void TqlxDesignerWorkspace::SetShowGuides(bool value) {
  showGuides_ = value;
  Repaint();
}

void TqlxDesignerWorkspace::UpdateVirtualGuides(double &dx, double &dy, bool &) {
  virtualGuides_.clear();
  if (!showGuides_)
    return;
  // Objects that move together keep their alignment: only the others are compared.
  const bool moving = editAction_ == waMove || editAction_ == waResize;
  TEdgeRules rules{GuideValues(page_, true), GuideValues(page_, false), virtualGuideObjects_,
                   [this, moving](TqlxComponent *o) {
                     return o == page_ || IsReportObject(o) || (moving && IsSelected(o));
                   },
                   virtualGuides_, dx, dy};
  const bool armed = insertState_ != 0 && (editAction_ == waInsertObject || editAction_ == waInsertLine);
  if (editAction_ == waResizeBand && mouseDown_ && sizedBand_) {
    rules.Attract(sizedBand_->Top() + sizedBand_->Height(), dy, rules.hGuides);
  } else if (armed) {
    const double l = insertion_.Left, t = insertion_.Top;
    rules.X(l, t);
    rules.Y(t, l);
    if (!mouseDown_) {
      rules.X(l + insertion_.Width, t);
      rules.Y(t + insertion_.Height, l);
    }
  } else if (mouseDown_ && editAction_ == waMove) {
    for (TqlxComponent *o : *selection_) {
      if (o == page_ || IsReportObject(o))
        continue;
      const double l = o->AbsLeft(), t = o->AbsTop();
      rules.X(l, t);
      rules.Y(t, l);
      rules.X(l + o->Width(), t);
      rules.Y(t + o->Height(), l);
    }
  } else if (mouseDown_ && editAction_ == waResize && !selection_->empty()) {
    TqlxComponent *o = selection_->front();
    const double l = o->AbsLeft(), t = o->AbsTop();
    const int h = activeHandle_;
    if (h == 1 || h == 4 || h == 6)
      rules.X(l, t);
    if (h == 1 || h == 3 || h == 7)
      rules.Y(t, l);
    if (h == 2 || h == 3 || h == 5)
      rules.X(l + o->Width(), t);
    if (h == 2 || h == 4 || h == 8)
      rules.Y(t + o->Height(), l);
  }
}

// --- Page guides with the mouse ------------------------------------------------------------------------------

void TqlxDesignerWorkspace::HoverGuides(double px, double py) {
  if (!showGuides_ || !dynamic_cast<TqlxReportPage *>(page_))
    return;
  // The last guide hit wins, a vertical one over a horizontal one.
  int hit = -1;
  bool vertical = false;
  for (bool v : {false, true}) {
    const std::vector<double> values = GuideValues(page_, v);
    for (int i = 0; i < int(values.size()); ++i)
      if (std::abs((v ? px : py) - values[i]) < kGuideGrab)
        hit = i, vertical = v;
  }
  if (hit < 0)
    return;
  editAction_ = waMoveGuide;
  guide_ = hit;
  guideVertical_ = vertical;
  cursor_ = vertical ? wcSplitH : wcSplitV;
}

void TqlxDesignerWorkspace::DragGuide(double px, double py, TShiftState shift) {
  TStringList *list = GuideList(page_, guideVertical_);
  if (!list || guide_ < 0 || guide_ >= list->Count())
    return;
  double dx = guideVertical_ ? px - lastX_ : 0, dy = guideVertical_ ? 0 : py - lastY_;
  if (!SnapStep(dx, dy, shift))
    return;
  const double value = GuideValue(*list, guide_);
  if (std::isnan(value))
    return;
  list->Put(guide_, FloatToStr(RoundTo8(value + (guideVertical_ ? dx : dy))));
  modifyFlag_ = true;
  lastX_ += dx, lastY_ += dy;
  Repaint();
}

void TqlxDesignerWorkspace::ReleaseGuide() {
  TStringList *list = GuideList(page_, guideVertical_);
  if (!list || guide_ < 0 || guide_ >= list->Count())
    return;
  // A guide dragged off the page goes.
  const double value = GuideValue(*list, guide_);
  const double extent = (guideVertical_ ? WorkspaceWidth() : WorkspaceHeight()) / scale_;
  if (!(value >= kGuideMargin && value <= extent - kGuideMargin)) {
    list->Delete(guide_);
    modifyFlag_ = true;
  }
  guide_ = -1;
  Repaint();
}

// --- Guides dragged out of the rulers ---------------------------------------------------------------------

bool TqlxDesignerWorkspace::AcceptsRulerGuide() const {
  return showGuides_ && dynamic_cast<TqlxReportPage *>(page_) != nullptr;
}

void TqlxDesignerWorkspace::RulerGuideOver(bool vertical, int position) {
  if (!AcceptsRulerGuide())
    return;
  const double grid = (vertical ? gridX_ : gridY_) * scale_;
  rulerGuideVertical_ = vertical;
  rulerGuidePreview_ = gridAlign_ && grid > 0 ? RoundPixel(std::trunc(position / grid) * grid) : position;
  Repaint();
}

bool TqlxDesignerWorkspace::RulerGuideDrop(bool vertical, int position) {
  rulerGuidePreview_ = -1;
  if (!AcceptsRulerGuide()) {
    Repaint();
    return false;
  }
  const double grid = vertical ? gridX_ : gridY_;
  double value = position / scale_;
  if (gridAlign_ && grid > 0)
    value = std::trunc(value / grid) * grid;
  GuideList(page_, vertical)->Add(FloatToStr(RoundTo8(value)));
  modifyFlag_ = true;
  NotifyModified();
  Repaint();
  return true;
}

void TqlxDesignerWorkspace::RulerGuideLeft() {
  rulerGuidePreview_ = -1;
  Repaint();
}

// --- Carrying pasted objects -------------------------------------------------------------------------------

void TqlxDesignerWorkspace::StartCarry() {
  if (SelectedCount() == 0)
    return;
  const TqlxFloatBounds b = SelectionBounds();
  editAction_ = waMove;
  MouseDown(mbLeft, {}, RoundPixel(b.Left * scale_) + 20, RoundPixel(b.Top * scale_) + 20);
  simulateMove_ = true;
}
