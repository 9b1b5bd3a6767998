// The matrix behind a cross-tab: ordered row and column keys, the cell chains
// of every crossing, the header trees with their total nodes, and the totals.
// Built by BeginMatrix (the constructor), AddValue per record and Complete.
#pragma once

#include "objects/cross/cross_header.h"
#include "objects/cross/cross_keys.h"

class TqlxCustomCrossView;

class TqlxCrossMatrix {
public:
  // An empty matrix for the view's current levels, sorts and memos.
  explicit TqlxCrossMatrix(TqlxCustomCrossView &view);
  ~TqlxCrossMatrix();
  TqlxCrossMatrix(const TqlxCrossMatrix &) = delete;
  TqlxCrossMatrix &operator=(const TqlxCrossMatrix &) = delete;

  void AddValue(const TqlxVariantArray &rows, const TqlxVariantArray &columns, const TqlxVariantArray &cells);
  // CompleteTotals, then CalcSizes.
  void Complete();
  // Totals keys and header trees, corner captions, then the totals themselves.
  void CompleteTotals();
  // Cell headers, measuring, leaf growth and layout.
  void CalcSizes();
  // Which template memos and parts are shown, from the view's switches.
  void UpdateVisibility();

  TqlxCrossRows &Rows() { return rows_; }
  TqlxCrossColumns &Columns() { return columns_; }
  const TqlxCrossRows &Rows() const { return rows_; }
  const TqlxCrossColumns &Columns() const { return columns_; }
  TqlxCrossColumnHeader &ColumnHeader() { return columnHeader_; }
  TqlxCrossRowHeader &RowHeader() { return rowHeader_; }
  TqlxCrossCorner &Corner() { return corner_; }
  bool NoRowLevels() const { return noRowLevels_; }
  bool NoColumnLevels() const { return noColumnLevels_; }
  int CellLevels() const { return cellLevels_; }

  // The cell chain at row key rowIndex and column key columnIndex (positions);
  // nullptr outside the keys.
  const TqlxCrossCellChain *Chain(int rowIndex, int columnIndex) const;

private:
  void Accumulate(TqlxCrossCell &cell, TqlxCrossFunction function, Variant value) const;
  void AddTotals(TqlxCrossHeader &root, TqlxIndexCollection &keys, bool grandTotalAllowed,
                 const TqlxCrossMemoList &totalMemos);
  // Inserts the subtotals that close the groups of previous from level first
  // on, before position; returns the new position.
  int InsertSubtotals(TqlxCrossHeader &root, TqlxIndexCollection &keys, TqlxVariantArray &previous, int first,
                      int position, const TqlxCrossMemoList &totalMemos, bool appendMode);
  void AddCellHeaders(const std::vector<TqlxCrossHeader *> &leaves);
  // The size of one cell level as its cell memo shows it.
  QSizeF MeasureCell(const TqlxCrossHeader &row, TqlxCrossHeader &column, int rowIndex, int columnIndex, int level);
  enum class TPass { AcrossColumns, DownRows };
  void CalcTotals(TPass pass);

  TqlxCustomCrossView &view_;
  bool noRowLevels_, noColumnLevels_;
  int cellLevels_;
  TqlxCrossRows rows_;
  TqlxCrossColumns columns_;
  TqlxCrossCorner corner_;
  TqlxCrossRowHeader rowHeader_;
  TqlxCrossColumnHeader columnHeader_;
};
