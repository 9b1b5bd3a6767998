// One prepared page as a grid of characters: text objects placed on cells of
// 7 x 8 pixels (at scale 1), optionally framed with line characters whose
// meeting points become junctions, written line by line.
#pragma once

#include "platform/rtl/types.h"
#include "report/objects/frame.h"
#include "report/text/text_align.h"

#include <vector>

// The 11 frame characters: vertical and horizontal line, the corners top left,
// top right, bottom left, bottom right, the junctions up, right, down, left and
// the cross.
inline constexpr char SimpleTextFrameSet[] = "|-+++++++++";
inline constexpr char GraphicTextFrameSet[] = "\xB3\xC4\xDA\xBF\xC0\xD9\xC1\xC3\xC2\xB4\xC5";

// A text object of the page, its position counted from the paper's corner.
struct TqlxTextObject {
  double Left = 0, Top = 0, Width = 0, Height = 0;
  AnsiString Text; // 8-bit
  TqlxHAlign HAlign = haLeft;
  TqlxVAlign VAlign = vaTop;
  TqlxFrameTypes Frame;
};

struct TqlxTextLayoutOptions {
  double ScaleWidth = 1;
  double ScaleHeight = 1;
  bool Borders = false;
  // The frame characters; a shorter set takes the simple set's beyond its end.
  AnsiString FrameSet = SimpleTextFrameSet;
  bool OEMCodepage = false;
  bool EmptyLines = false;
  bool LeadSpaces = false;
};

struct TqlxTextPage {
  AnsiString Text; // the written rows, each with CR LF
  int LongestLine = 0;
  int LineCount = 0;
};

// The grid holds (ScaleWidth x right / 7) + 10 columns and (ScaleHeight x
// bottom / 8) + 2 rows; objects are drawn in the order of their top, left and
// text length, later ones over earlier ones.
TqlxTextPage LayoutTextPage(std::vector<TqlxTextObject> objects, double right, double bottom,
                            const TqlxTextLayoutOptions &options);

// A scale kept to 0.1 - 5.0 (10 to 500 per cent).
double ClampTextScale(double scale);
