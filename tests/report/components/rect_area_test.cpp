// Overlap tests of object rectangles with their 0.0001 edge tolerance.
#include "report/components/rect_area.h"

#include <gtest/gtest.h>

// The arguments are left, top, right and bottom, and each axis is judged alone. The third case
// starts at 9.99995 while a ends at 10, so they share only 0.00005, less than the tolerance, and
// OverlapsX is false; both reach from 0 to 10 vertically, so OverlapsY is true.
TEST(RectArea, OverlapsIgnoreTouchingEdges) {
  const TqlxRectArea a(0, 0, 10, 10);
  struct Case {
    TqlxRectArea other;
    bool x, y;
  } cases[] = {
      {{10, 10, 20, 20}, false, false},          // touching corner
      {{9.99, 9.99, 20, 20}, true, true},
      {{9.99995, 0, 20, 10}, false, true},       // within the tolerance
      {{-5, -5, 0.00005, 0.00005}, false, false},
      {{2, 20, 3, 30}, true, false},             // inside horizontally, below
      {{-5, 2, 15, 3}, true, true},              // spanning
  };
  for (const Case &c : cases) {
    EXPECT_EQ(a.OverlapsX(c.other), c.x) << c.other.X << "," << c.other.Y;
    EXPECT_EQ(a.OverlapsY(c.other), c.y) << c.other.X << "," << c.other.Y;
  }
}

// The spans 0 to 10 and 4 to 30 share 4 to 10. The vertical ranges never meet, which OverlapX
// ignores, leaving Y and Y1 at 0.
TEST(RectArea, OverlapXIsTheCommonHorizontalSpan) {
  auto overlap = TqlxRectArea(0, 5, 10, 8).OverlapX(TqlxRectArea(4, 100, 30, 200));
  ASSERT_TRUE(overlap.has_value());
  EXPECT_EQ(overlap->X, 4);
  EXPECT_EQ(overlap->X1, 10);
  EXPECT_EQ(overlap->Y, 0);
  EXPECT_EQ(overlap->Y1, 0);
  EXPECT_FALSE(TqlxRectArea(0, 0, 10, 10).OverlapX(TqlxRectArea(10, 0, 20, 10)).has_value());
}

TEST(RectArea, FloatRecords) {
  FloatRect r = MakeFloatRect(1, 2, 3, 4);
  EXPECT_EQ(r.Left + r.Top + r.Right + r.Bottom, 10);
  FloatPoint p = MakeFloatPoint(1.5, -2);
  EXPECT_EQ(p.X, 1.5);
  EXPECT_EQ(p.Y, -2);
}
