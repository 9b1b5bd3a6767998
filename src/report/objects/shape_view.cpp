// The shape object: pen and brush set-up, the seven outlines and the double frame.
#include "report/objects/shape_view.h"

#include "platform/graphics/canvas.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/conversions.h"
#include "platform/rtl/property_metadata.h"
#include "report/resources/resources.h"
#include "report/text/layout_rounding.h"

#include <algorithm>

using qlx::layout::RoundInt;

// Describes the shape view's properties and paints the shape. Draw branches on the frame style: a
// double frame takes two passes with different bounds, other styles take one. DrawShapeOnce and
// DrawOutline have no parameters and work from the view's canvas and pixel fields, so
// PrepareCanvasRect has to run before each pass. Within a pass, DrawShapeOnce sets pen and brush
// and calls DrawOutline once, or twice when a hatch lies over a colour.
const TEnumInfo &GetEnumInfo(TqlxShapeKind) {
  static const TEnumInfo info("TqlxShapeKind", {"skRectangle", "skRoundRectangle", "skEllipse", "skTriangle",
                                                "skDiamond", "skDiagonal1", "skDiagonal2"});
  return info;
}

const TClassInfo &TqlxShapeView::StaticClassInfo() {
  using T = TqlxShapeView;
  static const TClassInfo info = TClassBuilder<T, TqlxView>("TqlxShapeView")
                                     .Property("BrushStyle", &T::BrushStyle, &T::SetBrushStyle)
                                     .Default(bsSolid)
                                     .Property("Color", &T::Color, &T::SetColor)
                                     .TypeName("TColor")
                                     .Default(clTransparent)
                                     .Property("Cursor", &T::Cursor, &T::SetCursor)
                                     .TypeName("TCursor")
                                     .Default(0)
                                     .Property("Curve", &T::Curve, &T::SetCurve)
                                     .Default(0)
                                     .Property("Frame", &T::Frame, &T::SetFrame)
                                     .Property("Shape", &T::Shape, &T::SetShape)
                                     .Default(skRectangle)
                                     .Property("TagStr", &T::TagStr, &T::SetTagStr)
                                     .Property("URL", &T::URL, &T::SetURL);
  return info;
}

TqlxShapeView::TqlxShapeView(TComponent *owner) : TqlxView(owner) {
  TqlxComponentStyle style = ComponentStyle();
  // The style is read, changed and stored back, so the flags set by the base constructor are kept.
  style.Exclude(sfDefaultDiff);
  SetComponentStyle(style);
}

void TqlxShapeView::ApplyDesignFlags(int flags) {
  // The flags are the ordinal of the kind, 0 for skRectangle up to 6 for skDiagonal2. The number
  // is checked before the cast because the switches on the kind have no default branch.
  GetEnumInfo(TqlxShapeKind()).CheckOrdinal(flags);
  shape_ = TqlxShapeKind(flags);
}

QString TqlxShapeView::ClassDescription() const { return qlxResources().Get("obShape"); }

AnsiString TqlxShapeView::WriteDiff(TqlxComponent *reference) {
  AnsiString text = TqlxView::WriteDiff(reference);
  auto *other = dynamic_cast<TqlxShapeView *>(reference);
  // The cast gives null for a missing reference or one of another class, and Shape is then left
  // out. The value is written as its ordinal: an ellipse compared with a rectangle adds Shape="2".
  if (other && shape_ != other->shape_)
    text += " Shape=\"" + WideToSystem(IntToStr(shape_)) + "\"";
  return text;
}

void TqlxShapeView::Draw(TCanvas *canvas, double scaleX, double scaleY, double offsetX, double offsetY) {
  if (Frame()->Style() == fsDouble) {
    DrawDoubleFrame(canvas, scaleX, scaleY, offsetX, offsetY);
  } else {
    PrepareCanvasRect(canvas, scaleX, scaleY, offsetX, offsetY);
    DrawShapeOnce();
  }
}

