// Drawing of a view's frame: the drop shadow and each side in its style,
// solid, double, dashed or dotted, joined to its neighbours.
#include "report/objects/view.h"

#include "platform/graphics/canvas.h"
#include "report/text/layout_rounding.h"

#include <algorithm>
#include <cstdlib>

using qlx::layout::RoundInt;

namespace {

// Pixels of a line width, held to what a device could show.
int LinePixels(double value) {
  // The clamp keeps the sign, so callers deal with negative widths themselves, as DrawSide does by
  // raising them to 0.
  return std::clamp(RoundInt(value), -TqlxView::MaxLinePixels, TqlxView::MaxLinePixels);
}

// The sides next to side: the first at its start, the second at its end.
std::pair<TqlxFrameType, TqlxFrameType> Neighbours(TqlxFrameType side) {
  return side == ftLeft || side == ftRight ? std::pair{ftTop, ftBottom} : std::pair{ftLeft, ftRight};
}

bool IsVertical(TqlxFrameType side) { return side == ftLeft || side == ftRight; }

void Line(TCanvas &canvas, int x, int y, int x1, int y1) {
  canvas.MoveTo(x, y);
  canvas.LineTo(x1, y1);
}

} // namespace

void TqlxView::DrawThickLine(int x1, int y1, int x2, int y2, int width) {
  int w = std::clamp(width, 0, MaxLinePixels);
  if (w == 0)
    w = 1;
  // A line with equal extents, a single point included, counts as vertical, and its copies are
  // spread along x.
  const bool horizontal = std::abs(x2 - x1) > std::abs(y2 - y1);
  // The copies centre on the given line, with the extra one on the lower side for an even width:
  // width 3 runs from -1 to 1, width 4 from -2 to 1.
  for (int i = -(w / 2); i <= w - 1 - w / 2; ++i) {
    if (horizontal)
      Line(*canvas_, x1, y1 + i, x2, y2 + i);
    else
      Line(*canvas_, x1 + i, y1, x2 + i, y2);
  }
}

TPenStyle TqlxView::PenStyleOf(TqlxFrameStyle style) {
  // The cast goes by number, so the frame styles up to fsDashDotDot must keep the order of
  // TPenStyle.
  return style <= fsDashDotDot ? TPenStyle(style) : psSolid;
}

void TqlxView::DrawShadow() {
  TPen *pen = canvas_->Pen();
  pen->SetStyle(psSolid);
  pen->SetColor(Frame()->ShadowColor());
  pen->SetWidth(1);
  const int s = LinePixels(Frame()->ShadowWidth() * scaleX_);
  // Moving the centre by s / 2 puts the band just outside the edge: with s 4 the copies cover x1_
  // to x1_ + 3. It starts s below the top, which gives the shadow its offset look.
  DrawThickLine(x1_ + s / 2, y_ + s, x1_ + s / 2, y1_, s);
  const int t = LinePixels(Frame()->ShadowWidth() * scaleY_);
  DrawThickLine(x_ + t, y1_ + t / 2, x1_ + t, y1_ + t / 2, t);
}

void TqlxView::DrawFrame() {
  const TqlxFrame &frame = *Frame();
  if (frame.DropShadow())
    DrawShadow();
  // Tested after the shadow, so an object without any side drawn can still cast one.
  if (frame.Typ().Mask() == 0 || frame.Color() == clTransparent || frame.Width() == 0)
    return;
  TBrush *brush = canvas_->Brush();
  brush->SetStyle(bsSolid);
  if (frame.Style() != fsSolid) {
    if (Color() == clTransparent)
      brush->SetStyle(bsClear);
    else
      brush->SetColor(Color());
  }
  for (TqlxFrameType side : {ftLeft, ftRight, ftTop, ftBottom})
    if (frame.Typ().Contains(side))
      DrawSide(side);
}

