// TzrDBGrid: the shell's data grid — a table view of a data source's records
// (TQXDataSourceModel) whose columns follow the column lines of its TzrGrid:
// header sections moved, hidden and sized, titles and read-only marks from the
// lines. A title click sorts by its field (the header's sort indicator marks
// the first sort field), Ctrl+click opens the column settings, and the corner
// button opens the menu of record count, selection, copy and paste. A new
// record typed in the last row is posted when the cursor leaves that row
// (Escape drops it), and the cursor goes with a record that a sort index
// moves when it is posted. The grid's Options say which of its parts show and
// how it is used; with a group field the records show in groups, each begun
// by a rule, the group value written once.
#pragma once

#include "shell/grid/zr_grid.h"

#include <QTableView>

class QMenu;
class TQXDataSourceModel;
class TzrColumnProxy;

class TzrDBGrid : public QTableView {
public:
  explicit TzrDBGrid(QWidget *parent = nullptr);
  ~TzrDBGrid() override;

  TzrGrid &Core() { return core_; }
  // The record model under the column proxy; nullptr without a data source.
  TQXDataSourceModel *Model() const { return model_; }
  void SetDataSource(TDataSource *source);
  // Cells can be edited (with dgEditing among the options and a data set
  // that can be modified); off at first.
  void SetEditable(bool value);
  TzrGridOptions Options() const { return core_.Options; }
  void SetOptions(TzrGridOptions value);
  void SetUseTFields(bool value) { core_.SetUseTFields(value); }
  void SetAutoGrouping(bool value);
  // Columns for every visible field of the data set, as the grid shows a new table.
  void RebuildColumns();
  // Rereads the records (after the data set changed behind the grid).
  void Refresh();

  // The corner menu as it opens now; Copy and Paste act on the clipboard.
  void ShowCornerMenu();
  QMenu *CornerMenu() const { return cornerMenu_; }
  void CopyToClipboard();
  void PasteFromClipboard();
  // Scrolls so that the n-th shown column (from 1) is the first visible.
  void SetLeftColumn(int n);
  // Deletes the record of that row, after asking (Ctrl+Delete).
  std::function<void(int row)> OnDeleteRow;

protected:
  void keyPressEvent(QKeyEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  bool viewportEvent(QEvent *event) override;
  // The first show restores the layout kept by the ini attributes; the
  // destructor stores it.
  void showEvent(QShowEvent *event) override;

private:
  void ApplyColumns();
  void ApplyOptions();
  void LimitColumnWidths();
  // Takes what the cell being edited holds into the record, and closes its editor.
  void CommitEditor();
  void RowChanged(const QModelIndex &current, const QModelIndex &previous);
  void FollowPostedRecord(int row);
  // The grid's own rules: the group rules, and the column or row lines when
  // only one kind of them is on (the view draws both or neither).
  void DrawRules();
  void TitleClicked(int logicalIndex);
  void ShowSortIndicator();

  TzrGrid core_;
  TDataSource *source_ = nullptr;
  TQXDataSourceModel *model_ = nullptr;
  TzrColumnProxy *proxy_ = nullptr;
  QMenu *cornerMenu_ = nullptr;
  bool settingIndicator_ = false;
  bool layoutRestored_ = false;
  bool editable_ = false;
  // While the cursor leaves a new record for another row: that row, which
  // moves down when the record is posted before it.
  int leavingTo_ = -1;
  QMetaObject::Connection rowLeft_;
};

// The column settings of grid, "Podešavanje stupaca", run modally.
void ShowColumnSettings(TzrDBGrid &grid);
