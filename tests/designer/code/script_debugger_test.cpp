// The script debugger on the real script engine and a report the engine
// builds: a scripted user (the headless message pump) steps, runs, runs to the
// cursor and terminates; watches and evaluation see the paused script.
#include "designer/code/script_debugger.h"

#include "designer/code/code_page_commands.h"
#include "designer/commands/command_table.h"
#include "designer/commands/report_commands.h"

#include "designer/new_report_fixture.h"
#include "platform/forms/ui_services.h"
#include "report/objects/memo_view.h"
#include "script/script.h"
#include "support/test_support.h"

#include <deque>

using namespace qlx::designer;

namespace {

const QStringList kScript{
    "var n: Integer;",                                     // 1
    "procedure Memo1OnBeforePrint(Sender: TqlxComponent);", // 2
    "var k: Integer;",                                     // 3
    "begin",                                               // 4
    "  k := 7;",                                           // 5
    "  n := n + k;",                                       // 6
    "end;",                                                // 7
    "",                                                    // 8
    "begin",                                               // 9
    "  n := 1;",                                           // 10
    "  n := n + 1;",                                       // 11
    "end.",                                                // 12
};

struct ScriptDebugger : qlx::test::NewReportFixture {
  TqlxSyntaxMemoModel editor;
  TqlxScriptDebugger debugger{editor};
  // What the scripted user does at each pause, and the lines it paused at.
  std::deque<std::function<void()>> user;
  std::vector<int> pausedAt;
  bool built = false;

