// The check box object: its state from data, and its marks.
#include "objects/check_box_view.h"

#include "platform/graphics/canvas.h"
#include "report/data/data_set.h"
#include "report/data/report_hooks.h"
#include "report/resources/resources.h"

#include <algorithm>
#include <cmath>

// Prints a check box whose state is refreshed by FetchData and then turned into a mark by Draw.
// The state and the two style properties select one mark, which is drawn either as thick lines
// from the rectangle's edges or as filled polygons in a square cell. Drawing relies on the canvas
// and the scaled coordinates that PrepareCanvasRect leaves behind, so it must run before anything
// is painted.
const TEnumInfo &GetEnumInfo(TqlxCheckStyle) {
  static const TEnumInfo info("TqlxCheckStyle", {"csCross", "csCheck", "csLineCross", "csPlus"});
  return info;
}

const TEnumInfo &GetEnumInfo(TqlxUncheckStyle) {
  static const TEnumInfo info("TqlxUncheckStyle", {"usEmpty", "usCross", "usLineCross", "usMinus"});
  return info;
}

const TClassInfo &TqlxCheckBoxView::StaticClassInfo() {
  using T = TqlxCheckBoxView;
  // TypeName and Default apply to the property named just before them. The default of Checked is
  // true, as is the initial value of checked_.
  static const TClassInfo info = TClassBuilder<T, TqlxView>("TqlxCheckBoxView")
                                     .Property("BrushStyle", &T::BrushStyle, &T::SetBrushStyle)
                                     .Default(bsSolid)
                                     .Property("CheckColor", &T::CheckColor, &T::SetCheckColor)
                                     .TypeName("TColor")
                                     .Property("Checked", &T::Checked, &T::SetChecked)
                                     .Default(true)
                                     .Property("CheckStyle", &T::CheckStyle, &T::SetCheckStyle)
                                     .Property("Color", &T::Color, &T::SetColor)
                                     .TypeName("TColor")
                                     .Default(clTransparent)
                                     .Property("Cursor", &T::Cursor, &T::SetCursor)
                                     .TypeName("TCursor")
                                     .Default(0)
                                     .Property("DataField", &T::DataField, &T::SetDataField)
                                     .Property("DataSet", &T::DataSet, &T::SetDataSet)
                                     .Property("DataSetName", &T::DataSetName, &T::SetDataSetName)
                                     .Property("Expression", &T::Expression, &T::SetExpression)
                                     .Property("Frame", &T::Frame, &T::SetFrame)
                                     .Property("TagStr", &T::TagStr, &T::SetTagStr)
                                     .Property("UncheckStyle", &T::UncheckStyle, &T::SetUncheckStyle)
                                     .Default(usEmpty)
                                     .Property("URL", &T::URL, &T::SetURL);
  return info;
}

TqlxCheckBoxView::TqlxCheckBoxView(TComponent *owner) : TqlxView(owner) {
  // One millimetre is 3.77953 report units, so a new box measures about 18.9 units each way.
  const double fiveMillimetres = 5 * 3.77953;
  SetWidth(fiveMillimetres);
  SetHeight(fiveMillimetres);
}

QString TqlxCheckBoxView::ClassDescription() const { return qlxResources().Get("obChBox"); }

void TqlxCheckBoxView::FetchData() {
  TqlxView::FetchData();
  // A data field takes precedence over the expression. With neither, or with an expression but no
  // report hooks, Checked keeps the value it had.
  if (HasDataField()) {
    const Variant value = DataSet()->FieldValue(DataField());
    // Null is tested before the conversion, so an empty field prints as unchecked.
    checked_ = value.IsNull() ? false : value.ToBool();
  } else if (!expression_.isEmpty()) {
    if (IqlxReportHooks *hooks = ReportHooks(this))
      checked_ = hooks->Calc(expression_).ToBool();
  }
}

void TqlxCheckBoxView::Draw(TCanvas *canvas, double scaleX, double scaleY, double offsetX, double offsetY) {
  // Sets canvas_ and the device coordinates x_, y_, x1_ and y1_ that the following steps use. The
  // background comes first so that it does not cover the mark, and the frame last so that it lies
  // on top.
  PrepareCanvasRect(canvas, scaleX, scaleY, offsetX, offsetY);
  DrawBackground();
  DrawMark(Rect(x_, y_, x1_, y1_));
  DrawFrame();
}

