// Rounding of layout and drawing arithmetic: nearest integer with halves to
// even, kept within a range where sums of coordinates cannot overflow (absurd
// sizes and scales then give far-off but harmless coordinates).
#pragma once

#include <algorithm>
#include <cmath>

namespace qlx::layout {

inline constexpr double MaxLayoutValue = 1 << 29;

inline int RoundInt(double value) {
  if (std::isnan(value))
    return 0;
  return int(std::nearbyint(std::clamp(value, -MaxLayoutValue, MaxLayoutValue)));
}

inline int TruncInt(double value) {
  if (std::isnan(value))
    return 0;
  return int(std::clamp(value, -MaxLayoutValue, MaxLayoutValue));
}

} // namespace qlx::layout
