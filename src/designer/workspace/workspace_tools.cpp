// The designer's tools on the workspace (hand, zoom, text, format painter),
// container objects and in-place text editing.
#include "designer/workspace/designer_workspace.h"

#include "designer/workspace/workspace_objects.h"
#include "report/objects/bands.h"
#include "report/objects/dot_matrix_objects.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns mouse input on the workspace into scrolling, zooming, new text objects and copied
// formatting, and opens and closes in-place editing. A press stores its start in shared state
// (handX_ and handY_, or selectionRect_ with editAction_) and sets mouseDown_; the release acts
// only if that flag was set. Pointer positions are workspace pixels, and dividing by scale_ gives
// the units the objects are measured in. Scrolling, scale changes, insertion and the editor itself
// go through callbacks that are tested before use, since they may be unset.
TqlxWorkspaceCursor ToolCursor(TqlxWorkspaceTool tool) {
  switch (tool) {
  case dtHand:
    return wcHand;
  case dtZoom:
    return wcZoom;
  case dtText:
    return wcText;
  case dtFormat:
    return wcFormat;
  default:
    return wcDefault;
  }
}

} // namespace

void TqlxDesignerWorkspace::SetTool(TqlxWorkspaceTool value) {
  tool_ = value;
  cursor_ = ToolCursor(value);
}

// With a handler set, scale_ changes only if the handler does it, so callers read scale_ again
// afterwards instead of counting on value.
void TqlxDesignerWorkspace::RequestScale(double value) {
  if (OnScaleRequest)
    OnScaleRequest(value);
  else
    scale_ = value;
}

// --- Tools -------------------------------------------------------------------------------------------------

bool TqlxDesignerWorkspace::ToolMouseDown(TMouseButton button, int x, int y) {
  switch (tool_) {
  case dtHand:
    handX_ = x, handY_ = y;
    mouseDown_ = true;
    return true;
  case dtZoom:
  case dtText:
    // Zoom accepts the other buttons as well, because ZoomAt zooms out with them.
    if (tool_ == dtText && button != mbLeft)
      return false;
    mouseDown_ = true;
    editAction_ = waRubberBand;
    // The band starts without size, so a release with no drag stays under the 5-pixel limits and
    // counts as a click.
    selectionRect_ = {double(x), double(y), 0, 0};
    return true;
  case dtFormat:
    editAction_ = waNone;
    mouseDown_ = true;
    return true;
  default:
    return false;
  }
}

void TqlxDesignerWorkspace::ToolMouseMove(int x, int y) {
  if (tool_ == dtSelect)
    return;
  cursor_ = ToolCursor(tool_);
  if (tool_ != dtHand || !mouseDown_ || !ScrollPosition || !SetScrollPosition)
    return;
  // The page follows the hand; where the view cannot scroll further, the hand
  // starts again from where it is.
  const QPoint before = ScrollPosition();
  // x and y are relative to the workspace, which moves with the scroll, so the grab point stays
  // valid after a successful scroll. Grabbed at 100 and moved to 110, position 50 becomes 40; the
  // pointer is then over 100 again.
  SetScrollPosition({before.x() - (x - handX_), before.y() - (y - handY_)});
  const QPoint after = ScrollPosition();
  if (after.x() == before.x())
    handX_ = x;
  if (after.y() == before.y())
    handY_ = y;
}

void TqlxDesignerWorkspace::ScrollToPoint(int x, int y) {
  if (!ScrollPosition || !SetScrollPosition || !ClientSize)
    return;
  // The point in the view's coordinates: the workspace starts after the margins.
  const int vx = x + RoundPixel(margins_[0] * scale_), vy = y + RoundPixel(margins_[1] * scale_);
  const QPoint position = ScrollPosition();
  const QSize client = ClientSize();
  QPoint target = position;
  // Scrolls just far enough to bring the point to the nearest edge. With a client width of 800 at
  // position 100, a point at 950 gives 150, one at 60 gives 60, and one at 500 changes nothing.
  if (vx > position.x() + client.width())
    target.setX(vx - client.width());
  else if (vx < position.x())
    target.setX(vx);
  if (vy > position.y() + client.height())
    target.setY(vy - client.height());
  else if (vy < position.y())
    target.setY(vy);
  if (target != position)
    SetScrollPosition(target);
}

