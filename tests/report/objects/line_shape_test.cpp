// Line and shape objects: orientation of straight lines, arrow-head geometry,
// the outlines of every shape kind and the double frame, as drawn primitives.
#include "platform/graphics/canvas.h"
#include "platform/graphics/recording_surface.h"
#include "platform/rtl/exceptions.h"
#include "report/objects/line_view.h"
#include "report/objects/shape_view.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A canvas whose primitives are recorded as text lines.
struct RecordingCanvas {
  // The canvas owns the surface from here on. The recorder pointer stays usable for as long as the
  // canvas member keeps that surface.
  RecordingCanvas() {
    auto surface = std::make_unique<TRecordingSurface>();
    recorder = surface.get();
    canvas.SetSurface(std::move(surface));
  }
  // The recording is cleared first, so the result holds only this call's primitives and one object
  // can be drawn again after a change.
  QStringList Draw(TqlxReportComponent &object, double scale = 1) {
    recorder->Clear();
    object.Draw(&canvas, scale, scale, 0, 0);
    return recorder->Lines();
  }
  // The primitives, one a line.
  std::string Drawn(TqlxReportComponent &object, double scale = 1) { return Draw(object, scale).join('\n').toStdString(); }
  TCanvas canvas;
  TRecordingSurface *recorder = nullptr;
};

// Builds the expected text in the same form as Drawn: a line break between primitives and none at
// the end.
std::string Joined(std::initializer_list<const char *> lines) {
  std::string text;
  for (const char *line : lines)
    text += (text.empty() ? "" : "\n") + std::string(line);
  return text;
}

double Distance(TPoint a, double x, double y) { return std::hypot(a.X - x, a.Y - y); }

// --- Lines -----------------------------------------------------------------------------

TEST(LineView, StraightLinesSettleTheirOrientationOnTheObject) {
  RecordingCanvas rc;
  // The longer side decides the direction: 100 x 20 is horizontal. Drawing is what sets the other
  // side to 0 and picks the frame side, so the sizes are read only after the draw.
  TqlxLineView wide(nullptr);
  wide.SetBounds(10, 20, 100, 20);
  EXPECT_EQ(rc.Drawn(wide), Joined({"Line 10,20 -> 110,20 pen(clBlack 1 psSolid cap=square)"}));
  EXPECT_EQ(wide.Height(), 0);
  EXPECT_EQ(wide.Width(), 100);
  EXPECT_EQ(wide.Frame()->Typ(), TqlxFrameTypes{ftTop});

  TqlxLineView tall(nullptr);
  tall.SetBounds(10, 20, 20, 100);
  EXPECT_EQ(rc.Drawn(tall), Joined({"Line 10,20 -> 10,120 pen(clBlack 1 psSolid cap=square)"}));
  EXPECT_EQ(tall.Width(), 0);
  EXPECT_EQ(tall.Height(), 100);
  EXPECT_EQ(tall.Frame()->Typ(), TqlxFrameTypes{ftLeft});

  TqlxLineView square(nullptr);
  square.SetBounds(0, 0, 30, 30);
  rc.Draw(square);
  EXPECT_EQ(square.Width(), 0) << "as wide as high counts as vertical";
}

// A straight line may run backwards: it keeps its length and its direction.
TEST(LineView, StraightLinesRunningBackwardsKeepTheirLength) {
  struct Case {
    double width, height, settledWidth, settledHeight;
    TqlxFrameType side;
    const char *drawn;
  } cases[] = {{-200, 0, -200, 0, ftTop, "Line 210,20 -> 10,20"},
               {0, -100, 0, -100, ftLeft, "Line 10,120 -> 10,20"},
               {-100, 30, -100, 0, ftTop, "Line 210,20 -> 110,20"},
               {20, -100, 0, -100, ftLeft, "Line 10,120 -> 10,20"}};
  RecordingCanvas rc;
  for (const Case &c : cases) {
    TqlxLineView line(nullptr);
    // A negative size starts from the far side, 210 or 120, so that the line runs back into the
    // drawing.
    line.SetBounds(c.width < 0 ? 210 : 10, c.height < 0 ? 120 : 20, c.width, c.height);
    // Sizes are compared by their amount, not their sign: -100 x 30 is horizontal although -100 is
    // the smaller number. The draw has to come before the checks because it settles the size.
    const std::string drawn = rc.Drawn(line);
    EXPECT_EQ(line.Width(), c.settledWidth) << c.width << " x " << c.height;
    EXPECT_EQ(line.Height(), c.settledHeight) << c.width << " x " << c.height;
    EXPECT_EQ(line.Frame()->Typ(), TqlxFrameTypes{c.side}) << c.width << " x " << c.height;
    // Only the coordinates are compared; the pen part is cut off.
    EXPECT_EQ(drawn.substr(0, drawn.find(" pen")), c.drawn) << c.width << " x " << c.height;
  }
}

