// What mouse and keyboard input does on the workspace: selecting, moving,
// sizing by handles, scaling, band sizing, inserting and keyboard nudging.
#include "designer/workspace/designer_workspace.h"

#include "designer/workspace/workspace_objects.h"
#include "report/objects/bands.h"
#include "report/objects/dot_matrix_objects.h"
#include "report/components/class_kinds.h"
#include "report/objects/line_view.h"
#include "report/objects/memo_view.h"

#include <Qt>
#include <algorithm>
#include <utility>
#include <cmath>

namespace {

bool IsDiagonalLine(const TqlxComponent *object) {
  auto *line = dynamic_cast<const TqlxCustomLineView *>(object);
  return line && line->Diagonal();
}

bool IsVerticalBand(const TqlxComponent *object) {
  auto *band = dynamic_cast<const TqlxBand *>(object);
  return band && band->Vertical();
}

// Line objects offer only the handles of their ends.
int LineHandle(const TqlxComponent *object, int handle) {
  // For a diagonal line only the two corners it runs between count. They become 9 and 10, which
  // ResizeStep treats like 1 and 2 but which FlippedHandle leaves as they are.
  if (IsDiagonalLine(object))
    return handle == 1 ? 9 : handle == 2 ? 10 : 0;
  // With no width the left and right corners coincide, so 1 and 3 both mean the top end (7) and 2
  // and 4 the bottom end (8). Any other handle is refused with 0. The test is on the size alone,
  // not on the class.
  if (object->Width() == 0)
    return (handle == 1 || handle == 3) ? 7 : (handle == 2 || handle == 4) ? 8 : 0;
  if (object->Height() == 0)
    return (handle == 1 || handle == 4) ? 6 : (handle == 2 || handle == 3) ? 5 : 0;
  return handle;
}

// The handle numbers used throughout, as ResizeStep applies them: 1 top left, 2 bottom right, 3
// top right, 4 bottom left, 5 right, 6 left, 7 top, 8 bottom, 9 and 10 the ends of a diagonal
// line. 0 means no handle.
TqlxWorkspaceCursor HandleCursor(int handle) {
  switch (handle) {
  case 1:
  case 2:
    return wcSizeNWSE;
  case 3:
  case 4:
    return wcSizeNESW;
  case 5:
  case 6:
    return wcSizeWE;
  case 7:
  case 8:
    return wcSizeNS;
  case 9:
  case 10:
    return wcCross;
  default:
    return wcDefault;
  }
}

// The handle that continues a drag once the object turned over.
int FlippedHandle(int handle, bool widthNegative, bool heightNegative) {
  // Each table is indexed by the current handle and gives its mirror image. Dragging the bottom
  // right corner (2) past the left edge gives width[2] = 4, the bottom left corner, which is then
  // the one under the mouse.
  static const int both[9] = {0, 2, 1, 4, 3, 0, 0, 0, 0};
  static const int width[9] = {0, 3, 4, 1, 2, 6, 5, 0, 0};
  static const int height[9] = {0, 4, 3, 2, 1, 0, 0, 8, 7};
  if (handle < 1 || handle > 8)
    return handle;
  if (widthNegative && heightNegative)
    return both[handle];
  // The caller asks only when at least one size is negative, so without a negative width it must
  // be the height.
  return widthNegative ? width[handle] : height[handle];
}

// An object inherited from an ancestor report stays within its band vertically.
bool LeavesItsBand(const TqlxComponent *object, double top) {
  // Top is relative to the parent here, and only the top edge is tested: the lower part of the
  // object may reach below the band. Objects that are not inherited are never held back.
  return object->IsAncestor() && object->Parent() && (top < -0.0001 || top > object->Parent()->Height());
}

bool IsContainer(const TqlxComponent *object) { return object->ComponentStyle().Contains(sfContainer); }

// The area of a text or container object the mouse finds it by: a zero-width
// object is widened sideways, any other one up and down.
bool InMemoArea(const TqlxComponent *object, double x, double y) {
  const double l = object->AbsLeft(), t = object->AbsTop();
  // An object at top 100 with height 0 and some width is found from 96 to 104, so a flat object
  // can still be hit.
  const double wx = object->Width() == 0 ? 4 : 0, wy = object->Width() != 0 ? 4 : 0;
  return x >= l - wx && x <= l + object->Width() + wx && y >= t - wy && y <= t + object->Height() + wy;
}

} // namespace

// Turns a raw mouse distance into the step to apply; false means the caller must drop the move and
// leave lastX_ and lastY_ alone. The distance then keeps growing with the next moves until it
// fills a grid step.
bool TqlxDesignerWorkspace::SnapStep(double &dx, double &dy, TShiftState shift) {
  // Alt reverses the grid setting for the moment: it frees the drag when aligning is on and aligns
  // it when it is off.
  if (gridAlign_ != shift.Contains(ssAlt)) {
    if (std::abs(dx) < gridX_ && std::abs(dy) < gridY_)
      return false;
    // Truncation goes towards zero in both directions. With a grid of 4 a distance of 10 becomes
    // 8; callers that advance lastX_ by the 8 keep the remaining 2 for the next move.
    dx = std::trunc(dx / gridX_) * gridX_;
    dy = std::trunc(dy / gridY_) * gridY_;
  }
  bool skip = false;
  UpdateVirtualGuides(dx, dy, skip);
  return !skip;
}

// --- Mouse -------------------------------------------------------------------------------------------------

