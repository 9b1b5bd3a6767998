// The designer's main window and its sheet widget, which shows the paper, the
// margins and the workspace and passes mouse and key input to the model.
#pragma once

#include "designer/commands/command_table.h"
#include "designer/commands/designer_dialogs.h"

#include <QFont>
#include <QLabel>
#include <QMainWindow>
#include <functional>
#include <map>
#include <vector>
#include <QWidget>

class QAction;
class QComboBox;
class QMenu;
class TqlxCodePage;
class TqlxSyntaxMemo;
class QScrollArea;
class QTimer;
class QTabBar;
class TqlxDesignerForm;
class TqlxObjectInspector;
class TqlxScrollBoxPanel;

namespace qlx::designer_ui {

class TFormatToolbars;
class TqlxDataTreeForm;
class TqlxReportTreeForm;
class TPaletteToolBar;

// The units panel: a double click cycles the units.
class TUnitsLabel : public QLabel {
public:
  TUnitsLabel(QWidget *parent, std::function<void()> onDoubleClick);

protected:
  void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
  std::function<void()> onDoubleClick_;
};

// The coordinates panel: position and size, each after its picture, or the
// scale factors in the size's place while a selection is scaled.
class TCoordinatesPanel : public QWidget {
public:
  explicit TCoordinatesPanel(QWidget *parent);
  void SetTexts(const QString &position, const QString &size, const QString &scale);
  QStringList Texts() const { return {position_, size_, scale_}; }
  // Where the size's picture (or the scale) starts: clear of the position's text.
  int SecondLeft() const;

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  QString position_, size_, scale_;
};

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
  // Ctrl+wheel zooms; the wheel alone scrolls the scroll area.
  void wheelEvent(QWheelEvent *event) override;
  // Tab selects the next object instead of moving the focus.
  bool focusNextPrevChild(bool) override { return false; }

private:
  void FollowCursor();
  TqlxDesignerForm &form_;
};

class TDesignerWindow : public QMainWindow {
public:
  explicit TDesignerWindow(TqlxDesignerForm &form);
  ~TDesignerWindow() override;
  void RefreshTabs();
  void RefreshPage();
  // The code page shows the script with its caret at the 1-based line and column.
  void PlaceCodeCaret(int line, int column);
  // The script's new lines as an edit of the code editor, when it holds the
  // script as the designer has it.
  void EditCode(const QStringList &lines);
  void ShowCodeMessage(const QString &message);
  void RefreshControls();
  void RefreshStatus();
  // The code editor's caret as line and column in the status bar.
  void ShowCaretPosition();
  // Feeds the inspector with the page's objects and the selection.
  void RefreshInspector();
  // Before the objects it shows are freed.
  void ForgetInspectedObjects();
  TqlxObjectInspector *Inspector() const { return inspector_; }
  QPoint ScrollPosition() const;
  void SetScrollPosition(QPoint position);
  TSheetWidget *Sheet() const { return sheet_; }
  QTabBar *Tabs() const { return tabs_; }
  TPaletteToolBar *Palette() const { return palette_; }
  TFormatToolbars *FormatToolbars() const { return formatBars_; }
  TqlxDataTreeForm *DataTree() const { return dataTree_; }
  TqlxReportTreeForm *ReportTree() const { return reportTree_; }
  void RefreshDataTree();
  void RefreshReportTree();
  // Before the designer changes the report under the trees.
  void ClearTrees();
  QMenu *FileMenu() const { return fileMenu_; }
  QMenu *ToolbarsMenu() const { return toolbarsMenu_; }
  // The action of a command, nullptr when the window has none.
  QAction *Action(TqlxDesignerCommandId id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
  }
  // The dialogs this window has; tests may replace them.
  TqlxDesignerDialogs &Dialogs() { return dialogs_; }
  // Paste follows the clipboard; the timer asks once a second while the window shows.
  void RefreshPaste();
  QTimer *ClipboardTimer() const { return clipboardTimer_; }
  // Every caption and hint from the resource texts again, after a language change.
  void ApplyUiTexts();
  // The recent-file entries of the File menu follow the commands' list.
  void RefreshRecentFiles();
  // The code page's font, stored with the designer's settings.
  QFont CodeFont() const;
  TqlxCodePage *CodeHost() const { return codeHost_; }
  void SetCodeFont(const QString &name, int size);

protected:
  void closeEvent(QCloseEvent *event) override;
  void showEvent(QShowEvent *event) override;

private:
  void BuildToolbar();
  void BuildMenus();
  // Status panel 0: the designer's units.
  void ShowUnits();
  // The View menu's Toolbars submenu over the toolbars and tool windows that exist.
  void BuildToolbarsMenu();
  // On the code page the editing commands act on the code editor.
  bool RunOnCodePage(TqlxDesignerCommandId id);
  // On the code page: the editor shows the script and selects what the search found last.
  void ShowCodeMatch();
  // Selects a range of the script (offset and length) in the editor, the caret at its start.
  void SelectInCode(int start, int length);
  // Puts the report's script into the code editor unless it shows it already.
  void ShowScript();
  void RunCommand(TqlxDesignerCommandId id);
  TqlxDesignerForm &form_;
  QTabBar *tabs_ = nullptr;
  TqlxScrollBoxPanel *scrollPanel_ = nullptr;
  QScrollArea *scroll_ = nullptr;
  TSheetWidget *sheet_ = nullptr;
  TPaletteToolBar *palette_ = nullptr;
  TFormatToolbars *formatBars_ = nullptr;
  TqlxDataTreeForm *dataTree_ = nullptr;
  TqlxReportTreeForm *reportTree_ = nullptr;
  TqlxCodePage *codeHost_ = nullptr;
  TqlxSyntaxMemo *codePage_ = nullptr;
  // The script as last put into the editor, which expands its tabs.
  QStringList scriptShown_;
  QComboBox *zoom_ = nullptr;
  QLabel *unitsLabel_ = nullptr;
  QLabel *info_ = nullptr;
  TCoordinatesPanel *coordinates_ = nullptr;
  std::map<TqlxDesignerCommandId, QAction *> actions_;
  QMenu *fileMenu_ = nullptr;
  // Shown only while there are recent files; their entries sit between it and exitSeparator_.
  QAction *recentSeparator_ = nullptr;
  QAction *exitSeparator_ = nullptr;
  std::vector<QAction *> recentActions_;
  QMenu *toolbarsMenu_ = nullptr;
  TqlxDesignerDialogs dialogs_;
  QTimer *clipboardTimer_ = nullptr;
  TqlxObjectInspector *inspector_ = nullptr;
  bool refreshingTabs_ = false;
  bool inspectorModifying_ = false;
};

} // namespace qlx::designer_ui
