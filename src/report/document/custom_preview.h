// TqlxCustomPreview and TqlxCustomPreviewForm: the preview control and the
// preview window as the report model sees them. Both live in a higher layer;
// the window's class is installed at start-up (SetPreviewFormClass).
#pragma once

#include "platform/rtl/classes.h"

#include <QString>
#include <memory>

class TqlxCustomPreviewPages;
class TqlxReport;

class TqlxCustomPreview : public TComponent {
  QLX_CLASS_INFO(TqlxCustomPreview)
public:
  explicit TqlxCustomPreview(TComponent *owner) : TComponent(owner) {}

  // Takes the report's preview options and shows its prepared pages.
  virtual void AttachReport() = 0;
  // Stops and resumes repainting while an export or a print runs.
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  // Runs the report again, keeping the page and the scroll position.
  virtual void Rebuild() = 0;
  // A build starts, a page was built (value: its index), the build ended.
  virtual void ProgressStart(TqlxReport *report, int kind, int value) = 0;
  virtual void ProgressStep(TqlxReport *report, int kind, int value) = 0;
  virtual void ProgressStop(TqlxReport *report, int kind, int value) = 0;
  // What the prepared pages ask of the preview while they export or answer the
  // mouse: show page n (from 1), scroll to top (pixels) of page n, hide the
  // message panel, repaint; the base does nothing.
  virtual void GoToPage(int page) {}
  virtual void ScrollToPage(int page, int top) {}
  virtual void HideMessage() {}
  virtual void Repaint() {}
  // The hint of the report object under the mouse, shown while ShowHint.
  const QString &Hint() const { return hint_; }
  virtual void SetHint(const QString &value) { hint_ = value; }
  bool ShowHint() const { return showHint_; }
  virtual void SetShowHint(bool value) { showHint_ = value; }
  // Whether the hints of report objects are shown as the control's hint.
  bool UseReportHints = true;

  TqlxReport *Report() const { return report_; }
  TqlxCustomPreviewPages *PreviewPages() const { return previewPages_; }
  void SetReport(TqlxReport *report, TqlxCustomPreviewPages *pages) {
    report_ = report;
    previewPages_ = pages;
  }

private:
  TqlxReport *report_ = nullptr;
  TqlxCustomPreviewPages *previewPages_ = nullptr;
  QString hint_;
  bool showHint_ = false;
};

// The window that shows a report's prepared pages when the report has no
// preview control of its own. Its report is told when it goes.
class TqlxCustomPreviewForm {
public:
  explicit TqlxCustomPreviewForm(TqlxReport *report) : report_(report) {}
  virtual ~TqlxCustomPreviewForm();
  TqlxCustomPreviewForm(const TqlxCustomPreviewForm &) = delete;
  TqlxCustomPreviewForm &operator=(const TqlxCustomPreviewForm &) = delete;

  // The window's preview control.
  virtual TqlxCustomPreview *Preview() = 0;
  // Prepares the window for its report (caption, tools, options).
  virtual void Init() = 0;
  // Runs the window modally; the caller frees it afterwards.
  virtual void ShowModal() = 0;
  // Shows the window; from then on it owns itself and is freed when closed.
  // Unless mdiChild, it gets a taskbar button of its own.
  virtual void Show(std::unique_ptr<TqlxCustomPreviewForm> self, bool mdiChild) = 0;
  // Closes the window (a build that failed).
  virtual void Close() = 0;
  // Shows text in the status line (isHint: as a hint).
  virtual void ShowStatusText(const QString &text, bool isHint) = 0;

  TqlxReport *Report() const { return report_; }
  // The report is going: the window must not call it any more.
  void ForgetReport() { report_ = nullptr; }

private:
  TqlxReport *report_;
};

using TqlxPreviewFormClass = std::unique_ptr<TqlxCustomPreviewForm> (*)(TqlxReport *report);
// nullptr until the preview window's start-up installs it.
TqlxPreviewFormClass PreviewFormClass();
void SetPreviewFormClass(TqlxPreviewFormClass value);