void TqlxDesignerWorkspace::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (disableUpdate_)
    return;
  // A click anywhere on the workspace ends the typing in place and keeps the
  // text, whatever the focus does; a double click's own press is the one
  // that just opened the editor.
  if (!dblClicked_ && inplaceObject_ && OnInplaceFinish)
    OnInplaceFinish();
  // The active tool comes first and may use up the press, in which case nothing below happens,
  // neither selecting nor dragging.
  if (ToolMouseDown(button, x, y))
    return;
  if (dblClicked_) {
    // DblClick set the flag. It is cleared here so that one press is swallowed and the next one
    // works as usual.
    dblClicked_ = false;
    return;
  }
  // Any other button puts carried objects down first and then does what it does.
  if (simulateMove_ && button != mbLeft)
    MouseUp(mbLeft, {}, x, y);
  // x and y are positions as shown on screen, px and py the same point with the zoom taken out.
  // Objects are compared with px and py; the rubber band is kept in x and y.
  const double px = x / scale_, py = y / scale_;
  if (DropDownMouseDown(px, py))
    return;
  virtualGuideObjects_ = *objects_;
  // A copy, taken before the selection is touched, so that the end of the method can tell a
  // changed selection from a click that left it as it was.
  const std::vector<TqlxComponent *> before = *selection_;
  // Alt over a text: a click edits it in place, a drag moves it freely.
  pendingInplace_ = editAction_ == waInplaceEdit ? hoverMemo_ : nullptr;
  // Back to no action, so the press selects and prepares a move like any other. The first accepted
  // move step clears pendingInplace_; if it is still set on release, MouseUp opens the editor.
  if (pendingInplace_)
    editAction_ = waNone;
  mouseDown_ = true;
  lastX_ = px;
  lastY_ = py;
  bool selecting = false;
  // Ctrl starts a rubber band even when the press lies on an object, which makes it possible to
  // begin one on top of a band.
  if (editAction_ == waNone && shift.Contains(ssCtrl)) {
    SelectOnly(page_);
    editAction_ = waRubberBand;
    selectionRect_ = {double(x), double(y), 0, 0};
    selecting = true;
  }
  if (editAction_ == waNone) {
    selecting = true;
    TqlxComponent *target = nullptr;
    // Walked from the end of the list, so of several objects under the mouse the one listed last
    // is taken.
    for (auto it = objects_->rbegin(); it != objects_->rend() && !target; ++it) {
      if (!IsPrintable(*it) || !IsObjectHit(*it, px, py))
        continue;
      target = *it;
      // A container either takes the drag itself or hands the click to what it holds.
      if (IsContainer(target)) {
        if (target->ContainerMouseDown(this, x, y)) {
          editAction_ = waContainer;
        } else {
          // The same backwards search among the objects held inside. If none of them is hit, the
          // container itself stays the target.
          const std::vector<TqlxComponent *> inner = target->ContainerObjects();
          for (auto in = inner.rbegin(); in != inner.rend(); ++in)
            if ((*in)->Visible() && IsObjectHit(*in, px, py)) {
              target = *in;
              break;
            }
        }
      }
    }
    if (!target) {
      SelectOnly(page_);
      editAction_ = waRubberBand;
      selectionRect_ = {double(x), double(y), 0, 0};
    } else {
      // The page stands in the selection only when nothing else is selected, so it goes out before
      // an object comes in.
      std::erase(*selection_, page_);
      // Without Shift a press on an object already selected leaves the selection alone; otherwise
      // a group could not be dragged by one of its members. With Shift the press adds the object
      // or takes it out.
      if (!shift.Contains(ssShift)) {
        if (!IsSelected(target))
          SelectOnly(target);
      } else if (IsSelected(target)) {
        std::erase(*selection_, target);
      } else {
        selection_->push_back(target);
      }
      // Shift took out the last object: the page is selected again and there is nothing left to
      // move.
      if (selection_->empty()) {
        selection_->push_back(page_);
        editAction_ = waNone;
      } else if (editAction_ != waContainer) {
        editAction_ = waMove;
      }
    }
  }
  // Alt drags a band without its contents. With force off, StackBands moves the objects of the
  // horizontal bands out to the page and leaves them there; the AdjustBands(true) in MouseUp gives
  // them to the bands then lying under their tops.
  if (editAction_ == waMove && selection_->size() == 1 && IsBand(selection_->front()) && shift.Contains(ssAlt))
    AdjustBands(false);
  // The rectangles hold left, top, right and bottom. Each object also stores its starting place in
  // page coordinates, because ScaleStep computes from the start of the drag every time and not
  // from the step before.
  if (editAction_ == waScale) {
    const TqlxFloatBounds b = SelectionBounds();
    scaleRect_[0] = startScaleRect_[0] = b.Left;
    scaleRect_[1] = startScaleRect_[1] = b.Top;
    scaleRect_[2] = startScaleRect_[2] = b.Left + b.Width;
    scaleRect_[3] = startScaleRect_[3] = b.Top + b.Height;
    for (TqlxComponent *object : *selection_)
      object->SetStartRect({object->AbsLeft(), object->AbsTop(), object->Width(), object->Height()});
  }
  // A line grows from a point. Other objects keep the default size from SetInsertion until a drag
  // step replaces it, so a plain click inserts them at that size.
  if (editAction_ == waInsertLine)
    insertion_.Width = insertion_.Height = 0;
  if (selecting) {
    if (*selection_ == before)
      Repaint();
    else
      SelectionChanged();
  }
  // The right button selects like the left one but must not drag, so the action and the pressed
  // state are dropped before the popup handler runs.
  if (button == mbRight) {
    editAction_ = waNone;
    mouseDown_ = false;
    Repaint();
    if (OnPopup)
      OnPopup(x, y);
  }
}

void TqlxDesignerWorkspace::SetContainerCursor(TCursor cursor) {
  // The default cursor leaves the present one in place; every value other than ccSplitH and
  // ccDefault shows as wcSplitV.
  if (cursor != ccDefault)
    cursor_ = cursor == ccSplitH ? wcSplitH : wcSplitV;
}

