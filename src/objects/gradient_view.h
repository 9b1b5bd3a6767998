// TqlxGradientView, the report object that fills its rectangle with a colour
// gradient from BeginColor to EndColor in one of six patterns; the same
// routine paints it on screen, in the preview, on paper and in exports.
#pragma once

#include "report/objects/view.h"

enum TqlxGradientStyle { gsHorizontal, gsVertical, gsElliptic, gsRectangle, gsVertCenter, gsHorizCenter };
const TEnumInfo &GetEnumInfo(TqlxGradientStyle);

class TqlxGradientView : public TqlxView {
  QLX_CLASS_INFO(TqlxGradientView)
public:
  explicit TqlxGradientView(TComponent *owner);

  // The gradient in the object's pixel rectangle, then the frame over it; the
  // view's own colour is not painted.
  void Draw(TCanvas *canvas, double scaleX, double scaleY, double offsetX, double offsetY) override;
  QString ClassDescription() const override;
  // Paints on the canvas of the last PrepareCanvasRect, never outside the rectangle.
  void PaintGradient(int left, int top, int right, int bottom);

  TColor BeginColor() const { return beginColor_; }
  void SetBeginColor(TColor value) { beginColor_ = value; }
  TColor EndColor() const { return endColor_; }
  void SetEndColor(TColor value) { endColor_ = value; }
  TqlxGradientStyle Style() const { return style_; }
  void SetStyle(TqlxGradientStyle value) { style_ = value; }

  // a × b / c on 64 bits, rounded half away from zero; -1 for c = 0.
  static int MulDiv(int a, int b, int c);
  // The colour of step of steps: each red, green and blue byte moves from
  // BeginColor towards EndColor; 0 steps give BeginColor.
  TColor StepColor(int step, int steps) const;

private:
  void PaintElliptic(int left, int top, int width, int height);

  TColor beginColor_ = TColor(16777215);
  TColor endColor_ = TColor(8421504);
  TqlxGradientStyle style_ = gsHorizontal;
};
