// TqlxPreviewForm: the window in which a report shows its prepared pages when
// the host gave it no preview control: a toolbar bound to the preview's
// commands, the preview, and a status bar with the page and status texts.
// Its buttons follow the report's preview options; its export menu lists the
// registered export filters.
#pragma once

#include "report/document/custom_preview.h"

#include <QMainWindow>
#include <map>

class QAction;
class QEventLoop;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class QToolButton;
class QWheelEvent;
class TqlxComboBox;
class TqlxCustomExportFilter;
class TqlxPreview;

class TqlxPreviewForm : public QMainWindow, public TqlxCustomPreviewForm {
public:
  explicit TqlxPreviewForm(TqlxReport *report);
  ~TqlxPreviewForm() override;

  // --- TqlxCustomPreviewForm -------------------------------------------------------
  TqlxCustomPreview *Preview() override;
  void Init() override { ApplyOptions(); }
  void ShowModal() override;
  void Show(std::unique_ptr<TqlxCustomPreviewForm> self, bool mdiChild) override;
  void Close() override { close(); }
  void ShowStatusText(const QString &text, bool isHint) override;

  TqlxPreview *PreviewControl() const { return preview_; }
  // Whether ShowModal blocks every other window (the default) or none, as
  // for a run under the script debugger, where the designer takes input.
  void SetBlocksOtherWindows(bool value) { blocksOtherWindows_ = value; }
  // Turns the report's preview options into the window's buttons and menus.
  void ApplyOptions();
  // Enables the commands for the build state and the page count.
  void UpdateControls();
  void UpdateZoomText();
  void ToggleFullScreen();
  bool FullScreen() const { return fullScreen_; }
  // The zoom box's entry chosen or typed, as Enter applies it.
  void ApplyZoomText(const QString &text, int index);
  // Enter in the page field.
  void ApplyPageText(const QString &text);
  // The close button: stops a running build or closes the window.
  void CancelOrClose();

  // The toolbar's commands by the names the window gives them ("PrintB", "ZoomCB", ...).
  QAction *Action(const QString &name) const;
  QMenu *ExportMenu() const { return exportMenu_; }
  QMenu *RightMenu() const { return rightMenu_; }
  // The menu a right click on the Edit button opens ("Show template").
  QMenu *HiddenMenu() const { return hiddenMenu_; }
  QLabel *StatusPanel(int index) const { return panels_[index]; }
  TqlxComboBox *ZoomBox() const { return zoomBox_; }
  QLineEdit *PageEdit() const { return pageEdit_; }

protected:
  // The Edit button's right click, and the wheel anywhere in the window.
  bool eventFilter(QObject *watched, QEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void contextMenuEvent(QContextMenuEvent *event) override;

private:
  QAction *AddButton(const QString &name, int image, const QString &captionKey, const QString &hintKey);
  void PageChanged(int page);
  void ExportClick(int index);
  void BuildRightMenu();
  void CollapseOrExpand(bool expand);
  bool WheelEvent(QWidget *target, QWheelEvent *event);
  // The window's bounds and its toolbar in the settings store the report names.
  void RestoreLayout();
  void SaveLayout();

  TqlxPreview *preview_;
  QToolBar *toolBar_;
  std::map<QString, QAction *> actions_;
  QToolButton *exportButton_ = nullptr;
  QMenu *exportMenu_;
  QMenu *rightMenu_;
  QMenu *hiddenMenu_;
  QWidget *designerButton_ = nullptr;
  QAction *collapseItem_;
  QAction *expandItem_;
  QAction *rightSeparator_;
  TqlxComboBox *zoomBox_;
  QLineEdit *pageEdit_;
  // The page number the page box was last given.
  int shownPage_ = 1;
  // The zoom text the zoom box was last given.
  QString shownZoom_;
  QToolButton *cancelButton_;
  QLabel *panels_[3];
  TqlxCustomExportFilter *pdfFilter_ = nullptr;
  bool fullScreen_ = false;
  Qt::WindowStates savedState_;
  QEventLoop *modalLoop_ = nullptr;
  bool blocksOtherWindows_ = true;
};
