// Measuring a completed matrix: cell headers under the leaves, header nodes,
// every cell level grown into its row and column leaf, the size events, and
// the layout of the three trees.
#include "objects/cross/cross_matrix.h"
#include "objects/cross/cross_view.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"

#include <algorithm>

// Hangs one child per cell level under each leaf and copies the leaf's total state to it, so a
// header under a total column or row picks the memo made for that total. The index is the leaf's
// position, shared by all of its children.
void TqlxCrossMatrix::AddCellHeaders(const std::vector<TqlxCrossHeader *> &leaves) {
  for (size_t position = 0; position < leaves.size(); ++position) {
    TqlxCrossHeader &leaf = *leaves[position];
    for (int level = 0; level < cellLevels_; ++level) {
      TqlxCrossHeader &header = *leaf.AddChild();
      header.Index = int(position);
      header.CellLevel = level;
      header.TotalIndex = leaf.TotalIndex;
      header.IsTotal = leaf.IsTotal;
      header.IsCellHeader = true;
      // The memos lie in blocks of cellLevels_, one block per total index. With 2 cell levels,
      // level 1 under a leaf of total index 1 takes memo 1 + 1 * 2 = 3.
      header.Memo = CrossMemoAt(view_.CellHeaderMemos(), level + leaf.TotalIndex * cellLevels_);
      if (header.Memo)
        header.Value = header.Memo->Memo()->TextWithoutLastBreak();
    }
  }
}

void TqlxCrossMatrix::CalcSizes() {
  // Both leaf lists are taken before AddCellHeaders gives some of these nodes children, so that
  // position r or c goes on standing for one key and not for one cell level.
  const std::vector<TqlxCrossHeader *> columnLeaves = columnHeader_.Leaves();
  const std::vector<TqlxCrossHeader *> rowLeaves = rowHeader_.Leaves();
  const bool plainCells = view_.PlainCells();
  // Plain cells put the levels side by side, so their headers go under the columns; otherwise the
  // levels are stacked and the headers go under the rows. With a single level there are no such
  // nodes and the leaf takes the cell sizes itself.
  if (cellLevels_ > 1)
    AddCellHeaders(plainCells ? columnLeaves : rowLeaves);
  TqlxCrossSizing sizing;
  sizing.MaxWidth = view_.MaxWidth();
  sizing.MinWidth = view_.MinWidth();
  sizing.AutoSize = view_.AutoSize();
  sizing.Measure = [this](TqlxCustomMemoView &memo) { return view_.MeasureMemo(memo); };
  columnHeader_.CalcSizes(sizing);
  rowHeader_.CalcSizes(sizing);
  corner_.CalcSizes(sizing);

  // The smaller count keeps an index valid both in the leaf list and in the key list when the two
  // differ in length.
  const int rowCount = std::min(int(rowLeaves.size()), rows_.Count());
  const int columnCount = std::min(int(columnLeaves.size()), columns_.Count());
  for (int r = 0; r < rowCount; ++r) {
    TqlxCrossHeader &row = *rowLeaves[size_t(r)];
    row.HasIndex = true;
    row.Index = r;
    for (int c = 0; c < columnCount; ++c) {
      TqlxCrossHeader &column = *columnLeaves[size_t(c)];
      column.HasIndex = true;
      column.Index = c;
      // Without AutoSize no cell is measured, but the loop still runs to give every column leaf
      // its index, and the row still goes through the height event below.
      if (!view_.AutoSize())
        continue;
      for (int level = 0; level < cellLevels_; ++level) {
        const QSizeF size = MeasureCell(row, column, r, c, level);
        TqlxCrossHeader *widthNode = &column, *heightNode = &row;
        // The level's own child grows in the direction in which levels follow each other, and the
        // shared leaf grows in the other. With two stacked levels, each row child gets its own
        // height while the column keeps the widest of both.
        if (cellLevels_ > 1 && plainCells)
          widthNode = column.Children()[size_t(level)].get();
        else if (cellLevels_ > 1)
          heightNode = row.Children()[size_t(level)].get();
        widthNode->SizeWidth = std::max(widthNode->SizeWidth, size.width());
        heightNode->SizeHeight = std::max(heightNode->SizeHeight, size.height());
      }
    }
    // Called once per row after all its columns, so the event receives the height the row node has
    // grown to and its answer is final. With stacked levels the cell heights are in the children
    // and not in this value.
    row.SizeHeight = view_.CalcHeightEvent(r, row.SizeHeight);
  }
  corner_.CalcBounds();
  columnHeader_.CalcBounds();
  rowHeader_.CalcBounds();
  corner_.CalcBounds();
}

