// The horizontal alignment of a grid cell by the name both the spreadsheet and
// the HTML styles use.
#pragma once

#include "report/text/text_align.h"

inline const char *HorizontalAlignName(TqlxHAlign align) {
  switch (align) {
  case haRight:
    return "Right";
  case haCenter:
    return "Center";
  case haBlock:
    return "Justify";
  default:
    return "Left";
  }
}
