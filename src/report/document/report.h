// TqlxReport, the template document: the root of the object tree (its children
// are the pages), the owner of what a template carries besides objects (data
// sets, variables, styles, script text, options) and the object that loads and
// saves template files through the compression and encryption layers, with
// template inheritance (ParentReport, InheritFrom).
//
// It is also the run-time hub of a template: it compiles the report script,
// evaluates expressions (with a cache of compiled ones), resolves data fields,
// system variables and report variables, runs the script events of its
// objects, and reaches the engine, the prepared pages, the preview and the
// designer through their interfaces (custom_engine.h, custom_preview_pages.h,
// custom_preview.h, custom_designer.h).
#pragma once

#include "report/components/component.h"
#include "report/components/report_services.h"
#include "report/data/data_set_link.h"
#include "report/data/report_hooks.h"
#include "report/data/data_set.h"
#include "report/data/text_object_hooks.h"
#include "report/objects/prepared_pictures.h"

#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TCustomIniFile;
class TqlxCustomDesigner;
class TqlxCustomEngine;
class TqlxCustomExportFilter;
class TqlxCustomPreview;
class TqlxCustomPreviewForm;
class TqlxCustomPreviewPages;
class TqlxExpressionCache;
class TqlxProgress;
class TqlxVariable;
class TvnCustomVariable;
class TvnMethodHelper;
class TvnScript;
class TStringList;
class TStrings;
class TqlxDataSet;
class TqlxEngineOptions;
class TqlxPreviewOptions;
class TqlxPrintOptions;
class TqlxReportDataSets;
class TqlxReportOptions;
class TqlxReportPage;
class TqlxStyles;
class TqlxVariables;

class TqlxReport;
// Loads the parent template named by value into report in place of the file lookup.
using TqlxLoadTemplateEvent = std::function<void(TqlxReport *report, const QString &value)>;
// Asked by InheritFrom when objects of the descendant have names of the parent's:
// nullopt cancels; otherwise true deletes the duplicates, false renames them.
using TqlxInheritQuestion = std::function<std::optional<bool>()>;
// Host callbacks of a run.
using TqlxReportNotifyEvent = std::function<void(TqlxReport *sender)>;
using TqlxObjectNotifyEvent = std::function<void(TqlxComponent *sender)>;
using TqlxClickObjectEvent = std::function<void(TqlxComponent *view, int button, int shift, bool &modified)>;
using TqlxProgressEvent = std::function<void(TqlxReport *sender, int kind, int progress)>;
// A prepared page about to go to the printer, with the number of the copy being printed.
using TqlxPrintPageEvent = std::function<void(TqlxReportPage *page, int copy)>;

// What a build, an export or a print reports progress of.
enum TqlxProgressKind { pkBuilding = 0, pkExporting = 1, pkPrinting = 2 };

