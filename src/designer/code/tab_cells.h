// Where a line's characters stand on the code editor's character grid. The
// text keeps its tabs (a script's strings may hold them); only the grid shows
// a tab reaching the next tab stop, one every TabStopWidth cells, as the Tab
// key's blanks do. Every other character takes one cell.
//
// Columns (character indexes) and cells are 1-based. A column beyond the
// line's end lies as many cells beyond the end's cell, so the caret may stand
// there as it may in a line without tabs.
#pragma once

#include <QString>
#include <vector>

namespace qlx::designer {

inline constexpr int TabStopWidth = 8;

// The first cell of a column's character (of the caret standing before it).
int CellOfColumn(const QString &line, int column);

// The column of a caret placed at a cell: the character whose cells hold it,
// or the column after a tab for a cell in the right half of the tab's cells.
int ColumnOfCell(const QString &line, int cell);

// A line as the grid shows it: its text with each tab turned into the blanks
// up to its stop, and for each cell the column of the character drawn there.
struct TqlxGridLine {
  QString cells;
  std::vector<int> columns;
};
TqlxGridLine GridLineOf(const QString &line);

} // namespace qlx::designer
