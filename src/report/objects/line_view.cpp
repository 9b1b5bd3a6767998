// The line object: orientation of straight lines, diagonals and arrow heads.
#include "report/objects/line_view.h"

#include "platform/graphics/canvas.h"
#include "platform/rtl/property_metadata.h"
#include "report/resources/resources.h"
#include "report/text/layout_rounding.h"

#include <algorithm>
#include <cmath>

using qlx::layout::RoundInt;

// Draws a line object and describes it to the property system. Draw first settles a line that is
// not diagonal into a vertical or horizontal one, then prepares the canvas rectangle, draws the
// frame side or the diagonal, and puts the arrow heads on top. DrawArrow passes each head's scaled
// size to ArrowHeadPoints, which works purely on pixel coordinates and rounds only its results.
// The drawing helpers rely on the canvas, scale and corner fields of the object, so they must run
// after PrepareCanvasRect.
TqlxArrowHead ArrowHeadPoints(double x1, double y1, double x2, double y2, double length, double width) {
  double x = x2, y = y2;
  // (dx, dy) leads from the crossing point to the second base end; the first
  // lies opposite. Straight across a horizontal line by default.
  double dx = 0, dy = width;
  if (std::abs(x2 - x1) > 8) {
    // The crossing point solves |(x, kx + o) - tip| = length on the line y = kx + o.
    const double k = (y2 - y1) / (x2 - x1);
    const double o = (x2 * y1 - y2 * x1) / (x2 - x1);
    const double a = 1 + k * k;
    // These are the coefficients of a*x*x + b*x + c = 0. For a line from (0, 0) to (100, 0) and
    // length 20 they are 1, -200 and 9600, with roots 120 and 80.
    const double b = 2 * (k * (o - y2) - x2);
    const double c = x2 * x2 + (o - y2) * (o - y2) - length * length;
    // Rounding can push the discriminant just below zero when length is 0; the clamp keeps sqrt
    // from returning NaN.
    const double root = std::sqrt(std::max(0.0, b * b - 4 * a * c));
    x = (root - b) / (2 * a);
    // A root beyond both ends is dropped for the other one: 120 lies past 0 and 100, so the base
    // crosses at 80.
    if ((x1 < x && x2 < x) || (x1 > x && x2 > x))
      x = (-root - b) / (2 * a);
    y = k * x + o;
    // The half base is turned perpendicular to the line: at 45 degrees a width of 5 gives about
    // (-3.54, 3.54).
    if (y2 != y1) {
      const double theta = std::atan(k);
      dx = -width * std::sin(theta);
      dy = width * std::cos(theta);
    }
  } else {
    // Dividing by a tiny x2 - x1 would make k huge, so the base is placed straight above or below
    // the tip, with x left at x2.
    y = y2 - length;
    if ((y1 > y && y2 > y) || (y1 < y && y2 < y))
      y = y2 + length;
    dx = width;
    dy = 0;
  }
  return {Point(RoundInt(x2), RoundInt(y2)), Point(RoundInt(x - dx), RoundInt(y - dy)),
          Point(RoundInt(x + dx), RoundInt(y + dy))};
}

// --- TqlxCustomLineView ------------------------------------------------------

const TClassInfo &TqlxCustomLineView::StaticClassInfo() {
  using T = TqlxCustomLineView;
  static const TClassInfo info = TClassBuilder<T, TqlxStretcheable>("TqlxCustomLineView")
                                     .Property("TagStr", &T::TagStr, &T::SetTagStr)
                                     .Abstract();
  return info;
}

const TClassInfo &TqlxLineView::StaticClassInfo() {
  using T = TqlxLineView;
  // The accessors are inherited from TqlxCustomLineView. The defaults repeat its member
  // initialisers, so change both together.
  static const TClassInfo info = TClassBuilder<T, TqlxCustomLineView>("TqlxLineView")
                                     .Property("ArrowEnd", &T::ArrowEnd, &T::SetArrowEnd)
                                     .Default(false)
                                     .Property("ArrowLength", &T::ArrowLength, &T::SetArrowLength)
                                     .Default(20)
                                     .Property("ArrowSolid", &T::ArrowSolid, &T::SetArrowSolid)
                                     .Default(false)
                                     .Property("ArrowStart", &T::ArrowStart, &T::SetArrowStart)
                                     .Default(false)
                                     .Property("ArrowWidth", &T::ArrowWidth, &T::SetArrowWidth)
                                     .Default(5)
                                     .Property("Frame", &T::Frame, &T::SetFrame)
                                     .Property("Diagonal", &T::Diagonal, &T::SetDiagonal)
                                     .Default(false);
  return info;
}