TqlxCheckBoxView::TMark TqlxCheckBoxView::MarkOfState() const {
  if (checked_) {
    // Indexed by the enum value, so the order must match TqlxCheckStyle; the same holds for
    // uncheckedMarks and TqlxUncheckStyle. The two enums differ in order: value 1 is a check mark
    // in the first and a cross in the second.
    static const TMark checkedMarks[] = {mCross, mCheck, mLineCross, mPlus};
    return checkedMarks[checkStyle_];
  }
  static const TMark uncheckedMarks[] = {mNone, mCross, mLineCross, mMinus};
  return uncheckedMarks[uncheckStyle_];
}

void TqlxCheckBoxView::DrawMark(const TRect &rect) {
  const int l = rect.Left, t = rect.Top, r = rect.Right, b = rect.Bottom;
  const int w = r - l, h = b - t;
  TPen &pen = *canvas_->Pen();
  pen.SetColor(checkColor_);
  pen.SetStyle(psSolid);
  pen.SetWidth(1);
  const TMark mark = MarkOfState();
  // The saver limits the clipping to this call; without the clip, thick lines and glyphs wider
  // than the rectangle would reach outside it.
  TClipSaver clip(*canvas_);
  canvas_->IntersectClipRect(rect);
  switch (mark) {
  case mNone:
    break;
  case mCross:
  case mCheck:
    DrawGlyph(rect, mark == mCheck);
    break;
  case mLineCross:
    // Both diagonals run from corner to corner, so this cross stretches with the rectangle, unlike
    // the square glyph of mCross.
    DrawThickLine(l, t, r, b, frameWidth_);
    DrawThickLine(l, b, r, t, frameWidth_);
    break;
  case mPlus:
    // The plus is this vertical stroke and the minus below it. In a 20 by 20 rectangle at the
    // origin it runs from (10, 3) to (10, 18), and the horizontal one from (3, 10) to (18, 10).
    DrawThickLine(l + w / 2, t + 3, l + w / 2, b - 2, frameWidth_);
    [[fallthrough]];
  case mMinus:
    DrawThickLine(l + 3, t + h / 2, r - 2, t + h / 2, frameWidth_);
    break;
  }
}

// The cross and the check mark as strokes in a square cell as high as the
// rectangle, centred across it.
void TqlxCheckBoxView::DrawGlyph(const TRect &rect, bool check) {
  const int side = rect.Height();
  // Also keeps the stroke length above zero, which the division in the lambda needs.
  if (side <= 0 || rect.Width() <= 0)
    return;
  // A rectangle 30 wide and 20 high puts the cell 5 to the right of its left edge. When it is
  // narrower than high the offset is negative, and the clip set in DrawMark cuts the sides.
  const double x0 = rect.Left + (rect.Width() - side) / 2, y0 = rect.Top;
  // Strokes scale with the cell, 2.8 for a side of 20, but never fall below one pixel: a side of 5
  // would give 0.7.
  const double thickness = std::max(1.0, side * 0.14);
  const auto stroke = [&](double ax, double ay, double bx, double by) {
    // A quadrilateral of the stroke's thickness around the segment, in cell fractions.
    const double x1 = x0 + ax * side, y1 = y0 + ay * side, x2 = x0 + bx * side, y2 = y0 + by * side;
    const double length = std::hypot(x2 - x1, y2 - y1);
    // The vector at right angles to the segment, half a thickness long. Adding and subtracting it
    // at both ends gives the four corners, rounded only at the end.
    const double nx = -(y2 - y1) / length * thickness / 2, ny = (x2 - x1) / length * thickness / 2;
    const auto at = [](double x, double y) { return Point(int(std::lround(x)), int(std::lround(y))); };
    canvas_->Polygon({at(x1 + nx, y1 + ny), at(x2 + nx, y2 + ny), at(x2 - nx, y2 - ny), at(x1 - nx, y1 - ny)});
  };
  // Without an outline the polygon keeps its computed thickness; a pen would widen it.
  canvas_->Pen()->SetStyle(psClear);
  canvas_->Brush()->SetStyle(bsSolid);
  canvas_->Brush()->SetColor(checkColor_);
  if (check) {
    // The short arm ends at (0.4, 0.82), where the long one begins, so the two strokes overlap at
    // the bend.
    stroke(0.15, 0.55, 0.4, 0.82);
    stroke(0.4, 0.82, 0.87, 0.15);
  } else {
    stroke(0.18, 0.18, 0.82, 0.82);
    stroke(0.18, 0.82, 0.82, 0.18);
  }
  // Puts back the solid style that DrawMark had set, so the clear pen does not carry over.
  canvas_->Pen()->SetStyle(psSolid);
}