// Measures by borrowing the template memo: its text, rotation and width are replaced, measured and
// put back. The same memo serves every cell with the same total indexes and level, so a new early
// return must not skip the restoring lines.
QSizeF TqlxCrossMatrix::MeasureCell(const TqlxCrossHeader &row, TqlxCrossHeader &column, int rowIndex, int columnIndex,
                                    int level) {
  const int rowLevels = view_.RowLevels();
  // Memos run by level, then row total index, then column total index. With 2 cell levels and 1
  // row level, a cell of level 0 where both total indexes are 1 takes 2 * (1 + 1 * 2) + 0 = 6.
  TqlxCustomMemoView *memo =
      CrossMemoAt(view_.CellMemos(), cellLevels_ * (row.TotalIndex + column.TotalIndex * (rowLevels + 1)) + level);
  // The display format comes from the first block, so total cells are formatted like the ordinary
  // cells of their level.
  TqlxCustomMemoView *format = CrossMemoAt(view_.CellMemos(), level);
  if (!memo || !format)
    return {};
  const QString text = memo->Text();
  const int rotation = memo->Rotation();
  const double memoWidth = memo->Width();
  memo->SetText(format->FormatValue(view_.GetCellValue(rowIndex, columnIndex, level), format->DisplayFormat()));
  // Cell text is measured unrotated, which also keeps MeasureMemo from swapping width and height.
  memo->SetRotation(0);
  const double maxWidth = view_.MaxWidth();
  // The event is offered MaxWidth for each measured cell, not once per column: 10 rows, 4 columns
  // and 2 levels make 80 calls. A negative answer counts as 0.
  const double width = std::max(0.0, view_.CalcWidthEvent(columnIndex, maxWidth));
  memo->SetWidth(width);
  QSizeF size = view_.MeasureMemo(*memo);
  // The minimum is applied last and so wins over the maximum. With a maximum of 200, a measured
  // 230 becomes 200, but a MinWidth of 250 would make it 250.
  size.rwidth() = std::max(std::min(size.width() + view_.AddWidth(), maxWidth), double(view_.MinWidth()));
  size.rheight() += view_.AddHeight();
  // An answer equal to MaxWidth counts as no decision, and the measured width stands.
  if (width != maxWidth) {
    // The event sets the column's width, down to a hidden column.
    size.setWidth(width);
    // CalcSizes can only raise a width through std::max, so a column narrower than its header text
    // needs the width written into its nodes directly.
    column.ForEachNode([&](TqlxCrossHeader &node) { node.SizeWidth = width; });
  }
  // A fixed height replaces the measured one together with AddHeight.
  if (view_.DefHeight() != 0)
    size.setHeight(view_.DefHeight());
  // This comes after DefHeight so that a hidden column adds no height to its rows even when a
  // fixed height is set.
  if (width == 0)
    size.setHeight(0);
  memo->SetRotation(rotation);
  memo->SetText(text);
  memo->SetWidth(memoWidth);
  return size;
}

// --- The view's part ----------------------------------------------------------

QSizeF TqlxCustomCrossView::MeasureMemo(TqlxCustomMemoView &memo) const {
  // The measurement runs under a height of 10000 instead of the template's own height, which is
  // put back before returning.
  const double height = memo.Height();
  memo.SetHeight(10000);
  double width = memo.CalcWidth();
  double textHeight = memo.CalcHeight();
  memo.SetHeight(height);
  // Dot-matrix memos get one character cell of extra room each way, added before the swap below,
  // while width still means the text's direction.
  if (DotMatrixMode()) {
    width += qx1CharX;
    textHeight += qx1CharY;
  }
  // Text turned by a quarter runs along the page's height, so the sizes change places; other
  // angles are returned as measured.
  if (memo.Rotation() == 90 || memo.Rotation() == 270)
    std::swap(width, textHeight);
  return {width, textHeight};
}

// The right edge of the last leaf stands for the whole header, so the value means something only
// after the tree has been laid out. A hidden header or a cross-tab without row levels takes no
// room.
double TqlxCustomCrossView::RowHeaderWidth() const {
  TqlxCrossMatrix *matrix = Matrix();
  if (!matrix || !matrix->RowHeader().Visible || matrix->NoRowLevels())
    return 0;
  const std::vector<TqlxCrossHeader *> leaves = matrix->RowHeader().Leaves();
  return leaves.empty() ? 0 : leaves.back()->Left + leaves.back()->Width;
}

// Reads the bottom edge of the last leaf, on the same terms as RowHeaderWidth.
double TqlxCustomCrossView::ColumnHeaderHeight() const {
  TqlxCrossMatrix *matrix = Matrix();
  if (!matrix || !matrix->ColumnHeader().Visible)
    return 0;
  const std::vector<TqlxCrossHeader *> leaves = matrix->ColumnHeader().Leaves();
  return leaves.empty() ? 0 : leaves.back()->Top + leaves.back()->Height;
}

namespace {

// The script event procName with (index, values, size), then the host
// handler; the size either may change.
double RunSizeEvent(TqlxCustomCrossView &view, const QString &procName,
                    const TqlxCustomCrossView::TqlxCalcSizeHandler &handler, int index, const Variant &values,
                    double size) {
  // The script runs first and the host handler receives its result. If the script turns 200 into
  // 80, the handler starts from 80 and has the last word.
  if (!procName.isEmpty())
    if (auto *report = dynamic_cast<TqlxReport *>(view.OwnerReport())) {
      Variant params = VarArrayOf({index, values, size});
      report->RunScriptEventWithParams(procName, params, false);
      // The script changes the array element, not the local variable, so the size has to be
      // fetched from position 2.
      size = VarArrayGet(params, {2}).ToDouble();
    }
  if (handler)
    handler(view, index, values, size);
  return size;
}

} // namespace

double TqlxCustomCrossView::CalcWidthEvent(int columnIndex, double width) {
  // Leaving here when nobody listens avoids building the key value array for every measured cell.
  if (OnCalcWidth().isEmpty() && !OnCalcWidthHandler)
    return width;
  return RunSizeEvent(*this, OnCalcWidth(), OnCalcWidthHandler, columnIndex, ColumnValues(columnIndex), width);
}

// Unlike the width event, this runs once per row, from CalcSizes.
double TqlxCustomCrossView::CalcHeightEvent(int rowIndex, double height) {
  if (OnCalcHeight().isEmpty() && !OnCalcHeightHandler)
    return height;
  return RunSizeEvent(*this, OnCalcHeight(), OnCalcHeightHandler, rowIndex, RowValues(rowIndex), height);
}
