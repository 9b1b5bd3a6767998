// Script compile benchmark: PascalScript texts of 1,000 to 80,000 lines
// compiled as a report compiles its script for every preview: a main block of
// statement lines (assignments, conditions, loops and library calls, as report
// scripts have them), and a var section of one declaration per line. After the
// table each size's time per 1,000 lines is printed, and per kind the ratio of
// the largest size's to the smallest's: compile time should grow in proportion
// to the script, so the ratio stays near 1. BM_CompileExpression compiles the
// one-line function a report makes of each expression of its objects, which is
// compiled on its own.
#include "bench_run.h"
#include "platform/rtl/code_pages.h"
#include "script/script.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const std::vector<int> kLineCounts = {1000, 5000, 20000, 40000, 80000};

// A main block of lines statement lines.
AnsiString StatementLines(int lines) {
  static const char *const kStatements[] = {
      "  Total := Total + Value * 2;",
      "  if Total > 1000 then Total := Total - 1000 else Count := Count + 1;",
      "  Text := 'Line ' + IntToStr(Count);",
      "  for I := 1 to 3 do Count := Count + I;",
      "  Ratio := (Total + 1) / (Count + 2);",
      "  WriteText(Copy(Text, 1, 4));",
  };
  AnsiString text = "var Total, Value, Count, I: Integer; Ratio: Double; Text: String;\n"
                    "procedure WriteText(const S: String);\nbegin Text := S end;\nbegin\n";
  for (int i = 0; i < lines; ++i) {
    text += kStatements[i % std::size(kStatements)];
    text += '\n';
  }
  return text + "end.\n";
}

// A var section of lines declarations and a main block using the last one.
AnsiString DeclarationLines(int lines) {
  static const char *const kTypes[] = {"Integer", "String", "Double", "Boolean", "Variant"};
  AnsiString text = "var\n";
  for (int i = 0; i < lines; ++i)
    text += "  Value" + std::to_string(i) + ": " + kTypes[i % std::size(kTypes)] + ";\n";
  return text + "begin\n  Value" + std::to_string(lines - 1) + " := 1;\nend.\n";
}

struct TKind {
  const char *name;
  AnsiString (*generate)(int lines);
};
const TKind kKinds[] = {{"BM_CompileStatements", StatementLines}, {"BM_CompileDeclarations", DeclarationLines}};

std::string BenchmarkName(const TKind &kind, int lines) { return kind.name + ("/" + std::to_string(lines)); }

void CompileLines(benchmark::State &state, const TKind &kind, int lines) {
  TvnScript script(nullptr);
  script.AddRTTI();
  script.Lines().SetText(SystemToWide(kind.generate(lines)));
  for (auto _ : state) {
    script.Clear();
    if (!script.Compile()) {
      state.SkipWithError(("the generated script does not compile: " + script.ErrorText().toStdString()).c_str());
      return;
    }
  }
  state.counters["lines/s"] = benchmark::Counter(lines, benchmark::Counter::kIsIterationInvariantRate);
}

void CompileExpression(benchmark::State &state) {
  TvnScript script(nullptr);
  script.AddRTTI();
  script.Lines().SetText("function E: Variant; begin Result := FormatFloat('#,##0.00', 1234.5) + ' EUR' end; begin end.");
  for (auto _ : state) {
    script.Clear();
    if (!script.Compile()) {
      state.SkipWithError(("the expression does not compile: " + script.ErrorText().toStdString()).c_str());
      return;
    }
  }
  state.counters["compiles/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

class TSummaryReporter : public qlx::bench::TTimesReporter {
public:
  void PrintSummary() const {
    for (const TKind &kind : kKinds) {
      std::printf("\n%s\n  lines   ms per 1,000 lines\n", kind.name);
      double first = 0;
      double last = 0;
      for (int lines : kLineCounts)
        if (auto seconds = Seconds(BenchmarkName(kind, lines))) {
          const double perThousand = *seconds * 1000.0 / (lines / 1000.0);
          std::printf("  %6d  %8.2f\n", lines, perThousand);
          if (first == 0)
            first = perThousand;
          last = perThousand;
        }
      if (first > 0)
        std::printf("  largest / smallest: %.2f\n", last / first);
    }
  }
};

} // namespace

int main(int argc, char **argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 2;
  qlx::StartupUpTo(qlx::TLayer::Script);
  for (const TKind &kind : kKinds)
    for (int lines : kLineCounts)
      benchmark::RegisterBenchmark(BenchmarkName(kind, lines).c_str(), CompileLines, kind, lines)
          ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_CompileExpression", CompileExpression)->Unit(benchmark::kMicrosecond);
  TSummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  qlx::ShutdownFrom(qlx::TLayer::Script);
  benchmark::Shutdown();
  return 0;
}
