// Filling the matrix, inserting subtotal and grand-total keys, building the
// header trees and aggregating the totals.
#include "objects/cross/cross_matrix.h"

#include "objects/cross/cross_view.h"
#include "report/objects/memo_view.h"

#include <algorithm>

using namespace qlx::cross;

namespace {

// Collects records into the cells of a row/column matrix, then completes it with totals. AddValue
// finds or creates the column and row keys and accumulates into their crossing. Complete comes
// once, after the last record: AddTotals walks each key list in order, inserting total keys and
// building the header tree in step, so that leaf i of a tree stands for key i. CalcTotals relies
// on that pairing to fill the total cells, and sizing follows.
const QString LineBreak = QStringLiteral("\r\n");

QString CaptionOf(const TqlxCrossMemoList &list, int index) {
  TqlxCustomMemoView *memo = CrossMemoAt(list, index);
  return memo ? memo->Memo()->TextWithoutLastBreak() : QString();
}

void SetMemoVisible(const TqlxCrossMemoList &list, int index, bool visible) {
  if (TqlxCustomMemoView *memo = CrossMemoAt(list, index))
    memo->SetVisible(visible);
}

// True for an empty array too, so a dimension without values does not keep a record from being
// suppressed.
bool AllNull(const TqlxVariantArray &values) {
  return std::all_of(values.begin(), values.end(), [](const Variant &v) { return v.IsNull(); });
}

// The first level at which the two keys differ; levels when none does.
int FirstDifference(const TqlxVariantArray &a, const TqlxVariantArray &b, int levels) {
  // Both keys need at least levels values. (A, 1) and (A, 2) differ at 1; equal keys give levels,
  // which AddTotals reads as no group closed.
  for (int level = 0; level < levels; ++level)
    if (VarCompareValue(a[size_t(level)], b[size_t(level)]) != vrEqual)
      return level;
  return levels;
}

// A key of the given length: the values given, Null for the missing ones.
TqlxVariantArray KeyOf(const TqlxVariantArray &values, bool noLevels, int levels) {
  TqlxVariantArray key(size_t(levels), Variant::Null());
  if (!noLevels)
    for (size_t i = 0; i < key.size() && i < values.size(); ++i)
      key[i] = values[i];
  return key;
}

} // namespace

// Members initialise in declaration order, and these initialisers read cellLevels_, rows_ and
// columns_, so those must be declared ahead of their users. A dimension without levels still gets
// one key level, filled with Null by KeyOf, so that its records share a single row or column.
TqlxCrossMatrix::TqlxCrossMatrix(TqlxCustomCrossView &view)
    : view_(view), noRowLevels_(view.RowLevels() == 0), noColumnLevels_(view.ColumnLevels() == 0),
      cellLevels_(view.CellLevels()), rows_(std::max(view.RowLevels(), 1), view.RowSortArray(), cellLevels_),
      columns_(std::max(view.ColumnLevels(), 1), view.ColumnSortArray()), corner_(1, 1, nullptr, nullptr),
      rowHeader_(cellLevels_, rows_.IndexesCount(), &view.RowMemos(), &view.RowTotalMemos()),
      columnHeader_(cellLevels_, columns_.IndexesCount(), &view.ColumnMemos(), &view.ColumnTotalMemos()) {
  // Corner memo slots are fixed: 0 the corner itself, 1 the column header root, 2 the cell-header
  // caption, 3 onwards the row level captions.
  corner_.Memo = CrossMemoAt(view.CornerMemos(), 0);
  corner_.Value = CaptionOf(view.CornerMemos(), 0);
  // PlainCells decides which tree carries the cell headers: with two or more cell levels exactly
  // one of the two flags is set, with fewer neither.
  rowHeader_.HasCellHeaders = cellLevels_ >= 2 && !view.PlainCells();
  rowHeader_.Corner = &corner_;
  rowHeader_.NoLevels = noRowLevels_;
  columnHeader_.Memo = CrossMemoAt(view.CornerMemos(), 1);
  columnHeader_.Value = CaptionOf(view.CornerMemos(), 1);
  columnHeader_.HasCellHeaders = cellLevels_ > 1 && view.PlainCells();
  columnHeader_.Corner = &corner_;
  columnHeader_.NoLevels = noColumnLevels_;
  UpdateVisibility();
}

