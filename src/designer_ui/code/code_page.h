// The designer's code page: the toolbar "CodeTB" (language, script files,
// the debugger's commands) over the code editor, the debugger that runs the
// report in the preview, the watch window and the evaluate dialog.
#pragma once

#include "designer/code/script_debugger.h"

#include <QPointer>
#include <QWindow>
#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QEventLoop;
class QMainWindow;
class QToolBar;
class TqlxDesignerForm;
class TqlxSyntaxMemo;
class TqlxWatchForm;

class TqlxCodePage : public QWidget {
public:
  // The watch window docks in window.
  TqlxCodePage(TqlxDesignerForm &form, QMainWindow &window, QWidget *parent);
  ~TqlxCodePage() override;

  TqlxSyntaxMemo *Memo() const { return memo_; }
  QToolBar *ToolBar() const { return toolBar_; }
  TqlxWatchForm *WatchForm() const { return watchForm_; }
  qlx::designer::TqlxScriptDebugger &Debugger() { return *debugger_; }

  // After loading a report or a switch: the language combo and the colouring.
  void ShowLanguage();
  // The toolbar's label and hints in the chosen user-interface language.
  void ApplyTexts();
  // Shows the code page (the window's part).
  std::function<void()> OnShowCodePage;
  // The debugger's state changed (the window refreshes its commands).
  std::function<void()> OnStateChanged;
  // A language switch or a script file replaced the script: the editor is
  // to show it (the window's part).
  std::function<void()> OnScriptReplaced;
  // Run, Trace Into or Run to cursor is about to start or continue a run: a
  // value still being typed elsewhere goes into the report (the window's part).
  std::function<void()> OnBeforeRun;

  void Evaluate();
  void OpenScriptFile();
  void SaveScriptFile();

private:
  void BuildToolBar();
  // The debugger's run: the preview run, its window not blocking the designer.
  void RunInPreview();
  void Pause();
  void Resume();

  TqlxDesignerForm &form_;
  QMainWindow &window_;
  TqlxSyntaxMemo *memo_;
  QToolBar *toolBar_;
  QComboBox *language_ = nullptr;
  QLabel *languageLabel_ = nullptr;
  TqlxWatchForm *watchForm_;
  std::unique_ptr<qlx::designer::TqlxScriptDebugger> debugger_;
  QEventLoop *waitLoop_ = nullptr;
  // The widget that had the focus when the script stopped and the window
  // that comes back in front when it goes on; either may be gone by then.
  QPointer<QWidget> focusBeforePause_;
  QPointer<QWidget> windowBeforePause_;
  // The designer was made the own window of a modal one for a pause (a dialog
  // page whose button's handler waits); its transient parent before that.
  bool ownedByModal_ = false;
  QPointer<QWindow> transientBeforePause_;
  // The preview the debugger's run shows its pages in.
  QPointer<QWidget> runPreview_;
};
