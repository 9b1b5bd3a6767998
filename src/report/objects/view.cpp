// The visual object base: properties, the pixel rectangle and background,
// expression expansion in TagStr and URL, and the prepared-page attributes.
#include "report/objects/view.h"

#include "platform/graphics/canvas.h"
#include "platform/rtl/property_metadata.h"
#include "report/data/data_set.h"
#include "report/data/report_hooks.h"
#include "report/text/bracketed_text.h"
#include "report/text/layout_rounding.h"

using qlx::layout::RoundInt;

// Supplies what printable objects share: streamed properties, pixel geometry, background and the
// expansion of expressions while printing. Draw first turns the model position into the pixel
// fields x_ to dy_, which DrawBackground and DrawFrame then read, so neither may run before
// PrepareCanvasRect. In printing, SaveForPrint keeps the TagStr and URL templates, FetchData
// overwrites them with expanded text, and RestoreAfterPrint puts the templates back for the next
// print.
const TEnumInfo &GetEnumInfo(TqlxAlign) {
  static const TEnumInfo info("TqlxAlign", {"baNone", "baLeft", "baRight", "baCenter", "baWidth", "baBottom", "baClient"});
  return info;
}

const TEnumInfo &GetEnumInfo(TqlxShiftMode) {
  static const TEnumInfo info("TqlxShiftMode", {"smDontShift", "smAlways", "smWhenOverlapped"});
  return info;
}

const TClassInfo &TqlxView::StaticClassInfo() {
  using T = TqlxView;
  // Built once, on the first call. A value given by Default has to match the member's initial
  // value in the class, since streaming may omit a property that equals its default.
  static const TClassInfo info =
      TClassBuilder<T, TqlxReportComponent>("TqlxView")
          .Property("Align", &T::Align, &T::SetAlign)
          .Default(baNone)
          .Property("Printable", &T::Printable, &T::SetPrintable)
          .Default(true)
          .Property("ShiftMode", &T::ShiftMode, &T::SetShiftMode)
          .Default(smAlways)
          .Property("Left", &T::Left, &T::SetLeft)
          .Property("Top", &T::Top, &T::SetTop)
          .Property("Width", &T::Width, &T::SetWidth)
          .Property("Height", &T::Height, &T::SetHeight)
          .Property("GroupIndex", &T::GroupIndex, &T::SetGroupIndex)
          .Default(0)
          .Property("Restrictions", &T::Restrictions, &T::SetRestrictions)
          .Default(TqlxRestrictions())
          .Property("Visible", &T::Visible, &T::SetVisible)
          .Default(true)
          .Event("OnAfterData", "TqlxNotifyEvent", &T::OnAfterData, &T::SetOnAfterData)
          .Event("OnAfterPrint", "TqlxNotifyEvent", &T::OnAfterPrint, &T::SetOnAfterPrint)
          .Event("OnBeforePrint", "TqlxNotifyEvent", &T::OnBeforePrint, &T::SetOnBeforePrint)
          .Event("OnPreviewClick", "TqlxPreviewClickEvent", &T::OnPreviewClick, &T::SetOnPreviewClick)
          .Event("OnPreviewDblClick", "TqlxPreviewClickEvent", &T::OnPreviewDblClick, &T::SetOnPreviewDblClick)
          .Property("Hint", &T::Hint, &T::SetHint)
          .Property("ShowHint", &T::ShowHint, &T::SetShowHint)
          .Default(false)
          .Abstract();
  return info;
}

// A view hears of its data set through the data set's free-notification link,
// not by listening to every insert and removal of the report.
TqlxView::TqlxView(TComponent *owner) : TqlxReportComponent(owner) {
  TqlxComponentStyle style = ComponentStyle();
  style.Include(sfDefaultDiff);
  SetComponentStyle(style);
}

TqlxView::~TqlxView() = default;

void TqlxView::Notification(TComponent *component, TOperation operation) {
  TqlxReportComponent::Notification(component, operation);
  // Without this the link would keep pointing at a data set that has been destroyed.
  if (operation == opRemove)
    dataSet_.Removed(component);
}

// --- Drawing ----------------------------------------------------------------------

void TqlxView::Draw(TCanvas *canvas, double scaleX, double scaleY, double offsetX, double offsetY) {
  PrepareCanvasRect(canvas, scaleX, scaleY, offsetX, offsetY);
  DrawBackground();
  DrawFrame();
}

