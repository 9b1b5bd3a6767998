#include "designer/code/script_debugger.h"

#include "platform/forms/ui_services.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "report/document/report.h"
#include "script/program_text.h"
#include "script/script.h"

namespace qlx::designer {

namespace {

// "line:col" read without allocating: the hook runs before every statement.
bool ParseSourcePos(const AnsiString &pos, int &line, int &column) {
  line = column = 0;
  std::size_t i = 0;
  for (; i < pos.size() && pos[i] >= '0' && pos[i] <= '9'; ++i)
    line = line * 10 + (pos[i] - '0');
  if (i == 0 || i >= pos.size() || pos[i] != ':')
    return false;
  for (++i; i < pos.size() && pos[i] >= '0' && pos[i] <= '9'; ++i)
    column = column * 10 + (pos[i] - '0');
  return true;
}

// Whether program's statements are lines of script: program is script or a
// procedure's local program within it. A script of its own on the way (the
// expression cache's, whose functions a text object's expressions call)
// reports places in its own text, no line of the script.
bool RunsLinesOf(const TvnScript *program, const TvnScript *script) {
  for (; program; program = program->ParentScript()) {
    if (program == script)
      return true;
    if (program->Lines().Count() > 0)
      return false;
  }
  return false;
}

} // namespace

TqlxScriptDebugger::~TqlxScriptDebugger() { InstallHook(false); }

void TqlxScriptDebugger::StateChanged() {
  if (OnStateChanged)
    OnStateChanged();
}

void TqlxScriptDebugger::InstallHook(bool install) {
  if (hooked_) {
    hooked_->SetOnRunLine(nullptr);
    hooked_ = nullptr;
  }
  TqlxReport *report = Report ? Report() : nullptr;
  if (!install || !report)
    return;
  hooked_ = &report->Script();
  hooked_->SetOnRunLine([this](TvnScript *sender, const AnsiString &unitName, const AnsiString &sourcePos) {
    if (RunsLinesOf(sender, hooked_))
      ScriptRunLine(unitName, sourcePos);
  });
}

void TqlxScriptDebugger::Run() { Start(TRunKind::Run); }
void TqlxScriptDebugger::TraceInto() { Start(TRunKind::Step); }

void TqlxScriptDebugger::RunToCursor() {
  // A breakpoint of the user's on the line stops there already; made
  // temporary it would go once reached.
  const int line = editor_.CaretPos().line;
  if (!editor_.IsBreakPoint(line))
    editor_.AddBreakPoint(line, TqlxSyntaxMemoModel::RunToCursorCondition);
  Start(TRunKind::ToCursor);
}

void TqlxScriptDebugger::ToggleBreakPoint() { editor_.ToggleBreakPoint(editor_.CaretPos().line, {}); }

void TqlxScriptDebugger::Start(TRunKind kind) {
  const bool hookNeeded = kind != TRunKind::Run || editor_.HasBreakPoints();
  if (active_) {
    singleStep_ = kind == TRunKind::Step;
    // A run started without breakpoints has no hook; a step or a breakpoint
    // set since then needs one to stop at all.
    if (!hookNeeded)
      InstallHook(false);
    else if (!hooked_)
      InstallHook(true);
    Release();
    return;
  }
  TqlxReport *report = Report ? Report() : nullptr;
  if (!report || !RunReport)
    return;
  // A step of an earlier run does not carry over into this one.
  singleStep_ = false;
  firstStop_ = true;
  active_ = true;
  InstallHook(hookNeeded);
  StateChanged();
  struct TEndOfRun {
    TqlxScriptDebugger &debugger;
    ~TEndOfRun() {
      debugger.InstallHook(false);
      debugger.active_ = false;
      debugger.paused_ = false;
      debugger.editor_.DeleteRunToCursorBreakPoints();
      debugger.editor_.SetActiveLine(-1);
      debugger.UpdateWatches();
      debugger.StateChanged();
    }
  } endOfRun{*this};
  RunReport();
}

void TqlxScriptDebugger::Terminate() {
  if (!active_)
    return;
  InstallHook(false);
  if (TqlxReport *report = Report ? Report() : nullptr) {
    report->Script().Terminate();
    report->SetTerminated(true);
  }
  Release();
}

void TqlxScriptDebugger::Release() {
  if (!paused_)
    return;
  paused_ = false;
  if (Wake)
    Wake();
}

void TqlxScriptDebugger::WaitWhilePaused() {
  auto stillPaused = [this] { return paused_; };
  if (Wait) {
    Wait(stillPaused);
    return;
  }
  while (stillPaused())
    UIServices().ProcessMessages();
}

void TqlxScriptDebugger::ScriptRunLine(const AnsiString &unitName, const AnsiString &sourcePos) {
  // Lines of a used unit are not lines of the report's script.
  int line = 0;
  int column = 0;
  if (!unitName.empty() || paused_ || !ParseSourcePos(sourcePos, line, column))
    return;
  if (!singleStep_ && editor_.HasBreakPoints() && !editor_.IsBreakPoint(line))
    return;
  if (editor_.GetBreakPointCondition(line) == TqlxSyntaxMemoModel::RunToCursorCondition)
    editor_.DeleteBreakPoint(line);
  if (firstStop_) {
    firstStop_ = false;
    if (hooked_)
      for (int i = 1; i <= editor_.LineCount(); ++i)
        editor_.SetExecutableLine(i, hooked_->IsExecutableLine(i, ""));
  }
  // The engine counts the bytes of its program text, where a character the
  // system code page lacks takes several; the editor counts characters.
  if (hooked_)
    ParseSourcePos(CharacterPlace(hooked_->ProgramText(), sourcePos), line, column);
  if (OnPause)
    OnPause();
  editor_.SetActiveLine(line);
  editor_.SetCaret(std::max(column, 1), line);
  paused_ = true;
  UpdateWatches();
  StateChanged();
  WaitWhilePaused();
  paused_ = false;
  if (active_)
    editor_.SetActiveLine(-1);
  StateChanged();
  if (OnResume)
    OnResume();
}

QString TqlxScriptDebugger::Evaluate(const QString &expression) {
  TqlxReport *report = Report ? Report() : nullptr;
  if (!report)
    return {};
  // Outside a run the script reads the expression in the dialect it was last
  // compiled in, which the report may since have left.
  if (!paused_)
    report->Script().SetSyntaxType(WideToSystem(report->ScriptLanguage()));
  try {
    return EvaluateResultText(report->Script().Evaluate(expression));
  } catch (const Exception &error) {
    return error.Message();
  }
}

QStringList TqlxScriptDebugger::UpdateWatches() {
  TqlxReport *report = Report ? Report() : nullptr;
  if (paused_ && report)
    watches_.Evaluate = [report](const QString &expression) { return report->Script().Evaluate(expression); };
  else
    watches_.Evaluate = nullptr;
  const int errors = report ? report->Errors().Count() : 0;
  const QStringList rows = watches_.Rows();
  if (report)
    while (report->Errors().Count() > errors)
      report->Errors().Delete(report->Errors().Count() - 1);
  if (OnWatchesChanged)
    OnWatchesChanged(rows);
  return rows;
}

} // namespace qlx::designer
