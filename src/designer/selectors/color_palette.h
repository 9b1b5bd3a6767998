// The colour selector's palette of 48 colours (6 rows of 8; the first entry is
// "no colour", the last row holds the custom colours chosen with "Other...")
// and where a mouse point lands in the selector.
#pragma once

#include "platform/graphics/colors.h"

#include <array>
#include <optional>

class TqlxColorPalette {
public:
  static constexpr int Columns = 8, Rows = 6, Count = Columns * Rows;
  TqlxColorPalette();
  TColor operator[](int index) const { return colors_[index]; }
  // A colour not yet in the palette takes the first free custom slot; when
  // none is free the custom colours move down one and it becomes the last.
  void AddCustomColor(TColor color);

private:
  std::array<TColor, Count> colors_;
};

// The one palette every colour selector of the program shows.
TqlxColorPalette &SharedColorPalette();

// A point of the colour selector: a palette cell or the "Other..." button.
struct TqlxColorHit {
  bool Other = false;
  int Row = 0, Column = 0;
  int Index() const { return Row * TqlxColorPalette::Columns + Column; }
  bool operator==(const TqlxColorHit &) const = default;
};

// The colour selector's size in pixels.
inline constexpr int ColorSelectorWidth = 155, ColorSelectorHeight = 143;

// The cell or button under a point; row and column stay within the palette.
TqlxColorHit ColorSelectorHitAt(int x, int y);
// A release picks only within the selector's client area.
std::optional<TqlxColorHit> ColorSelectorReleaseAt(int x, int y);
