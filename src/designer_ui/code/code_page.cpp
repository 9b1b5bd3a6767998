#include "designer_ui/code/code_page.h"

#include "designer/code/code_completion.h"
#include "designer/code/code_page_commands.h"
#include "designer/trees/data_tree_model.h"
#include "designer_ui/code/evaluate_form.h"
#include "designer_ui/code/syntax_memo.h"
#include "designer_ui/code/watch_form.h"
#include "designer_ui/designer_form.h"
#include "engine_ui/preview/preview_form.h"
#include "export_ui/export_dialog_parts.h"
#include "platform/forms/ui_services.h"
#include "report/document/report.h"
#include "report/resources/resources.h"
#include "script/grammar_registry.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QMainWindow>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

using namespace qlx::designer;

namespace {

// Closing the preview while the script waits in it ends the run.
class TCloseWatcher : public QObject {
public:
  TCloseWatcher(QObject *parent, std::function<void()> onClose) : QObject(parent), onClose_(std::move(onClose)) {}

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::Close && onClose_)
      onClose_();
    return QObject::eventFilter(watched, event);
  }

private:
  std::function<void()> onClose_;
};

} // namespace

TqlxCodePage::TqlxCodePage(TqlxDesignerForm &form, QMainWindow &window, QWidget *parent)
    : QWidget(parent), form_(form), window_(window), debugger_(nullptr) {
  setObjectName("CodePageHost");
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  toolBar_ = new QToolBar(this);
  toolBar_->setObjectName("CodeTB");
  layout->addWidget(toolBar_);
  // The watch list sits under the editor, so it comes and goes with the code page.
  auto *dockSite = new QSplitter(Qt::Vertical, this);
  dockSite->setObjectName("CodeDockSite");
  dockSite->setChildrenCollapsible(false);
  layout->addWidget(dockSite, 1);
  memo_ = new TqlxSyntaxMemo(dockSite);
  memo_->setObjectName("CodePage");
  dockSite->addWidget(memo_);
  debugger_ = std::make_unique<TqlxScriptDebugger>(memo_->Model());

  memo_->OnCodeCompletion = [this](const QString &expression) {
    return form_.Report() ? GetCompletionList(*form_.Report(), expression) : std::vector<TqlxCompletionItem>();
  };
  // Data tree items dropped on the editor go in as their insert text.
  memo_->AcceptsDrop = [](const QMimeData &data) {
    return data.hasFormat(TqlxDataTreePayload::MimeType) && !data.text().isEmpty();
  };
  TqlxScriptDebugger &debugger = *debugger_;
  debugger.Report = [this] { return form_.Report(); };
  debugger.RunReport = [this] { RunInPreview(); };
  debugger.Wait = [this](const std::function<bool()> &stillPaused) {
    QEventLoop loop;
    waitLoop_ = &loop;
    if (stillPaused())
      loop.exec();
    waitLoop_ = nullptr;
  };
  debugger.Wake = [this] {
    if (waitLoop_)
      waitLoop_->quit();
  };
  debugger.OnPause = [this] { Pause(); };
  debugger.OnResume = [this] { Resume(); };
  debugger.OnStateChanged = [this] {
    form_.SetDebuggerActive(debugger_->Active());
    if (OnStateChanged)
      OnStateChanged();
  };
  form_.OnTerminateDebugger = [this] { debugger_->Terminate(); };

  watchForm_ = new TqlxWatchForm(debugger.Watches(), dockSite);
  watchForm_->setFeatures(QDockWidget::NoDockWidgetFeatures);
  dockSite->addWidget(watchForm_);
  dockSite->setStretchFactor(0, 1);
  dockSite->setSizes({600, 100});
  watchForm_->Rows = [this] { return debugger_->UpdateWatches(); };
  watchForm_->AskExpression = [this](const QString &expression) {
    TqlxEvaluateForm dialog(&window_, true);
    dialog.SetExpression(expression);
    return dialog.exec() == QDialog::Accepted ? dialog.Expression() : QString();
  };
  debugger.OnWatchesChanged = [this](const QStringList &rows) { watchForm_->ShowRows(rows); };
  BuildToolBar();
}

