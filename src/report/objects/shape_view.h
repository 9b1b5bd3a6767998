// The shape object: rectangle, rounded rectangle, ellipse, triangle, diamond
// or one of the two diagonals, outlined in its frame and filled with its
// colour or hatch; a double frame style draws the outline twice, the second
// time inside the first.
#pragma once

#include "report/objects/view.h"

enum TqlxShapeKind { skRectangle, skRoundRectangle, skEllipse, skTriangle, skDiamond, skDiagonal1, skDiagonal2 };
const TEnumInfo &GetEnumInfo(TqlxShapeKind);

class TqlxShapeView : public TqlxView {
  QLX_CLASS_INFO(TqlxShapeView)
public:
  explicit TqlxShapeView(TComponent *owner);

  void Draw(TCanvas *canvas, double scaleX, double scaleY, double offsetX, double offsetY) override;
  // The view's attributes, then Shape where it differs from the reference.
  AnsiString WriteDiff(TqlxComponent *reference) override;
  // Shape := flags.
  void ApplyDesignFlags(int flags) override;
  QString ClassDescription() const override;

  int Curve() const { return curve_; }
  void SetCurve(int value) { curve_ = value; }
  TqlxShapeKind Shape() const { return shape_; }
  void SetShape(TqlxShapeKind value) { shape_ = value; }

private:
  void DrawShapeOnce();
  void DrawOutline();
  void DrawDoubleFrame(TCanvas *canvas, double scaleX, double scaleY, double offsetX, double offsetY);

  int curve_ = 0;
  TqlxShapeKind shape_ = skRectangle;
};
