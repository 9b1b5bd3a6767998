// TqlxCustomEngine: the report's engine as the report model sees it. The
// engine proper lives in a higher layer; it installs its class with
// SetEngineClass at start-up and each report makes its own instance from it.
//
// The operations a script reaches (ShowBand, NewPage, NewColumn) are guarded
// here, so every engine refuses them outside a build and stops a band from
// being shown again from inside its own output (its events), which would
// otherwise recurse without end.
#pragma once

#include "platform/rtl/classes.h"
#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"

#include <memory>
#include <vector>

class TqlxComponent;
class TqlxCustomPreviewPages;
class TqlxReport;

class TqlxCustomEngine : public TPersistent {
  QLX_CLASS_INFO(TqlxCustomEngine)
public:
  explicit TqlxCustomEngine(TqlxReport *report);
  ~TqlxCustomEngine() override;

  // Finishes the current page (column footer, summary on the last page, page
  // footer, overlay).
  virtual void ClosePage() = 0;
  // Continues in the next column, or on a new page after the last column.
  void NewColumn();
  // Ends the page and opens the next.
  void NewPage();
  // Outputs band with what belongs to it; no band (nullptr) outputs nothing.
  void ShowBand(TqlxComponent *band);
  // Outputs the current page's band of that class (a class name).
  virtual void ShowBandOfClass(const QString &bandClass) = 0;
  // Heights reserved for page and column headers and footers.
  virtual double PageHeadersHeight() = 0;
  virtual double PageFootersHeight() = 0;
  // Height of the data and group headers that print again below the page
  // headers at the top of each new page.
  virtual double ReprintedHeadersHeight() { return 0; }
  // Free height left on the page.
  virtual double FreeSpace() = 0;
  // True while a keep-together block is open: what does not fit the page's
  // rest moves on with the block.
  virtual bool KeepsBlockTogether() { return false; }
  // True while the page footer prints: it ends the page, so a new page asked
  // for then is not started and what follows stays on this page.
  virtual bool PrintsPageBottom() { return false; }
  // The value of the total "SUM", "AVG", "MIN", "MAX" or "COUNT" over
  // expression (empty for "COUNT") for band (0 or nullptr: the current band).
  virtual Variant AggregateValue(const QString &name, const QString &expression, TqlxComponent *band,
                                 int flags) = 0;
  // Runs the whole build; true on success.
  virtual bool BuildReport() = 0;

  // Sets the report's Terminated.
  void StopReport();
  // Whether StopReport was called since the flag was last cleared: the report
  // itself asked to stop, rather than a person cancelling.
  bool StopAsked() const { return stopAsked_; }
  void ClearStopAsked() { stopAsked_ = false; }

  TqlxReport *Report() const { return report_; }
  TqlxCustomPreviewPages *PreviewPages() const { return previewPages_; }
  void SetPreviewPages(TqlxCustomPreviewPages *pages) { previewPages_ = pages; }
  // True while a build runs.
  bool Running() const { return running_; }
  void SetRunning(bool value) { running_ = value; }
  // The report objects told after each printed data band; CompileScript empties it.
  std::vector<TqlxComponent *> &BandListeners() { return bandListeners_; }
  // System variables "Line" and "Line#".
  int CurLine() const { return curLine_; }
  void SetCurLine(int value) { curLine_ = value; }
  int CurLineThrough() const { return curLineThrough_; }
  void SetCurLineThrough(int value) { curLineThrough_ = value; }

  // --- Published --------------------------------------------------------------------
  int CurColumn() const { return curColumn_; }
  void SetCurColumn(int value) { curColumn_ = value; }
  int CurVColumn() const { return curVColumn_; }
  void SetCurVColumn(int value) { curVColumn_ = value; }
  double CurX() const { return curX_; }
  void SetCurX(double value) { curX_ = value; }
  double CurY() const { return curY_; }
  void SetCurY(double value) { curY_ = value; }
  // The report's engine option DoublePass.
  bool DoublePass() const;
  bool FinalPass() const { return finalPass_; }
  void SetFinalPass(bool value) { finalPass_ = value; }
  double PageHeight() const { return pageHeight_; }
  void SetPageHeight(double value) { pageHeight_ = value; }
  double PageWidth() const { return pageWidth_; }
  void SetPageWidth(double value) { pageWidth_ = value; }
  TDateTime StartDate() const { return startDate_; }
  void SetStartDate(TDateTime value) { startDate_ = value; }
  TDateTime StartTime() const { return startTime_; }
  void SetStartTime(TDateTime value) { startTime_ = value; }
  int TotalPages() const { return totalPages_; }
  void SetTotalPages(int value) { totalPages_ = value; }
  bool SecondScriptCall() const { return secondScriptCall_; }
  void SetSecondScriptCall(bool value) { secondScriptCall_ = value; }

protected:
  virtual void DoNewColumn() = 0;
  virtual void DoNewPage() = 0;
  virtual void DoShowBand(TqlxComponent *band) = 0;

private:
  // Raises when no build runs: there is no page to write to.
  void CheckRunning(const char *operation) const;

  TqlxReport *report_;
  TqlxCustomPreviewPages *previewPages_ = nullptr;
  std::vector<TqlxComponent *> bandListeners_;
  // The bands whose output is under way, innermost last.
  std::vector<TqlxComponent *> bandsShowing_;
  bool running_ = false;
  bool stopAsked_ = false;
  int curLine_ = 0, curLineThrough_ = 0;
  int curColumn_ = 0, curVColumn_ = 0;
  double curX_ = 0, curY_ = 0;
  bool finalPass_ = false;
  double pageHeight_ = 0, pageWidth_ = 0;
  TDateTime startDate_ = 0, startTime_ = 0;
  int totalPages_ = 0;
  bool secondScriptCall_ = false;
};

// The engine class of the program: makes the engine of a report.
using TqlxEngineClass = std::unique_ptr<TqlxCustomEngine> (*)(TqlxReport *report);
// nullptr until the engine's start-up installs it.
TqlxEngineClass EngineClass();
void SetEngineClass(TqlxEngineClass value);
