// The gradient object's six patterns.
#include "objects/gradient_view.h"

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/rtl/conversions.h"
#include "report/resources/resources.h"

#include <cmath>
#include <cstdlib>

// The unnamed parameter only selects the overload by type. The names must stay in the order of the
// enum's values, and the static table is built once, on the first call.
const TEnumInfo &GetEnumInfo(TqlxGradientStyle) {
  static const TEnumInfo info("TqlxGradientStyle", {"gsHorizontal", "gsVertical", "gsElliptic", "gsRectangle",
                                                    "gsVertCenter", "gsHorizCenter"});
  return info;
}

const TClassInfo &TqlxGradientView::StaticClassInfo() {
  using T = TqlxGradientView;
  // The colour defaults, 0xFFFFFF and 0x808080 in hex, and the style repeat the initial values of
  // the fields in the header. Change both together, or a new object no longer matches its declared
  // defaults.
  static const TClassInfo info = TClassBuilder<T, TqlxView>("TqlxGradientView")
                                     .Property("BeginColor", &T::BeginColor, &T::SetBeginColor)
                                     .TypeName("TColor")
                                     .Default(16777215)
                                     .Property("EndColor", &T::EndColor, &T::SetEndColor)
                                     .TypeName("TColor")
                                     .Default(8421504)
                                     .Property("Style", &T::Style, &T::SetStyle)
                                     .Default(gsHorizontal)
                                     .Property("Frame", &T::Frame, &T::SetFrame);
  return info;
}

TqlxGradientView::TqlxGradientView(TComponent *owner) : TqlxView(owner) {}

QString TqlxGradientView::ClassDescription() const { return qlxResources().Get("obGrad"); }

int TqlxGradientView::MulDiv(int a, int b, int c) {
  if (c == 0)
    return -1;
  const long long product = (long long)a * b;
  // Half the divisor is added to magnitudes, so both signs round alike: 7 × 1 / 2 gives (7 + 1) /
  // 2 = 4, and -7 × 1 / 2 gives -4.
  const long long magnitude = (std::llabs(product) + std::llabs((long long)c) / 2) / std::llabs((long long)c);
  return int((product < 0) != (c < 0) ? -magnitude : magnitude);
}

TColor TqlxGradientView::StepColor(int step, int steps) const {
  // Reached by the centre patterns on an object one pixel high or wide, where h / 2 or w / 2 is 0.
  // Without it MulDiv's -1 would shift each colour byte.
  if (steps == 0)
    return TColor(beginColor_ & 0xFFFFFF);
  unsigned color = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int from = (beginColor_ >> shift) & 0xFF;
    const int to = (endColor_ >> shift) & 0xFF;
    // With the default colours, step 128 of 255 moves a byte from 255 by 128 × -127 / 255, rounded
    // to -64, giving 191.
    color |= unsigned((from + MulDiv(step, to - from, steps)) & 0xFF) << shift;
  }
  return TColor(color);
}

void TqlxGradientView::Draw(TCanvas *canvas, double scaleX, double scaleY, double offsetX, double offsetY) {
  // Has to come first: it sets the canvas and the pixel rectangle that the next two calls use.
  PrepareCanvasRect(canvas, scaleX, scaleY, offsetX, offsetY);
  PaintGradient(x_, y_, x1_, y1_);
  DrawFrame();
}

void TqlxGradientView::PaintGradient(int left, int top, int right, int bottom) {
  const int w = right - left, h = bottom - top;
  if (w <= 0 || h <= 0)
    return;
  TCanvas &canvas = *canvas_;
  TClipSaver clip(canvas);
  canvas.IntersectClipRect(Rect(left, top, right, bottom));
  TBrush &brush = *canvas.Brush();
  brush.SetStyle(bsSolid);
  const auto fill = [&](TColor color, const TRect &rect) {
    brush.SetColor(color);
    canvas.FillRect(rect);
  };
  switch (style_) {
  case gsHorizontal:
    // A band ends at the value where the next begins, so rounding leaves no gaps, and the last
    // ends at w exactly. With w = 100, band 0 runs from 0 to 0 and is empty, band 1 from 0 to 1.
    for (int i = 0; i < 256; ++i)
      fill(StepColor(i, 255), Rect(left + MulDiv(i, w, 256), top, left + MulDiv(i + 1, w, 256), bottom));
    break;
  case gsVertical:
    for (int i = 0; i < 256; ++i)
      fill(StepColor(i, 255), Rect(left, top + MulDiv(i, h, 256), right, top + MulDiv(i + 1, h, 256)));
    break;
  case gsElliptic:
    PaintElliptic(left, top, w, h);
    break;
  case gsRectangle: {
    double l = left, t = top, r = right, b = bottom;
    const double dx = w / 2.0 / 255, dy = h / 2.0 / 255;
    for (int i = 0; i < 256; ++i) {
      l += dx;
      r -= dx;
      t += dy;
      b -= dy;
      fill(StepColor(i, 255), Rect(int(Round(l)), int(Round(t)), int(Round(r)), int(Round(b))));
    }
    break;
  }
  case gsVertCenter:
    // Works inwards from both edges. For h = 5 the pairs are rows 0 and 4, 1 and 3, then row 2
    // twice; for h = 4 the last pass repaints rows 2 and 1 in the end colour.
    for (int i = 0; i <= h / 2; ++i) {
      const TColor color = StepColor(i, h / 2);
      fill(color, Rect(left, top + i, right, top + i + 1));
      fill(color, Rect(left, bottom - 1 - i, right, bottom - i));
    }
    break;
  case gsHorizCenter:
    for (int i = 0; i <= w / 2; ++i) {
      const TColor color = StepColor(i, w / 2);
      fill(color, Rect(left + i, top, left + i + 1, bottom));
      fill(color, Rect(right - 1 - i, top, right - i, bottom));
    }
    break;
  }
}

// Ellipses shrinking from beyond the corners to the centre, painted off-screen
// and drawn in one piece.
void TqlxGradientView::PaintElliptic(int left, int top, int width, int height) {
  TBitmap bitmap;
  bitmap.SetSize(width, height);
  TCanvas &off = *bitmap.Canvas();
  // Without an outline, neighbouring ellipses show nothing but their fill colours.
  off.Pen()->SetStyle(psClear);
  off.Brush()->SetStyle(bsSolid);
  // What the first ellipse leaves of a tiny bitmap keeps the outer colour too.
  off.Brush()->SetColor(StepColor(0, 155));
  off.FillRect(Rect(0, 0, width, height));
  double l = -width / 4.0, t = -height / 4.0, r = width + width / 4.0, b = height + height / 4.0;
  // 0.75 × width is the way from the starting edge at -width / 4 to the centre. For a width of 620
  // the left edge goes from -155 towards 310 in steps of 3.
  const double dx = 0.75 * width / 155, dy = 0.75 * height / 155;
  for (int i = 0; i < 156; ++i) {
    // The edges stay fractional and are rounded only for drawing, as a step is often below one
    // pixel: about 0.48 for a width of 100.
    l += dx;
    t += dy;
    r -= dx;
    b -= dy;
    off.Brush()->SetColor(StepColor(i, 155));
    off.Ellipse(int(Round(l)), int(Round(t)), int(Round(r)), int(Round(b)));
  }
  // Still under the clip that PaintGradient set, since that call has not returned yet.
  canvas_->Draw(left, top, &bitmap);
}
