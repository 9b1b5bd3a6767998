// Where the object inspector's grid puts each piece of a row. Drawing and hit
// testing both ask these functions, so a click lands on what was drawn there
// at every screen resolution.
#pragma once

#include "platform/graphics/geometry.h"

// The drop-down list of a row, in screen coordinates.
struct TqlxDropDownRequest {
  int WidestEntry = 0;   // text width of the widest entry
  int SampleWidth = 0;   // extra width of owner-drawn entries, else 0
  int EntryMargins = 8;  // what the list adds around an entry's text: its frame and the text margins
  int Count = 0;
  int ItemHeight = 16;
  int ScrollBarWidth = 16;
  TRect Edit;            // the in-place edit
  int ValueColumnWidth = 0;
  int GridRight = 0;     // right edge of the grid
  TRect Screen;
};
// Under the edit, at most eight entries high, at least as wide as the value
// column, and moved to lie inside the screen.
TRect DropDownRect(const TqlxDropDownRequest &request);
// The number of entries a drop-down list shows at once.
inline constexpr int DropDownMaxVisible = 8;

// What lies under a point of the grid.
enum class TqlxInspectorHit {
  None,     // below the last row, or no rows
  Splitter, // the divider between the name and value columns
  ExpandBox,
  Name,
  Value,
};

struct TqlxInspectorGeometry {
  // Text height of "Wg" plus 3.
  int RowHeight = 16;
  // x of the divider between the name and value columns.
  int SplitPos = 0;
  // Width of the grid.
  int Width = 0;
  // Dots per inch of the screen; above 96 the boxes get more room.
  int Dpi = 96;

  // Extra room around the expand boxes: 0 up to 96 dots per inch, else 2.
  int Spacing() const { return Dpi > 96 ? 2 : 0; }
  // One level of indentation.
  int Indent() const { return Spacing() + 12; }

  int RowTop(int row) const { return row * RowHeight; }
  // The row under y; -1 above the grid.
  int RowAt(int y) const { return y < 0 ? -1 : y / RowHeight; }
  // The 9 by 9 box with the plus or minus of a row with sub-rows.
  TRect ExpandBox(int row, int level) const;
  // Where the caption starts.
  int CaptionLeft(int level, bool hasSubRows) const;
  // The name cell (captions are clipped to it).
  TRect NameRect(int row) const { return Rect(0, RowTop(row), SplitPos, RowTop(row) + RowHeight); }
  // The value cell of a row that is not current.
  TRect ValueRect(int row) const;
  // The "..." button at the right end of the row.
  TRect DialogButtonRect(int row) const;
  // The drop-down button: at the right end, or left of a "..." button.
  TRect ListButtonRect(int row, bool dialogButton) const;
  // The in-place edit of the current row; the value column shrinks for the
  // buttons it shows.
  TRect EditRect(int row, bool dialogButton, bool listButton) const;

  // The divider is grabbed a little to both sides of it.
  bool OnSplitter(int x) const { return x > SplitPos - 4 && x < SplitPos + 2; }
  // A Boolean value toggles when clicked this close right of the divider.
  bool OnToggle(int x) const { return x > SplitPos && x < SplitPos + 15; }
  // Whether x lies in the expand box's column of a row at level.
  bool OnExpandBox(int x, int level) const;
  // The divider may be dragged only where both columns keep some room.
  bool SplitPosAllowed(int x) const { return x > 30 && x < Width - 30; }
  // What is at (x, y) for a grid of rowCount rows, levelOf giving a row's
  // level and whether it has sub-rows.
  template <class LevelOf> TqlxInspectorHit HitTest(int x, int y, int rowCount, LevelOf levelOf) const {
    const int row = RowAt(y);
    if (row < 0 || row >= rowCount)
      return TqlxInspectorHit::None;
    if (OnSplitter(x))
      return TqlxInspectorHit::Splitter;
    bool hasSubRows = false;
    const int level = levelOf(row, hasSubRows);
    if (hasSubRows && OnExpandBox(x, level))
      return TqlxInspectorHit::ExpandBox;
    return x < SplitPos ? TqlxInspectorHit::Name : TqlxInspectorHit::Value;
  }
};