TEST(LineView, DiagonalsRunCornerToCornerInTheFrameStyle) {
  RecordingCanvas rc;
  TqlxLineView line(nullptr);
  line.SetDiagonal(true);
  line.SetBounds(10, 10, 40, 30);
  line.Frame()->SetStyle(fsDash);
  // A diagonal is drawn with the frame's own style and without the square cap that straight lines
  // have.
  EXPECT_EQ(rc.Drawn(line), Joined({"Line 10,10 -> 50,40 pen(clBlack 1 psDash)"}));
  line.SetColor(clYellow);
  EXPECT_EQ(rc.Drawn(line), Joined({"Line 10,10 -> 50,40 pen(clBlack 1 psDash) bk=clYellow"}))
      << "the object's colour fills the gaps of a styled line";
  line.SetColor(clTransparent);
  EXPECT_EQ(line.Width(), 40) << "a diagonal keeps its bounds";

  // A negative height makes the line rise from its starting point: 10 - 30 = -20.
  line.SetBounds(10, 10, 40, -30); // the other diagonal
  line.Frame()->SetStyle(fsDouble);
  line.Frame()->SetWidth(2);
  EXPECT_EQ(rc.Drawn(line), Joined({"Line 10,9 -> 50,-21 pen(clBlack 1 psSolid)",
                                        "Line 10,10 -> 50,-20 pen(clBlack 1 psSolid)"}))
      << "double draws solid; a width of 2 is two one-pixel lines";

  line.Frame()->SetColor(clTransparent);
  line.SetArrowEnd(true);
  // This holds for diagonals. A straight line with a transparent frame keeps its arrows, as a
  // later test shows.
  EXPECT_TRUE(rc.Draw(line).isEmpty()) << "an invisible line draws no arrows either";
}

TEST(LineView, DesignFlagsChooseDiagonalAndArrows) {
  struct Case {
    int flags;
    bool diagonal, start, end;
  } cases[] = {{0, false, false, false}, {1, true, false, false}, {2, true, false, true},
               {3, true, true, false},   {4, true, true, true}};
  for (const Case &c : cases) {
    // The flags are handed over at creation, the way the designer does it. Flag 0 is the straight
    // line, and 1 to 4 are diagonals with the possible combinations of arrows.
    std::unique_ptr<TqlxComponent> object(
        TqlxComponent::CreateForDesign(TqlxLineView::StaticClassInfo(), nullptr, c.flags));
    auto *line = static_cast<TqlxLineView *>(object.get());
    EXPECT_EQ(line->Diagonal(), c.diagonal) << c.flags;
    EXPECT_EQ(line->ArrowStart(), c.start) << c.flags;
    EXPECT_EQ(line->ArrowEnd(), c.end) << c.flags;
    EXPECT_EQ(line->ArrowLength(), 20);
    EXPECT_EQ(line->ArrowWidth(), 5);
    EXPECT_FALSE(line->ComponentStyle().Contains(sfDefaultDiff));
  }
}

