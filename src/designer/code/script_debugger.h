// The script debugger of the code page: runs the report with a line hook on
// its main script, stops at breakpoints, steps, runs to the caret's line,
// terminates, evaluates and keeps the watches. No thread: the hook holds the
// running script by waiting inside it (a nested event loop in the program,
// a loop over the UI services' message pump headless) until Run, Trace Into,
// Run to cursor or Terminate lets it go on.
//
// Breakpoints live in the code editor; a breakpoint's condition is not
// evaluated (any breakpoint stops), except that "F4" marks the temporary
// run-to-cursor one, which goes when it is reached or the run ends.
#pragma once

#include "designer/code/syntax_memo_model.h"
#include "designer/code/watch_list.h"
#include "platform/rtl/types.h"

#include <functional>

class TqlxReport;
class TvnScript;

namespace qlx::designer {

class TqlxScriptDebugger {
public:
  explicit TqlxScriptDebugger(TqlxSyntaxMemoModel &editor) : editor_(editor) {}
  ~TqlxScriptDebugger();

  // --- Injected ---------------------------------------------------------------------
  std::function<TqlxReport *()> Report;
  // Builds the report (the program: the preview run; tests: Prepare).
  std::function<void()> RunReport;
  // Waits until stillPaused() turns false; Wake is called when it does. The
  // default processes the UI services' messages in a loop.
  std::function<void(const std::function<bool()> &stillPaused)> Wait;
  std::function<void()> Wake;
  // The hook is about to wait (show the code page, take the focus) and has
  // waited (give the focus back).
  std::function<void()> OnPause;
  std::function<void()> OnResume;
  // Active or paused changed.
  std::function<void()> OnStateChanged;

  // --- State ------------------------------------------------------------------------
  bool Active() const { return active_; }
  bool Paused() const { return paused_; }
  bool SingleStep() const { return singleStep_; }
  // The line the script stands at while paused (1-based), else -1.
  int PausedLine() const { return paused_ ? editor_.ActiveLine() : -1; }

  // --- Commands ---------------------------------------------------------------------
  // Run (F9): a new run, or on from a pause; without breakpoints the run goes
  // to its end without a hook.
  void Run();
  // Trace Into (F7, F8): a new run stops at its first statement (or its
  // first breakpoint); in a run under way, paused or not, every following
  // statement stops.
  void TraceInto();
  // Run to cursor (F4): a temporary breakpoint on the caret's line (none
  // where the user set one), then on.
  void RunToCursor();
  // Terminate (Control+F2): the script and the report's build stop.
  void Terminate();
  // F5: a breakpoint on the caret's line on or off.
  void ToggleBreakPoint();

  // The value text of an expression in the running script (the compile
  // message between quotes when it does not compile), or of the report's
  // script outside a run.
  QString Evaluate(const QString &expression);

  TqlxWatchList &Watches() { return watches_; }
  // The watch rows, evaluated while paused; error lines the evaluation added
  // to the report's error list are removed again.
  QStringList UpdateWatches();
  std::function<void(const QStringList &rows)> OnWatchesChanged;

  // The script's line hook (position "line:col" of the next statement).
  void ScriptRunLine(const AnsiString &unitName, const AnsiString &sourcePos);

private:
  enum class TRunKind { Run, Step, ToCursor };
  void Start(TRunKind kind);
  void InstallHook(bool install);
  void WaitWhilePaused();
  void Release();
  void StateChanged();

  TqlxSyntaxMemoModel &editor_;
  TqlxWatchList watches_;
  bool active_ = false;
  bool paused_ = false;
  bool singleStep_ = false;
  bool firstStop_ = false;
  TvnScript *hooked_ = nullptr;
};

} // namespace qlx::designer
