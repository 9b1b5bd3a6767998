// TfmQX_Des: the program's main window. It shows TQXDesController's state and
// passes the user's commands in: the template and sample-file edits with
// their browse buttons, the picture buttons, the table list, the grid over the
// chosen table, the dot-matrix check box and the popup menu. Controls carry
// their names as object names.
#pragma once

#include "shell/main_form_controller.h"
#include "shell_ui/skinned_window.h"

#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QMenu;
class QTableView;
class TQXDataSourceModel;
class TQXFileNameEdit;
class TQXImageButton;

class TfmQX_Des : public TQXSkinnedWindow {
public:
  // templatePath is the first command-line argument, empty when there is none;
  // a path is scanned before the window shows.
  explicit TfmQX_Des(const QString &templatePath = {});
  ~TfmQX_Des() override;

  TQXDesController &Controller() { return *controller_; }
  // "Tablice", which each designer window gets at the end of its menu bar.
  QAction *aiTablice() const { return aiTablice_; }

protected:
  void contextMenuEvent(QContextMenuEvent *event) override;
  // Closing ends the program: a table with unsaved changes keeps it open unless the user says so.
  void closeEvent(QCloseEvent *event) override;

private:
  void CreateControls();
  void PlaceControls();
  void ConnectControls();
  // Brings title, table list, visibility and grid in line with the controller.
  void ShowState();

  void edQX3Change();
  void jiInsertCDSClick();
  void jiDeleteCDSClick();
  void jiSaveCDSClick();
  void lvCDSClick();
  void jiReportDesignClick();
  void AboutQXDesigner1Click();
  void qlxDesigner1Show(TqlxCustomDesigner &designer);
  void aiTabliceExecute();

  std::unique_ptr<TQXDesController> controller_;
  TQXFileNameEdit *edQX3_ = nullptr;
  TQXFileNameEdit *edCDS_ = nullptr;
  TQXImageButton *jiInsertCDS_ = nullptr, *jiDeleteCDS_ = nullptr, *jiDeleteAllCDS_ = nullptr,
                 *jiSaveCDS_ = nullptr, *jiReportDesign_ = nullptr, *jiCloseForm_ = nullptr;
  QListWidget *lvCDS_ = nullptr;
  QTableView *DBGrid1_ = nullptr;
  TQXDataSourceModel *gridModel_ = nullptr;
  QCheckBox *cb_DotMatrix_ = nullptr;
  QLabel *Label1_ = nullptr, *Label2_ = nullptr;
  QMenu *PopupMenu1_ = nullptr;
  QAction *aiTablice_ = nullptr;
};
