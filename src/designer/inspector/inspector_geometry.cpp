// The inspector grid's measures.
#include "designer/inspector/inspector_geometry.h"

#include <algorithm>

TRect TqlxInspectorGeometry::ExpandBox(int row, int level) const {
  const int d = Spacing();
  return Bounds(level * Indent() + d + 2, RowTop(row) + d + 3, 9, 9);
}

// At 96 dots per inch and level 0 this gives 13, two pixels past the expand box, which spans 2 to
// 11.
int TqlxInspectorGeometry::CaptionLeft(int level, bool hasSubRows) const {
  const int d = Spacing();
  return level * Indent() + (hasSubRows ? 2 * d : d) + 13;
}

TRect TqlxInspectorGeometry::ValueRect(int row) const {
  return Rect(SplitPos + 2, RowTop(row) + 1, Width, RowTop(row) + RowHeight + 1);
}

TRect TqlxInspectorGeometry::DialogButtonRect(int row) const {
  return Bounds(Width - 15, RowTop(row), 15, RowHeight - 1);
}

TRect TqlxInspectorGeometry::ListButtonRect(int row, bool dialogButton) const {
  return Bounds(Width - (dialogButton ? 30 : 15), RowTop(row), 15, RowHeight - 1);
}

TRect TqlxInspectorGeometry::EditRect(int row, bool dialogButton, bool listButton) const {
  // The 17 is the 2 pixel inset plus one 15 pixel button. With Width 200, SplitPos 80 and both
  // buttons, w is 88 and the edit ends at 170, where the list button starts.
  int w = Width - SplitPos - (dialogButton || listButton ? 17 : 2);
  if (listButton)
    w -= 15;
  return Bounds(SplitPos + 2, RowTop(row) + 1, w, RowHeight - 2);
}

bool TqlxInspectorGeometry::OnExpandBox(int x, int level) const {
  // One pixel of slack on each side of the drawn box, so that a click on its
  // edge at any resolution still lands.
  const TRect box = ExpandBox(0, level);
  // Row 0 serves for every row because the box's horizontal position depends only on the level.
  return x >= box.Left - 1 && x <= box.Right + 1;
}

TRect DropDownRect(const TqlxDropDownRequest &request) {
  // An empty list still gets the height of one entry.
  const int visible = std::clamp(request.Count, 1, DropDownMaxVisible);
  int width = request.WidestEntry + request.EntryMargins + request.SampleWidth;
  if (request.Count > DropDownMaxVisible)
    width += request.ScrollBarWidth;
  const int height = visible * request.ItemHeight + 2;
  int left;
  if (width < request.ValueColumnWidth) {
    width = request.ValueColumnWidth + 1;
    left = request.Edit.Left - 3;
  } else {
    left = request.GridRight - width;
  }
  int top = request.Edit.Bottom;
  // The left limit is applied last, so a list wider than the screen keeps its left edge visible
  // and runs over on the right.
  left = std::max(std::min(left, request.Screen.Right - width), request.Screen.Left);
  if (top + height > request.Screen.Bottom)
    top = request.Screen.Bottom - height;
  return Bounds(left, top, width, height);
}