// P is the point on the line one arrow length back from the tip. With length 20 and width 5 the
// tip at 100,50 gives P at 80,50 and base points 5 to either side, so the whole base is 10 wide.
TEST(ArrowHead, BaseCrossesTheLineAtTheArrowLengthFromTheTip) {
  struct Case {
    const char *name;
    double x1, y1, x2, y2;
    TPoint tip, base1, base2;
  } cases[] = {
      // Horizontal: the base points lie straight above and below P.
      {"rightwards", 0, 50, 100, 50, {100, 50}, {80, 45}, {80, 55}},
      {"leftwards", 100, 50, 0, 50, {0, 50}, {20, 45}, {20, 55}},
      // Within 8 pixels of vertical: along the y axis, base left and right of P.
      {"downwards", 50, 0, 50, 100, {50, 100}, {45, 80}, {55, 80}},
      {"upwards", 50, 100, 50, 0, {50, 0}, {45, 20}, {55, 20}},
      {"nearly vertical", 42, 0, 50, 100, {50, 100}, {45, 80}, {55, 80}},
  };
  // The nearly vertical case is 8 pixels off over its length, yet its base is level, exactly as
  // for a truly vertical line.
  for (const Case &c : cases) {
    TqlxArrowHead head = ArrowHeadPoints(c.x1, c.y1, c.x2, c.y2, 20, 5);
    EXPECT_EQ(head.Tip, c.tip) << c.name;
    EXPECT_EQ(head.Base1, c.base1) << c.name;
    EXPECT_EQ(head.Base2, c.base2) << c.name;
  }
}

TEST(ArrowHead, SlopedLinesPutTheBaseAcrossTheLineOnTheSegmentSide) {
  // A 3-4-5 line: P lies 20 back along the line, the base 5 to either side of it.
  for (bool reversed : {false, true}) {
    // The sides are 80 and 60, so the line is 100 long and going back 20 means a fifth of each
    // side. Towards 100,80 that puts P at 84,68, and in the reversed run at 36,32.
    const double x1 = reversed ? 100 : 20, y1 = reversed ? 80 : 20;
    const double x2 = reversed ? 20 : 100, y2 = reversed ? 20 : 80;
    TqlxArrowHead head = ArrowHeadPoints(x1, y1, x2, y2, 20, 5);
    const double px = x2 + (x1 - x2) * 20 / 100, py = y2 + (y1 - y2) * 20 / 100;
    // The middle of the base has to fall on P. Had the head been built on the far side of the tip,
    // it would be about 40 away. One pixel is allowed for rounding.
    const TPoint mid{(head.Base1.X + head.Base2.X) / 2, (head.Base1.Y + head.Base2.Y) / 2};
    EXPECT_LE(Distance(mid, px, py), 1) << reversed;
    EXPECT_NEAR(Distance(head.Base1, px, py), 5, 1) << reversed;
    EXPECT_NEAR(Distance(head.Base2, px, py), 5, 1) << reversed;
    // The base is perpendicular to the line (within rounding).
    const double dot = (head.Base2.X - head.Base1.X) * (x2 - x1) + (head.Base2.Y - head.Base1.Y) * (y2 - y1);
    EXPECT_LE(std::abs(dot) / 100, 1.5) << reversed;
  }
}

TEST(LineView, ArrowsAreOpenOrSolidAndScaleWithTheDrawing) {
  RecordingCanvas rc;
  TqlxLineView line(nullptr);
  line.SetBounds(0, 50, 100, 10);
  line.SetArrowEnd(true);
  line.Frame()->SetColor(clRed);
  line.Frame()->SetWidth(2);
  // The line itself is recorded first and the arrow second.
  QStringList lines = rc.Draw(line);
  ASSERT_EQ(lines.size(), 2);
  // An open arrow is a polyline from one base point over the tip to the other, drawn with the
  // frame's colour and width.
  EXPECT_EQ(lines[1].toStdString(), "Polyline 80,45 100,50 80,55 pen(clRed 2 psSolid)");

  line.SetArrowStart(true);
  line.SetArrowEnd(false);
  line.SetArrowSolid(true);
  // At scale 2 the arrow grows with the line: length 20 becomes 40 and the 5 to either side become
  // 10.
  lines = rc.Draw(line, 2);
  ASSERT_EQ(lines.size(), 2);
  // A solid arrow is a closed polygon that returns to its tip. Its pen is 1 wide whatever the
  // frame's width, and the brush takes the frame's colour.
  EXPECT_EQ(lines[1].toStdString(), "Polygon 0,100 40,90 40,110 0,100 pen(clRed 1 psSolid) brush(clRed bsSolid)");
}

