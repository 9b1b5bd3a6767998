// Running a report: the build (Prepare) with the snapshot that brings the
// template back afterwards, showing the prepared pages, the designer, exports,
// the stop request and progress.
#include "report/document/report.h"

#include "platform/forms/ui_services.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/string_lists.h"
#include "platform/rtl/temp_files.h"
#include "report/data/db_data_set.h"
#include "report/data/model_globals.h"
#include "report/data/report_errors.h"
#include "report/data/report_options.h"
#include "report/document/custom_designer.h"
#include "report/document/custom_engine.h"
#include "report/document/custom_preview.h"
#include "report/document/custom_preview_pages.h"
#include "report/resources/progress_form.h"
#include "report/resources/resources.h"
#include "script/loop_poll.h"
#include "script/script.h"

#include <QFile>
#include <optional>

namespace {

// The template as it was before a run: in memory, or in a temporary file
// (engine option UseFileCache) that is removed whatever happens. A template
// with a password is written without it, so it never goes to a file.
class TTemplateSnapshot {
public:
  // Serializes the report into the chosen stream at construction. The password is read first
  // because it both decides between file and memory and has to be put back after the save.
  TTemplateSnapshot(TqlxReport &report) : report_(report) {
    TqlxReportOptions &options = *report.ReportOptions();
    const QString password = options.Password();
    if (report.EngineOptions().UseFileCache() && password.isEmpty()) {
      fileName_ = CreateTempFile(report.EngineOptions().TempDir(), "qx");
      stream_ = std::make_unique<TFileStream>(fileName_, fmCreate);
    } else {
      stream_ = std::make_unique<TMemoryStream>();
    }
    // Cleared only for the duration of the save. The guard below puts the password back when the
    // constructor ends, also when SaveToStream throws.
    options.SetPassword(QString());
    struct TRestorePassword {
      TqlxReportOptions &options;
      const QString &password;
      ~TRestorePassword() { options.SetPassword(password); }
    } restore{options, password};
    report.SaveToStream(*stream_, true);
  }
  ~TTemplateSnapshot() {
    // The stream is closed before the removal, because Windows refuses to delete a file that is
    // still open.
    stream_.reset();
    if (!fileName_.isEmpty())
      QFile::remove(fileName_);
  }

  // Loads the snapshot back into the report, keeping its error lines and password.
  // The lines are kept as items: an error's message may span lines itself.
  void Restore() {
    // A copy is taken before the reload, and the guard writes it back on leaving, also when
    // ReloadTemplate throws. Prepare then still finds the build's errors.
    TStringList errors;
    errors.Assign(report_.Errors());
    struct TRestoreErrors {
      TqlxReport &report;
      TStringList &errors;
      ~TRestoreErrors() { report.Errors().Assign(errors); }
    } restore{report_, errors};
    // Saving left the position at the end of the stream, so reading has to start again from 0.
    stream_->SetPosition(0);
    report_.ReloadTemplate(*stream_);
  }

private:
  TqlxReport &report_;
  QString fileName_;
  std::unique_ptr<TStream> stream_;
};

} // namespace

// Sets up the build timer and creates the page store and the engine through their installed
// factories. Either factory may be missing, so the members can stay null and the rest of the class
// tests them before use.
void TqlxReport::CreateRunMachinery() {
  // One shot, 50 ms after ShowReport starts it: the preview window gets time to open before the
  // build begins from the event loop.
  timer_.setInterval(50);
  timer_.setSingleShot(true);
  // No exception may reach the event loop: the build's errors are in Errors
  // and have been shown by then.
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    try {
      TimerFired();
    } catch (const std::exception &) {
    }
  });
  if (PreviewPagesClass())
    previewPages_ = PreviewPagesClass()(this);
  if (EngineClass())
    engine_ = EngineClass()(this);
  // The two are linked only when both exist, each receiving a plain pointer to the other while the
  // report keeps ownership.
  if (previewPages_ && engine_) {
    previewPages_->SetEngine(engine_.get());
    engine_->SetPreviewPages(previewPages_.get());
  }
}

// --- Building ------------------------------------------------------------------------------------

bool TqlxReport::Prepare(bool clearLastReport) {
  // Runs the whole build: data set check, optional snapshot, Build, restore, then the error list.
  // The result is true only when Build succeeded and no error line was added.
  if (clearLastReport && previewPages_)
    previewPages_->Clear();
  errors_->Clear();
  // A stop request left from an earlier run would otherwise end this one.
  terminated_ = false;
  bool built = false;
  if (CheckDataSets()) {
    std::unique_ptr<TTemplateSnapshot> snapshot;
    try {
      // The snapshot must be complete before Build changes anything. If taking it throws, Build is
      // not run and the message joins the errors.
      if (engineOptions_->DestroyForms())
        snapshot = std::make_unique<TTemplateSnapshot>(*this);
      built = Build();
    } catch (const Exception &e) {
      errors_->Add(e.Message());
    }
    // The template comes back after a failed build as well as after a successful one, since
    // Build's failure has already been turned into a result or an error line.
    if (snapshot)
      snapshot->Restore();
  }
  // Errors outweigh the build's own result: a build that returned true with one listed error still
  // gives false. A build that was merely stopped gives false without showing a list.
  if (errors_->Count() == 0)
    return built;
  ReportErrorList(this);
  return false;
}