// Prepares the action a press would start. One selected object offers its own handles for
// resizing; several offer only the bottom right handle of the object BottomRightObject picks,
// which scales them all.
void TqlxDesignerWorkspace::HoverHandles(double px, double py) {
  if (SelectedCount() == 1) {
    TqlxComponent *object = selection_->front();
    activeHandle_ = LineHandle(object, HandleAt(object, px, py));
    editAction_ = activeHandle_ ? waResize : waNone;
    cursor_ = HandleCursor(activeHandle_);
  } else if (SelectedCount() == 0) {
    cursor_ = wcDefault;
  } else {
    TqlxComponent *corner = BottomRightObject();
    const bool hit = corner && HandleAt(corner, px, py) == 2;
    editAction_ = hit ? waScale : waNone;
    cursor_ = hit ? wcSizeNWSE : wcDefault;
  }
}

// Finds the band edge that can be dragged: the right one of a vertical band, the bottom one of any
// other. Only the distance across the edge is checked, within 2 units, so the edge is caught along
// its whole length. The first match in the list wins.
void TqlxDesignerWorkspace::HoverBandEdges(double px, double py) {
  cursor_ = wcDefault;
  editAction_ = waNone;
  for (TqlxComponent *object : *objects_) {
    auto *band = dynamic_cast<TqlxBand *>(object);
    if (!band)
      continue;
    const bool hit = band->Vertical() ? std::abs(band->Left() + band->Width() - px) <= 2
                                      : std::abs(band->Top() + band->Height() - py) <= 2;
    if (hit) {
      editAction_ = waResizeBand;
      sizedBand_ = band;
      cursor_ = band->Vertical() ? wcSplitH : wcSplitV;
      return;
    }
  }
}

// Runs in two stages. With no button down and no insertion armed it works out what a press here
// would do and stores it in editAction_; otherwise it carries out that action by one step. A step
// that SnapStep refuses ends the call early.
void TqlxDesignerWorkspace::MouseMove(TShiftState shift, int x, int y) {
  if (disableUpdate_)
    return;
  // Kept for KeyDown, which repeats the move at this point when Alt goes down without the mouse
  // moving.
  hoverX_ = x, hoverY_ = y;
  const double px = x / scale_, py = y / scale_;
  // r is what NotifyPosition reports at the end: the selection, or the bare mouse position when
  // nothing is selected. The actions below replace it with the rectangle they change.
  TqlxFloatBounds r = SelectedCount() ? SelectionBounds() : TqlxFloatBounds{px, py, 0, 0};
  const bool armed = insertState_ != 0;
  if (!mouseDown_ && !armed) {
    HoverHandles(px, py);
    if (editAction_ != waResize && editAction_ != waScale)
      HoverBandEdges(px, py);
    hoverMemo_ = nullptr;
    // With Alt a text under the mouse wins over the handles and band edges found above, so their
    // result is cleared first.
    if (shift.Contains(ssAlt)) {
      cursor_ = wcDefault;
      editAction_ = waNone;
      for (TqlxComponent *object : *objects_)
        if (auto *memo = dynamic_cast<TqlxCustomMemoView *>(object); memo && InMemoArea(memo, px, py)) {
          hoverMemo_ = memo;
          cursor_ = wcText;
          editAction_ = waInplaceEdit;
          break;
        }
    }
    if (editAction_ != waResize && editAction_ != waScale)
      for (TqlxComponent *object : *objects_)
        if (IsPrintable(object) && IsContainer(object) && InMemoArea(object, px, py))
          object->ContainerMouseMove(this, x, y);
    // Guides are looked at only while nothing above has claimed the position, and the drop-down
    // only if the action is still open after that.
    if (editAction_ == waNone)
      HoverGuides(px, py);
    if (editAction_ == waNone)
      HoverDropDown(px, py);
  }
  double dx = 0, dy = 0;
  if (mouseDown_ && editAction_ == waResizeBand && sizedBand_) {
    dx = px - lastX_, dy = py - lastY_;
    if (!SnapStep(dx, dy, shift))
      return;
    modifyFlag_ = true;
    if (sizedBand_->Vertical())
      sizedBand_->SetWidth(sizedBand_->Width() + dx);
    else
      sizedBand_->SetHeight(sizedBand_->Height() + dy);
    // The band cannot be dragged smaller than its contents. With objects reaching down to 80, a
    // height dragged to 60 is set back to 80 before the bands are stacked again.
    FitBandToChildren(sizedBand_);
    AdjustBands(true);
    lastX_ += dx, lastY_ += dy;
    Repaint();
    r = {sizedBand_->Left(), sizedBand_->Top(), sizedBand_->Width(), sizedBand_->Height()};
  } else if (editAction_ == waInsertObject && armed) {
    // Measured from the top left corner of the insertion and not from the last mouse position.
    // While dragging, dx and dy are therefore the whole size and are assigned; while hovering they
    // are a distance to move and are added.
    dx = px - insertion_.Left, dy = py - insertion_.Top;
    if (!SnapStep(dx, dy, shift))
      return;
    if (mouseDown_) {
      insertion_.Width = dx;
      insertion_.Height = dy;
    } else {
      insertion_.Left += dx;
      insertion_.Top += dy;
    }
    Repaint();
    r = {insertion_.Left, insertion_.Top, insertion_.Width, insertion_.Height};
  } else if (editAction_ == waInsertLine && armed) {
    // Hovering moves the start point; dragging moves the end point.
    dx = px - (insertion_.Left + (mouseDown_ ? insertion_.Width : 0));
    dy = py - (insertion_.Top + (mouseDown_ ? insertion_.Height : 0));
    if (!SnapStep(dx, dy, shift))
      return;
    // Here the distance runs from the present end point, so it is added to the size. The signs are
    // kept, since a line may be drawn in any direction.
    if (mouseDown_) {
      insertion_.Width += dx;
      insertion_.Height += dy;
      r = {insertion_.Left, insertion_.Top, insertion_.Width, insertion_.Height};
    } else {
      insertion_.Left += dx;
      insertion_.Top += dy;
      r = {insertion_.Left, insertion_.Top, 0, 0};
    }
    Repaint();
  } else if (mouseDown_ && editAction_ == waMove && !shift.Contains(ssShift)) {
    // Shift held down stops the move, so that a Shift click made to extend the selection does not
    // shift the objects.
    dx = px - lastX_, dy = py - lastY_;
    if (!SnapStep(dx, dy, shift))
      return;
    MoveStep(dx, dy);
    // A real step makes this a drag, and the text is no longer opened for editing on release.
    pendingInplace_ = nullptr;
    r = SelectionBounds();
  } else if (mouseDown_ && editAction_ == waResize) {
    dx = px - lastX_, dy = py - lastY_;
    if (!SnapStep(dx, dy, shift))
      return;
    ResizeStep(dx, dy);
    TqlxComponent *object = selection_->front();
    r = {object->Left(), object->Top(), object->Width(), object->Height()};
  } else if (mouseDown_ && editAction_ == waScale) {
    dx = px - lastX_, dy = py - lastY_;
    if (!SnapStep(dx, dy, shift))
      return;
    ScaleStep(dx, dy);
    r = SelectionBounds();
  } else if (mouseDown_ && editAction_ == waMoveGuide) {
    DragGuide(px, py, shift);
  } else if (mouseDown_ && editAction_ == waRubberBand) {
    // Follows the mouse without the grid. Width and height turn negative when dragged left or up;
    // FinishRubberBand puts the sides in order.
    selectionRect_.Width = x - selectionRect_.Left;
    selectionRect_.Height = y - selectionRect_.Top;
    Repaint();
  } else if (mouseDown_ && editAction_ == waContainer && !selection_->empty()) {
    dx = px - lastX_, dy = py - lastY_;
    if (!SnapStep(dx, dy, shift))
      return;
    // SnapStep only decides whether this move counts. The container gets the actual mouse
    // position, not the snapped distance.
    modifyFlag_ = true;
    selection_->front()->ContainerMouseMove(this, x, y);
    lastX_ += dx, lastY_ += dy;
    Repaint();
  }
  if (mouseDown_ && tool_ != dtHand)
    ScrollToPoint(x, y);
  ToolMouseMove(x, y);
  // While the mouse merely hovers over a page with something selected, no position is reported.
  if (!(SelectedCount() && !mouseDown_))
    NotifyPosition(r);
}

