/*
 * Holds the colour selector's fixed and custom colours and turns mouse points into palette cells.
 * Custom colours fill the free entries first; after that each new one pushes out the oldest. Hit
 * testing clamps a point to a cell or the button, and the release variant first rejects points
 * outside the selector.
 */
#include "designer/selectors/color_palette.h"

#include <algorithm>

namespace {

// Custom colours go to entries after this one.
constexpr int LastFixedEntry = 37;
// Where the oldest custom colour of a full last row sits.
constexpr int FirstCustomEntry = 40;
constexpr int CellPitch = 18, CellInset = 5;

// Pixels 5 to 22 give cell 0 and 23 gives cell 1; anything before the inset, negatives included,
// also counts as cell 0.
int Cell(int pixel) { return pixel < CellInset ? 0 : (pixel - CellInset) / CellPitch; }

} // namespace

TqlxColorPalette::TqlxColorPalette()
    : colors_{clNone,   0xFFFFFF, 0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
              0x808080, 0xC0C0C0, 0x808000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF,
              0xCCCCCC, 0xE4E4E4, 0xFFFF00, 0x00CCFF, 0x00CC98, 0x98FFFF, 0xFFCC00, 0xFF98CC,
              0xD8D8D8, 0xF0F0F0, 0xFFFFDC, 0xCAE4FF, 0xCCFFCC, 0xCCFFFF, 0xFFF4CC, 0xCC98FF,
              clBtnFace, 0x46DAFF, 0x9BEBFF, 0x00A47B, 0xFDBD97, 0xFED3BA, 0x6ACFFF, 0xFFF4CC,
              clBtnFace, clBtnFace, clBtnFace, clBtnFace, clBtnFace, clBtnFace, clBtnFace, clBtnFace} {}

void TqlxColorPalette::AddCustomColor(TColor color) {
  if (std::find(colors_.begin(), colors_.end(), color) != colors_.end())
    return;
  // The search must start after the fixed entries, because entry 32 is itself clBtnFace and would
  // otherwise be taken as free.
  const auto free = std::find(colors_.begin() + LastFixedEntry + 1, colors_.end(), clBtnFace);
  if (free != colors_.end()) {
    *free = color;
    return;
  }
  std::move(colors_.begin() + FirstCustomEntry + 1, colors_.end(), colors_.begin() + FirstCustomEntry);
  colors_.back() = color;
}

TqlxColorPalette &SharedColorPalette() {
  static TqlxColorPalette palette;
  return palette;
}

TqlxColorHit ColorSelectorHitAt(int x, int y) {
  TqlxColorHit hit;
  const int row = Cell(y);
  if (row >= TqlxColorPalette::Rows) {
    hit.Other = true;
    return hit;
  }
  hit.Row = row;
  // The right margin belongs to the last column: x = 149 computes to 8 and is cut to 7.
  hit.Column = std::min(Cell(x), TqlxColorPalette::Columns - 1);
  return hit;
}

std::optional<TqlxColorHit> ColorSelectorReleaseAt(int x, int y) {
  if (x < 0 || y < 0 || x >= ColorSelectorWidth || y >= ColorSelectorHeight)
    return std::nullopt;
  return ColorSelectorHitAt(x, y);
}
