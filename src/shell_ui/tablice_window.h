// TfmTablice: the table editor window, "Tablice". It shows TQXTabliceController:
// the tables as a tree on the left, the selected table's field definitions in
// the upper grid (the DataType column edited with a combo box of the type
// names) and its records in the lower grid (a TzrDBGrid: sorted by title
// clicks, columns set up on Ctrl+click, records copied and pasted from its
// corner menu), with the toolbar of the table commands and a toolbar to go to
// the first record. In both grids Ctrl+Delete deletes the current row after
// asking and a last empty row takes a new one.
#pragma once

#include "shell/tablice_controller.h"

#include <QDialog>
#include <memory>

class QAction;
class QTableView;
class QTreeWidget;
class TQXFieldRowsModel;
class TzrDBGrid;

class TfmTablice : public QDialog {
public:
  TfmTablice(QWidget *owner, TQXTabliceController::TTables &tables, const QString &applicationTitle);
  ~TfmTablice() override;

  TQXTabliceController &Controller() { return *controller_; }
  // Runs the window modally until it is closed.
  int Exec();

protected:
  void showEvent(QShowEvent *event) override;

private:
  void CreateControls();
  // Brings tree, selection, grids and actions in line with the controller.
  void ShowState();
  void RefreshTree();

  std::unique_ptr<TQXTabliceController> controller_;
  QTreeWidget *treeView_ = nullptr;
  QTableView *zrDBGrid1_ = nullptr;
  TzrDBGrid *zrDBGrid2_ = nullptr;
  TQXFieldRowsModel *fieldsModel_ = nullptr;
  QAction *aiIzbrisiTablicu_ = nullptr, *aiExportToXml_ = nullptr, *firstRecord_ = nullptr;
  bool showingState_ = false;
};
