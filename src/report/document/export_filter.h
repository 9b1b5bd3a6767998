// TqlxCustomExportFilter: the base of the export filters, which turn prepared
// pages into files of other formats. A filter joins the export-filter registry
// when it is made and leaves it when it goes, unless it was made for one job
// only (Unregistered). The prepared pages drive it: the report is set, the
// settings dialog must answer OK when ShowDialog is set, then BeginExport, for
// every selected page BeginPage, ExportView of each object and EndPage (or the
// page a writer of the filter wrote on another thread), and EndExport (also
// after an error, with Failed set, or a stop).
#pragma once

#include "platform/rtl/classes.h"

#include <QString>
#include <QStringList>
#include <memory>

class TqlxComponent;
class TqlxReport;

// What a filter wrote of one page on a worker thread, for the exporting thread
// to add in the page's turn.
class TqlxPageWrittenAside {
public:
  virtual ~TqlxPageWrittenAside() = default;
};

// Writes pages on one worker thread while the exporting thread adds the pages
// before them: BeginPage, ExportView of each object, then EndPage gives what
// was written. A page may be left to the exporting thread at any step; it then
// goes through the filter's own BeginPage, ExportView and EndPage as usual.
class TqlxPageWriterAside {
public:
  virtual ~TqlxPageWriterAside() = default;
  virtual void BeginPage(TqlxComponent *page) = 0;
  // False leaves the page to the exporting thread.
  virtual bool ExportView(TqlxComponent *object) = 0;
  // nullptr leaves the page to the exporting thread.
  virtual std::unique_ptr<TqlxPageWrittenAside> EndPage() = 0;
};

class TqlxCustomExportFilter : public TComponent {
  QLX_CLASS_INFO(TqlxCustomExportFilter)
public:
  // A filter made for one job: never listed.
  struct Unregistered {};

  explicit TqlxCustomExportFilter(TComponent *owner);
  explicit TqlxCustomExportFilter(Unregistered);
  ~TqlxCustomExportFilter() override;

  // The filter's text in menus.
  virtual QString FilterDescription() const { return QString(); }
  // Anything but OK (1) cancels the export.
  virtual int ShowSettingsDialog();
  // Prepares the target; false cancels without an error.
  virtual bool BeginExport() { return true; }
  // One object of a prepared page.
  virtual void ExportView(TqlxComponent *object) = 0;
  // Finishes the target.
  virtual void EndExport() {}
  virtual void EndPage(TqlxComponent *page, int index) {}
  virtual void BeginPage(TqlxComponent *page, int index) {}
  // A writer of whole pages for one worker thread, made after BeginExport;
  // nullptr for a filter that writes its pages on the exporting thread only.
  virtual std::unique_ptr<TqlxPageWriterAside> NewPageWriterAside() { return nullptr; }
  // A page one of its writers wrote, in that page's turn (instead of its
  // BeginPage, ExportView and EndPage).
  virtual void AddPageWrittenAside(std::unique_ptr<TqlxPageWrittenAside> page, int index) {}

  TqlxReport *Report() const { return report_; }
  void SetReport(TqlxReport *report) { report_ = report; }
  bool NotRegistered() const { return notRegistered_; }
  // The page-number list text.
  QString PageRange;
  // Export only the page shown in the preview (the driver fills PageRange).
  bool CurrentPageOnly = false;
  // Page headers only on the first page and page footers only on the last.
  bool OmitInnerHeadersFooters = false;
  // Set by the driver when the pages raised an error: EndExport then lets the
  // target go unwritten, so that a failed export leaves no partial file and a
  // file of that name as it was.
  bool Failed = false;
  // The files the export produced; made by the filters that keep it.
  std::unique_ptr<QStringList> Files;

  // --- Published ---------------------------------------------------------------------
  bool ShowDialog() const { return showDialog_; }
  void SetShowDialog(bool value) { showDialog_ = value; }
  const QString &FileName() const { return fileName_; }
  void SetFileName(const QString &value) { fileName_ = value; }
  bool ExportNotPrintable() const { return exportNotPrintable_; }
  void SetExportNotPrintable(bool value) { exportNotPrintable_ = value; }
  bool UseFileCache() const { return useFileCache_; }
  void SetUseFileCache(bool value) { useFileCache_ = value; }
  const QString &DefaultPath() const { return defaultPath_; }
  void SetDefaultPath(const QString &value) { defaultPath_ = value; }
  bool ShowProgress() const { return showProgress_; }
  void SetShowProgress(bool value) { showProgress_ = value; }
  bool OverwritePrompt() const { return overwritePrompt_; }
  void SetOverwritePrompt(bool value) { overwritePrompt_ = value; }

private:
  TqlxReport *report_ = nullptr;
  bool notRegistered_ = false;
  bool showDialog_ = true;
  QString fileName_;
  bool exportNotPrintable_ = false;
  bool useFileCache_ = true;
  QString defaultPath_;
  bool showProgress_ = true;
  bool overwritePrompt_ = false;
};

// The dot-matrix printer export of the program: the last one made, cleared when
// it goes. The prepared pages print a dot-matrix report through it.
TqlxCustomExportFilter *DotMatrixExport();
void SetDotMatrixExport(TqlxCustomExportFilter *filter);
