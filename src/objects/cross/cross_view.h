// The cross-tab report objects: TqlxCustomCrossView holds the settings, the
// template memos that give every header, total and cell its look (stored as
// the "Memos" document) and the matrix; TqlxCrossView is fed by the script
// (AddValue), TqlxDBCrossView walks a report data set.
#pragma once

#include "objects/cross/cross_header.h"
#include "objects/cross/cross_types.h"
#include "platform/rtl/string_lists.h"
#include "report/objects/view.h"

#include <QSizeF>
#include <functional>
#include <memory>

class TqlxCrossMatrix;
class TqlxStyles;
class TqlxXMLDocument;

class TqlxCustomCrossView : public TqlxView {
  QLX_CLASS_INFO(TqlxCustomCrossView)
public:
  explicit TqlxCustomCrossView(TComponent *owner);
  ~TqlxCustomCrossView() override;

  // Each stores the count (rows and columns clamped to 0..32, cells to 1..32)
  // and tops the template memo lists up to what the counts need.
  virtual void SetCellLevels(int value);
  virtual void SetColumnLevels(int value);
  virtual void SetRowLevels(int value);
  // Adds the records of the object's own source; nothing in the base.
  virtual void FillFromSource() {}
  virtual bool IsDefinitionValid() const { return true; }

  void SetParent(TqlxComponent *value) override;
  void Loaded() override;

  // --- Designer view
  // A grid line of the last sample: a right edge (vertical) or a bottom edge
  // (horizontal) and the memos whose edge lies on it.
  struct TqlxGridLineItem {
    double Position = 0;
    std::vector<TqlxCustomMemoView *> Memos;
  };
  // The sample with 20 units of room around it, on a white dotted box.
  void Draw(TCanvas *canvas, double scaleX, double scaleY, double offsetX, double offsetY) override;
  // Lays the sample out at (x, y) and draws it on canvas (only lays it out
  // without one); the largest right and bottom edge drawn.
  QSizeF DrawSample(TCanvas *canvas, double x, double y, double scale = 1, double offsetX = 0, double offsetY = 0);
  // The memos of the last sample with the objects inside them.
  std::vector<TqlxComponent *> ContainerObjects() const override;
  // A dropped object goes into the sample memo under its top left corner.
  bool AcceptChild(TqlxComponent *object) override;
  // Dragging a grid line resizes the memos on it (x and y in screen units);
  // hovering over one asks the sender's site for a split cursor.
  bool ContainerMouseDown(TObject *sender, int x, int y) override;
  void ContainerMouseMove(TObject *sender, int x, int y) override;
  void ContainerMouseUp(TObject *sender, int x, int y) override;
  const std::vector<TqlxGridLineItem> &VerticalLines() const { return verticalLines_; }
  const std::vector<TqlxGridLineItem> &HorizontalLines() const { return horizontalLines_; }

  // --- Printing: the engine's hooks
  // Names the template memos, registering them with the report's script.
  void PrepareForReport() override;
  // Starts an empty matrix when ClearBeforePrint is set.
  void SaveForPrint() override;
  // Fills (from the object's own source) and completes the matrix, then
  // prints it across as many pages as it needs.
  void FetchData() override;
  bool WritesOwnOutput() const override { return true; }

  // --- The matrix
  // Discards the old matrix and starts an empty one.
  void BeginMatrix();
  // One record; values missing from short arrays are Null. Raises "Cross-tab
  // is not valid" for an invalid definition; ignored before BeginMatrix.
  void AddValue(const TqlxVariantArray &rows, const TqlxVariantArray &columns, const TqlxVariantArray &cells);
  // Totals, header trees and aggregates after the last AddValue.
  void CompleteMatrix();
  // 0 / false before the first BeginMatrix.
  int ColCount() const;
  int RowCount() const;
  bool IsGrandTotalColumn(int index) const;
  bool IsGrandTotalRow(int index) const;
  bool IsTotalColumn(int index) const;
  bool IsTotalRow(int index) const;
  // A key's level values as one array of Variant.
  Variant ColumnValues(int index) const;
  Variant RowValues(int index) const;
  Variant GetCellValue(int rowIndex, int columnIndex, int level) const;
  // The matrix; nullptr before the first BeginMatrix.
  TqlxCrossMatrix *Matrix() const { return matrix_.get(); }