TEST(LineView, StraightLinesKeepTheirArrowsWhateverTheFrame) {
  struct Case {
    const char *name;
    TColor color;
    double width;
    const char *arrow;
  } cases[] = {
      {"transparent frame", clTransparent, 2, "Polyline 80,45 100,50 80,55 pen(clNone 2 psSolid)"},
      {"frame 0 wide", clRed, 0, "Polyline 80,45 100,50 80,55 pen(clRed 0 psSolid)"},
  };
  for (const Case &c : cases) {
    RecordingCanvas rc;
    TqlxLineView line(nullptr);
    line.SetBounds(0, 50, 100, 10);
    line.SetArrowEnd(true);
    line.Frame()->SetColor(c.color);
    line.Frame()->SetWidth(c.width);
    // The whole recording is compared, so this also shows that no line was drawn beside the arrow.
    EXPECT_EQ(rc.Drawn(line), c.arrow) << c.name << ": the frame draws nothing, the arrow stays";
  }
}

// --- Shapes ----------------------------------------------------------------------------

TEST(ShapeView, EachKindDrawsItsOutline) {
  // Shapes given to the canvas as boxes end one pixel further, 10 + 40 + 1 = 51 and 20 + 100 + 1 =
  // 121. Polygons and lines use the plain corners 50 and 120.
  struct Case {
    TqlxShapeKind kind;
    int curve;
    const char *drawn;
  } cases[] = {
      {skRectangle, 0, "Rectangle 10,20,51,121"},
      {skRoundRectangle, 0, "RoundRect 10,20,51,121 10x10"}, // min(40, 100) div 4
      {skRoundRectangle, 2, "RoundRect 10,20,51,121 20x20"}, // curve x 10
      {skEllipse, 0, "Ellipse 10,20,51,121"},
      {skTriangle, 0, "Polygon 50,120 10,120 30,20 50,120"},
      {skDiamond, 0, "Polygon 30,20 50,70 30,120 10,70"},
      {skDiagonal1, 0, "Line 10,120 -> 50,20"},
      {skDiagonal2, 0, "Line 10,20 -> 50,120"},
  };
  RecordingCanvas rc;
  for (const Case &c : cases) {
    TqlxShapeView shape(nullptr);
    shape.SetBounds(10, 20, 40, 100);
    shape.SetShape(c.kind);
    shape.SetCurve(c.curve);
    QStringList lines = rc.Draw(shape);
    ASSERT_EQ(lines.size(), 1) << c.drawn;
    // Only the start is compared because pen and brush have a test of their own.
    EXPECT_TRUE(lines[0].startsWith(c.drawn)) << lines[0].toStdString();
  }
}

// One shape is reused throughout, so each step builds on the colour, frame and brush style left by
// the one before.
TEST(ShapeView, PenAndBrushFollowFrameColourAndHatch) {
  RecordingCanvas rc;
  TqlxShapeView shape(nullptr);
  shape.SetBounds(0, 0, 10, 10);
  EXPECT_EQ(rc.Drawn(shape), Joined({"Rectangle 0,0,11,11 pen(clBlack 1 psSolid) brush(bsClear)"}));

  shape.SetColor(clYellow);
  shape.Frame()->SetColor(clTransparent);
  // A transparent frame gives a clear pen, while the fill is still drawn.
  EXPECT_EQ(rc.Drawn(shape), Joined({"Rectangle 0,0,11,11 pen(psClear) brush(clYellow bsSolid)"}));

  // A hatch over a fill: the fill first, then the hatch in the frame colour.
  shape.Frame()->SetColor(clBlue);
  shape.Frame()->SetStyle(fsDot);
  shape.SetBrushStyle(bsCross);
  EXPECT_EQ(rc.Drawn(shape), Joined({"Rectangle 0,0,11,11 pen(clBlue 1 psDot) brush(clYellow bsSolid) bk=clYellow",
                                     "Rectangle 0,0,11,11 pen(clBlue 1 psDot) brush(clBlue bsCross)"}));
  shape.SetColor(clTransparent);
  // With no colour to fill, the first of the two primitives disappears.
  EXPECT_EQ(rc.Draw(shape).size(), 1) << "a transparent colour leaves only the hatch";

  // A clear brush keeps the fill under the outline and adds nothing over it.
  shape.SetColor(clYellow);
  shape.SetBrushStyle(bsClear);
  EXPECT_EQ(rc.Drawn(shape), Joined({"Rectangle 0,0,11,11 pen(clBlue 1 psDot) brush(clYellow bsSolid) bk=clYellow",
                                     "Rectangle 0,0,11,11 pen(clBlue 1 psDot) brush(bsClear)"}));
}

