// TqlxPreview: the control that shows a report's prepared pages and carries
// what the user does with them: paging, zoom, search, print, export, files,
// page settings. It holds the outline tree or the thumbnail strip on the left,
// the main workspace and a message panel. The report reaches it through
// TqlxCustomPreview: attaching, locking around output, and the progress of a
// build, during which pages show as they arrive.
#pragma once

#include "engine/preview/preview_zoom.h"
#include "report/document/custom_preview.h"

#include <QElapsedTimer>
#include <QWidget>
#include <functional>

class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class TqlxCustomExportFilter;
class TqlxPreviewWorkspace;

class TqlxPreview : public QWidget, public TqlxCustomPreview {
public:
  explicit TqlxPreview(QWidget *parent = nullptr);
  ~TqlxPreview() override;

  // --- TqlxCustomPreview ----------------------------------------------------------
  void AttachReport() override;
  void Lock() override;
  void Unlock() override;
  void Rebuild() override;
  void ProgressStart(TqlxReport *report, int kind, int value) override;
  void ProgressStep(TqlxReport *report, int kind, int value) override;
  void ProgressStop(TqlxReport *report, int kind, int value) override;
  void GoToPage(int page) override;
  void ScrollToPage(int page, int top) override;
  void HideMessage() override;
  void Repaint() override;

  // --- Pages and zoom --------------------------------------------------------------------
  int CurrentPage() const { return currentPage_; }
  int PageCount() const;
  void First() { GoToPage(1); }
  void Prior() { GoToPage(currentPage_ - 1); }
  void Next() { GoToPage(currentPage_ + 1); }
  void Last() { GoToPage(PageCount()); }
  double Zoom() const { return zoom_; }
  // Not below 0.25; back to the fixed zoom mode.
  void SetZoom(double value);
  TqlxZoomMode ZoomMode() const { return zoomMode_; }
  void SetZoomMode(TqlxZoomMode mode);
  // A wheel event: scrolls 20 pixels, or with zoomKey zooms by 0.1.
  void MouseWheelScroll(int delta, bool horizontal, bool zoomKey);
  // Lays the pages out again for the zoom, the size and the page set.
  void UpdatePages();

  // --- Commands (refused while a build runs) ------------------------------------------
  void Print();
  void RunExport(TqlxCustomExportFilter *filter);
  void Save();
  void SaveToFile(const QString &fileName);
  void Load();
  void LoadFromFile(const QString &fileName);
  void Find();
  // Looks for the search text from where the search stands; false when nothing more is found.
  bool FindNext();
  // Starts a search and shows its first match.
  bool FindText(const QString &text, bool caseSensitive, bool fromBeginning);
  void ShowPageSettings();
  // The current page in the designer; the edited page replaces it when the designer reports a change.
  void EditCurrentPage();
  // The template's pages in the designer, as copies: nothing changed there reaches the report.
  void DesignSourcePages();
  void InsertPage();
  void DeletePage();
  void Clear();
  // Stops a running build.
  void Cancel();
  void CancelBuild();
  void ShowMessage(const QString &text);

  // --- The side pane ---------------------------------------------------------------------
  bool OutlineVisible() const;
  void SetOutlineVisible(bool value);
  bool ThumbnailVisible() const;
  void SetThumbnailVisible(bool value);
  int OutlineWidth() const;
  void SetOutlineWidth(int value);
  void BuildOutline();
  QTreeWidget *OutlineTree() const { return outline_; }
  // Runs the target of an outline node: scrolls to its page and top.
  void OutlineClick(QTreeWidgetItem *item);

  bool Building() const { return building_; }
  // A print, an export or the designer is running.
  bool Busy() const { return busy_; }
  TqlxPreviewWorkspace *Workspace() const { return workspace_; }
  TqlxPreviewWorkspace *Thumbnails() const { return thumbnails_; }
  QWidget *MessagePanel() const;

  std::function<void()> OnClick, OnDblClick;
  std::function<void(int page)> OnPageChanged;
  // For a hosting window: a build started or ended, the zoom changed, a side pane toggled.
  std::function<void()> OnBuildStateChanged, OnZoomChanged, OnSidePaneChanged;
  // For a hosting window: the pages were replaced by a file or cleared, so
  // the commands that need pages may have come or gone.
  std::function<void()> OnPagesReplaced;

protected:
  void keyPressEvent(QKeyEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  friend class TqlxPreviewWorkspace;
  void PageChanged();
  // Runs step between Lock and Unlock; failures are shown, the control is unlocked anyway.
  template <typename F> void Locked(F step);
  void FillOutline(QTreeWidgetItem *parent);
  void SetFrozen(bool value);
  // The search starts again at the first page, and no page shows the last match.
  void ForgetMatch();
  bool AllowedButton(int button) const;

  QSplitter *splitter_;
  QTreeWidget *outline_;
  QMenu *outlineMenu_;
  TqlxPreviewWorkspace *thumbnails_;
  TqlxPreviewWorkspace *workspace_;
  QWidget *messagePanel_;
  QLabel *messageLabel_;
  QPushButton *messageCancel_;

  int currentPage_ = 1;
  double zoom_ = 1.0;
  TqlxZoomMode zoomMode_ = zmDefault;
  bool building_ = false;
  bool frozen_ = false;
  bool rebuilding_ = false;
  bool allowFindNext_ = false;
  bool busy_ = false;
  int refreshStep_ = 0;
  QElapsedTimer buildClock_;
};