TqlxCrossMatrix::~TqlxCrossMatrix() = default;

// Has to run before CompleteTotals: AddTotals reads the total memos' visibility to decide whether
// a total key exists, and a later change here neither adds nor removes keys.
void TqlxCrossMatrix::UpdateVisibility() {
  const TqlxCrossMemoList &corner = view_.CornerMemos();
  const bool cornerVisible = view_.ShowCorner() && !noRowLevels_ && view_.ShowColumnHeader() && view_.ShowRowHeader();
  corner_.Visible = cornerVisible;
  SetMemoVisible(corner, 0, cornerVisible && !noColumnLevels_ && view_.ShowTitle());
  SetMemoVisible(corner, 2, cornerVisible && cellLevels_ >= 2 && !view_.PlainCells());
  columnHeader_.Visible = view_.ShowColumnHeader();
  SetMemoVisible(view_.ColumnTotalMemos(), 0, view_.ShowColumnTotal() && !noColumnLevels_);
  SetMemoVisible(corner, 1, view_.ShowTitle() && columnHeader_.Visible);
  SetMemoVisible(view_.ColumnMemos(), 0, columnHeader_.Visible && !noColumnLevels_);
  rowHeader_.Visible = !noRowLevels_ && view_.ShowRowHeader();
  SetMemoVisible(view_.RowTotalMemos(), 0, view_.ShowRowTotal() && !noRowLevels_);
}

void TqlxCrossMatrix::AddValue(const TqlxVariantArray &rows, const TqlxVariantArray &columns,
                               const TqlxVariantArray &cells) {
  if (view_.SuppressNullRecords() && AllNull(rows) && AllNull(columns) && AllNull(cells))
    return;
  auto *column =
      static_cast<TqlxCrossColumn *>(columns_.FindOrAdd(KeyOf(columns, noColumnLevels_, columns_.IndexesCount())));
  auto *row = static_cast<TqlxCrossRow *>(rows_.FindOrAdd(KeyOf(rows, noRowLevels_, rows_.IndexesCount())));
  // Addressed by CellIndex, not by position: positions shift when a later key sorts in ahead, the
  // creation number stays.
  TqlxCrossCellChain &chain = *row->GetCell(column->CellIndex);
  for (int level = 0; level < cellLevels_; ++level)
    Accumulate(chain[size_t(level)], view_.CellFunctions(level),
               size_t(level) < cells.size() ? cells[size_t(level)] : Variant::Null());
}

// Count is 1 in a fresh cell, so the first value is stored without counting up. Under cfAvg, 4,
// Null, 8 gives Value 12 and Count 2; the division waits for CalcTotals.
void TqlxCrossMatrix::Accumulate(TqlxCrossCell &cell, TqlxCrossFunction function, Variant value) const {
  if (function == cfCount)
    value = value.IsNull() ? 0 : 1;
  if (cell.Value.IsNull()) {
    cell.Value = std::move(value);
    return;
  }
  // A Null after a value is no further value: it would wipe a sum.
  if (value.IsNull())
    return;
  if (VarIsStr(cell.Value)) {
    // The texts of a cell collect as lines.
    const QString lines = VarToStr(cell.Value), line = VarToStr(value);
    // Breaks on both sides make this match whole lines: "ab" is not found in "abc". A skipped
    // duplicate leaves Count alone.
    if (!view_.AllowDuplicates() && (LineBreak + lines + LineBreak).contains(LineBreak + line + LineBreak))
      return;
    cell.Value = lines + LineBreak + line;
  } else if (function == cfMin) {
    if (VarLess(value, cell.Value))
      cell.Value = std::move(value);
  } else if (function == cfMax) {
    if (VarLess(cell.Value, value))
      cell.Value = std::move(value);
  } else {
    cell.Value = VarAdd(cell.Value, value);
  }
  ++cell.Count;
}

void TqlxCrossMatrix::Complete() {
  CompleteTotals();
  CalcSizes();
}