void TqlxDesignerWorkspace::MoveStep(double dx, double dy) {
  // The first step of dragging a single vertical band also selects the objects lying wholly
  // between its left and right edges, so they travel with it. modifyFlag_, set just below, keeps
  // this from happening again at the next step.
  if (!modifyFlag_ && selection_->size() == 1 && IsVerticalBand(selection_->front())) {
    TqlxComponent *band = selection_->front();
    for (TqlxComponent *object : *objects_)
      if (IsPrintable(object) && !IsBand(object) && object->AbsLeft() >= band->Left() - 0.0001 &&
          object->AbsLeft() + object->Width() <= band->Left() + band->Width() + 0.0001 && !IsSelected(object))
        selection_->push_back(object);
  }
  // A vertical band moves sideways only, and so does everything selected with it; ArrangePage pins
  // its top to 0 in any case.
  if (!selection_->empty() && IsVerticalBand(selection_->front()))
    dy = 0;
  modifyFlag_ = true;
  for (TqlxComponent *object : *selection_) {
    if (object == page_ || IsReportObject(object))
      continue;
    // A child whose parent moves goes along with it.
    bool parentMoves = false;
    for (TqlxComponent *p = object->Parent(); p && !parentMoves; p = p->Parent())
      parentMoves = IsSelected(p);
    if (parentMoves)
      continue;
    object->SetLeft(object->Left() + dx);
    const double top = object->Top() + dy;
    // An inherited object that would leave its band skips the vertical part of the step but keeps
    // the horizontal one.
    if (!LeavesItsBand(object, top))
      object->SetTop(top);
  }
  lastX_ += dx, lastY_ += dy;
  Repaint();
}

void TqlxDesignerWorkspace::ResizeStep(double dx, double dy) {
  modifyFlag_ = true;
  TqlxComponent *o = selection_->front();
  const TqlxFloatBounds b{o->Left(), o->Top(), o->Width(), o->Height()};
  double l = b.Left, t = b.Top, w = b.Width, h = b.Height;
  // A handle on the left or top moves that edge and takes the same amount off the size, so the
  // opposite edge stays put. Handle 6 with dx = 5 turns left 10, width 40 into left 15, width 35.
  switch (activeHandle_) {
  case 1:
  case 9:
    l += dx, w -= dx, t += dy, h -= dy;
    break;
  case 2:
  case 10:
    w += dx, h += dy;
    break;
  case 3:
    t += dy, w += dx, h -= dy;
    break;
  case 4:
    l += dx, w -= dx, h += dy;
    break;
  case 5:
    w += dx;
    break;
  case 6:
    l += dx, w -= dx;
    break;
  case 7:
    t += dy, h -= dy;
    break;
  case 8:
    h += dy;
    break;
  }
  // The object was pulled through its opposite edge. Left 10 and width 20 dragged by the right
  // handle with dx = -30 give width -10, then left 0 and width 10, and the drag goes on with
  // handle 6. Diagonal lines keep the negative size, which holds their direction.
  if (!IsDiagonalLine(o) && (w < 0 || h < 0)) {
    activeHandle_ = FlippedHandle(activeHandle_, w < 0, h < 0);
    cursor_ = HandleCursor(activeHandle_);
    if (w < 0)
      l += w, w = -w;
    if (h < 0)
      t += h, h = -h;
  }
  if (l < 0)
    l = 0;
  // An inherited object whose top would leave the band gets its old bounds back, the horizontal
  // change included.
  if (LeavesItsBand(o, t))
    l = b.Left, t = b.Top, w = b.Width, h = b.Height;
  if (auto *band = dynamic_cast<TqlxBand *>(o)) {
    // Children are placed relative to the band. When its top moves down by 10 they move up by 10
    // inside it and so stay where they were on the page.
    if (activeHandle_ == 1 || activeHandle_ == 3 || activeHandle_ == 7)
      for (TqlxComponent *child : band->Objects())
        child->SetTop(child->Top() - dy);
    o->SetBounds(l, t, w, h);
    // Before the restacking: the band first grows around its children, including those the shift
    // above pushed to a negative top, and the other bands then line up with the final height.
    FitBandToChildren(band);
    AdjustBands(true);
  } else {
    o->SetBounds(l, t, w, h);
  }
  lastX_ += dx, lastY_ += dy;
  Repaint();
}

