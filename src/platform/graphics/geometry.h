// The platform's integer geometry records: TPoint, TSize and TRect (right and
// bottom exclusive), with conversions to Qt's types.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <algorithm>
#include <cmath>

struct TPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TPoint &, const TPoint &) = default;
};

struct TSize {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const TSize &, const TSize &) = default;
};

// Left and Top are the first pixel inside; Right and Bottom the first outside.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  friend bool operator==(const TRect &, const TRect &) = default;
};

inline TPoint Point(int x, int y) { return TPoint{x, y}; }
inline TRect Rect(int left, int top, int right, int bottom) { return TRect{left, top, right, bottom}; }
inline TRect Bounds(int left, int top, int width, int height) {
  return TRect{left, top, left + width, top + height};
}

// Coordinates beyond this magnitude lie far outside any device; conversions to
// Qt keep them within it so that sizes cannot overflow.
inline constexpr int MaxDeviceCoordinate = 1 << 28;
inline int ClampCoordinate(int v) { return std::clamp(v, -MaxDeviceCoordinate, MaxDeviceCoordinate); }
// A length in units rounded to whole pixels, held within MaxDeviceCoordinate so
// that a hostile size (or no number) leaves room for arithmetic on the result.
inline int DevicePixels(double length) {
  if (std::isnan(length))
    return 0;
  return int(std::lround(std::clamp(length, -double(MaxDeviceCoordinate), double(MaxDeviceCoordinate))));
}

inline QPoint ToQPoint(const TPoint &p) { return QPoint(ClampCoordinate(p.X), ClampCoordinate(p.Y)); }
// The pixels the rectangle covers (empty when Right <= Left or Bottom <= Top).
inline QRect ToQRect(const TRect &r) {
  int left = ClampCoordinate(r.Left), top = ClampCoordinate(r.Top);
  return QRect(left, top, ClampCoordinate(r.Right) - left, ClampCoordinate(r.Bottom) - top);
}
inline TRect FromQRect(const QRect &r) { return TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