class TqlxReport : public TqlxComponent,
                   public IqlxReportServices,
                   public IqlxReportHooks,
                   public IqlxPreparedPictures,
                   public IqlxTextObjectHooks {
  QLX_CLASS_INFO(TqlxReport)
public:
  // The version every template is written with.
  static const QString CurrentVersion;

  // owner is the host; a report object as owner raises EInvalidOperation.
  explicit TqlxReport(TComponent *owner = nullptr);
  ~TqlxReport() override;

  // An empty template: no objects (inherited ones are kept and cleared), empty
  // lists, default options, the three-line Pascal script.
  void Clear() override;
  // A report is always the root of its tree: any parent raises EInvalidOperation.
  void SetParent(TqlxComponent *value) override;
  QString ClassDescription() const override;
  void DefineProperties(TFiler &filer) override;

  // --- Files and streams ------------------------------------------------------
  // Removes gzip and "rij" layers, reads the XML, keeps the host's options and
  // reports the error lines. A layer or structure error leaves the report as it
  // was (layers) or holding what was read; the error lines tell.
  void LoadFromStream(TStream &stream) override;
  // Writes the XML, encrypted when a password is set and a crypter class is
  // current, gzip-compressed outside that when Compressed and a compressor class
  // is current. The in-memory password is the plain one again afterwards, also
  // when writing fails.
  void SaveToStream(TStream &stream, bool saveChildren = true, bool writeAll = false,
                    bool plainAncestors = false) override;
  // The template XML alone, without the gzip and "rij" layers, its password
  // stored as an unencrypted template stores it: what the designer keeps as
  // its undo snapshots, read back with ReloadTemplate.
  void SaveTemplateXML(TStream &stream, bool saveChildren = true, bool writeAll = false);
  // Loads a snapshot of this report back into it: no password is asked for,
  // and the password in memory stays as it was, whatever the load finds.
  void ReloadTemplate(TStream &stream);
  // True when the last load ended without a template: a layer that could not
  // be removed, malformed XML, a document whose root is not a report, or a
  // refused template password.
  bool LoadFailed() const { return loadFailed_; }
  // Clears the report and loads the file; returns whether it existed (a missing
  // file raises EFOpenError with raiseIfMissing).
  bool LoadFromFile(const QString &fileName, bool raiseIfMissing = false);
  // Writes the whole template to a temporary file in the target's folder and
  // renames it over the target, so a failed save leaves the old file intact.
  void SaveToFile(const QString &fileName);
  // The tree read of an already unpacked stream, keeping the design position.
  // A document whose root element is not a report clears the report and
  // raises Exception.
  void ReadTemplateStream(TStream &stream);
  // Creates the data page when none exists and moves the dialog components onto it.
  void EnsureDataPage();

  // --- Structure --------------------------------------------------------------
  int PagesCount() const { return int(Objects().size()); }
  TqlxComponent *Pages(int index) const { return Objects().at(size_t(index)); }

  // --- Data sets ------------------------------------------------------------------
  TqlxDataSet *GetDataset(const QString &alias) const;
  // `Alias."Field"` into the data set and the field name; both empty without `."`.
  void GetDataSetAndField(const QString &text, TqlxDataSet *&dataSet, QString &fieldName) const;
  QString DataSetUserName(TqlxDataSet *dataSet) const;
  void GetDataSetList(TStrings &list, bool skipUserDataSets = false) const;
  void GetEnabledDataSetList(TStrings &list) const;
  TqlxReportDataSets &EnabledDataSets() { return *enabledDataSets_; }

  // --- Inheritance ----------------------------------------------------------------
  const QString &ParentReport() const { return parentReport_; }
  // Loads the parent template into the report and marks everything inherited;
  // empty drops the marks. A chain that comes back to a template being loaded
  // stops with an error line.
  void SetParentReport(const QString &value);
  // Makes the report a descendant of the template fileName; false when the
  // question about duplicate names was cancelled (the report is then as before).
  bool InheritFrom(const QString &fileName, int duplicateMode = 0);
  TqlxReport *ParentReportCopy() const { return parentCopy_.get(); }

  // --- IqlxReportServices ---------------------------------------------------------
  TStringList &Errors() override { return *errors_; }
  bool ThreadSafeMode() const override;
  TqlxXMLSerializer *LoadingSerializer() const override { return loadingSerializer_; }
  void SetLoadingSerializer(TqlxXMLSerializer *serializer) override { loadingSerializer_ = serializer; }
  TPersistent *GetAncestor(const QString &name) override;

  // --- IqlxReportHooks --------------------------------------------------------------
  TqlxEngineOptions &EngineOptions() override { return *engineOptions_; }
  TqlxReportDataSets &DataSets() override { return *dataSets_; }
  // Calc without a context (the report's script).
  Variant Calc(const QString &expression) override;
  bool FieldValueText(const QString &expression, QString &text) override;
  void SetSelfObject(TqlxComponent *object) override { SetSelfVariable(object); }
  // Runs the script procedure procName with the object as its one argument, when
  // the engine is running or force is set; an empty name runs nothing.
  void RunScriptEvent(TqlxComponent *object, const QString &procName, bool force) override;
  // The same with an argument array (a variant array) whose elements the procedure
  // may change (var parameters); the changed values are copied back into params.
  void RunScriptEventWithParams(const QString &procName, Variant &params, bool force) override;
  // Shows text as progress message (isHint: as a hint in the preview's status bar).
  void SetProgressMessage(const QString &text, bool isHint) override;
  const TqlxApplyConnectionEvent &OnApplyConnection() const override { return onApplyConnection_; }
  const TqlxBeforeConnectEvent &OnBeforeConnect() const override { return onBeforeConnect_; }
  const TqlxAfterDisconnectEvent &OnAfterDisconnect() const override { return onAfterDisconnect_; }
  void SetOnApplyConnection(TqlxApplyConnectionEvent handler) { onApplyConnection_ = std::move(handler); }
  void SetOnBeforeConnect(TqlxBeforeConnectEvent handler) { onBeforeConnect_ = std::move(handler); }
  void SetOnAfterDisconnect(TqlxAfterDisconnectEvent handler) { onAfterDisconnect_ = std::move(handler); }

  // --- IqlxPreparedPictures: handed on to the prepared pages being built ------------
  void CachePicture(TqlxPictureView *picture) override;
  void SetPreparedPictures(IqlxPreparedPictures *store) { preparedPictures_ = store; }

  // --- Script and expressions (report_script.cpp) -----------------------------------
  TvnScript &Script() { return *script_; }
  TqlxExpressionCache &ExpressionCache() { return *expressionCache_; }
  // Prepares and compiles the script; false with the error line in Errors.
  bool CompileScript();
  // The value of an expression, looked up first in context (the report's
  // script when null). An error raises: from a script (fromScript) with the
  // text "Error in Calc expression: ...", otherwise after adding the text,
  // prefixed with CurrentObjectName, to Errors.
  Variant Calc(const QString &expression, TvnScript *context, bool fromScript = false);
  // A data field, a system variable, a host value, a report or global
  // variable or a variable of the report's script; false when none has the name.
  bool ResolveName(const QString &name, Variant &value);
  // The script functions Get and Set.
  Variant Get(const QString &name);
  void Set(const QString &name, const Variant &value);
  // The script variables "Value" and "Self".
  void SetValueVariable(const Variant &value);
  void SetSelfVariable(TqlxComponent *view);
  // False when the data set of a DataSets entry is missing (one error line each).
  bool CheckDataSets();
  const QString &CurrentObjectName() const { return currentObjectName_; }
  void SetCurrentObjectName(const QString &value) { currentObjectName_ = value; }

  // --- Events (report_events.cpp) -----------------------------------------------------
  // The host's OnBeforePrint / OnAfterPrint, then the object's script event.
  void FireBeforePrint(TqlxComponent *object);
  void FireAfterPrint(TqlxComponent *object);
  // A click on view in the preview: its script event (which may set modified),
  // then the host's OnClickObject or OnDblClickObject.
  void FirePreviewClick(TqlxComponent *view, int button, int shift, bool &modified, bool isDouble);

  // --- Running and showing (report_run.cpp) -----------------------------------------
  // The engine and the prepared pages; nullptr when their classes are not installed.
  TqlxCustomEngine *Engine() const { return engine_.get(); }
  TqlxCustomPreviewPages *PreviewPages() const { return previewPages_.get(); }
  // Builds the prepared pages; false after showing the error lines.
  bool Prepare(bool clearLastReport = false);
  // Builds and shows the report: the build starts from the timer once the
  // preview shows (with OldStyleProgress first, and the preview only on success).
  void ShowReport(bool clearLastReport = true);
  void ShowPrepared();
  // The timer's tick: Prepare.
  void TimerFired();
  bool TimerActive() const { return timer_.isActive(); }
  // Nothing when a designer is open or no designer class is installed.
  void OpenDesigner(bool modal = true, bool mdiChild = false);
  // Opens the designer on a prepared page; returns Modified.
  bool EditPreparedPage();
  // The prepared pages drive filter.
  void ExportTo(TqlxCustomExportFilter *filter);
  bool Terminated() const { return terminated_; }
  // True also stops the running script.
  void SetTerminated(bool value);
  TqlxCustomPreview *Preview() const { return preview_; }
  void SetPreview(TqlxCustomPreview *value);
  TqlxCustomPreviewForm *PreviewForm() const { return previewForm_; }
  TqlxCustomDesigner *Designer() const { return designer_; }
  // Called by the window and the designer when they go.
  void PreviewFormGone(TqlxCustomPreviewForm *form);
  void DesignerGone(TqlxCustomDesigner *designer);
  // Progress of a build (kind 0), an export (1) or a print (2).
  virtual void BeginProgress(int kind);
  virtual void StepProgress(int kind, int pageNumber);
  virtual void EndProgress(int kind);
  // The progress window while one is shown.
  TqlxProgress *ProgressWindow() const { return progress_.get(); }

  // --- Host callbacks of a run (never written) -------------------------------------------
  TqlxObjectNotifyEvent OnBeforePrint, OnAfterPrint;
  TqlxGetValueEvent OnGetValue;
  TqlxReportNotifyEvent OnBeginDoc, OnEndDoc, OnAfterScriptCompile, OnPreview;
  TqlxClickObjectEvent OnClickObject, OnDblClickObject;
  TqlxProgressEvent OnProgressStart, OnProgress, OnProgressStop;
  // Around the export that prints a dot-matrix report, and the view under the
  // mouse in the preview.
  TqlxReportNotifyEvent OnPrintReport, OnAfterPrintReport;
  // Each page a print run sends to the printer page by page (not when pages are
  // joined on sheets).
  TqlxPrintPageEvent OnPrintPage;
  TqlxObjectNotifyEvent OnMouseOverObject;
  // Builds a report page's content itself (called with the page, in place of
  // the page's OnManualBuild procedure and its data bands).
  TqlxObjectNotifyEvent OnManualBuild;

  // --- Host callbacks (never written) -----------------------------------------------
  void SetOnLoadTemplate(TqlxLoadTemplateEvent handler) { onLoadTemplate_ = std::move(handler); }
  const TqlxLoadTemplateEvent &OnLoadTemplate() const { return onLoadTemplate_; }
  void SetOnInheritQuestion(TqlxInheritQuestion handler) { onInheritQuestion_ = std::move(handler); }

  // --- State ----------------------------------------------------------------------------
  const QString &FileName() const { return fileName_; }
  void SetFileName(const QString &value) { fileName_ = value; }
  bool Modified() const { return modified_; }
  void SetModified(bool value) { modified_ = value; }
  bool Reloading() const { return reloading_; }
  void SetReloading(bool value) { reloading_ = value; }
  TqlxVariables &Variables() { return *variables_; }
  // The names of the drill-down groups whose expansion the user toggled in the
  // preview; the engine expands a group whose name is listed the other way round.
  QStringList &DrillState() { return drillState_; }
  TqlxStyles &Styles() override { return *styles_; }
  // The report's own text renderer, which its text objects measure and draw with.
  TqlxDrawText &DrawText() override { return *drawText_; }
  // Sets a variable of the report's script (created when missing).
  void SetScriptVariable(const QString &name, const Variant &value) override;
  // Date, Time, Page, ... in the order the run-time services rely on.
  const QStringList &SystemVariables() const { return systemVariables_; }
  // The folder the report's relative paths start from: the current folder
  // while the host designs the report, else the executable's (with "/").
  QString ApplicationFolder() const;
  // A new settings object for IniFile: the registry key of a "\Software\"
  // path, otherwise an ini file of that name.
  std::unique_ptr<TCustomIniFile> OpenSettingsStore() const;
  // Makes PrintOptions.Printer current when the printer list knows it.
  void SelectPrinter();
  // None empties the styles; otherwise they are copied and applied to the texts.
  void SetStyles(TqlxStyles *value);

  // --- Published properties ------------------------------------------------------------
  QString Version() const { return CurrentVersion; }
  // The version of a template is never taken over.
  void SetVersion(const QString &) {}
  TqlxDataSet *DataSet() const { return dataSet_.DataSet(); }
  void SetDataSet(TqlxDataSet *value) { dataSet_.SetDataSet(value); }
  QString DataSetName() const { return dataSet_.Name(); }
  void SetDataSetName(const QString &value) { dataSet_.SetName(value); }
  bool DotMatrixReport() const { return dotMatrixReport_; }
  void SetDotMatrixReport(bool value) { dotMatrixReport_ = value; }
  TqlxEngineOptions *GetEngineOptions() const { return engineOptions_.get(); }
  void SetEngineOptions(TqlxEngineOptions *value);
  const QString &IniFile() const { return iniFile_; }
  void SetIniFile(const QString &value) { iniFile_ = value; }
  bool OldStyleProgress() const { return oldStyleProgress_; }
  void SetOldStyleProgress(bool value) { oldStyleProgress_ = value; }
  TqlxPreviewOptions *PreviewOptions() const { return previewOptions_.get(); }
  void SetPreviewOptions(TqlxPreviewOptions *value);
  TqlxPrintOptions *PrintOptions() const { return printOptions_.get(); }
  void SetPrintOptions(TqlxPrintOptions *value);
  TqlxReportOptions *ReportOptions() const { return reportOptions_.get(); }
  void SetReportOptions(TqlxReportOptions *value);
  const QString &ScriptLanguage() const { return scriptLanguage_; }
  void SetScriptLanguage(const QString &value) { scriptLanguage_ = value; }
  TStringList *ScriptText() const { return scriptText_.get(); }
  void SetScriptText(TStringList *value);
  bool ShowProgress() const { return showProgress_; }
  void SetShowProgress(bool value) { showProgress_ = value; }
  bool StoreInDFM() const { return storeInDFM_; }
  void SetStoreInDFM(bool value) { storeInDFM_ = value; }
  const QString &OnRunDialogs() const { return onRunDialogs_; }
  void SetOnRunDialogs(const QString &value) { onRunDialogs_ = value; }
  const QString &OnStartReport() const { return onStartReport_; }
  void SetOnStartReport(const QString &value) { onStartReport_ = value; }
  const QString &OnStopReport() const { return onStopReport_; }
  void SetOnStopReport(const QString &value) { onStopReport_ = value; }
  const QString &OnReportPrint() const { return onReportPrint_; }
  void SetOnReportPrint(const QString &value) { onReportPrint_ = value; }

protected:
  void Notification(TComponent *component, TOperation operation) override;

private:
  // Get, Set, IIF and the totals as the script calls them.
  Variant CallScriptFunction(const std::string &name, TvnMethodHelper &caller);
  // The system variable at index of the system-variable list.
  Variant SystemVariable(int index);
  // The error for text that names a live data set (`Alias."Field"`) missing
  // from DataSets, which no expression can reach; empty when there is none.
  QString UnlistedDataSetError(const QString &text) const;
  // A report variable's value: text without a line break is an expression.
  Variant VariableValue(const TqlxVariable *variable);
  // Makes the engine and the prepared pages from the installed classes.
  void CreateRunMachinery();
  // Prepare's build: the host's events, the script and the engine.
  bool Build();

  // The tree of this report copied into report, read and written by the
  // object-tree operations only (no layers, no option keeping).
  void CopyTreeInto(TqlxReport &report);
  // base + the smallest number from 1 that names no object here or in other.
  QString FreeName(const QString &base, TqlxReport &other);
  // Marks the report and every object inherited, or drops the marks.
  void MarkInherited(bool value);
  // The parent template's path as a local file, relative paths from the
  // report's folder, then from the application folder.
  QString ResolveParentPath(const QString &value) const;
  // Adds the error lines, headed, through the error policy.
  void ShowErrors();

  std::unique_ptr<TStringList> errors_;
  std::unique_ptr<TqlxReportDataSets> dataSets_, enabledDataSets_;
  std::unique_ptr<TqlxVariables> variables_;
  std::unique_ptr<TqlxStyles> styles_;
  std::unique_ptr<TqlxDrawText> drawText_;
  std::unique_ptr<TqlxEngineOptions> engineOptions_;
  std::unique_ptr<TqlxPreviewOptions> previewOptions_;
  std::unique_ptr<TqlxPrintOptions> printOptions_;
  std::unique_ptr<TqlxReportOptions> reportOptions_;
  std::unique_ptr<TStringList> scriptText_;
  std::unique_ptr<TqlxReport> parentCopy_;
  // The script before the expression cache, which runs in it.
  std::unique_ptr<TvnScript> script_;
  std::unique_ptr<TqlxExpressionCache> expressionCache_;
  TvnCustomVariable *localValue_ = nullptr, *selfValue_ = nullptr;
  QString currentObjectName_;
  // The report variables whose expressions are being evaluated, innermost last:
  // a variable met again names itself through the others.
  std::vector<const void *> variablesResolving_;
  std::unique_ptr<TqlxCustomPreviewPages> previewPages_;
  std::unique_ptr<TqlxCustomEngine> engine_;
  bool terminated_ = false;
  QTimer timer_;
  std::unique_ptr<TqlxProgress> progress_;
  TqlxCustomPreview *preview_ = nullptr;
  TqlxCustomPreviewForm *previewForm_ = nullptr;
  TqlxCustomDesigner *designer_ = nullptr;
  IqlxPreparedPictures *preparedPictures_ = nullptr;
  TqlxXMLSerializer *loadingSerializer_ = nullptr;
  TqlxDataSetLink dataSet_{*this};
  QString parentReport_;
  bool dotMatrixReport_ = false;
  QString iniFile_;
  bool oldStyleProgress_ = false, showProgress_ = true, storeInDFM_ = true;
  QString scriptLanguage_;
  QString onRunDialogs_, onStartReport_, onStopReport_, onReportPrint_;
  QStringList systemVariables_;
  QStringList drillState_;
  QString fileName_;
  bool modified_ = false, reloading_ = false, loadFailed_ = false;
  // Set when the parent template of the running load could not be loaded.
  bool parentLoadFailed_ = false;
  // Loads running in this report: a parent template loads inside its descendant's.
  int loadDepth_ = 0;
  // While a template is read: whether its Password attribute is in the stored
  // (scrambled) form, as it is in a template that is not encrypted.
  bool passwordScrambled_ = false;
  // The templates whose loads are running in this report, outermost first
  // (canonical paths), so that an inheritance chain cannot loop.
  QStringList loadingFiles_;
  // The parent templates the host's OnLoadTemplate is loading, outermost first.
  QStringList hostTemplatesInLoad_;
  TqlxApplyConnectionEvent onApplyConnection_;
  TqlxBeforeConnectEvent onBeforeConnect_;
  TqlxAfterDisconnectEvent onAfterDisconnect_;
  TqlxLoadTemplateEvent onLoadTemplate_;
  TqlxInheritQuestion onInheritQuestion_;
};
