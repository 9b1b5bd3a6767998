// What the formatting toolbars show for the selection: the values of its
// first object and which controls are enabled. A disabled check button is
// shown released.
#pragma once

#include "designer/toolbars/format_commands.h"

#include <array>

class TqlxDesignerController;

struct TqlxFormatToolbarState {
  TqlxFormatControls Shown;
  // Font name, font size, Bold, Italic, Underline and font colour.
  bool FontEnabled = false;
  bool FontSettingsEnabled = false;
  // The seven text alignment buttons.
  bool TextAlignEnabled = false;
  // Style combo, highlight and rotation.
  bool StyleEnabled = false;
  // The four frame lines, all lines, no frame and shadow.
  bool FrameLinesEnabled = false;
  // Frame colour, frame style and frame width.
  bool FrameLookEnabled = false;
  bool FillEnabled = false;
  // On a dot-matrix report the font-settings button drops down the dot-matrix
  // font popup, whose check marks are the first object's font style bits.
  bool DotMatrixFontMenu = false;
  std::array<bool, 9> DotMatrixChecks{};
  bool operator==(const TqlxFormatToolbarState &) const = default;
};

TqlxFormatToolbarState ToolbarStateOf(TqlxDesignerController &designer);