void TqlxDesignerWorkspace::ScaleStep(double dx, double dy) {
  modifyFlag_ = true;
  // A step that would bring the right edge to the left one or beyond is ignored, so scaling never
  // turns the selection over.
  if (scaleRect_[2] + dx > scaleRect_[0])
    scaleRect_[2] += dx;
  if (scaleRect_[3] + dy > scaleRect_[1])
    scaleRect_[3] += dy;
  // A selection without width (or height) keeps that dimension as it is.
  const double startWidth = startScaleRect_[2] - startScaleRect_[0];
  const double startHeight = startScaleRect_[3] - startScaleRect_[1];
  // With a start from 100 to 300 and the right edge dragged to 400, kx is 300 / 200 = 1.5. An
  // object that began at 150 with width 40 lands at 175 with width 60.
  const double kx = startWidth > 0 ? (scaleRect_[2] - scaleRect_[0]) / startWidth : 1;
  const double ky = startHeight > 0 ? (scaleRect_[3] - scaleRect_[1]) / startHeight : 1;
  for (TqlxComponent *object : *selection_) {
    if (object == page_ || IsReportObject(object))
      continue;
    // Computing from the starting bounds each time keeps rounding errors from adding up over a
    // long drag.
    const TqlxSavedBounds &start = object->StartRect();
    double left = (start.Left - startScaleRect_[0]) * kx + startScaleRect_[0];
    double top = (start.Top - startScaleRect_[1]) * ky + startScaleRect_[1];
    // The result is in page coordinates, while an object in a band is placed relative to that
    // band.
    if (TqlxComponent *parent = object->Parent(); parent && IsBand(parent)) {
      left -= parent->Left();
      top -= parent->Top();
    }
    object->SetBounds(left, top, start.Width * kx, start.Height * ky);
  }
  lastX_ += dx, lastY_ += dy;
  Repaint();
}

void TqlxDesignerWorkspace::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (disableUpdate_)
    return;
  // Cleared before anything can return, so the carry ends with this release whichever button it
  // was. Carried objects still count as moved by the left button below.
  const bool carried = std::exchange(simulateMove_, false);
  virtualGuideObjects_.clear();
  virtualGuides_.clear();
  if (ToolMouseUp(button, x, y) || button != mbLeft)
    return;
  // Pasted objects put down are a change even where they were pasted.
  if (carried)
    modifyFlag_ = true;
  const std::vector<TqlxComponent *> before = *selection_;
  mouseDown_ = false;
  if (editAction_ == waMoveGuide)
    ReleaseGuide();
  // State 1 is an insertion made with the mouse button. One dragged in (state 2) is not finished
  // here.
  if (insertState_ == 1 && insertion_.ComponentClass)
    FinishInsertion();
  else if (editAction_ == waRubberBand)
    FinishRubberBand();
  // The steps of the drag add up unrounded sums; the bounds are rounded once, at the end.
  if (editAction_ == waMove || editAction_ == waResize || editAction_ == waScale)
    for (TqlxComponent *object : *selection_)
      if (object != page_ && !IsReportObject(object))
        object->SetBounds(RoundTo8(object->Left()), RoundTo8(object->Top()), RoundTo8(object->Width()),
                          RoundTo8(object->Height()));
  // Objects scaled beyond their band's bottom keep their band: it grows to
  // hold them, as its dragged edge stops at them.
  if (editAction_ == waScale)
    for (TqlxComponent *object : *selection_)
      if (auto *band = dynamic_cast<TqlxBand *>(object->Parent()); band && !band->Vertical())
        FitBandToChildren(band);
  if (editAction_ == waResizeBand && sizedBand_)
    sizedBand_->SetHeight(RoundTo8(sizedBand_->Height()));
  if (editAction_ == waContainer && !selection_->empty())
    selection_->front()->ContainerMouseUp(this, x, y);
  // Comes after all changes of size and place, because it gives each object to the band under its
  // top. An object scaled past its band's bottom would change bands if the band had not been grown
  // first.
  AdjustBands(true);
  if (*selection_ == before)
    Repaint();
  else
    SelectionChanged();
  NotifyModified();
  activeHandle_ = 0;
  // If the insertion is still armed after OnInsert, the action stays too and the next press
  // inserts again.
  if (!(insertState_ == 1 && insertion_.ComponentClass))
    editAction_ = waNone;
  NotifyPosition(SelectedCount() ? SelectionBounds() : TqlxFloatBounds{x / scale_, y / scale_, 0, 0});
  // Opened last, when selection and bands have settled. The pointer is emptied first, so a later
  // release cannot open the same text again.
  if (TqlxCustomMemoView *memo = std::exchange(pendingInplace_, nullptr))
    EditInPlace(memo);
}

