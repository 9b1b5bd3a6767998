// The designer's main window and its sheet widget, which shows the paper, the
// margins and the workspace and passes mouse and key input to the model.
#pragma once

#include <QMainWindow>
#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QScrollArea;
class QTabBar;
class TqlxDesignerForm;

namespace qlx::designer_ui {

class TSheetWidget : public QWidget {
public:
  explicit TSheetWidget(TqlxDesignerForm &form, QWidget *parent);
  // Resizes to the paper at the current zoom.
  void UpdateSize();
  // Where the workspace's origin lies in the widget.
  QPoint WorkspaceOrigin() const;

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void keyReleaseEvent(QKeyEvent *event) override;
  void leaveEvent(QEvent *event) override;

private:
  void FollowCursor();
  TqlxDesignerForm &form_;
};

class TDesignerWindow : public QMainWindow {
public:
  explicit TDesignerWindow(TqlxDesignerForm &form);
  void RefreshTabs();
  void RefreshPage();
  void RefreshControls();
  TSheetWidget *Sheet() const { return sheet_; }
  QTabBar *Tabs() const { return tabs_; }

protected:
  void closeEvent(QCloseEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;

private:
  void BuildToolbar();
  TqlxDesignerForm &form_;
  QTabBar *tabs_ = nullptr;
  QScrollArea *scroll_ = nullptr;
  TSheetWidget *sheet_ = nullptr;
  QWidget *codePage_ = nullptr;
  QComboBox *zoom_ = nullptr;
  QLabel *unitsLabel_ = nullptr;
  QAction *undo_ = nullptr, *redo_ = nullptr, *paste_ = nullptr;
  bool refreshingTabs_ = false;
};

} // namespace qlx::designer_ui