TqlxCodePage::~TqlxCodePage() {
  form_.OnTerminateDebugger = nullptr;
  form_.SetDebuggerActive(false);
}

void TqlxCodePage::BuildToolBar() {
  languageLabel_ = new QLabel(toolBar_);
  toolBar_->addWidget(languageLabel_);
  language_ = new QComboBox(toolBar_);
  language_->setObjectName("LangCB");
  for (const AnsiString &name : GetLanguageList())
    language_->addItem(QString::fromStdString(name));
  toolBar_->addWidget(language_);
  connect(language_, &QComboBox::activated, this, [this] {
    const QString chosen = language_->currentText();
    if (form_.Report() && chosen.compare(form_.Report()->ScriptLanguage(), Qt::CaseInsensitive) != 0 &&
        SwitchScriptLanguage(form_, chosen)) {
      if (OnScriptReplaced)
        OnScriptReplaced();
      memo_->setFocus();
    }
    ShowLanguage();
  });
  // image: the button's picture among the designer's button images; text: the
  // number of its hint among the UI texts (ApplyTexts).
  auto add = [this](const QString &name, int image, int text, const QKeySequence &key, auto handler) {
    QAction *action = toolBar_->addAction(ImageListIcon(qlxResources().DesgnButtonsList(), image), QString(), this, handler);
    action->setObjectName(name);
    action->setData(text);
    if (!key.isEmpty()) {
      // The keys work wherever the focus is on the code page, the editor too.
      action->setShortcut(key);
      action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
      addAction(action);
    }
    return action;
  };
  auto go = [this](void (TqlxScriptDebugger::*command)()) {
    return [this, command] {
      if (OnBeforeRun)
        OnBeforeRun();
      (debugger_.get()->*command)();
    };
  };
  // Running and stopping the report take their keys on every page of the designer.
  auto everywhere = [this](QAction *action) {
    removeAction(action);
    action->setShortcutContext(Qt::WindowShortcut);
    window_.addAction(action);
  };
  add("OpenScriptB", 1, 2300, {}, [this] { OpenScriptFile(); });
  add("SaveScriptB", 2, 2301, {}, [this] { SaveScriptFile(); });
  toolBar_->addSeparator();
  everywhere(
      add("RunScriptB", 71, 2302, QKeySequence(Qt::Key_F9), go(&TqlxScriptDebugger::Run)));
  add("RunToCursorB", 82, 2477, QKeySequence(Qt::Key_F4), go(&TqlxScriptDebugger::RunToCursor));
  QAction *step = add("StepScriptB", 75, 2303, QKeySequence(Qt::Key_F7),
                      go(&TqlxScriptDebugger::TraceInto));
  step->setShortcuts({QKeySequence(Qt::Key_F7), QKeySequence(Qt::Key_F8)});
  everywhere(add("StopScriptB", 76, 2304, QKeySequence(Qt::CTRL | Qt::Key_F2),
                 [this] { debugger_->Terminate(); }));
  add("EvaluateB", 77, 2305, QKeySequence(Qt::CTRL | Qt::Key_F7), [this] { Evaluate(); });
  add("BreakPointB", 81, 2476, QKeySequence(Qt::Key_F5),
      [this] { debugger_->ToggleBreakPoint(); });
  ApplyTexts();
}

void TqlxCodePage::ApplyTexts() {
  languageLabel_->setText(qlxResources().ResourceText(2306) + " ");
  for (QAction *action : toolBar_->actions())
    if (const int text = action->data().toInt())
      action->setText(qlxResources().ResourceText(text));
}

void TqlxCodePage::ShowLanguage() {
  if (!form_.Report())
    return;
  const QString language = form_.Report()->ScriptLanguage();
  const int index = language_->findText(language, Qt::MatchFixedString);
  language_->setCurrentIndex(index);
  if (memo_->Model().Syntax().SyntaxLanguage() != language)
    memo_->SetSyntaxLanguage(language);
}

