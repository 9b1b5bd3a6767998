// The options of the shell's data grid, a set held as a 32-bit mask: each
// option's ordinal is its bit. The default set is the mask $200A18FD.
#pragma once

#include "platform/rtl/sets.h"

enum TzrGridOption {
  dgEditing = 0,        // cells can be edited and a last row takes new records
  dgTitles = 2,         // the title row is shown
  dgIndicator = 3,      // the row indicator column is shown (with the title row, the top-left menu cell)
  dgColumnResize = 4,   // the user sizes columns by dragging title borders
  dgColLines = 5,       // lines between columns
  dgRowLines = 6,       // lines between rows
  dgTabs = 7,           // Tab and Shift+Tab move between cells
  dgRowSelect = 8,      // whole rows are selected, not cells
  dgCancelOnExit = 11,  // leaving the grid drops a new row nothing was typed into
  dgWordWrap = 12,      // long titles and cell texts wrap onto further lines
  dgMultiSelect = 13,   // several rows are selected with Ctrl and Shift
  dgProportionalColResize = 14, // the columns share the grid's width
  dgNoLimitColSize = 17,        // a column may be sized wider than the grid
  dgShowCellHint = 19,          // a cell whose text does not fit shows it whole as a hint
  dgDblClickColSizing = 29,     // a double click on a title border fits the column to its texts
};
using TzrGridOptions = TSet<TzrGridOption>;

inline constexpr TzrGridOptions DefaultGridOptions{
    dgEditing, dgTitles,       dgIndicator, dgColumnResize,   dgColLines,     dgRowLines,
    dgTabs,    dgCancelOnExit, dgWordWrap,  dgNoLimitColSize, dgShowCellHint, dgDblClickColSizing};