// Runs the script and then the engine. An Exception ends up in the error list and gives false; the
// polling scope ends with this method on each path.
bool TqlxReport::Build() {
  // A script that loops long keeps the window responsive, so that the user's
  // cancel reaches it and stops it; a report built off the main thread has no
  // window to serve.
  std::optional<qlx::script::TLoopPollScope> poll;
  if (!engineOptions_->ThreadSafeMode())
    poll.emplace([this] {
      ProcessMessagesNowAndThen();
      // The cancel is passed on once; SetTerminated also stops the script that is looping.
      if (!terminated_ && progress_ && progress_->Terminated())
        SetTerminated(true);
    });
  try {
    if (OnBeginDoc)
      OnBeginDoc(this);
    // CompileScript has already listed its error, so there is nothing to add here.
    if (!CompileScript())
      return false;
    if (OnAfterScriptCompile)
      OnAfterScriptCompile(this);
    // The main block runs before the engine starts, so what it assigns is in place when the first
    // page is built.
    if (script_->MainBlock().Count() > 0)
      script_->Execute();
    if (!engine_)
      throw EInvalidOperation("The report cannot be built: no report engine is installed");
    if (engine_->BuildReport()) {
      if (OnEndDoc)
        OnEndDoc(this);
      return true;
    }
    // The engine gave no finished report, so an open preview window is closed as well.
    if (previewForm_)
      previewForm_->Close();
  } catch (const Exception &e) {
    errors_->Add(e.Message());
  }
  return false;
}

// Pages are not cleared here, because ShowReport has already done so if its caller asked for it.
void TqlxReport::TimerFired() {
  timer_.stop();
  Prepare(false);
}

// --- Showing ---------------------------------------------------------------------------------------

void TqlxReport::ShowReport(bool clearLastReport) {
  if (clearLastReport && previewPages_)
    previewPages_->Clear();
  // Old-style progress builds first and opens the preview only after success. Otherwise the window
  // opens first and the timer starts the build behind it.
  if (oldStyleProgress_) {
    if (Prepare(false))
      ShowPrepared();
    return;
  }
  // Started before the window is shown, because a modal window returns only on closing; the timer
  // fires from the event loop that runs meanwhile.
  timer_.start();
  try {
    ShowPrepared();
  } catch (...) {
    // Without a window the pending build must not start on its own.
    timer_.stop();
    throw;
  }
}

void TqlxReport::ShowPrepared() {
  // The earlier window is detached before the pointer is dropped, so that it no longer refers to
  // this report.
  if (previewForm_) {
    previewForm_->ForgetReport();
    previewForm_ = nullptr;
  }
  if (preview_) {
    preview_->SetReport(this, previewPages_.get());
    preview_->AttachReport();
    return;
  }
  if (!PreviewFormClass())
    throw EInvalidOperation("The report cannot be shown: no preview window is installed");
  std::unique_ptr<TqlxCustomPreviewForm> form = PreviewFormClass()(this);
  // A plain pointer without ownership; PreviewFormGone clears it. The form itself is destroyed at
  // the end of this method if modal, or handed to Show if not.
  previewForm_ = form.get();
  // The window's control becomes the report's preview, so that the build's
  // progress, links and drill-down clicks reach it; it goes with its window.
  preview_ = form->Preview();
  preview_->FreeNotification(this);
  preview_->SetReport(this, previewPages_.get());
  form->Init();
  if (OnPreview)
    OnPreview(this);
  if (previewOptions_->Modal()) {
    form->ShowModal();
  } else {
    // Show takes over ownership, so the call goes through a pointer fetched before the move.
    TqlxCustomPreviewForm *window = form.get();
    window->Show(std::move(form), previewOptions_->MDIChild());
  }
}

void TqlxReport::PreviewFormGone(TqlxCustomPreviewForm *form) {
  // The comparison keeps a late call from an already replaced window from clearing its successor.
  if (previewForm_ == form)
    previewForm_ = nullptr;
}

void TqlxReport::SetPreview(TqlxCustomPreview *value) {
  // Setting the same control again would register the free notification a second time.
  if (value == preview_)
    return;
  if (preview_) {
    preview_->RemoveFreeNotification(this);
    if (!value) {
      preview_->SetReport(nullptr, nullptr);
      previewForm_ = nullptr;
    }
  }
  preview_ = value;
  if (value) {
    value->FreeNotification(this);
    value->SetReport(this, previewPages_.get());
    value->AttachReport();
  }
}

// --- Designer and export -------------------------------------------------------------------------------

