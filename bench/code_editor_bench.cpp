// The code editor and the script debugger's hook: in a 20,000-line script a
// typed character with the highlighting of the screen it shows (aim 0.5 ms),
// a 60-line screen highlighted and painted (aim 5 ms) and the whole script
// analysed (aim 100 ms); a 10^6-iteration report-script loop with the
// debugger's hook and a breakpoint it never reaches, against the same loop
// without a hook (aim: at least 50 % of the unhooked speed).
#include "bench_run.h"

#include "designer/code/script_debugger.h"
#include "designer/code/syntax_cache.h"
#include "designer_ui/code/syntax_memo.h"
#include "report/document/report.h"
#include "script/script.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

using namespace qlx::designer;

namespace {

// Measures the editor model, its widget and the syntax cache on one generated script, then times a
// small report script with and without the debugger's line hook. LongScript feeds the first three
// benchmarks: each pass of its loop adds 8 lines, so 2,500 procedures make 20,000 lines and the
// closing block brings them to 20,002. Each procedure holds a comment that runs over two lines, so
// highlighting has to carry state from one line to the next. Main runs the benchmarks with a
// reporter that keeps times by function name, then compares those times with the aims.
QStringList LongScript() {
  QStringList lines;
  for (int i = 0; lines.size() < 20000; ++i) {
    lines << QString("procedure P%1(Sender: TqlxComponent);").arg(i) << "var s: String; { a comment"
          << "  over lines }" << "begin" << QString("  s := 'text %1' + IntToStr($%1);").arg(i)
          << "  if s <> '' then ShowMessage(s); // done" << "end;" << "";
  }
  lines << "begin" << "end.";
  return lines;
}

void BM_TypeCharacter20000(benchmark::State &state) {
  TqlxSyntaxMemoModel model;
  model.SetSyntaxLanguage("PascalScript");
  model.SetCellSize(8, 16);
  // Room for 60 rows of 16 pixels and 100 columns of 8, plus 30 pixels of width beside them.
  model.SetClientSize(30 + 100 * 8, 60 * 16);
  model.AssignLines(LongScript());
  model.SetCaret(10, 10000);
  const int lastVisible = model.ScrollLine() + model.WindowLines();
  // Asking for the last visible line here gets the lines above it analysed before timing starts;
  // otherwise the first key press would pay for about 10,000 lines.
  model.LineCodes(lastVisible);
  for (auto _ : state) {
    // Nothing takes the character out again, so the edited line grows with the number of passes.
    model.KeyPress(u'x', false);
    benchmark::DoNotOptimize(model.LineCodes(lastVisible));
  }
}
BENCHMARK(BM_TypeCharacter20000)->Unit(benchmark::kMillisecond);

void BM_PaintScreen60(benchmark::State &state) {
  TqlxSyntaxMemo memo;
  memo.SetSyntaxLanguage("PascalScript");
  memo.AssignLines(LongScript());
  memo.resize(900, 60 * memo.Model().CellHeight() + 30);
  memo.Model().SetCaret(1, 10000);
  // The widget is not shown, so its viewport may have no size yet; a 900 by 1000 image is used
  // then, as an empty one cannot be painted on.
  QImage image(memo.viewport()->size().isEmpty() ? QSize(900, 1000) : memo.viewport()->size(),
               QImage::Format_ARGB32_Premultiplied);
  const int top = memo.Model().ScrollLine();
  for (auto _ : state) {
    // The screen's lines analysed anew from the one above it, then painted.
    memo.Model().Syntax().Invalidate(top);
    memo.viewport()->render(&image);
  }
}
BENCHMARK(BM_PaintScreen60)->Unit(benchmark::kMillisecond);

void BM_FullAnalysis20000(benchmark::State &state) {
  const QStringList lines = LongScript();
  for (auto _ : state) {
    // A new cache for each pass, since one that had already analysed these lines would have little
    // left to do.
    TqlxSyntaxCache cache;
    cache.SetSyntaxLanguage("PascalScript");
    cache.Analyse(lines, int(lines.size()) - 1);
    benchmark::DoNotOptimize(cache.AnalysedLines());
  }
}
BENCHMARK(BM_FullAnalysis20000)->Unit(benchmark::kMillisecond);

const QStringList kLoop{"var i, n: Integer;", "begin",           "  n := 0;", "  for i := 1 to 1000000 do",
                        "    n := n + 1;",       "  if n < 0 then", "    n := 0;", "end."};

// Both variants share this set-up, so the hook is the only difference between their times. The
// editor holds the same lines as the script, which lets the debugger compare a script position
// with the editor's breakpoints.
void RunLoop(benchmark::State &state, bool hooked) {
  TqlxReport report;
  report.ScriptText()->SetText(kLoop.join("\r\n"));
  if (!report.CompileScript()) {
    state.SkipWithError("the loop does not compile");
    return;
  }
  TqlxSyntaxMemoModel editor;
  editor.AssignLines(kLoop);
  editor.AddBreakPoint(7, {}); // a line that never runs
  TqlxScriptDebugger debugger(editor);
  debugger.Report = [&] { return &report; };
  for (auto _ : state) {
    // Set again on each pass because the end of the pass clears it; clearing also leaves no hook
    // in place for the Evaluate call below.
    if (hooked)
      report.Script().SetOnRunLine(
          [&](TvnScript *, const AnsiString &unit, const AnsiString &pos) { debugger.ScriptRunLine(unit, pos); });
    report.Script().Execute();
    report.Script().SetOnRunLine(nullptr);
  }
  // The loop really ran: n counts its iterations.
  if (report.Script().Evaluate("n").ToInt() != 1000000)
    state.SkipWithError("the loop did not run to its end");
}

void BM_ScriptLoopUnhooked(benchmark::State &state) { RunLoop(state, false); }
void BM_ScriptLoopHooked(benchmark::State &state) { RunLoop(state, true); }
// A fixed count of 3 gives both variants the same work instead of letting the library pick a count
// from the speed.
BENCHMARK(BM_ScriptLoopUnhooked)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScriptLoopHooked)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // A QApplication, as the memo is a widget. It takes Qt's own options out of argc and argv first,
  // so the check below does not report them as unknown.
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  qlx::StartupAll();
  qlx::bench::TTimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto ms = [&](const char *name) { return reporter.Seconds(name).value_or(0) * 1000; };
  auto verdict = [](bool met) { return met ? "met" : "MISSED"; };
  const double typed = ms("BM_TypeCharacter20000"), paint = ms("BM_PaintScreen60"), full = ms("BM_FullAnalysis20000");
  std::printf("\ntyped character in 20,000 lines: %.3f ms (aim 0.5): %s\n", typed, verdict(typed <= 0.5));
  std::printf("60-line screen highlighted and painted: %.3f ms (aim 5): %s\n", paint, verdict(paint <= 5));
  std::printf("full analysis of 20,000 lines: %.1f ms (aim 100): %s\n", full, verdict(full <= 100));
  const double unhooked = ms("BM_ScriptLoopUnhooked"), hooked = ms("BM_ScriptLoopHooked");
  // Speed is the inverse of time: 400 ms unhooked against 500 ms hooked is 80 %, and 50 % means
  // the hook doubles the time. Without a hooked time the share is 0, which avoids dividing by
  // zero.
  const double share = hooked > 0 ? unhooked / hooked * 100 : 0;
  std::printf("10^6-iteration loop: %.1f ms unhooked, %.1f ms hooked = %.0f %% of the speed (aim 50): %s\n", unhooked,
              hooked, share, verdict(share >= 50));
  qlx::ShutdownAll();
  benchmark::Shutdown();
  return 0;
}