void TqlxView::PrepareCanvasRect(TCanvas *canvas, double scaleX, double scaleY, double offsetX, double offsetY) {
  canvas_ = canvas;
  scaleX_ = scaleX;
  scaleY_ = scaleY;
  offsetX_ = offsetX;
  offsetY_ = offsetY;
  // Each of AbsLeft and AbsTop walks the parents: found once.
  const double left = AbsLeft(), top = AbsTop();
  x_ = RoundInt(offsetX + scaleX * left);
  y_ = RoundInt(offsetY + scaleY * top);
  // The far edge is rounded from the summed position, not from a rounded width, so objects that
  // touch in the model also touch in pixels. At scale 1 and offset 0, Left 10.4 and Width 10.4
  // give x_ 10 and x1_ 21, and a neighbour with Left 20.8 starts at 21 too.
  x1_ = RoundInt(offsetX + scaleX * (left + Width()));
  y1_ = RoundInt(offsetY + scaleY * (top + Height()));
  // The shadow lies inside the object's own size: the rectangle shrinks to make room for it at the
  // right and bottom. dx_ and dy_ are taken afterwards and so exclude the shadow.
  if (frame_.DropShadow()) {
    x1_ -= RoundInt(scaleX * frame_.ShadowWidth());
    y1_ -= RoundInt(scaleY * frame_.ShadowWidth());
  }
  dx_ = x1_ - x_;
  dy_ = y1_ - y_;
  frameWidth_ = RoundInt(scaleX * frame_.Width());
}

void TqlxView::DrawBackground() {
  canvas_->Brush()->SetStyle(brushStyle_);
  // The fill is solid whatever the brush style; a hatch goes over it below. A transparent colour
  // skips the fill, so what lies beneath stays visible.
  if (color_ != clTransparent) {
    canvas_->Brush()->SetStyle(bsSolid);
    canvas_->Brush()->SetColor(color_);
    canvas_->FillRect(Rect(x_, y_, x1_, y1_));
  }
  // The range test relies on the hatch styles standing together in TBrushStyle, from bsHorizontal
  // to bsDiagCross.
  if (brushStyle_ >= bsHorizontal && brushStyle_ <= bsDiagCross) {
    TBrush hatch;
    hatch.SetStyle(brushStyle_);
    hatch.SetColor(frame_.Color());
    TBrush saved;
    // A copy is needed because SetBrush replaces the settings of the canvas brush; the copy
    // restores them after the hatch.
    saved.Assign(canvas_->Brush());
    canvas_->SetBrush(&hatch);
    canvas_->Rectangle(x_, y_, x1_ + 1, y1_ + 1);
    canvas_->SetBrush(&saved);
  }
}

// --- Printing -------------------------------------------------------------------

void TqlxView::SaveForPrint() {
  TqlxReportComponent::SaveForPrint();
  // FetchData replaces both texts in place, so without these copies the expressions would be lost
  // after the first print and later records would repeat its values.
  savedTagStr_ = tagStr_;
  savedURL_ = url_;
  if (IqlxReportHooks *hooks = ReportHooks(this))
    hooks->SetSelfObject(this);
}

void TqlxView::RestoreAfterPrint() {
  TqlxReportComponent::RestoreAfterPrint();
  tagStr_ = savedTagStr_;
  url_ = savedURL_;
}

void TqlxView::ExpandExpressions(QString &text) const {
  // Mostly empty (tags, links): then there is no report to ask.
  if (!text.contains(u'['))
    return;
  IqlxReportHooks *hooks = ReportHooks(this);
  if (!hooks)
    return;
  qsizetype i = 0;
  while ((i = text.indexOf('[', i)) >= 0) {
    // Both positions start at the bracket found and are moved by GetBracketedText to the pair's
    // opening and closing brackets.
    int start = int(i), end = int(i);
    QString expression = GetBracketedText(text, "[", "]", start, end);
    // An empty pair stays as written and the scan goes on after it.
    if (expression.isEmpty() && IsClosedBracket(start, end, "[", expression, "]")) {
      i = end + 1;
      continue;
    }
    if (expression.isEmpty() || text.at(end) != ']')
      return;
    text.remove(start, end - start + 1);
    QString value = VarToStr(hooks->Calc(expression));
    text.insert(start, value);
    // For "A[x]B" with the value 10, start is 1 and end is 3: three characters go, "10" comes in,
    // and the scan resumes at 3, on the "B".
    i = start + value.size();
  }
}

void TqlxView::FetchData() {
  ExpandExpressions(tagStr_);
  ExpandExpressions(url_);
}