void TqlxCrossMatrix::CompleteTotals() {
  AddTotals(columnHeader_, columns_, !noColumnLevels_, view_.ColumnTotalMemos());
  AddTotals(rowHeader_, rows_, !noRowLevels_, view_.RowTotalMemos());
  const TqlxCrossMemoList &cornerMemos = view_.CornerMemos();
  auto addCaption = [&](int memoIndex) {
    TqlxCrossHeader *caption = corner_.AddChild();
    caption->Memo = CrossMemoAt(cornerMemos, memoIndex);
    caption->Value = CaptionOf(cornerMemos, memoIndex);
  };
  // Captions go in row level order with the cell-header one last, the order in which
  // TqlxCrossRowHeader::CalcBounds pairs them with level widths.
  for (int level = 0; level < view_.RowLevels(); ++level)
    addCaption(level + 3);
  if (rowHeader_.HasCellHeaders)
    addCaption(2);
  // The total columns must hold sums and counts before the second pass runs down them. That pass
  // also divides averages, so swapping the two would fold quotients instead of sums.
  CalcTotals(TPass::AcrossColumns);
  CalcTotals(TPass::DownRows);
}

void TqlxCrossMatrix::AddTotals(TqlxCrossHeader &root, TqlxIndexCollection &keys, bool grandTotalAllowed,
                                const TqlxCrossMemoList &totalMemos) {
  if (keys.Count() == 0)
    return;
  const int levels = keys.IndexesCount();
  const bool appendMode = keys.SortOrder()[0] == csoNone;
  // Starting from the first key makes the first comparison find no difference, so no group is
  // closed ahead of it.
  TqlxVariantArray previous = keys.Item(0)->Indexes;
  int position = 0;
  while (position < keys.Count()) {
    const TqlxVariantArray current = keys.Item(position)->Indexes;
    const int first = FirstDifference(previous, current, levels);
    // Subtotals of the closed groups go in before the current key, and the returned position
    // points at that key again, so the loop does not visit the totals it adds.
    if (first < levels)
      position = InsertSubtotals(root, keys, previous, first, position, totalMemos, appendMode);
    root.AddValues(current, appendMode);
    previous = current;
    ++position;
  }
  // Every open group closes here, a last group keyed by Null included.
  position = InsertSubtotals(root, keys, previous, 0, position, totalMemos, appendMode);
  TqlxCustomMemoView *grandTotal = CrossMemoAt(totalMemos, 0);
  if (grandTotalAllowed && grandTotal && grandTotal->Visible()) {
    previous[0] = TotalMarker + grandTotal->Memo()->Text();
    root.AddValues(previous, appendMode);
    previous[0] = TotalMarker;
    keys.InsertKey(position, previous);
  }
}

int TqlxCrossMatrix::InsertSubtotals(TqlxCrossHeader &root, TqlxIndexCollection &keys, TqlxVariantArray &previous,
                                     int first, int position, const TqlxCrossMemoList &totalMemos, bool appendMode) {
  // Closes groups from the deepest level outward. From (2023, Q1, Jan) with first 0 and both memos
  // visible come (2023, Q1, marker), then (2023, marker, marker). Level 0 is left to the grand
  // total in AddTotals.
  for (int level = keys.IndexesCount() - 1; level > first; --level) {
    TqlxCustomMemoView *memo = CrossMemoAt(totalMemos, level);
    if (!memo || !memo->Visible())
      continue;
    QString caption = memo->Memo()->Text();
    // The placeholder becomes the value of the group being closed: "Total [value]" under North
    // gives "Total North". Going outward keeps the value at level - 1 unmarked until it is read
    // here.
    const qsizetype placeholder = caption.indexOf(QLatin1String("[VALUE]"), 0, Qt::CaseInsensitive);
    if (placeholder >= 0)
      caption.replace(placeholder, 7, VarToStr(previous[size_t(level - 1)]));
    previous[size_t(level)] = TotalMarker + caption;
    root.AddValues(previous, appendMode);
    previous[size_t(level)] = TotalMarker;
    keys.InsertKey(position++, previous);
  }
  return position;
}

