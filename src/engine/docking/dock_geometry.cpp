// Grip, collapse, drag and screen-fit rules of the dock sites.
#include "engine/docking/dock_geometry.h"

#include <algorithm>

namespace {
// Reaches beyond the drawn grip, which extends 14 pixels either side of the middle.
constexpr int GripHalf = 20;
constexpr int DotCount = 7;
} // namespace

QRect DockGripRect(TqlxDockSide side, int width, int height) {
  if (SizedByHeight(side))
    return QRect(width / 2 - 14, 0, 29, 6);
  return QRect(0, height / 2 - 14, 6, 29);
}

bool OnDockGrip(TqlxDockSide side, int width, int height, QPoint point) {
  return SizedByHeight(side) ? std::abs(point.x() - width / 2) <= GripHalf
                             : std::abs(point.y() - height / 2) <= GripHalf;
}

std::vector<QPoint> DockGripDots(TqlxDockSide side, int width, int height) {
  std::vector<QPoint> dots;
  // At width 100 the dots start at x 41, 44 and so on to 59, inside the grip's 36 to 64.
  for (int i = 0; i < DotCount; ++i)
    dots.push_back(SizedByHeight(side) ? QPoint(width / 2 - 9 + 3 * i, 2) : QPoint(2, height / 2 - 9 + 3 * i));
  return dots;
}

TqlxSiteSize ToggleCollapsed(TqlxSiteSize current) {
  // A size of 120 becomes {0, 120}, and the next press gives {120, 120}.
  if (current.size != 0)
    return {0, current.size};
  return {current.restoreSize, current.restoreSize};
}

int DraggedSiteSize(TqlxDockSide side, int size, QPoint offset) {
  int result = size;
  switch (side) {
  case TqlxDockSide::Top:
    result = size + offset.y();
    break;
  case TqlxDockSide::Bottom:
    // Dragging up, a negative y, enlarges a bottom site: 100 with -30 gives 130.
    result = size - offset.y();
    break;
  case TqlxDockSide::Left:
    result = size + offset.x();
    break;
  case TqlxDockSide::Right:
    result = size - offset.x();
    break;
  }
  return std::max(0, result);
}

QRect FitOnScreens(const QRect &bounds, const std::vector<QRect> &screens) {
  if (screens.empty())
    return bounds;
  const QRect *target = nullptr;
  for (const QRect &screen : screens)
    if (screen.contains(bounds.center())) {
      target = &screen;
      break;
    }
  if (!target) {
    qint64 best = 0;
    for (const QRect &screen : screens) {
      const QRect overlap = screen.intersected(bounds);
      const qint64 area = overlap.isEmpty() ? 0 : qint64(overlap.width()) * overlap.height();
      // With best starting at 0, a screen without overlap is never picked, and equal overlaps keep
      // the earlier one.
      if (area > best) {
        best = area;
        target = &screen;
      }
    }
  }
  if (!target)
    target = &screens.front();
  // Shrinking first keeps each upper bound below from falling under its lower one, which
  // std::clamp requires.
  QRect fitted(bounds.topLeft(), bounds.size().boundedTo(target->size()));
  // QRect::right() is left + width - 1, hence the + 1: on a screen from 0 to 1919, a window 800
  // wide starts at 1120 at most.
  fitted.moveLeft(std::clamp(fitted.left(), target->left(), target->right() - fitted.width() + 1));
  fitted.moveTop(std::clamp(fitted.top(), target->top(), target->bottom() - fitted.height() + 1));
  return fitted;
}