  // --- Sizing
  // The width and height a memo's text needs (one character cell more each
  // in dot-matrix mode), exchanged for a memo turned by 90 or 270 degrees.
  QSizeF MeasureMemo(TqlxCustomMemoView &memo) const;
  // Right edge of the row header (0 when it is not shown) and bottom of the
  // column header, once the matrix is complete.
  double RowHeaderWidth() const;
  double ColumnHeaderHeight() const;
  // OnCalcWidth and OnCalcHeight: the script event, then the host handler;
  // each may change the size (var argument), which they answer.
  double CalcWidthEvent(int columnIndex, double width);
  double CalcHeightEvent(int rowIndex, double height);
  using TqlxCalcSizeHandler =
      std::function<void(TqlxCustomCrossView &sender, int index, const Variant &values, double &size)>;
  TqlxCalcSizeHandler OnCalcWidthHandler, OnCalcHeightHandler;
  // A host program's handlers of the print events, run after the script
  // procedure of the same event with the output memo it may still change.
  using TqlxPrintCellHandler =
      std::function<void(TqlxCustomCrossView &sender, TqlxCustomMemoView &memo, int rowIndex, int columnIndex,
                         int cellIndex, const Variant &rowValues, const Variant &columnValues, const Variant &value)>;
  using TqlxPrintHeaderHandler =
      std::function<void(TqlxCustomCrossView &sender, TqlxCustomMemoView &memo, const Variant &headerIndexes,
                         const Variant &headerValues, const Variant &value)>;
  TqlxPrintCellHandler OnPrintCellHandler;
  TqlxPrintHeaderHandler OnPrintColumnHeaderHandler, OnPrintRowHeaderHandler;

  // --- Per-level settings: ERangeError outside 0..31.
  TqlxCrossFunction CellFunctions(int index) const;
  void SetCellFunctions(int index, TqlxCrossFunction value);
  TqlxCrossSortOrder ColumnSort(int index) const;
  void SetColumnSort(int index, TqlxCrossSortOrder value);
  TqlxCrossSortOrder RowSort(int index) const;
  void SetRowSort(int index, TqlxCrossSortOrder value);
  const qlx::cross::TFunctions &CellFunctionArray() const { return cellFunctions_; }
  const qlx::cross::TSortOrders &ColumnSortArray() const { return columnSort_; }
  const qlx::cross::TSortOrders &RowSortArray() const { return rowSort_; }

  // One line per level: a field name or an expression (data-set cross-tabs),
  // or the level's name (script-fed cross-tabs, which name the sample by them).
  TStringList *CellFields() const { return cellFields_.get(); }
  void SetCellFields(TStringList *value) { cellFields_->Assign(value); }
  TStringList *ColumnFields() const { return columnFields_.get(); }
  void SetColumnFields(TStringList *value) { columnFields_->Assign(value); }
  TStringList *RowFields() const { return rowFields_.get(); }
  void SetRowFields(TStringList *value) { rowFields_->Assign(value); }

  // --- Template memos (owned; the lists only grow)
  TqlxCrossMemoList &CellMemos() { return cellMemos_; }
  TqlxCrossMemoList &CellHeaderMemos() { return cellHeaderMemos_; }
  TqlxCrossMemoList &ColumnMemos() { return columnMemos_; }
  TqlxCrossMemoList &ColumnTotalMemos() { return columnTotalMemos_; }
  TqlxCrossMemoList &CornerMemos() { return cornerMemos_; }
  TqlxCrossMemoList &RowMemos() { return rowMemos_; }
  TqlxCrossMemoList &RowTotalMemos() { return rowTotalMemos_; }
  // Names every template memo (and the objects inside them) after the object;
  // with addToScript also registers them with the report's script.
  void NameMemos(bool addToScript);

  // Every template memo takes the style item of its kind; a missing item changes nothing.
  void ApplyStyle(TqlxStyles &style);
  // The style's item of each kind (found or added) takes the look of the kind's first memo.
  void SaveStyle(TqlxStyles &style);

  // --- "Memos": the template memos and per-level settings as an XML document.
  void DefineProperties(TFiler &filer) override;
  void ReadMemos(TStream &stream);
  void WriteMemos(TStream &stream);
  // The lists become exactly the document's memos: fresh memos read from it,
  // so that settings made since it was written are gone.
  void ReplaceMemos(TStream &stream);