// The outline once solid in the bounds, then again in bounds shrunk by the
// frame width as the kind needs; the object gets its style and bounds back.
void TqlxShapeView::DrawDoubleFrame(TCanvas *canvas, double scaleX, double scaleY, double offsetX, double offsetY) {
  // DrawShapeOnce takes the pen style from the frame, so the frame has to be solid during both
  // passes.
  Frame()->SetStyle(fsSolid);
  const double left = Left(), top = Top(), width = Width(), height = Height();
  PrepareCanvasRect(canvas, scaleX, scaleY, offsetX, offsetY);
  DrawShapeOnce();

  const double w = Frame()->Width();
  switch (shape_) {
  case skRectangle:
  case skRoundRectangle:
  case skEllipse:
    // The inset is 2w on each side: with w = 1, a 100 x 50 shape at (10, 10) becomes 96 x 46 at
    // (12, 12).
    SetBounds(left + 2 * w, top + 2 * w, width - 4 * w, height - 4 * w);
    break;
  case skTriangle:
    // Slanted sides come closer together than the bounds suggest, so the inset is larger: 4w at
    // the left, right and top, but 2w under the flat base, hence 8w off the width and 6w off the
    // height.
    SetBounds(left + 4 * w, top + 4 * w, width - 8 * w, height - 6 * w);
    break;
  case skDiamond:
    SetBounds(left + 3 * w, top + 3 * w, width - 6 * w, height - 6 * w);
    break;
  case skDiagonal1:
  case skDiagonal2:
    // The line is moved right without resizing, which keeps the second line parallel to the first.
    SetLeft(left + 2 * w);
    break;
  }
  // The pixel fields still hold the outer bounds; without this call the second outline would cover
  // the first.
  PrepareCanvasRect(canvas, scaleX, scaleY, offsetX, offsetY);
  DrawShapeOnce();
  Frame()->SetStyle(fsDouble);
  SetBounds(left, top, width, height);
}

void TqlxShapeView::DrawShapeOnce() {
  TPen *pen = canvas_->Pen();
  pen->SetColor(Frame()->Color());
  // Set again on each pass, because the diagonals leave the pen's width at 1.
  pen->SetWidth(frameWidth_);
  pen->SetStyle(Frame()->Color() == clTransparent ? psClear : PenStyleOf(Frame()->Style()));
  canvas_->SetBackgroundMode(bmOpaque);
  TBrush *brush = canvas_->Brush();
  if (BrushStyle() == bsSolid) {
    if (Color() == clTransparent) {
      brush->SetStyle(bsClear);
    } else {
      brush->SetStyle(bsSolid);
      brush->SetColor(Color());
    }
    DrawOutline();
    return;
  }
  // The hatch goes over a solid coat of the shape's colour, which a transparent colour leaves out.
  if (Color() != clTransparent) {
    brush->SetStyle(bsSolid);
    brush->SetColor(Color());
    DrawOutline();
  }
  // The colour first: a colour given to a clear brush would make it solid
  // and paint the whole shape in the frame colour.
  brush->SetColor(Frame()->Color());
  brush->SetStyle(BrushStyle());
  DrawOutline();
}

void TqlxShapeView::DrawOutline() {
  const int x = x_, y = y_, x1 = x1_, y1 = y1_, dx = dx_, dy = dy_;
  switch (shape_) {
  case skRectangle:
    // The far edges are exclusive, as in GDI, so 1 is added to reach x1 and y1. The polygons take
    // corner points and need no such addition.
    canvas_->Rectangle(x, y, x1 + 1, y1 + 1);
    break;
  case skRoundRectangle: {
    // A set curve follows the zoom: 2 at scale 1 gives 20 pixels. Zero takes a quarter of the
    // shorter side, so 200 x 80 pixels also give 20.
    const int r = curve_ != 0 ? RoundInt(curve_ * scaleX_ * 10) : std::min(dx, dy) / 4;
    canvas_->RoundRect(x, y, x1 + 1, y1 + 1, r, r);
    break;
  }
  case skEllipse:
    canvas_->Ellipse(x, y, x1 + 1, y1 + 1);
    break;
  case skTriangle:
    canvas_->Polygon({Point(x1, y1), Point(x, y1), Point(x + dx / 2, y), Point(x1, y1)});
    break;
  case skDiamond:
    canvas_->Polygon({Point(x + dx / 2, y), Point(x1, y + dy / 2), Point(x + dx / 2, y1), Point(x, y + dy / 2)});
    break;
  // The thick line is made of one-pixel lines side by side; a pen of the
  // frame's width would make it twice as thick.
  case skDiagonal1:
    canvas_->Pen()->SetWidth(1);
    DrawThickLine(x, y1, x1, y, frameWidth_);
    break;
  case skDiagonal2:
    canvas_->Pen()->SetWidth(1);
    DrawThickLine(x, y, x1, y1, frameWidth_);
    break;
  }
}
