// The tags of the formatting toolbars' controls: one handler runs the command
// of the control's tag. The text alignment tags go left, centre, right,
// justify and top, middle, bottom, not in the order of TqlxHAlign and TqlxVAlign.
#pragma once

enum TqlxFormatTag {
  ftFontName = 0,
  ftFontSize = 1,
  ftBold = 2,
  ftItalic = 3,
  ftUnderline = 4,
  ftFontColor = 5,
  ftHighlight = 6,
  ftAlignLeft = 7,
  ftAlignCenter = 8,
  ftAlignRight = 9,
  ftAlignJustify = 10,
  ftAlignTop = 11,
  ftAlignMiddle = 12,
  ftAlignBottom = 13,
  ftFrameTop = 20,
  ftFrameBottom = 21,
  ftFrameLeft = 22,
  ftFrameRight = 23,
  ftFrameAll = 24,
  ftFrameNone = 25,
  ftFillColor = 26,
  ftFrameColor = 27,
  ftFrameStyle = 28,
  ftFrameWidth = 29,
  ftRotation = 30,
  ftFitToGrid = 31,
  ftShadow = 32,
  ftStyle = 33,
  // 34 to 42: the dot-matrix font style bits fsxBold to fsx15cpi.
  ftDMPBold = 34,
  ftDMP15cpi = 42,
  ftFont = 43
};
