// Rectangles of report objects in report units and their overlap tests, plus the
// plain float rectangle and point records.
#pragma once

#include <optional>

struct FloatRect {
  double Left = 0, Top = 0, Right = 0, Bottom = 0;
};

struct FloatPoint {
  double X = 0, Y = 0;
};

inline FloatRect MakeFloatRect(double left, double top, double right, double bottom) {
  return FloatRect{left, top, right, bottom};
}

inline FloatPoint MakeFloatPoint(double x, double y) { return FloatPoint{x, y}; }

// Left X, top Y, right X1, bottom Y1. A constructor from a report object
// (its absolute left and top, plus width and height) joins when the object tree
// exists.
class TqlxRectArea {
public:
  TqlxRectArea() = default;
  TqlxRectArea(double x, double y, double x1, double y1) : X(x), Y(y), X1(x1), Y1(y1) {}

  // True when other starts before this area's right edge and ends after its left
  // edge, each by more than 0.0001 (touching edges do not overlap).
  bool OverlapsX(const TqlxRectArea &other) const;
  bool OverlapsY(const TqlxRectArea &other) const;
  // The horizontal overlap (Y and Y1 are 0), none when the areas do not overlap.
  std::optional<TqlxRectArea> OverlapX(const TqlxRectArea &other) const;

  double X = 0, Y = 0, X1 = 0, Y1 = 0;
};