void TqlxView::DrawSide(TqlxFrameType side) {
  const TqlxFrame &frame = *Frame();
  const TqlxFrameLine &line = *frame.Line(side);
  const TqlxFrameStyle style = line.Style();
  const bool solidKind = style == fsSolid || style == fsDouble;
  // The horizontal scale sets the thickness of all four sides, so they stay equally thick when the
  // two scales differ.
  const int w = std::max(0, LinePixels(line.Width() * scaleX_));

  TPen *pen = canvas_->Pen();
  pen->SetColor(line.Color());
  // The pen belongs to the canvas and still carries the settings of whatever was drawn before, so
  // dash pattern and cap are set anew for each side.
  pen->SetDashPattern({});
  pen->SetEndCap(pecRound);
  if (solidKind) {
    pen->SetStyle(psSolid);
    pen->SetWidth(w);
  } else {
    // Other styles keep a one-pixel pen here; their thickness comes later from DrawThickLine or
    // DrawDottedLine.
    pen->SetWidth(1);
    pen->SetStyle(PenStyleOf(style));
  }

  int x = 0, y = 0, x1 = 0, y1 = 0;
  const int penWidth = pen->Width();
  switch (side) {
  case ftLeft:
    x = x_, y = y_ - (penWidth == 2 && frame.Style() != fsSolid ? 1 : 0), x1 = x_, y1 = y1_;
    break;
  case ftRight:
    x = x1_, y = y_, x1 = x1_, y1 = y1_;
    break;
  case ftTop:
    x = x_, y = y_, x1 = x1_, y1 = y_;
    break;
  case ftBottom:
    x = x_, y = y1_, x1 = x1_ + (penWidth == 1 && frame.Style() != fsSolid ? 1 : 0), y1 = y1_;
    break;
  }

  const auto [first, second] = Neighbours(side);
  const bool firstDrawn = frame.Typ().Contains(first), secondDrawn = frame.Typ().Contains(second);
  const bool vertical = IsVertical(side);
  // Moves the start (sign 1) or the end (sign -1) along the side.
  auto shift = [&](int &px, int &py, int amount) { (vertical ? py : px) += amount; };
  if (solidKind) {
    // At an end without a drawn neighbour the line is pulled in by half its width, since the pen's
    // cap reaches that far beyond the end. With w 4 a solid line starts 2 pixels in and its square
    // cap covers those 2 again.
    if (!firstDrawn)
      shift(x, y, w / 2);
    if (!secondDrawn)
      shift(x1, y1, -(w / 2));
  }

  switch (style) {
  case fsSolid:
    pen->SetEndCap(pecSquare);
    Line(*canvas_, x, y, x1, y1);
    break;
  case fsDouble: {
    const int g1 = firstDrawn ? w : 0, g2 = secondDrawn ? w : 0;
    const bool outerFirst = side == ftLeft || side == ftTop; // the outer line lies at -w
    // The line at offset d across the side, lengthened by (a, b) at its ends.
    auto across = [&](int d, int a, int b) {
      if (vertical)
        Line(*canvas_, x + d, y - a, x1 + d, y1 + b);
      else
        Line(*canvas_, x - a, y + d, x1 + b, y1 + d);
    };
    const int minusGrow = outerFirst ? 1 : -1;
    // The outer line grows by w at each joined corner and the inner one shrinks by w, so the
    // double lines of adjoining sides meet. For a left side with w 3 and both neighbours drawn,
    // the line at x - 3 runs from y - 3 to y1 + 3 and the one at x + 3 from y + 3 to y1 - 3.
    across(-w, minusGrow * g1, minusGrow * g2);
    if (Color() != clTransparent) {
      pen->SetColor(Color());
      // Fills the gap between the two lines with the view's colour; the pen then needs the line's
      // colour back for the second line.
      across(0, 0, 0);
      pen->SetColor(line.Color());
    }
    across(w, -minusGrow * g1, -minusGrow * g2);
    break;
  }
  case fsAltDot:
  case fsSquare:
    DrawDottedLine(x, y, x1, y1, w, line.Color(), style == fsAltDot);
    break;
  default:
    DrawThickLine(x, y, x1, y1, w);
    break;
  }
}

void TqlxView::DrawDottedLine(int x, int y, int x1, int y1, int w, TColor color, bool roundDots) {
  TPen *pen = canvas_->Pen();
  // The gaps between dots would show what lies beneath, so a view with a fill colour first draws
  // the whole line in that colour.
  if (Color() != clTransparent) {
    pen->SetStyle(psSolid);
    pen->SetWidth(1);
    pen->SetColor(Color());
    DrawThickLine(x, y, x1, y1, w);
  }
  pen->SetColor(color);
  pen->SetStyle(psSolid);
  pen->SetWidth(std::max(w, 1));
  if (w <= 1) {
    pen->SetDashPattern({1, 1});
    pen->SetEndCap(pecFlat);
  } else if (roundDots) {
    // The dashes have no length, so just their round caps show, as dots as wide as the pen. With a
    // flat cap nothing would be drawn.
    pen->SetDashPattern({0, 2 * w});
    pen->SetEndCap(pecRound);
  } else {
    pen->SetDashPattern({w, w});
    pen->SetEndCap(pecFlat);
  }
  Line(*canvas_, x, y, x1, y1);
  // The pen is shared, so a pattern left in place would break up lines drawn later.
  pen->SetDashPattern({});
}
