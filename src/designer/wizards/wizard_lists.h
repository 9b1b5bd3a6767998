// The list moves of the report wizard's field and group steps, as functions
// of the lists and the selected rows; each answers the row to select next.
#pragma once

#include <QStringList>
#include <vector>

namespace qlx::designer {

// Moves the rows of from (in list order, whatever order rows come in) to the
// end of to. Answers the row of from at the position of the first moved one,
// the last row when that position is past the end, -1 when from is empty or
// nothing moved.
int MoveRows(QStringList &from, QStringList &to, std::vector<int> rows);
// Exchanges row with its neighbour one step up (step -1) or down (+1); the
// selection goes with the entry. A row without that neighbour stays.
int ExchangeRow(QStringList &list, int row, int step);

} // namespace qlx::designer