TqlxCustomLineView::TqlxCustomLineView(TComponent *owner) : TqlxStretcheable(owner) {
  TqlxComponentStyle style = ComponentStyle();
  style.Exclude(sfDefaultDiff);
  SetComponentStyle(style);
}

// Each call sets all three fields, so 0 also clears arrows set earlier.
void TqlxCustomLineView::ApplyDesignFlags(int flags) {
  diagonal_ = flags != 0;
  arrowEnd_ = flags == 2 || flags == 4;
  arrowStart_ = flags == 3 || flags == 4;
}

QString TqlxCustomLineView::ClassDescription() const { return qlxResources().Get("obLine"); }

void TqlxCustomLineView::SettleStraightLine() {
  // This changes the object itself, and a second call picks the same side again. Width -30 and
  // height 10 give a horizontal line; equal lengths give a vertical one.
  if (diagonal_)
    return;
  // By length: a line drawn backwards has a negative width or height.
  if (std::abs(Width()) <= std::abs(Height())) {
    SetWidth(0);
    Frame()->SetTyp(TqlxFrameTypes{ftLeft});
  } else {
    SetHeight(0);
    Frame()->SetTyp(TqlxFrameTypes{ftTop});
  }
}

void TqlxCustomLineView::Draw(TCanvas *canvas, double scaleX, double scaleY, double offsetX, double offsetY) {
  SettleStraightLine();
  PrepareCanvasRect(canvas, scaleX, scaleY, offsetX, offsetY);
  if (diagonal_) {
    if (Frame()->Color() == clTransparent || Frame()->Width() == 0)
      return;
    DrawDiagonal();
  } else {
    // The frame draws nothing when it is transparent or 0 wide; the arrows
    // still mark the line's ends.
    DrawFrame();
  }
  // The tip is the second point, so the start arrow gets the corners in reverse.
  if (arrowStart_)
    DrawArrow(x1_, y1_, x_, y_);
  if (arrowEnd_)
    DrawArrow(x_, y_, x1_, y1_);
}

void TqlxCustomLineView::DrawDiagonal() {
  TBrush *brush = canvas_->Brush();
  if (Color() == clTransparent) {
    brush->SetStyle(bsClear);
  } else {
    brush->SetStyle(bsSolid);
    brush->SetColor(Color());
  }
  TPen *pen = canvas_->Pen();
  pen->SetColor(Frame()->Color());
  // The thickness goes to DrawThickLine separately, as frameWidth_.
  pen->SetWidth(1);
  pen->SetStyle(PenStyleOf(Frame()->Style()));
  DrawThickLine(x_, y_, x1_, y1_, frameWidth_);
}

void TqlxCustomLineView::DrawArrow(int x1, int y1, int x2, int y2) {
  // Both sizes use scaleX_, so the head keeps its proportions when the two scales differ.
  const TqlxArrowHead head = ArrowHeadPoints(x1, y1, x2, y2, arrowLength_ * scaleX_, arrowWidth_ * scaleX_);
  TPen *pen = canvas_->Pen();
  pen->SetColor(Frame()->Color());
  pen->SetStyle(psSolid);
  pen->SetEndCap(pecRound);
  if (arrowSolid_) {
    pen->SetWidth(1);
    canvas_->Brush()->SetStyle(bsSolid);
    canvas_->Brush()->SetColor(Frame()->Color());
    // Repeating the tip closes the outline; the open head below leaves its base undrawn.
    canvas_->Polygon({head.Tip, head.Base1, head.Base2, head.Tip});
  } else {
    pen->SetWidth(RoundInt(Frame()->Width() * scaleX_));
    canvas_->Polyline({head.Base1, head.Tip, head.Base2});
  }
}
