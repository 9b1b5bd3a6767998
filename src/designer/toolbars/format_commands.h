// The formatting toolbars' command: the control of one tag acts on every
// selected object that may be modified, and one click is one change (one
// snapshot) however many objects it changed.
#pragma once

#include "designer/toolbars/format_tags.h"
#include "platform/graphics/colors.h"

#include <QString>
#include <array>
#include <functional>

class TFont;
class TqlxComponent;
class TqlxFrame;
class TqlxDesignerController;
class TqlxMemoView;

// What the toolbar controls show: the input of a command and, from
// ToolbarStateOf, the controls' state for the selection.
struct TqlxFormatControls {
  QString FontName, FontSize;
  bool Bold = false, Italic = false, Underline = false;
  // Down: left, centre, right, justify; top, middle, bottom.
  std::array<bool, 4> HAlign{};
  std::array<bool, 3> VAlign{};
  // Down: top, bottom, left, right frame lines.
  std::array<bool, 4> FrameLines{};
  bool Shadow = false;
  QString FrameWidth;
  // The style combo: 0 its first item, no style; otherwise the style named StyleText.
  int StyleIndex = 0;
  QString StyleText;
  bool operator==(const TqlxFormatControls &) const = default;
};

struct TqlxFormatRequest {
  int Tag = 0;
  TqlxFormatControls Controls;
  // The colour last chosen in a colour selector, the line style in the line selector.
  TColor Color = clNone;
  int LineStyle = 0;
  // A rotation item's angle.
  int Rotation = 0;
  // The font chosen in the font dialog (tag 43); nullptr when none was chosen.
  const TFont *Font = nullptr;
  // The dot-matrix popup item's check mark (tags 34 to 42): checked removes the bit.
  bool DMPChecked = false;
};

// The frame the frame commands change: a view's or a report page's; nullptr for others.
TqlxFrame *FrameOf(const TqlxComponent *object);

// Runs the command on the selection; every changed text object gives its look
// to the designer's sample format. True when anything changed, after the one SetModified.
bool ApplyFormat(TqlxDesignerController &designer, const TqlxFormatRequest &request);

// The highlight button: edit opens the highlight editor on the first selected
// text object; after OK every other selected text object that may be modified
// takes a copy of its highlight. One change; false when nothing changed.
bool EditSelectionHighlight(TqlxDesignerController &designer, const std::function<bool(TqlxMemoView &)> &edit);
