// TfmTablice: the table editor window, "Tablice". It shows TQXTabliceController:
// the tables as a tree on the left and two TzrDBGrids (sorted by title clicks,
// columns set up on Ctrl+click, records copied and pasted from the corner
// menu): above, the selected table's field definitions (the rows of cdsPolja,
// the DataType column edited with a combo box of the type names); below, its
// records. A toolbar holds the table commands, another goes to the first
// record or sets one field in all records ("Modify All"). In both grids Ctrl+Delete deletes the current row after asking, and
// a new row typed in the last row is posted when the cursor leaves it; what
// is still being typed is posted when the window closes.
#pragma once

#include "shell/tablice_controller.h"

#include <QDialog>
#include <memory>

class QAction;
class QTreeWidget;
class TzrDBGrid;

class TfmTablice : public QDialog {
public:
  TfmTablice(QWidget *owner, TQXTabliceController::TTables &tables, const QString &applicationTitle);
  ~TfmTablice() override;

  TQXTabliceController &Controller() { return *controller_; }
  // Runs the window modally until it is closed.
  int Exec();

  void done(int result) override;

protected:
  void showEvent(QShowEvent *event) override;

private:
  void CreateControls();
  // Brings tree, selection, grids and actions in line with the controller.
  void ShowState();
  void RefreshTree();
  // "Modify All" is there for a table with records.
  void ShowRecordActions();

  std::unique_ptr<TQXTabliceController> controller_;
  QTreeWidget *treeView_ = nullptr;
  TzrDBGrid *zrDBGrid1_ = nullptr;
  TzrDBGrid *zrDBGrid2_ = nullptr;
  QAction *aiIzbrisiTablicu_ = nullptr, *aiExportToXml_ = nullptr, *firstRecord_ = nullptr, *modifyAll_ = nullptr;
  bool showingState_ = false;
};