void TqlxDesignerWorkspace::FinishInsertion() {
  double l = insertion_.Left, t = insertion_.Top, w = insertion_.Width, h = insertion_.Height;
  const bool line = qlx::IsClassKindOf(insertion_.ComponentClass, u"TqlxCustomLineView");
  // A line with other flags skips both branches and keeps its signs, as they say which way it
  // slants.
  if (line && insertion_.Flags == 0) {
    // Straight lines run from the smaller to the larger coordinate of their axis.
    if (std::abs(w) > std::abs(h)) {
      // The longer extent decides the axis. A drag from 100 with w = -50 and h = 3 gives left 50,
      // width 50 and height 3: the shorter extent merely loses its sign.
      if (w < 0)
        l += w, w = -w;
      h = std::abs(h);
    } else {
      if (h < 0)
        t += h, h = -h;
      w = std::abs(w);
    }
  } else if (!line) {
    // Too small a drag counts as a click and takes both default sizes: 2 by 50 becomes the default
    // width and height. A height of exactly 0 does not count as too small.
    if ((w >= 0 && w < 4) || (h > 0 && h < 4))
      w = insertion_.DefaultWidth, h = insertion_.DefaultHeight;
    if (w < 0)
      l += w, w = -w;
    if (h < 0)
      t += h, h = -h;
  }
  // OnInsert has no parameters, so the final rectangle must be in insertion_ before it is called.
  insertion_.Left = RoundTo8(l);
  insertion_.Top = RoundTo8(t);
  insertion_.Width = RoundTo8(w);
  insertion_.Height = RoundTo8(h);
  if (OnInsert)
    OnInsert();
}

void TqlxDesignerWorkspace::FinishRubberBand() {
  // The rubber band was recorded as shown on screen; dividing by the zoom makes it comparable with
  // the objects.
  double l = selectionRect_.Left / scale_, t = selectionRect_.Top / scale_;
  double r = (selectionRect_.Left + selectionRect_.Width) / scale_;
  double b = (selectionRect_.Top + selectionRect_.Height) / scale_;
  if (r < l)
    std::swap(l, r);
  if (b < t)
    std::swap(t, b);
  // Starts from nothing, which also removes the page selected by MouseDown. The page comes back at
  // the end if no object was touched.
  selection_->clear();
  for (TqlxComponent *object : *objects_) {
    if (!IsPrintable(object) || IsBand(object))
      continue;
    auto touches = [&](TqlxComponent *candidate) {
      const FloatRect o = AbsoluteBounds(candidate);
      // Partial overlap is enough, and edges that just meet count as touching.
      return !(o.Left > r || o.Right < l || o.Top > b || o.Bottom < t);
    };
    // A container gives what it holds, not itself.
    if (IsContainer(object)) {
      for (TqlxComponent *inner : object->ContainerObjects())
        if (inner->Visible() && touches(inner) && !IsSelected(inner))
          selection_->push_back(inner);
      continue;
    }
    if (!touches(object) || IsSelected(object))
      continue;
    // The bounds of a diagonal line cover far more than the line, so overlapping them is not
    // enough. Without width the line fills its bounds and needs no further test.
    if (IsDiagonalLine(object) && object->Width() != 0) {
      // Taken only when the band's corners do not all lie on one side of the line.
      const double x0 = object->AbsLeft(), y0 = object->AbsTop(), w = object->Width(), h = object->Height();
      int sides = 0;
      for (auto [cx, cy] : {std::pair{l, t}, {r, t}, {l, b}, {r, b}}) {
        // The sign tells on which side of the line a corner lies; bits 1 and 2 collect the sides,
        // and a corner on the line sets both. For a line from 0,0 to 10,10 a rectangle from 6,1 to
        // 8,3 has all corners positive, gives 1 and is passed over.
        const double side = (cx - x0) * h - (cy - y0) * w;
        sides |= side > 0 ? 1 : side < 0 ? 2 : 3;
      }
      if (sides != 3)
        continue;
    }
    selection_->push_back(object);
  }
  if (selection_->empty())
    selection_->push_back(page_);
}

void TqlxDesignerWorkspace::DblClick() {
  if (disableUpdate_ || tool_ != dtSelect)
    return;
  EditObject();
  // Makes the next MouseDown swallow its press, which would otherwise end the typing that
  // EditObject may just have started.
  dblClicked_ = true;
}

void TqlxDesignerWorkspace::MouseLeft() {
  // A drag goes on outside the workspace while the button is held.
  if (mouseDown_)
    return;
  if (editAction_ == waInsertObject || editAction_ == waInsertLine) {
    // Puts the preview far out of sight. A whole number of grid steps keeps it on the grid, since
    // aligned moves only add whole steps to this position.
    insertion_.Left = -1000 * gridX_;
    insertion_.Top = -1000 * gridY_;
    Repaint();
  }
  // Something dragged in and out again is given up; an insertion of state 1 stays armed for when
  // the mouse returns.
  if (insertState_ == 2)
    SetInsertion(nullptr, 0, 0, 0);
}

// Arms the insertion of a class, or disarms it when cls is null. The size is stored twice because
// a drag overwrites Width and Height, while FinishInsertion needs the defaults for a mere click.
void TqlxDesignerWorkspace::SetInsertion(const TClassInfo *cls, int flags, double width, double height) {
  insertion_ = {};
  insertion_.ComponentClass = cls;
  insertion_.Flags = flags;
  insertion_.Width = insertion_.DefaultWidth = width;
  insertion_.Height = insertion_.DefaultHeight = height;
  virtualGuideObjects_ = *objects_;
  if (!cls) {
    insertState_ = 0;
    editAction_ = waNone;
    cursor_ = wcDefault;
    return;
  }
  insertState_ = 1;
  if (qlx::IsClassKindOf(cls, u"TqlxCustomLineView")) {
    cursor_ = wcCross;
    editAction_ = waInsertLine;
    // Aligned moves add whole grid steps to this start, so its offset lasts. On a character grid
    // the half step keeps line ends in the middle of the cells; on other grids they fall on the
    // grid.
    const double part = gridKind_ == gkCharacters ? 0.5 : 1;
    insertion_.Left = -gridX_ * part;
    insertion_.Top = -gridY_ * part;
  } else {
    cursor_ = wcCross;
    editAction_ = waInsertObject;
    insertion_.Left = -1000 * gridX_;
    insertion_.Top = -1000 * gridY_;
  }
}

void TqlxDesignerWorkspace::SetDragInsertion(const TClassInfo *cls, double width, double height) {
  SetInsertion(cls, 0, width, height);
  // SetInsertion has just set state 1. State 2 keeps MouseUp from finishing the insertion and lets
  // MouseLeft cancel it; with a null class it stays disarmed.
  if (cls)
    insertState_ = 2;
}