namespace {

void ResetAccumulators(TqlxCrossHeader &node, const TFunctions &functions) {
  for (int level = 0; level < node.CellLevels(); ++level) {
    const TqlxCrossFunction f = functions[size_t(level)];
    // Sums, averages and counts start at 0, so a group without values totals 0; the others start
    // at Null, which lets a minimum or maximum take its first value.
    node.Values[size_t(level)] = (f == cfSum || f == cfAvg || f == cfCount) ? Variant(0) : Variant::Null();
    node.Counts[size_t(level)] = 0;
  }
  for (const auto &child : node.Children())
    ResetAccumulators(*child, functions);
}

// Adds the levels of one cell to node and every ancestor; Null values are skipped.
void Fold(TqlxCrossHeader *leaf, const TqlxCrossCellChain &cell, const TFunctions &functions) {
  for (size_t level = 0; level < cell.size(); ++level) {
    const Variant &value = cell[level].Value;
    if (value.IsNull())
      continue;
    // Climbs to the root, so one walk feeds the subtotals and the grand total.
    for (TqlxCrossHeader *node = leaf; node; node = node->Parent()) {
      Variant &sum = node->Values[level];
      switch (functions[level]) {
      case cfSum:
      case cfCount:
        sum = VarAdd(sum, value);
        break;
      case cfMin:
        if (sum.IsNull() || VarLess(value, sum))
          sum = value;
        break;
      case cfMax:
        if (sum.IsNull() || VarLess(sum, value))
          sum = value;
        break;
      case cfAvg:
        sum = VarAdd(sum, value);
        node->Counts[level] = VarAdd(node->Counts[level], cell[level].Count);
        break;
      case cfNone:
        break;
      }
    }
  }
}

} // namespace

void TqlxCrossMatrix::CalcTotals(TPass pass) {
  const bool final = pass == TPass::DownRows;
  TqlxCrossHeader &header = final ? static_cast<TqlxCrossHeader &>(rowHeader_) : columnHeader_;
  const std::vector<TqlxCrossHeader *> leaves = header.Leaves();
  const TFunctions &functions = view_.CellFunctionArray();
  const int others = final ? columns_.Count() : rows_.Count();
  const int leafCount = std::min(int(leaves.size()), final ? rows_.Count() : columns_.Count());
  for (int other = 0; other < others; ++other) {
    // The tree's accumulators serve one row or column at a time and start afresh for the next.
    ResetAccumulators(header, functions);
    for (int i = 0; i < leafCount; ++i) {
      TqlxCrossCellChain &cell = final ? *rows_.Row(i)->GetCell(columns_.Column(other)->CellIndex)
                                       : *rows_.Row(other)->GetCell(columns_.Column(i)->CellIndex);
      TqlxCrossHeader *leaf = leaves[size_t(i)];
      if (leaf->IsTotal) {
        // A total follows its group's members in key order, so the parent already holds their
        // complete result. Total cells are not folded themselves, which would count the members
        // twice.
        const TqlxCrossHeader &group = *leaf->Parent();
        for (size_t level = 0; level < cell.size(); ++level) {
          TqlxCrossCell &target = cell[level];
          target.Value = group.Values[level];
          target.Count = group.Counts[level].ToInt();
          // An average total divides summed values by summed counts: cells of 10 over 2 and 8 over
          // 1 give 18 / 3 = 6, not the 6.5 of averaging 5 and 8.
          if (final && functions[level] == cfAvg)
            target.Value = target.Count != 0 ? VarDiv(target.Value, target.Count) : Variant(0);
          if (!final && functions[level] == cfCount)
            target.Count = target.Value.ToInt();
        }
        continue;
      }
      // Taken before the division so that Fold gets the sum with its count, not the quotient.
      const TqlxCrossCellChain copy = cell;
      if (final)
        for (size_t level = 0; level < cell.size(); ++level)
          if (functions[level] == cfAvg && cell[level].Count != 0)
            cell[level].Value = VarDiv(cell[level].Value, cell[level].Count);
      Fold(leaf, copy, functions);
    }
  }
}

// Takes positions in key order and maps the column to its CellIndex. Unlike GetCell it creates
// nothing, so a crossing without a chain in that row gives nullptr, as do indexes out of range.
const TqlxCrossCellChain *TqlxCrossMatrix::Chain(int rowIndex, int columnIndex) const {
  if (rowIndex < 0 || rowIndex >= rows_.Count() || columnIndex < 0 || columnIndex >= columns_.Count())
    return nullptr;
  return rows_.Row(rowIndex)->FindCell(columns_.Column(columnIndex)->CellIndex);
}