void TqlxReport::OpenDesigner(bool modal, bool mdiChild) {
  // One designer at a time: a second call while one is open does nothing.
  if (designer_ || !DesignerFormClass())
    return;
  script_->ClearItems(this);
  for (TqlxComponent *object : AllObjects())
    if (auto *dataSet = dynamic_cast<TqlxCustomDBDataSet *>(object))
      dataSet->PrepareForReport();
  // Reset before the designer opens, so that the flag afterwards tells of changes made from here
  // on.
  modified_ = false;
  std::unique_ptr<TqlxCustomDesigner> designer(dynamic_cast<TqlxCustomDesigner *>(DesignerFormClass()->Create(nullptr)));
  if (!designer)
    throw EInvalidOperation("The designer class does not make a designer window");
  designer->Setup(this, false);
  designer_ = designer.get();
  designer->QueueStartupScreen();
  if (modal) {
    designer->ShowModal();
    designer.reset();
    UIServices().ProcessMessages();
    designer_ = nullptr;
  } else {
    TqlxCustomDesigner *window = designer.get();
    window->Show(std::move(designer), mdiChild);
  }
}

bool TqlxReport::EditPreparedPage() {
  if (designer_ || !DesignerFormClass())
    return false;
  std::unique_ptr<TqlxCustomDesigner> designer(dynamic_cast<TqlxCustomDesigner *>(DesignerFormClass()->Create(nullptr)));
  if (!designer)
    return false;
  designer->Setup(this, true);
  designer_ = designer.get();
  designer->ShowModal();
  designer.reset();
  designer_ = nullptr;
  return modified_;
}

void TqlxReport::DesignerGone(TqlxCustomDesigner *designer) {
  if (designer_ == designer)
    designer_ = nullptr;
}

void TqlxReport::ExportTo(TqlxCustomExportFilter *filter) {
  if (!previewPages_)
    throw EInvalidOperation("The report cannot be exported: no prepared-page store is installed");
  previewPages_->ExportTo(filter);
}

// True also stops the running script; false only clears the flag.
void TqlxReport::SetTerminated(bool value) {
  terminated_ = value;
  if (value)
    script_->Terminate();
}

// --- Progress -------------------------------------------------------------------------------------------

void TqlxReport::BeginProgress(int kind) {
  if (engineOptions_->ThreadSafeMode())
    return;
  if (OnProgressStart)
    OnProgressStart(this, kind, 0);
  // Build progress gets its own window only in the old style, since the preview shows it
  // otherwise. Printing and exporting get one whenever progress is enabled.
  if ((oldStyleProgress_ || kind != pkBuilding) && showProgress_) {
    progress_.reset();
    progress_ = std::make_unique<TqlxProgress>();
    progress_->Start(0, QString(), true, false);
  }
  if (kind == pkBuilding && preview_)
    preview_->ProgressStart(this, kind, 0);
  UIServices().ProcessMessages();
}

void TqlxReport::StepProgress(int kind, int pageNumber) {
  if (engineOptions_->ThreadSafeMode())
    return;
  if (OnProgress)
    OnProgress(this, kind, pageNumber);
  if ((oldStyleProgress_ || kind != pkBuilding) && showProgress_ && progress_) {
    // While building, the text depends on whether the engine is in its final pass; without an
    // engine it is the first-pass text.
    const char *key = kind == pkExporting  ? "prExporting"
                      : kind == pkPrinting ? "prPrinting"
                      : engine_ && engine_->FinalPass() ? "prRunning"
                                                        : "prRunningFirst";
    progress_->SetMessage(qlxResources().FormatText(key, {TVarRec(pageNumber)}));
    if (progress_->Terminated())
      SetTerminated(true);
  }
  // The preview receives a zero-based page: page 1 arrives as 0.
  if (kind == pkBuilding && preview_)
    preview_->ProgressStep(this, kind, pageNumber - 1);
  UIServices().ProcessMessages();
}

void TqlxReport::EndProgress(int kind) {
  if (engineOptions_->ThreadSafeMode())
    return;
  if (OnProgressStop)
    OnProgressStop(this, kind, 0);
  // The same condition as in BeginProgress, so the window is removed in the cases where it was
  // made.
  if ((oldStyleProgress_ || kind != pkBuilding) && showProgress_)
    progress_.reset();
  if (kind == pkBuilding && preview_)
    preview_->ProgressStop(this, kind, 0);
  UIServices().ProcessMessages();
}

void TqlxReport::SetProgressMessage(const QString &text, bool isHint) {
  if (engineOptions_->ThreadSafeMode())
    return;
  // The progress window takes the text only during an old-style build; the preview window's status
  // line takes it whenever that window is open.
  if (oldStyleProgress_ && engine_ && engine_->Running() && showProgress_ && progress_)
    progress_->SetMessage(text);
  if (previewForm_)
    previewForm_->ShowStatusText(text, isHint);
  UIServices().ProcessMessages();
}