  void SetUp() override {
    NewReportFixture::SetUp();
    UseScript(kScript);
    static_cast<TqlxMemoView *>(report.FindObject("Memo1"))->SetOnBeforePrint("Memo1OnBeforePrint");
    debugger.Report = [this] { return &report; };
    debugger.RunReport = [this] { built = report.Prepare(); };
    // The engine pumps messages while it builds too; the user acts at pauses.
    ui->onProcessMessages = [this] {
      if (!debugger.Paused())
        return;
      pausedAt.push_back(debugger.PausedLine());
      ASSERT_FALSE(user.empty()) << "no answer for a pause at line " << debugger.PausedLine();
      auto next = std::move(user.front());
      user.pop_front();
      next();
    };
  }
  void UseScript(const QStringList &lines) {
    editor.AssignLines(lines);
    report.ScriptText()->SetText(lines.join("\r\n"));
  }
  void ExpectNoHook() {
    EXPECT_FALSE(report.Script().OnRunLine());
    EXPECT_EQ(TvnRunFlags::hookedPrograms.load(), 0);
    EXPECT_FALSE(debugger.Active());
  }
};

TEST_F(ScriptDebugger, StepsThroughTheMainBlockIntoAnEventHandler) {
  user = {[&] { debugger.TraceInto(); }, [&] { debugger.TraceInto(); }, [&] { debugger.Run(); }};
  debugger.TraceInto();
  EXPECT_EQ(pausedAt, (std::vector<int>{10, 11, 5}));
  EXPECT_TRUE(built);
  EXPECT_EQ(editor.ActiveLine(), -1);
  ExpectNoHook();
  // The first stop marked the executable lines.
  EXPECT_TRUE(editor.IsExecutableLine(10));
  EXPECT_TRUE(editor.IsExecutableLine(6));
  EXPECT_FALSE(editor.IsExecutableLine(8));
  EXPECT_FALSE(editor.IsExecutableLine(1));
  // A new run does not single-step because the last one did.
  pausedAt.clear();
  editor.AddBreakPoint(11, {});
  user = {[&] { debugger.Run(); }};
  debugger.Run();
  EXPECT_EQ(pausedAt, (std::vector<int>{11}));
}

TEST_F(ScriptDebugger, RunsWithoutStoppingWhereNoBreakpointIsReached) {
  debugger.Run();
  EXPECT_TRUE(built);
  EXPECT_TRUE(pausedAt.empty());
  ExpectNoHook();
  // A breakpoint on a line that never runs: to the end.
  editor.AddBreakPoint(8, {});
  built = false;
  debugger.Run();
  EXPECT_TRUE(built);
  EXPECT_TRUE(pausedAt.empty());
  ExpectNoHook();
  // Removing every breakpoint while paused lets Run finish without a hook.
  editor.AddBreakPoint(10, {});
  user = {[&] {
    editor.DeleteBreakPoint(10);
    editor.DeleteBreakPoint(8);
    debugger.Run();
    EXPECT_FALSE(report.Script().OnRunLine());
  }};
  debugger.Run();
  EXPECT_EQ(pausedAt, (std::vector<int>{10}));
}

TEST_F(ScriptDebugger, RunToCursorLeavesNoTemporaryBreakpoint) {
  editor.SetCaret(1, 6);
  user = {[&] {
    EXPECT_FALSE(editor.IsBreakPoint(6));
    debugger.Run();
  }};
  debugger.RunToCursor();
  EXPECT_EQ(pausedAt, (std::vector<int>{6}));
  // An F4 breakpoint that is never reached goes when the run ends.
  editor.SetCaret(1, 8);
  debugger.RunToCursor();
  EXPECT_FALSE(editor.HasBreakPoints());
  ExpectNoHook();
}

// Running to the line of a breakpoint of the user's keeps that breakpoint,
// in a new run and from a pause.
TEST_F(ScriptDebugger, RunToCursorKeepsTheUsersBreakpointOnThatLine) {
  editor.AddBreakPoint(5, {});
  editor.SetCaret(1, 5);
  user = {[&] { debugger.Run(); }};
  debugger.RunToCursor();
  EXPECT_EQ(pausedAt, (std::vector<int>{5}));
  EXPECT_TRUE(editor.IsBreakPoint(5));
  pausedAt.clear();
  editor.AddBreakPoint(10, {});
  user = {[&] {
            editor.SetCaret(1, 5);
            debugger.RunToCursor();
          },
          [&] { debugger.Run(); }};
  debugger.Run();
  EXPECT_EQ(pausedAt, (std::vector<int>{10, 5}));
  EXPECT_EQ(editor.BreakPoints(), (std::map<int, QString>{{5, {}}, {10, {}}}));
}

// A run started without breakpoints goes without the line hook; Run after
// setting a breakpoint, or Trace Into, while it builds stops it after all.
TEST_F(ScriptDebugger, ABreakpointOrAStepTakesEffectInARunStartedWithoutBreakpoints) {
  struct TCase {
    std::function<void()> act;
    std::vector<int> pausedAt;
  };
  const TCase cases[] = {{[&] {
                            editor.AddBreakPoint(6, {});
                            debugger.Run();
                          },
                          {6}},
                         {[&] { debugger.TraceInto(); }, {10}}};
  for (const TCase &c : cases) {
    editor.DeleteBreakPoint(6);
    pausedAt.clear();
    // The user acts while the report builds, before the script's first line.
    debugger.RunReport = [&] {
      c.act();
      built = report.Prepare();
    };
    user = {[&] { debugger.Run(); }};
    debugger.Run();
    EXPECT_EQ(pausedAt, c.pausedAt);
    EXPECT_TRUE(built);
    ExpectNoHook();
  }
}

TEST_F(ScriptDebugger, TerminateEndsAnEndlessLoop) {
  UseScript({"var n: Integer;", "begin", "  while True do", "    n := n + 1;", "end."});
  editor.AddBreakPoint(4, {});
  user = {[&] { debugger.TraceInto(); }, [&] { debugger.Terminate(); }};
  // Reaching the next line at all means the build ended.
  debugger.Run();
  EXPECT_EQ(pausedAt, (std::vector<int>{4, 4}));
  EXPECT_TRUE(report.Terminated());
  ExpectNoHook();
}

// A run without breakpoints has no line hook, yet Terminate (the user's, from
// the window the handler's loop keeps responsive) ends a handler that would
// count for seconds.
TEST_F(ScriptDebugger, TerminateEndsALongLoopOfARunWithoutBreakpoints) {
  constexpr int kRounds = 100000000;
  UseScript({"var n: Integer;", "procedure Memo1OnBeforePrint(Sender: TqlxComponent);", "begin",
             "  while n < 100000000 do", "    n := n + 1;", "end;", "", "begin", "  n := 0;", "end."});
  ui->onProcessMessages = [&] {
    if (report.Script().ValueOf("n").ToInt() > 0)
      debugger.Terminate();
  };
  debugger.Run();
  EXPECT_TRUE(report.Terminated());
  const int n = report.Script().ValueOf("n").ToInt();
  EXPECT_GT(n, 0);
  EXPECT_LT(n, kRounds);
  ExpectNoHook();
}

TEST_F(ScriptDebugger, WatchesAndEvaluationSeeThePausedHandler) {
  debugger.Watches().Add("k");
  debugger.Watches().Add("n * 2");
  debugger.Watches().Add("k + 1");
  debugger.Watches().SetEnabled(2, false);
  EXPECT_EQ(debugger.UpdateWatches(), (QStringList{"k: not accessible", "n * 2: not accessible", "k + 1: disabled"}));
  editor.AddBreakPoint(6, {});
  QStringList rows;
  QString evaluated, notCompiling, sender;
  const int errors = report.Errors().Count();
  user = {[&] {
    rows = debugger.UpdateWatches();
    evaluated = debugger.Evaluate("IntToStr(k) + 'x'");
    sender = debugger.Evaluate("Sender");
    notCompiling = debugger.Evaluate("k +");
    debugger.Run();
  }};
  debugger.Run();
  EXPECT_EQ(rows, (QStringList{"k: 7", "n * 2: 4", "k + 1: disabled"}));
  EXPECT_EQ(evaluated, "'7x'");
  EXPECT_EQ(sender, "Memo1: TqlxMemoView");
  EXPECT_TRUE(notCompiling.startsWith("'") && notCompiling.size() > 2) << notCompiling.toStdString();
  EXPECT_EQ(report.Errors().Count(), errors);
  EXPECT_EQ(debugger.UpdateWatches()[0], "k: not accessible");
}

TEST_F(ScriptDebugger, WhilePausedNothingReloadsTheReportOrReplacesTheScript) {
  debugger.OnStateChanged = [&] { designer.SetDebuggerActive(debugger.Active()); };
  int terminations = 0;
  designer.OnTerminateDebugger = [&] { ++terminations, debugger.Terminate(); };
  designer.ScriptEdited(kScript);
  designer.SetModified(true); // something to undo
  editor.AddBreakPoint(10, {});
  TqlxReportCommands commands(designer);
  user = {[&] {
    for (TqlxDesignerCommandId id : {dcNewReport, dcOpen, dcNewItem, dcUndo, dcRedo, dcDeletePage})
      EXPECT_FALSE(CommandEnabled(designer, id, false, {})) << int(id);
    EXPECT_TRUE(CommandEnabled(designer, dcFind, false, {}));
    const size_t pages = report.Objects().size();
    EXPECT_FALSE(commands.NewReport());
    EXPECT_FALSE(commands.OpenReport("whatever.qx3", false));
    designer.Undo();
    EXPECT_EQ(report.Objects().size(), pages);
    EXPECT_FALSE(designer.SelectTab(2));
    EXPECT_FALSE(SwitchScriptLanguage(designer, "JScript"));
    EXPECT_FALSE(LoadScriptFile(designer, qlx::test::FixturePath("nothing.pas")));
    EXPECT_EQ(report.ScriptLanguage(), "PascalScript");
    // Closing the designer ends the run instead.
    EXPECT_FALSE(designer.CloseQuery());
  }};
  debugger.Run();
  EXPECT_EQ(terminations, 1);
  EXPECT_EQ(pausedAt, (std::vector<int>{10}));
  EXPECT_FALSE(designer.DebuggerActive());
  EXPECT_TRUE(CommandEnabled(designer, dcUndo, false, {}));
}

// Before any run, and after a run in another dialect, an expression is read
// in the report's dialect.
TEST_F(ScriptDebugger, EvaluatingOutsideARunReadsTheReportsDialect) {
  const struct {
    const char *language;
    const char *expression;
    const char *value;
  } cases[] = {{"C++Script", "\"a\" + \"b\"", "'ab'"}, {"BasicScript", "\"a\" & \"b\"", "'ab'"},
               {"PascalScript", "'a' + 'b'", "'ab'"}, {"JScript", "\"a\" + \"b\"", "'ab'"}};
  for (const auto &c : cases) {
    report.SetScriptLanguage(c.language);
    EXPECT_EQ(debugger.Evaluate(c.expression), c.value) << c.language;
  }
}

TEST_F(ScriptDebugger, LanguageSwitchAsksFirst) {
  designer.ScriptEdited(kScript);
  ui->messageAnswers = {IDNO};
  EXPECT_FALSE(SwitchScriptLanguage(designer, "JScript"));
  EXPECT_EQ(report.ScriptLanguage(), "PascalScript");
  EXPECT_EQ(designer.ScriptLines(), kScript);
  ui->messageAnswers = {IDYES};
  EXPECT_TRUE(SwitchScriptLanguage(designer, "C++Script"));
  EXPECT_EQ(report.ScriptLanguage(), "C++Script");
  EXPECT_EQ(designer.ScriptLines(), (QStringList{"{", "", "}"}));
  EXPECT_TRUE(designer.Modified());
  EXPECT_EQ(ScriptFileKind("c++script").filterIndex, 2);
  EXPECT_EQ(ScriptFileKind("BasicScript").defaultExtension, "vb");
  EXPECT_EQ(ScriptFileKind("Other").filterIndex, 5);
}

TEST(EvaluateResultText, FormatsByKind) {
  EXPECT_EQ(EvaluateResultText(Variant(true)), "True");
  EXPECT_EQ(EvaluateResultText(Variant(false)), "False");
  EXPECT_EQ(EvaluateResultText(Variant(QString("abc"))), "'abc'");
  EXPECT_EQ(EvaluateResultText(Variant::Null()), "Null");
  EXPECT_EQ(EvaluateResultText(Variant(12)), "12");
  TComponent named(nullptr);
  named.SetName("Memo1");
  EXPECT_EQ(EvaluateResultText(Variant(&named)), "Memo1: TComponent");
  TComponent unnamed(nullptr);
  EXPECT_EQ(EvaluateResultText(Variant(&unnamed)), "TComponent");
  EXPECT_EQ(EvaluateResultText(Variant(static_cast<TObject *>(nullptr))), "nil");
  EXPECT_EQ(EvaluateResultText(VarArrayOf({Variant(1), Variant("a"), Variant::Null()})), "(1, 'a', Null)");
  Variant grid = VarArrayCreate({0, 1, 1, 3}, varInteger);
  VarArrayPut(grid, Variant(7), {1, 3});
  EXPECT_EQ(EvaluateResultText(grid), "((0, 0, 0), (0, 0, 7))");
  const QString large = EvaluateResultText(VarArrayCreate({0, 150}, varInteger));
  EXPECT_EQ(large.count(", "), 100);
  EXPECT_TRUE(large.endsWith(", 0, ...)")) << large.toStdString();
}

TEST(WatchList, EditsAndTheSettingsList) {
  TqlxWatchList watches;
  watches.Add("a");
  watches.Add("b.c");
  watches.SetEnabled(1, false);
  watches.Replace(0, "x");
  watches.Delete(5);
  EXPECT_EQ(watches.Rows(), (QStringList{"x: not accessible", "b.c: disabled"}));
  TqlxWatchList loaded;
  loaded.SetExpressions(watches.Expressions() << " ");
  EXPECT_EQ(loaded.Rows(), (QStringList{"x: not accessible", "b.c: not accessible"}));
  loaded.Delete(0);
  EXPECT_EQ(loaded.Expressions(), QStringList{"b.c"});
}


// A text object's expressions run as functions of a script of their own; the
// places its statements report are in that script's text, no lines of the
// report's script, so they stop nowhere. A script function they call stops
// at its own lines.
TEST_F(ScriptDebugger, ExpressionsOfTextObjectsStopOnlyInTheScriptsFunctions) {
  struct TCase {
    const char *language;
    QStringList lines;
    int breakPoint; // 0: trace into every statement
    std::vector<int> pausedAt;
  };
  const std::vector<TCase> cases{
      {"PascalScript",
       {"var n: Integer;", "function Twice(a: Integer): Integer;", "begin", "  Result := a * 2;", "end;", "", "begin",
        "  n := 1;", "end."},
       0,
       {8, 4}},
      {"JScript", {"n = 1;", "function Twice(a)", "{", "  return a * 2;", "}"}, 1, {1}},
      {"BasicScript", {"n = 1", "function Twice(a)", "  return a * 2", "end function"}, 1, {1}},
  };
  auto *memo = static_cast<TqlxMemoView *>(report.FindObject("Memo1"));
  memo->SetOnBeforePrint("");
  memo->SetText("[Twice(n)] [n + 1]");
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.language);
    report.SetScriptLanguage(c.language);
    UseScript(c.lines);
    pausedAt.clear();
    built = false;
    std::function<void()> next = [&] {
      user.push_back(next);
      c.breakPoint ? debugger.Run() : debugger.TraceInto();
    };
    user = {next};
    if (c.breakPoint) {
      editor.AddBreakPoint(c.breakPoint, {});
      debugger.Run();
    } else {
      debugger.TraceInto();
    }
    user.clear();
    EXPECT_TRUE(built) << report.Errors().Text().toStdString();
    EXPECT_EQ(pausedAt, c.pausedAt);
    EXPECT_EQ(report.Errors().Count(), 0);
  }
}

} // namespace

namespace {

// The caret stops at the statement's first character also behind characters
// the system code page lacks, which the engine's program text widens.
TEST_F(ScriptDebugger, ThePausedCaretStandsAtTheStatementBehindWideCharacters) {
  UseScript({"var s: String; n: Integer;", "begin", "  s := '\u0416\u0443\u043a'; n := 1;", "end."});
  std::vector<int> columns;
  std::function<void()> step = [&] {
    columns.push_back(editor.CaretPos().column);
    user.push_back(step);
    debugger.TraceInto();
  };
  user = {step};
  debugger.TraceInto();
  user.clear();
  EXPECT_EQ(pausedAt, (std::vector<int>{3, 3}));
  EXPECT_EQ(columns, (std::vector<int>{3, 15}));
}

} // namespace