  // --- Published properties
  double AddHeight() const { return addHeight_; }
  void SetAddHeight(double value) { addHeight_ = value; }
  double AddWidth() const { return addWidth_; }
  void SetAddWidth(double value) { addWidth_ = value; }
  bool AllowDuplicates() const { return allowDuplicates_; }
  void SetAllowDuplicates(bool value) { allowDuplicates_ = value; }
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value) { autoSize_ = value; }
  bool Border() const { return border_; }
  void SetBorder(bool value) { border_ = value; }
  int CellLevels() const { return cellLevels_; }
  int ColumnLevels() const { return columnLevels_; }
  int RowLevels() const { return rowLevels_; }
  int DefHeight() const { return defHeight_; }
  void SetDefHeight(int value) { defHeight_ = value; }
  bool DownThenAcross() const { return downThenAcross_; }
  void SetDownThenAcross(bool value) { downThenAcross_ = value; }
  int GapX() const { return gapX_; }
  void SetGapX(int value) { gapX_ = value; }
  int GapY() const { return gapY_; }
  void SetGapY(int value) { gapY_ = value; }
  bool JoinEqualCells() const { return joinEqualCells_; }
  void SetJoinEqualCells(bool value) { joinEqualCells_ = value; }
  bool KeepTogether() const { return keepTogether_; }
  void SetKeepTogether(bool value) { keepTogether_ = value; }
  int MaxWidth() const { return maxWidth_; }
  void SetMaxWidth(int value) { maxWidth_ = value; }
  int MinWidth() const { return minWidth_; }
  void SetMinWidth(int value) { minWidth_ = value; }
  TqlxCustomCrossView *NextCross() const { return nextCross_; }
  void SetNextCross(TqlxCustomCrossView *value);
  double NextCrossGap() const { return nextCrossGap_; }
  void SetNextCrossGap(double value) { nextCrossGap_ = value; }
  // Set by the cross-tab printed to the left of this one: the page and the
  // height where the report would have gone on after it. This one, printed
  // beside it, hands on whichever of the two ends lower.
  struct TPrintEnd {
    int page = -1;
    double y = 0;
  } EndBeside;
  bool PlainCells() const { return plainCells_; }
  void SetPlainCells(bool value) { plainCells_ = value; }
  bool RepeatHeaders() const { return repeatHeaders_; }
  void SetRepeatHeaders(bool value) { repeatHeaders_ = value; }
  bool ShowColumnHeader() const { return showColumnHeader_; }
  void SetShowColumnHeader(bool value) { showColumnHeader_ = value; }
  bool ShowColumnTotal() const { return showColumnTotal_; }
  void SetShowColumnTotal(bool value) { showColumnTotal_ = value; }
  bool ShowCorner() const { return showCorner_; }
  void SetShowCorner(bool value) { showCorner_ = value; }
  bool ShowRowHeader() const { return showRowHeader_; }
  void SetShowRowHeader(bool value) { showRowHeader_ = value; }
  bool ShowRowTotal() const { return showRowTotal_; }
  void SetShowRowTotal(bool value) { showRowTotal_ = value; }
  bool ShowTitle() const { return showTitle_; }
  void SetShowTitle(bool value) { showTitle_ = value; }
  bool SuppressNullRecords() const { return suppressNullRecords_; }
  void SetSuppressNullRecords(bool value) { suppressNullRecords_ = value; }
  const QString &OnCalcHeight() const { return onCalcHeight_; }
  void SetOnCalcHeight(const QString &value) { onCalcHeight_ = value; }
  const QString &OnCalcWidth() const { return onCalcWidth_; }
  void SetOnCalcWidth(const QString &value) { onCalcWidth_ = value; }
  const QString &OnPrintCell() const { return onPrintCell_; }
  void SetOnPrintCell(const QString &value) { onPrintCell_ = value; }
  const QString &OnPrintColumnHeader() const { return onPrintColumnHeader_; }
  void SetOnPrintColumnHeader(const QString &value) { onPrintColumnHeader_ = value; }
  const QString &OnPrintRowHeader() const { return onPrintRowHeader_; }
  void SetOnPrintRowHeader(const QString &value) { onPrintRowHeader_ = value; }

  // --- Unpublished state
  bool ClearBeforePrint() const { return clearBeforePrint_; }
  void SetClearBeforePrint(bool value) { clearBeforePrint_ = value; }
  bool DotMatrixMode() const { return dotMatrixMode_; }
  // Also sets GapX and GapY to 0; the template memos become dot-matrix memos.
  void SetDotMatrixMode(bool value);