void TqlxCodePage::Evaluate() {
  TqlxEvaluateForm dialog(&window_, false);
  dialog.Evaluate = [this](const QString &expression) { return debugger_->Evaluate(expression); };
  if (memo_->Model().HasSelection())
    dialog.SetExpression(memo_->Model().SelectedText());
  dialog.exec();
}

void TqlxCodePage::OpenScriptFile() {
  if (form_.DebuggerActive())
    return;
  TFileDialogRequest request;
  request.filter = qlxResources().ResourceText(2472);
  request.filterIndex = ScriptFileKind(form_.Report()->ScriptLanguage()).filterIndex;
  const QString fileName = UIServices().FileDialog(request);
  if (!fileName.isEmpty() && LoadScriptFile(form_, fileName) && OnScriptReplaced)
    OnScriptReplaced();
}

void TqlxCodePage::SaveScriptFile() {
  TFileDialogRequest request;
  request.filter = qlxResources().ResourceText(2473);
  request.save = true;
  const TqlxScriptFileKind kind = ScriptFileKind(form_.Report()->ScriptLanguage());
  request.filterIndex = kind.filterIndex;
  request.defaultSuffix = kind.defaultExtension;
  QString fileName = UIServices().FileDialog(request);
  if (fileName.isEmpty())
    return;
  if (QFileInfo(fileName).suffix().isEmpty() && !kind.defaultExtension.isEmpty())
    fileName += "." + kind.defaultExtension;
  qlx::designer::SaveScriptFile(form_, fileName);
}

void TqlxCodePage::Pause() {
  if (OnShowCodePage)
    OnShowCodePage();
  focusBeforePause_ = QApplication::focusWidget();
  // The run's own window comes back when the script goes on, also when the
  // designer was the active window as the run started.
  QWidget *active = QApplication::activeWindow();
  windowBeforePause_ = active && active != &window_ ? active : runPreview_.data();
  window_.setEnabled(true);
  // A modal window the script opened (a dialog page whose button handler
  // waits here) keeps every other window from input; while the script waits
  // the designer counts as that window's own, so it takes input.
  QWindow *modal = QGuiApplication::modalWindow();
  QWindow *designer = window_.windowHandle();
  if (modal && designer && modal != designer && !designer->isAncestorOf(modal, QWindow::IncludeTransients)) {
    ownedByModal_ = true;
    transientBeforePause_ = designer->transientParent();
    designer->setTransientParent(modal);
  }
  // Activating alone leaves the designer behind the preview under a window
  // manager, where the user cannot see the paused line.
  window_.raise();
  window_.activateWindow();
  memo_->setFocus();
}

void TqlxCodePage::RunInPreview() {
  TqlxReport *report = form_.Report();
  // The preview must not keep the designer from taking input while the
  // script waits; closing it then ends the run.
  TqlxReportNotifyEvent previous = report->OnPreview;
  report->OnPreview = [this, previous](TqlxReport *sender) {
    if (auto *preview = dynamic_cast<TqlxPreviewForm *>(sender->PreviewForm())) {
      runPreview_ = preview;
      preview->SetBlocksOtherWindows(false);
      preview->installEventFilter(new TCloseWatcher(preview, [this] {
        if (debugger_->Paused())
          debugger_->Terminate();
      }));
    }
    if (previous)
      previous(sender);
  };
  struct TRestore {
    TqlxReport *report;
    TqlxReportNotifyEvent previous;
    ~TRestore() { report->OnPreview = std::move(previous); }
  } restore{report, previous};
  form_.Commands().PreviewReport();
}

void TqlxCodePage::Resume() {
  if (ownedByModal_) {
    ownedByModal_ = false;
    if (QWindow *designer = window_.windowHandle())
      designer->setTransientParent(transientBeforePause_);
  }
  // The pause brought the designer forward; under a window manager the run's
  // window would otherwise stay behind it, out of the user's sight.
  if (QWidget *window = windowBeforePause_) {
    window->raise();
    window->activateWindow();
  }
  if (focusBeforePause_ && focusBeforePause_->window() == windowBeforePause_)
    focusBeforePause_->setFocus();
}
