// TqlxDesignerController: the designer window's decisions without its widgets.
// It implements the designer interface of the report model and owns the
// current page, the page object and selection lists, the workspace model, the
// modified flag, the undo buffer, the clipboard and the picture cache they
// share. The window (designer_ui) derives from it and answers the view hooks;
// tests answer them with fakes.
//
// One change, one snapshot: every change ends in SetModified(true), which
// stores one whole-template snapshot and clears the redo list (an edit of the
// objects that changed nothing stores none); loading ends in
// SetModified(false), which leaves exactly one snapshot.
#pragma once

#include "designer/editing/designer_clipboard.h"
#include "designer/editing/undo_buffer.h"
#include "designer/settings/designer_settings.h"
#include "designer/toolbars/sample_format.h"
#include "designer/workspace/designer_workspace.h"
#include "report/document/custom_designer.h"
#include "report/document/picture_cache.h"

#include <QPoint>
#include <functional>
#include <QStringList>
#include <memory>

// The three coordinate texts of the status bar.
struct TqlxStatusTexts {
  QString Position, Size, Scale;
  bool operator==(const TqlxStatusTexts &) const = default;
};

class TqlxDesigner;
class TqlxReportPage;
struct TqlxDesignerDialogs;

// A new report page at the end of report, as New Page makes it: a dot-matrix
// page in a dot-matrix report, a unique name, the default paper and margins.
TqlxReportPage *AddReportPage(TqlxReport &report);

class TqlxDesignerController : public TqlxCustomDesigner {
  QLX_CLASS_INFO(TqlxDesignerController)
public:
  // Who reported the last change.
  enum TModifier { lmNone, lmWindow, lmWorkspace, lmInspector };

  explicit TqlxDesignerController(TComponent *owner);
  ~TqlxDesignerController() override;

  // --- The designer interface ---------------------------------------------------
  void SetModified(bool value) override;
  void SetPage(TqlxComponent *page) override;
  void GetScriptLines(TStrings &lines) override;
  QString EditExpression(const QString &expression) override { return AskExpression(expression); }
  void SuspendEditing() override;
  void RebuildPageTabs(int index) override;
  void LoadReportIntoDesigner() override;
  void RefreshDataTree() override {}
  void RepaintPage() override { RepaintWorkspace(); }
  void SetUnits(int value) override;

  // Shows a report rebuilt in place (by a wizard) as LoadReportIntoDesigner
  // does, but keeps the history: the SetModified(true) that follows makes the
  // rebuild one step that Undo takes back.
  void ShowRebuiltReport();

  // --- Pages and tabs ---------------------------------------------------------------
  const QStringList &TabTexts() const { return tabs_; }
  int TabIndex() const { return tabIndex_; }
  // A click on a tab: refused in a preview designer; the code and data tabs
  // hand over to the next tab when the restrictions forbid them. False when
  // the tab did not change.
  bool SelectTab(int index);
  // Moves the page of tab from onto the place of tab to (both at least 2).
  bool MoveTab(int from, int to);
  // Keeps the scroll box's position for the current tab; showing the tab's
  // page again scrolls back to it.
  void RememberScrollPosition();
  // Every object of the current page, the report and the page; the page selected.
  void ReloadPageObjects();
  void UpdatePageDimensions();

  // --- Changes ----------------------------------------------------------------------
  void ObjectModified(TModifier sender);
  // A dialog of the objects closed with OK: a step even when it changed nothing.
  void DialogConfirmed(TModifier sender);
  void SelectionChanged(TModifier sender);
  bool CanUndo() const { return undo_.UndoCount() > 1; }
  bool CanRedo() const { return undo_.RedoCount() > 0; }
  void Undo();
  void Redo();
  void Copy() const { clipboard_.CopySelection(); }
  void Cut();
  void Paste();
  void DeleteSelection();

  // The host's start-up screen (the designer component's OnShowStartupScreen)
  // when the ShowStartup setting is on.
  void ShowStartupScreen();

  // --- Zoom -------------------------------------------------------------------------
  // The scale the workspace draws at now: the zoom on report pages, 1 on the
  // data and dialog pages.
  double Scale() const { return workspace_.Scale(); }
  // The zoom: 0 (or less) becomes 1, above 20 becomes 20. The report pages
  // keep it while the data or a dialog page is shown.
  void SetScale(double value);
  // A zoom combo text ("150%", " 75 % "); a text that is no number changes nothing.
  void ApplyZoomText(const QString &text);
  QString ZoomText() const;
  // Ctrl+wheel: 0.05 per notch, not below 0.3.
  void WheelZoom(int notches);
  // The zoom combo's choices "Page width" and "Whole page" for a scroll box of
  // that size; false on a page that is no report page.
  bool ZoomToPageWidth(int boxWidth);
  bool ZoomToWholePage(int boxWidth, int boxHeight);

  // --- Status bar ------------------------------------------------------------------
  // The coordinate texts for a rectangle the workspace reports (units of the
  // page), in the designer's units.
  TqlxStatusTexts StatusTexts(const TqlxFloatBounds &bounds);
  const TqlxStatusTexts &CurrentStatusTexts() const { return statusTexts_; }
  // The rectangle of the last position notification (units), which the rulers mark.
  const TqlxFloatBounds &NotifiedBounds() const { return notifiedBounds_; }
  // What the status bar says about a single selected object.
  QString SelectionInfo();
  // A double click on the units: centimetres, inches, pixels in turn; not on a
  // dialog page or a character grid. False when nothing changed.
  bool CycleUnits();