protected:
  void Notification(TComponent *component, TOperation operation) override;
  // Dot-matrix mode when the object lies on a dot-matrix page.
  void UpdateDotMatrixMode();
  // Runs work; an error it raises comes again with the object's name and what
  // failed in front.
  void NamingErrors(const QString &what, const std::function<void()> &work) const;

private:
  std::unique_ptr<TqlxCustomMemoView> NewTemplateMemo() const;
  void ReadMemosDocument(TqlxXMLDocument &document);
  // Appends new memos to list up to count, each set up by init.
  void TopUp(TqlxCrossMemoList &list, int count, void (*init)(TqlxCustomMemoView &, int index));
  void TopUpCellMemos();
  void TopUpLevelMemos(TqlxCrossMemoList &memos, TqlxCrossMemoList &totals, int levels);

  int cellLevels_ = 1, columnLevels_ = 1, rowLevels_ = 1;
  qlx::cross::TFunctions cellFunctions_;
  qlx::cross::TSortOrders columnSort_, rowSort_;
  TqlxCrossMemoList cellMemos_, cellHeaderMemos_, columnMemos_, columnTotalMemos_, cornerMemos_, rowMemos_,
      rowTotalMemos_;
  std::unique_ptr<TqlxCrossMatrix> matrix_;
  std::unique_ptr<TStringList> cellFields_, columnFields_, rowFields_;

  double addHeight_ = 0, addWidth_ = 0;
  bool allowDuplicates_ = true, autoSize_ = true, border_ = true;
  int defHeight_ = 0;
  bool downThenAcross_ = false;
  int gapX_ = 3, gapY_ = 3;
  bool joinEqualCells_ = false, keepTogether_ = false;
  int maxWidth_ = 200, minWidth_ = 0;
  TqlxCustomCrossView *nextCross_ = nullptr;
  double nextCrossGap_ = 0;
  bool plainCells_ = false, repeatHeaders_ = true;
  bool showColumnHeader_ = true, showColumnTotal_ = true, showCorner_ = true, showRowHeader_ = true,
       showRowTotal_ = true, showTitle_ = true;
  bool suppressNullRecords_ = true;
  QString onCalcHeight_, onCalcWidth_, onPrintCell_, onPrintColumnHeader_, onPrintRowHeader_;
  bool clearBeforePrint_ = true;
  bool dotMatrixMode_ = false;

  // Designer state of the last sample and of a grid-line drag.
  QSizeF RecomputeSample();
  // The grid line under (x, y) in report units, as (vertical, index); index -1 for none.
  std::pair<bool, int> GridLineAt(double x, double y) const;
  void DrawMemo(TqlxCustomMemoView &memo, const QString &text, double left, double top, double width, double height,
                bool gridLines);
  std::vector<TqlxGridLineItem> verticalLines_, horizontalLines_;
  std::vector<TqlxComponent *> drawnMemos_;
  TCanvas *sampleCanvas_ = nullptr;
  double sampleScale_ = 1, sampleOffsetX_ = 0, sampleOffsetY_ = 0, sampleRight_ = 0, sampleBottom_ = 0;
  double drawScale_ = 1;
  bool dragging_ = false, dragVertical_ = false;
  int dragLine_ = -1;
  double dragStartX_ = 0, dragStartY_ = 0, dragLastX_ = 0, dragLastY_ = 0;
};

// Fed from the report script; its field lists only name the levels.
class TqlxCrossView : public TqlxCustomCrossView {
  QLX_CLASS_INFO(TqlxCrossView)
public:
  explicit TqlxCrossView(TComponent *owner);
  void SetCellLevels(int value) override;
  void SetColumnLevels(int value) override;
  void SetRowLevels(int value) override;
  bool IsDefinitionValid() const override;
  QString ClassDescription() const override;
};

// Walks a report data set; each field line is a field of the data set or an expression.
class TqlxDBCrossView : public TqlxCustomCrossView {
  QLX_CLASS_INFO(TqlxDBCrossView)
public:
  explicit TqlxDBCrossView(TComponent *owner);
  void FillFromSource() override;
  bool IsDefinitionValid() const override;
  QString ClassDescription() const override;
};
