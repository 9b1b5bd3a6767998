#include "designer/selectors/line_style_rows.h"

#include <algorithm>

int LineSelectorRowAt(int y) {
  int d = y - 5;
  // The first five pixels still belong to the first row.
  if (d < 0)
    d = y + 10;
  if (d >= 16 * LineStyleCount)
    return LineStyleCount - 1;
  return std::clamp(d / 16, 0, LineStyleCount - 1);
}

std::optional<int> LineSelectorReleaseAt(int x, int y) {
  if (x < 0 || y < 0 || x >= LineSelectorWidth || y >= LineSelectorHeight)
    return std::nullopt;
  return LineSelectorRowAt(y);
}
