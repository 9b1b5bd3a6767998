// Overlap tests of report object rectangles.
#include "report/components/rect_area.h"

#include <algorithm>

namespace {
constexpr double kEdgeTolerance = 0.0001;
}

// Areas from 0 to 10 and from 10 to 20 don't overlap, as 10 is not below 9.9999.
bool TqlxRectArea::OverlapsX(const TqlxRectArea &other) const {
  return other.X < X1 - kEdgeTolerance && other.X1 > X + kEdgeTolerance;
}

bool TqlxRectArea::OverlapsY(const TqlxRectArea &other) const {
  return other.Y < Y1 - kEdgeTolerance && other.Y1 > Y + kEdgeTolerance;
}

// Spans of 0 to 10 and 5 to 20 give 5 to 10: the larger left edge and the smaller right one.
std::optional<TqlxRectArea> TqlxRectArea::OverlapX(const TqlxRectArea &other) const {
  if (!OverlapsX(other))
    return std::nullopt;
  return TqlxRectArea(std::max(X, other.X), 0, std::min(X1, other.X1), 0);
}
