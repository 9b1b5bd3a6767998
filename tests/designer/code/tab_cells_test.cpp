// The code editor's grid: a tab reaches the next stop of eight cells, a caret
// placed in a tab's cells goes to its nearer side, and columns beyond the
// line's end lie cell for cell beyond it.
#include "designer/code/tab_cells.h"

#include <gtest/gtest.h>

using namespace qlx::designer;

namespace {

TEST(TabCells, ColumnsAndCellsOfLinesWithTabs) {
  const struct {
    const char *line;
    int column;
    int cell;
  } cases[] = {
      {"abc", 2, 2},        // no tab: a column is its cell
      {"abc", 6, 6},        // beyond the end
      {"\tx", 1, 1},        // the tab itself starts the line
      {"\tx", 2, 9},        // its character after it stands at the stop
      {"ab\tx", 4, 9},      // a tab after two characters fills up to the stop
      {"abcdefg\tx", 9, 9}, // one cell left to the stop
      {"abcdefgh\tx", 10, 17},
      {"\t\tx", 3, 17},
      {"\t", 4, 11}, // beyond the end of a tab: two more cells
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.line << " column " << c.column);
    EXPECT_EQ(CellOfColumn(c.line, c.column), c.cell);
    EXPECT_EQ(ColumnOfCell(c.line, c.cell), c.column);
  }
}

TEST(TabCells, ACellInsideATabGoesToItsNearerSide) {
  const QString line = "a\tb"; // the tab takes cells 2 to 8, "b" cell 9
  const int columns[] = {1, 2, 2, 2, 2, 3, 3, 3, 3, 4};
  for (int cell = 1; cell <= 10; ++cell)
    EXPECT_EQ(ColumnOfCell(line, cell), columns[cell - 1]) << "cell " << cell;
  EXPECT_EQ(ColumnOfCell(line, -3), 1);
}

TEST(TabCells, TheGridLineShowsATabAsBlanksOfItsCharacter) {
  const TqlxGridLine grid = GridLineOf("ab\t'\tc'");
  EXPECT_EQ(grid.cells, "ab      '       c'");
  ASSERT_EQ(grid.columns.size(), std::size_t(grid.cells.size()));
  EXPECT_EQ(grid.columns[1], 2);
  EXPECT_EQ(grid.columns[2], 3);
  EXPECT_EQ(grid.columns[7], 3);
  EXPECT_EQ(grid.columns[8], 4);
  EXPECT_EQ(grid.columns[9], 5);
  EXPECT_EQ(grid.columns[15], 5);
  EXPECT_EQ(grid.columns[16], 6);
}

} // namespace