bool TqlxDesignerWorkspace::ToolMouseUp(TMouseButton button, int x, int y) {
  if (tool_ == dtSelect)
    return false;
  // Both values are copied first: the flag is cleared before the tools run, and the zoom still
  // needs the band as it was at release.
  const bool wasDown = mouseDown_;
  const TqlxFloatBounds band = selectionRect_;
  mouseDown_ = false;
  if (tool_ == dtHand)
    return false;
  editAction_ = waNone;
  if (wasDown) {
    // TextToolUp takes pixels and divides by scale_ itself, while FormatToolUp expects units.
    if (tool_ == dtZoom)
      ZoomAt(button, band);
    else if (tool_ == dtText)
      TextToolUp(x, y);
    else if (tool_ == dtFormat)
      FormatToolUp(x / scale_, y / scale_);
  }
  Repaint();
  // The text tool finishes on its own; the others end as any release does.
  return tool_ == dtText;
}

void TqlxDesignerWorkspace::ZoomAt(TMouseButton button, const TqlxFloatBounds &b) {
  // A drag to the left or upwards leaves a negative width or height, so the corner and size are
  // normalised.
  const double left = std::min(b.Left, b.Left + b.Width), top = std::min(b.Top, b.Top + b.Height);
  const double width = std::abs(b.Width), height = std::abs(b.Height);
  const QSize client = ClientSize ? ClientSize() : QSize();
  // The paper's margin in units, as the sheet places the workspace inside it.
  double marginLeft = margins_[0], marginTop = margins_[1];
  if (auto *page = dynamic_cast<TqlxReportPage *>(page_)) {
    marginLeft = page->LeftMargin() * qx01cm;
    marginTop = page->TopMargin() * qx01cm;
  }
  // The band was measured at the old scale, and RequestScale may change scale_, so the old value
  // is kept to convert the band to units.
  const double old = scale_;
  if (width > 5 && height > 5) {
    const double cw = client.width() - 16, ch = client.height() - 16;
    if (cw <= 0 || ch <= 0)
      return;
    // The tighter side decides, so the whole band fits. A 200 by 100 band with cw 800 and ch 600
    // compares 0.25 with 0.17 and scales by 800 / 200 = 4.
    RequestScale(width / cw >= height / ch ? cw / width * old : ch / height * old);
    if (SetScrollPosition)
      SetScrollPosition({RoundPixel((left / old + marginLeft) * scale_), RoundPixel((top / old + marginTop) * scale_)});
    return;
  }
  // Steps are whole from 1 up and quarters below: 1 goes to 2 and 0.75 to 1; outwards, 2 goes to 1
  // and 0.5 to 0.25, where it stops.
  if (button == mbLeft)
    RequestScale(old + (old >= 1 ? 1 : 0.25));
  else if (old >= 2)
    RequestScale(old - 1);
  else if (old > 0.4)
    RequestScale(old - 0.25);
  // Puts the clicked point in the middle of the view, even when the scale stayed at its lower
  // limit.
  if (SetScrollPosition)
    SetScrollPosition({RoundPixel((b.Left / old + marginLeft) * scale_) - client.width() / 2,
                       RoundPixel((b.Top / old + marginTop) * scale_) - client.height() / 2});
}

TqlxCustomMemoView *TqlxDesignerWorkspace::MemoAt(double x, double y) const {
  // Searched from the end, so where text objects overlap the later one in objects_ wins. Other
  // kinds of object are passed over, even when they cover the point.
  for (auto it = objects_->rbegin(); it != objects_->rend(); ++it)
    if (auto *memo = dynamic_cast<TqlxCustomMemoView *>(*it)) {
      const FloatRect r = AbsoluteBounds(memo);
      if (x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom)
        return memo;
    }
  return nullptr;
}