  // --- Settings ----------------------------------------------------------------------
  // The designer's settings as they are now, and taking stored ones.
  TqlxDesignerSettingsValues SettingsValues() const;
  void ApplySettingsValues(const TqlxDesignerSettingsValues &values);
  bool ShowRulers() const { return kept_.ShowRulers; }
  void SetShowRulers(bool value) { kept_.ShowRulers = value; }

  // --- Closing ----------------------------------------------------------------------
  // The close question: false keeps the window open.
  bool CloseQuery();
  // What the closing window hands back to the report.
  void Close();

  TqlxDesignerWorkspace &Workspace() { return workspace_; }
  TqlxUndoBuffer &UndoBuffer() { return undo_; }
  // The look the next inserted text object takes: that of the last one formatted.
  TSampleFormat &SampleFormat() { return sampleFormat_; }
  TqlxClipboard &Clipboard() { return clipboard_; }
  TqlxPictureCache &PictureCache() { return pictureCache_; }
  const QStringList &ScriptLines() const { return scriptLines_; }
  // The code page's text changed: the report counts as modified at once, and
  // the edit becomes one undo step when the code page is left, the window
  // closes or CommitScript runs.
  void ScriptEdited(const QStringList &lines);
  // Records a script edit not yet recorded as one undo step.
  void CommitScript();
  // A debugger run is under way (its script possibly held in a pause): the
  // tabs stay, nothing reloads or frees report objects, and a close request
  // ends the run instead of closing (OnTerminateDebugger).
  bool DebuggerActive() const { return debuggerActive_; }
  void SetDebuggerActive(bool value) { debuggerActive_ = value; }
  std::function<void()> OnTerminateDebugger;
  // The text of the save question.
  QString SaveQuestion() const;
  // Takes the edited script lines (a handler a component editor wrote), shows
  // the code page and puts its caret at the 1-based line and column.
  void ShowScriptAt(const QStringList &lines, int line, int column);
  // A script that does not compile: the code page shows with its caret at the
  // error's place (line and column joined by a colon) and the message in the
  // editor's message band.
  void ShowScriptError(const QString &place, const QString &message);
  // The window's dialogs, which component editors reach too (not owned; nullptr: none).
  const TqlxDesignerDialogs *Dialogs() const { return dialogs_; }
  void SetDialogs(const TqlxDesignerDialogs *dialogs) { dialogs_ = dialogs; }

protected:
  // --- View hooks ---------------------------------------------------------------------
  virtual void TabsChanged() {}
  // The current page changed: the workspace is to be shown for it (or the code page).
  virtual void PageShown() {}
  virtual void RepaintWorkspace() {}
  // Modified, undo and paste states changed.
  virtual void UpdateControls() {}
  virtual void StatusChanged() {}
  // The scroll box's horizontal and vertical positions, kept per tab.
  virtual QPoint ScrollPosition() const { return {}; }
  virtual void SetScrollPosition(QPoint) {}
  // IDYES, IDNO or IDCANCEL.
  virtual int AskSave() = 0;
  // Saves the report to its file; false when it failed or was cancelled.
  virtual bool SaveReport() = 0;
  virtual QString AskExpression(const QString &expression) { return {}; }
  // The code page shows: its caret goes to the 1-based line and column.
  virtual void PlaceScriptCaret(int line, int column) {}
  // A handler written into the script: the code editor, when it holds the
  // script, takes the new lines as an edit of its own, so its undo steps and
  // the breakpoints and bookmarks on the lines that stay are kept.
  virtual void EditShownScript(const QStringList &lines) {}
  // The code page's editor shows the message until its caret is placed again.
  virtual void ShowScriptMessage(const QString &message) {}

private:
  // The text of every tab: the code page's, then one per page of the report.
  QStringList PageTabTexts() const;
  void ConnectWorkspace();
  void ApplyUnitsToGrid();
  void SnapshotFor(TqlxComponent *&target);
  // Suspends editing, loads a snapshot through load and shows the result, also
  // when the load fails (and raises again).
  void ReloadFromHistory(const std::function<void(TqlxComponent *)> &load);
  void TakeScriptFromReport();
  // A designer on a prepared page works under a designer component of its own
  // for its lifetime, restricted to editing the page; the host's comes back after.
  void RestrictToPreparedPage();

  const TqlxDesignerDialogs *dialogs_ = nullptr;
  std::unique_ptr<TqlxDesigner> preparedPageComponent_;
  TqlxDesigner *hostComponent_ = nullptr;
  TqlxDesignerWorkspace workspace_;
  TqlxPictureCache pictureCache_;
  TqlxUndoBuffer undo_;
  TqlxClipboard clipboard_{this};
  QStringList tabs_;
  int tabIndex_ = 0;
  QStringList scriptLines_;
  TModifier lastModifier_ = lmNone;
  bool dialogConfirmed_ = false;
  bool selectionLock_ = false;
  bool scriptModified_ = false;
  bool debuggerActive_ = false;
  // Pasted objects follow the mouse: the change that puts them down belongs to the paste.
  bool pasteCarried_ = false;
  // "horizontal:vertical" per tab index, empty where none was kept.
  QStringList pagePositions_ = QStringList(256, QString());
  int userUnits_ = 0;
  double zoom_ = 1;
  TColor workspaceColor_ = clWhite;
  TqlxDesignerSettingsValues kept_;
  TqlxStatusTexts statusTexts_;
  TqlxFloatBounds notifiedBounds_;
  TSampleFormat sampleFormat_;
  double grid_[4] = {0.1, 0.1, 4, 4};
};