// --- Keyboard ----------------------------------------------------------------------------------------------

void TqlxDesignerWorkspace::KeyDown(int key, TShiftState shift) {
  if (disableUpdate_)
    return;
  // Alt pressed over a text shows at once that a click edits it.
  if (shift.Contains(ssAlt))
    MouseMove(shift, hoverX_, hoverY_);
  int dx = 0, dy = 0;
  switch (key) {
  case Qt::Key_Escape:
    // Esc puts carried pasted objects away again: the carry is no change of its own.
    if (simulateMove_) {
      // Both flags must be down before MouseUp, which would otherwise record the carry as a
      // change. It ends the drag first; then the pasted objects, still selected, are deleted.
      simulateMove_ = modifyFlag_ = false;
      MouseUp(mbLeft, {}, 0, 0);
      DeleteObjects();
    }
    return;
  case Qt::Key_Tab:
    SelectNext();
    return;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    EditObject();
    return;
  case Qt::Key_Delete:
    DeleteObjects();
    return;
  case Qt::Key_Left:
    dx = -1;
    break;
  case Qt::Key_Up:
    dy = -1;
    break;
  case Qt::Key_Right:
    dx = 1;
    break;
  case Qt::Key_Down:
    dy = 1;
    break;
  default:
    return;
  }
  // Only the arrow keys get here. Ctrl goes before Shift and Shift before Alt: Ctrl moves by one
  // unit, Ctrl with Shift or on a character grid by a grid step, Shift alone resizes, Alt snaps to
  // a neighbour, and a bare arrow selects one.
  if (shift.Contains(ssCtrl))
    MoveSelection(dx, dy, !(shift.Contains(ssShift) || gridKind_ == gkCharacters));
  else if (shift.Contains(ssShift))
    ResizeSelection(dx, dy);
  else if (shift.Contains(ssAlt))
    SnapToNeighbour(dx, dy);
  else
    SelectNeighbour(dx, dy);
  AdjustBands(true);
}

void TqlxDesignerWorkspace::KeyUp(int, TShiftState) {
  // Changes made by keys are reported on release; KeyDown itself does not report them.
  if (!disableUpdate_)
    NotifyModified();
}

void TqlxDesignerWorkspace::MoveSelection(int dx, int dy, bool byPixel) {
  if (SelectedCount() == 0)
    return;
  // The step is added, not aligned: with a grid of 8 an object at 13 goes to 21, not to 16.
  const double stepX = byPixel ? 1 : gridX_, stepY = byPixel ? 1 : gridY_;
  for (TqlxComponent *object : *selection_) {
    bool parentMoves = false;
    // An object inside a selected parent is skipped, since its position is relative to the parent
    // and it would move twice.
    for (TqlxComponent *p = object->Parent(); p && !parentMoves; p = p->Parent())
      parentMoves = IsSelected(p);
    if (object == page_ || IsReportObject(object) || parentMoves)
      continue;
    object->SetLeft(RoundTo8(object->Left() + dx * stepX));
    const double top = RoundTo8(object->Top() + dy * stepY);
    if (!LeavesItsBand(object, top))
      object->SetTop(top);
  }
  modifyFlag_ = true;
  NotifyPosition(SelectionBounds());
  Repaint();
}

void TqlxDesignerWorkspace::ResizeSelection(int dx, int dy) {
  if (SelectedCount() == 0)
    return;
  for (TqlxComponent *object : *selection_) {
    if (object == page_ || IsReportObject(object))
      continue;
    const double w = RoundTo8(object->Width() + dx * gridX_), h = RoundTo8(object->Height() + dy * gridY_);
    // If either size would fall below zero the object is left as it is; zero itself is allowed.
    if (w >= 0 && h >= 0) {
      object->SetWidth(w);
      object->SetHeight(h);
      // A band keeps room for what it holds, as when its edge is dragged.
      if (auto *band = dynamic_cast<TqlxBand *>(object))
        FitBandToChildren(band);
    }
  }
  modifyFlag_ = true;
  NotifyPosition(SelectionBounds());
  Repaint();
}

void TqlxDesignerWorkspace::SelectNext() {
  if (SelectedCount() != 1)
    return;
  TqlxComponent *object = selection_->front();
  TqlxComponent *next = nullptr;
  // From a band the selection goes down to its first object. Anything else steps through its
  // siblings and wraps from the last to the first, so Tab does not lead from an object back up to
  // its band.
  if (IsBand(object) && !object->Objects().empty()) {
    next = object->Objects().front();
  } else if (TqlxComponent *parent = object->Parent()) {
    const auto &siblings = parent->Objects();
    auto it = std::find(siblings.begin(), siblings.end(), object);
    next = (it == siblings.end() || it + 1 == siblings.end()) ? siblings.front() : *(it + 1);
  }
  if (!next)
    return;
  SelectOnly(next);
  NotifyPosition(SelectionBounds());
  SelectionChanged();
}