void TqlxDesignerWorkspace::TextToolUp(double x, double y) {
  double l = std::min(selectionRect_.Left, selectionRect_.Left + selectionRect_.Width) / scale_;
  double t = std::min(selectionRect_.Top, selectionRect_.Top + selectionRect_.Height) / scale_;
  double r = std::max(selectionRect_.Left, selectionRect_.Left + selectionRect_.Width) / scale_;
  double b = std::max(selectionRect_.Top, selectionRect_.Top + selectionRect_.Height) / scale_;
  // Measured in pixels before scaling, so the limit feels the same at every zoom; one short side
  // is enough to make it a click.
  if (std::abs(selectionRect_.Width) < 5 || std::abs(selectionRect_.Height) < 5) {
    // A click edits the text object under it.
    if (TqlxCustomMemoView *memo = MemoAt(x / scale_, y / scale_))
      EditInPlace(memo);
    return;
  }
  if (gridAlign_) {
    // Both edges snap towards zero. On a grid of 10, 17 to 34 becomes 10 to 30, while 12 to 18
    // collapses to no width and inserts nothing.
    l = std::trunc(l / gridX_) * gridX_, r = std::trunc(r / gridX_) * gridX_;
    t = std::trunc(t / gridY_) * gridY_, b = std::trunc(b / gridY_) * gridY_;
  }
  if (r - l <= 0 || b - t <= 0)
    return;
  const TClassInfo &cls =
      PageKindOf(page_) == pkDotMatrix ? TqlxDMPMemoView::StaticClassInfo() : TqlxMemoView::StaticClassInfo();
  SetInsertion(&cls, 0, r - l, b - t);
  insertion_.Left = RoundTo8(l);
  insertion_.Top = RoundTo8(t);
  if (OnInsert)
    OnInsert();
  // An insertion still pending here, for instance because OnInsert is unset, is cancelled so that
  // it does not outlive the release.
  if (insertState_ != 0)
    SetInsertion(nullptr, 0, 0, 0);
  cursor_ = ToolCursor(tool_);
  AdjustBands(true);
  // Relies on the insertion leaving the new object first in the selection.
  if (!selection_->empty())
    if (auto *memo = dynamic_cast<TqlxCustomMemoView *>(selection_->front()))
      EditInPlace(memo);
}

void TqlxDesignerWorkspace::FormatToolUp(double x, double y) {
  // Only the first selected object serves as the source, and it must be a text object.
  auto *source = selection_->empty() ? nullptr : dynamic_cast<TqlxCustomMemoView *>(selection_->front());
  if (!source)
    return;
  TqlxCustomMemoView *target = MemoAt(x, y);
  if (!target || target == source || target->Restrictions().Contains(rfDontModify))
    return;
  target->SetColor(source->Color());
  target->SetFont(source->Font());
  target->SetFrame(source->Frame());
  target->SetBrushStyle(source->BrushStyle());
  target->SetHAlign(source->HAlign());
  target->SetVAlign(source->VAlign());
  // The look is now the source's: a style name kept would put the style's
  // look back when the template is read again.
  target->SetStyle(QString());
  modifyFlag_ = true;
  NotifyModified();
}

// --- In-place editing --------------------------------------------------------------------------------------

void TqlxDesignerWorkspace::EditInPlace(TqlxCustomMemoView *object) {
  // A text its restrictions protect is never opened for typing, whichever way the edit was asked for.
  if (!object || object->Restrictions().Contains(rfDontModify) || object->Restrictions().Contains(rfDontEdit))
    return;
  // Set before OnInplaceEdit runs, because InplaceEditorText reads the text from it.
  inplaceObject_ = object;
  const int left = RoundPixel(object->AbsLeft() * scale_), top = RoundPixel(object->AbsTop() * scale_);
  // The editor's rectangle in pixels; FinishInplaceEdit compares the final size with it to tell
  // whether the editor was resized.
  inplaceStart_ = {left, top, left + RoundPixel(object->Width() * scale_ + 1), top + RoundPixel(object->Height() * scale_ + 1)};
  SelectOnly(object);
  SelectionChanged();
  if (OnInplaceEdit)
    OnInplaceEdit();
}

QString TqlxDesignerWorkspace::InplaceEditorText() const {
  if (!inplaceObject_)
    return {};
  QString text = inplaceObject_->Text();
  // Only one closing line break is dropped; further blank lines at the end stay.
  if (text.endsWith("\r\n"))
    text.chop(2);
  return text;
}

void TqlxDesignerWorkspace::FinishInplaceEdit(bool modified, const QString &text, int width, int height) {
  TqlxCustomMemoView *object = inplaceObject_;
  // Cleared on every path, so a cancelled edit ends too and a second call finds no object to
  // change.
  inplaceObject_ = nullptr;
  if (!object || !modified) {
    Repaint();
    return;
  }
  object->SetText(text);
  // The editor grew with the text; the object takes the grown size.
  if (width != inplaceStart_.Width())
    object->SetWidth(RoundTo8((width + 5) / scale_));
  if (height != inplaceStart_.Height())
    object->SetHeight(RoundTo8((height + 5) / scale_));
  modifyFlag_ = true;
  NotifyModified();
  Repaint();
}
