// The line object: a straight line along one side of its bounds or a diagonal
// from corner to corner, in its frame's colour, width and style, with optional
// arrow heads at either end; and the arrow-head geometry it draws with.
#pragma once

#include "platform/graphics/geometry.h"
#include "report/objects/stretcheable.h"

// The three points of an arrow head: its tip and the two ends of its base.
struct TqlxArrowHead {
  TPoint Tip, Base1, Base2;
};

// The head at tip (x2, y2) of the line coming from (x1, y1), in pixels: its
// base crosses the line at distance length from the tip and reaches width to
// either side. Lines within 8 pixels of vertical take the y axis.
TqlxArrowHead ArrowHeadPoints(double x1, double y1, double x2, double y2, double length, double width);

class TqlxCustomLineView : public TqlxStretcheable {
  QLX_CLASS_INFO(TqlxCustomLineView)
public:
  explicit TqlxCustomLineView(TComponent *owner);

  // A straight line first settles its orientation (SettleStraightLine).
  void Draw(TCanvas *canvas, double scaleX, double scaleY, double offsetX, double offsetY) override;
  // A line that is not diagonal but has both a width and a height becomes
  // straight on the object: as wide as high or narrower (by length, a line
  // drawn backwards has a negative size) it becomes vertical (width 0, left
  // side), otherwise horizontal (height 0, top side). Outputs
  // that do not draw the line call it so that they show the line drawn.
  void SettleStraightLine();
  // Non-zero flags make a diagonal; 2 and 4 add the end arrow, 3 and 4 the start arrow.
  void ApplyDesignFlags(int flags) override;
  QString ClassDescription() const override;

  bool ArrowEnd() const { return arrowEnd_; }
  void SetArrowEnd(bool value) { arrowEnd_ = value; }
  int ArrowLength() const { return arrowLength_; }
  void SetArrowLength(int value) { arrowLength_ = value; }
  bool ArrowSolid() const { return arrowSolid_; }
  void SetArrowSolid(bool value) { arrowSolid_ = value; }
  bool ArrowStart() const { return arrowStart_; }
  void SetArrowStart(bool value) { arrowStart_ = value; }
  int ArrowWidth() const { return arrowWidth_; }
  void SetArrowWidth(int value) { arrowWidth_ = value; }
  bool Diagonal() const { return diagonal_; }
  void SetDiagonal(bool value) { diagonal_ = value; }

private:
  void DrawDiagonal();
  void DrawArrow(int x1, int y1, int x2, int y2);

  bool arrowEnd_ = false;
  int arrowLength_ = 20;
  bool arrowSolid_ = false;
  bool arrowStart_ = false;
  int arrowWidth_ = 5;
  bool diagonal_ = false;
};

class TqlxLineView : public TqlxCustomLineView {
  QLX_CLASS_INFO(TqlxLineView)
public:
  using TqlxCustomLineView::TqlxCustomLineView;
};