namespace {

// The candidates that lie in the direction's strip, by their primary distance.
struct TNeighbourSearch {
  FloatRect s;
  int dx, dy;
  // True when the candidate overlaps the selected object across the direction and does not lie
  // wholly behind it. Touching edges count. One of dx and dy is expected to be 0; the last case is
  // upwards.
  bool InStrip(const FloatRect &c) const {
    if (dx > 0)
      return c.Right >= s.Left && c.Top <= s.Bottom && c.Bottom >= s.Top;
    if (dx < 0)
      return c.Left <= s.Right && c.Top <= s.Bottom && c.Bottom >= s.Top;
    if (dy > 0)
      return c.Bottom >= s.Top && c.Left <= s.Right && c.Right >= s.Left;
    return c.Top <= s.Bottom && c.Left <= s.Right && c.Right >= s.Left;
  }
  // Measured between the same sides of both objects, not across the gap: going right, left edges
  // at 10 and 60 give 50. A candidate that begins further back gives a negative value.
  double Primary(const FloatRect &c) const {
    if (dx > 0)
      return c.Left - s.Left;
    if (dx < 0)
      return s.Right - c.Right;
    if (dy > 0)
      return c.Top - s.Top;
    return s.Bottom - c.Bottom;
  }
};

// Two dot-matrix texts keep a character cell between them where one of the
// sides that face each other carries a frame line, which takes a cell itself.
double DotMatrixGap(TqlxComponent *self, TqlxComponent *neighbour, int dx, int dy) {
  auto *s = dynamic_cast<TqlxDMPMemoView *>(self);
  auto *n = dynamic_cast<TqlxDMPMemoView *>(neighbour);
  if (!s || !n)
    return 0;
  const TqlxFrameTypes st = s->Frame()->Typ(), nt = n->Frame()->Typ();
  // Moving right puts the object to the left of its neighbour, so its right side faces the
  // neighbour's left one. The other directions pair up in the same way.
  if (dx > 0)
    return st.Contains(ftRight) || nt.Contains(ftLeft) ? qx1CharX : 0;
  if (dx < 0)
    return st.Contains(ftLeft) || nt.Contains(ftRight) ? qx1CharX : 0;
  if (dy > 0)
    return st.Contains(ftBottom) || nt.Contains(ftTop) ? qx1CharY : 0;
  return st.Contains(ftTop) || nt.Contains(ftBottom) ? qx1CharY : 0;
}

} // namespace

void TqlxDesignerWorkspace::SelectNeighbour(int dx, int dy) {
  if (SelectedCount() != 1)
    return;
  TqlxComponent *self = selection_->front();
  const TNeighbourSearch search{AbsoluteBounds(self), dx, dy};
  const FloatRect &s = search.s;
  // Multiplying by the workspace's size makes objects outside the strip a second choice: with
  // 1800, one that is 10 away scores 18000, behind one in the strip at 700.
  const double weight = WorkspaceWidth() + WorkspaceHeight();
  TqlxComponent *best = nullptr;
  double bestScore = 1e10;
  for (TqlxComponent *object : *objects_) {
    if (object == self || !IsPrintable(object) || IsBand(object))
      continue;
    const FloatRect c = AbsoluteBounds(object);
    double score;
    if (search.InStrip(c)) {
      score = search.Primary(c);
      // An object with the same top left corner is passed over when it is no further on in the
      // direction.
      if (score <= 0 && c.Left == s.Left && c.Top == s.Top)
        continue;
    } else {
      double q, r;
      if (dx != 0) {
        // q is the gap sideways and r the gap up or down, whatever the direction.
        q = dx > 0 ? c.Left - s.Right : s.Left - c.Right;
        r = c.Top <= s.Top ? s.Top - c.Bottom : c.Top - s.Bottom;
      } else {
        r = dy > 0 ? c.Top - s.Bottom : s.Top - c.Bottom;
        q = c.Left <= s.Left ? s.Left - c.Right : c.Left - s.Right;
      }
      const bool inHalfPlane = dx > 0 ? c.Right >= s.Left : dx < 0 ? c.Left <= s.Right : dy > 0 ? c.Bottom >= s.Top : c.Top <= s.Bottom;
      // Outside the strip the gap along the direction must be at least as large as the one across
      // it. Going right, q = 30 and r = 50 is refused.
      if (!inHalfPlane || (dx != 0 && q < r) || (dy != 0 && r < q) || (q == 0 && r == 0))
        continue;
      score = std::sqrt(q * q + r * r) * weight;
    }
    if (score < bestScore) {
      bestScore = score;
      best = object;
    }
  }
  if (!best)
    return;
  SelectOnly(best);
  NotifyPosition(SelectionBounds());
  SelectionChanged();
}

// Moves the selected object up against the nearest one in the direction. Only the strip is
// searched, so the object never snaps to something it would pass by.
void TqlxDesignerWorkspace::SnapToNeighbour(int dx, int dy) {
  if (SelectedCount() != 1)
    return;
  TqlxComponent *self = selection_->front();
  const TNeighbourSearch search{AbsoluteBounds(self), dx, dy};
  TqlxComponent *nearest = nullptr;
  double best = 1e10;
  for (TqlxComponent *object : *objects_) {
    if (object == self || !IsPrintable(object) || IsBand(object))
      continue;
    const FloatRect c = AbsoluteBounds(object);
    if (!search.InStrip(c))
      continue;
    const double distance = search.Primary(c);
    // Objects that begin level with the selected one or behind it are ignored, as there is no way
    // forward to them.
    if (distance > 0 && distance < best) {
      best = distance;
      nearest = object;
    }
  }
  if (!nearest)
    return;
  // Placed against the neighbour in page coordinates, written back relative to the own parent.
  const double gap = DotMatrixGap(self, nearest, dx, dy);
  const double gapX = dx != 0 ? gap : 0, gapY = dy != 0 ? gap : 0;
  // The difference between page and own position is the parent's origin, however deeply the object
  // is nested.
  const double parentLeft = self->AbsLeft() - self->Left(), parentTop = self->AbsTop() - self->Top();
  const FloatRect n = AbsoluteBounds(nearest);
  // With the neighbour's left edge at 200, an own width of 50, no gap and the parent at 20, the
  // new left is 130, which puts the right edge at 200 on the page.
  if (dx > 0)
    self->SetLeft(RoundTo8(n.Left - self->Width() - gapX - parentLeft));
  else if (dx < 0)
    self->SetLeft(RoundTo8(n.Right + gapX - parentLeft));
  else if (const double top = RoundTo8(dy > 0 ? n.Top - self->Height() - gapY - parentTop : n.Bottom + gapY - parentTop);
           !LeavesItsBand(self, top))
    self->SetTop(top);
  modifyFlag_ = true;
  NotifyPosition(SelectionBounds());
  Repaint();
}
