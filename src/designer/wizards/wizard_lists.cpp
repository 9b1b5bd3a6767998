// The report wizard's list moves.
#include "designer/wizards/wizard_lists.h"

#include <algorithm>

namespace qlx::designer {

// Moves entries between two string lists or swaps neighbours in one, ignoring rows outside the
// list.
int MoveRows(QStringList &from, QStringList &to, std::vector<int> rows) {
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  rows.erase(std::remove_if(rows.begin(), rows.end(), [&](int row) { return row < 0 || row >= from.size(); }),
             rows.end());
  if (rows.empty())
    return -1;
  for (int row : rows)
    to.append(from[row]);
  // Removing from the highest row down keeps the remaining indexes valid.
  for (auto row = rows.rbegin(); row != rows.rend(); ++row)
    from.removeAt(*row);
  if (from.isEmpty())
    return -1;
  // Moving rows 2 and 3 of four leaves two entries, so row 1 is answered.
  return std::min(rows.front(), int(from.size()) - 1);
}

int ExchangeRow(QStringList &list, int row, int step) {
  const int other = row + step;
  if (row < 0 || row >= list.size() || other < 0 || other >= list.size())
    return row;
  list.swapItemsAt(row, other);
  return other;
}

} // namespace qlx::designer
