/*
 * Converts between character columns and grid cells, and lays a line out on the grid. Each
 * function walks the line from its start, because a tab's width depends on the cells before it.
 */
#include "designer/code/tab_cells.h"

#include <algorithm>

namespace qlx::designer {

namespace {

// The cells a character takes when it starts after `before` cells.
int CellsOf(QChar c, int before) { return c == u'\t' ? TabStopWidth - before % TabStopWidth : 1; }

} // namespace

int CellOfColumn(const QString &line, int column) {
  const int inside = std::clamp(column - 1, 0, int(line.size()));
  int before = 0;
  for (int i = 0; i < inside; ++i)
    before += CellsOf(line[i], before);
  // For a lone tab, column 4 gives 8 + 1 + 2 = cell 11.
  return before + 1 + (column - 1 - inside);
}

int ColumnOfCell(const QString &line, int cell) {
  int before = 0;
  for (int i = 0; i < line.size(); ++i) {
    const int width = CellsOf(line[i], before);
    // For a lone tab, cell 4 gives column 1 and cell 5 column 2, since 2 * 4 >= 8.
    if (cell - 1 < before + width)
      return i + 1 + (2 * (cell - 1 - before) >= width ? 1 : 0);
    before += width;
  }
  return int(line.size()) + 1 + std::max(0, cell - 1 - before);
}

TqlxGridLine GridLineOf(const QString &line) {
  TqlxGridLine grid;
  for (int i = 0; i < line.size(); ++i) {
    const int width = CellsOf(line[i], int(grid.cells.size()));
    grid.cells += line[i] == u'\t' ? QString(width, u' ') : QString(line[i]);
    grid.columns.insert(grid.columns.end(), std::size_t(width), i + 1);
  }
  return grid;
}

} // namespace qlx::designer