TEST(ShapeView, DoubleFrameDrawsASecondOutlineInsideAndRestoresTheObject) {
  // The inner outline is inset by multiples of the frame width w. For the rectangle, 20 + 4 = 24
  // is the corner and 80 - 8 = 72 the width, so it ends at 24 + 72 + 1 = 97. The triangle is inset
  // further, by 8 at the left and 16 in width, which gives 28 to 92.
  struct Case {
    TqlxShapeKind kind;
    const char *inner;
  } cases[] = {
      // 80 x 60 at 20,20 with w = 2:
      {skRectangle, "Rectangle 24,24,97,77"},          // + 2w, size - 4w
      {skEllipse, "Ellipse 24,24,97,77"},
      {skTriangle, "Polygon 92,76 28,76 60,28 92,76"}, // + 4w, width - 8w, height - 6w
      {skDiamond, "Polygon 60,26 94,50 60,74 26,50"},  // + 3w, size - 6w
      {skDiagonal2, "Line 24,20 -> 104,80"},           // left + 2w only
  };
  RecordingCanvas rc;
  for (const Case &c : cases) {
    TqlxShapeView shape(nullptr);
    shape.SetShape(c.kind);
    shape.SetBounds(20, 20, 80, 60);
    shape.Frame()->SetStyle(fsDouble);
    shape.Frame()->SetWidth(2);
    QStringList lines = rc.Draw(shape);
    ASSERT_FALSE(lines.isEmpty());
    // The inner outline is drawn after the outer one, so it is the last primitive.
    EXPECT_TRUE(lines.last().startsWith(QString::fromLatin1(c.inner)))
        << c.inner << "\n" << lines.join('\n').toStdString();
    // After drawing, the object must still have its own style and bounds, both on the frame and on
    // its left line, or a second draw would start from the inner outline.
    EXPECT_EQ(shape.Frame()->Style(), fsDouble);
    EXPECT_EQ(shape.Frame()->LeftLine()->Style(), fsDouble);
    EXPECT_EQ(shape.Left(), 20);
    EXPECT_EQ(shape.Width(), 80);
    EXPECT_EQ(shape.Height(), 60);
  }
}

TEST(ShapeView, DesignFlagsAndPreparedPageAttributes) {
  // For shapes the design flag is the shape kind itself, and a number outside the kinds, such as
  // 7, is refused with an exception.
  std::unique_ptr<TqlxComponent> object(
      TqlxComponent::CreateForDesign(TqlxShapeView::StaticClassInfo(), nullptr, skEllipse));
  auto *shape = static_cast<TqlxShapeView *>(object.get());
  EXPECT_EQ(shape->Shape(), skEllipse);
  EXPECT_THROW(TqlxComponent::CreateForDesign(TqlxShapeView::StaticClassInfo(), nullptr, 7), Exception);

  TqlxShapeView reference(nullptr);
  // Only what differs from the reference is written. A new shape is not an ellipse, so the kind
  // appears; once the reference is an ellipse too, nothing is left to write.
  EXPECT_EQ(shape->WriteDiff(&reference), " Shape=\"2\"");
  reference.SetShape(skEllipse);
  EXPECT_EQ(shape->WriteDiff(&reference), "");
}

} // namespace
