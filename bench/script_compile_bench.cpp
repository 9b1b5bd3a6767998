// Script compile benchmark: a PascalScript main block of 1,000 to 80,000
// statement lines (assignments, conditions, loops and library calls, as report
// scripts have them) compiled from its text, as a report compiles its script
// for every preview. After the table each size's time per 1,000 lines is
// printed, and the ratio of the largest size's to the smallest's: compile time
// should grow in proportion to the script, so the ratio stays near 1.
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
AnsiString GeneratedScript(int lines) {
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

std::string BenchmarkName(int lines) { return "BM_Compile/" + std::to_string(lines); }

void CompileLines(benchmark::State &state, int lines) {
  TvnScript script(nullptr);
  script.AddRTTI();
  script.Lines().SetText(SystemToWide(GeneratedScript(lines)));
  for (auto _ : state) {
    script.Clear();
    if (!script.Compile()) {
      state.SkipWithError(("the generated script does not compile: " + script.ErrorText().toStdString()).c_str());
      return;
    }
  }
  state.counters["lines/s"] = benchmark::Counter(lines, benchmark::Counter::kIsIterationInvariantRate);
}

class TSummaryReporter : public qlx::bench::TTimesReporter {
public:
  void PrintSummary() const {
    std::printf("\nlines    ms per 1,000 lines\n");
    double first = 0;
    double last = 0;
    for (int lines : kLineCounts)
      if (auto seconds = Seconds(BenchmarkName(lines))) {
        const double perThousand = *seconds * 1000.0 / (lines / 1000.0);
        std::printf("%6d   %8.2f\n", lines, perThousand);
        if (first == 0)
          first = perThousand;
        last = perThousand;
      }
    if (first > 0)
      std::printf("largest / smallest: %.2f\n", last / first);
  }
};

} // namespace

int main(int argc, char **argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 2;
  qlx::StartupUpTo(qlx::TLayer::Script);
  for (int lines : kLineCounts)
    benchmark::RegisterBenchmark(BenchmarkName(lines).c_str(), CompileLines, lines)->Unit(benchmark::kMillisecond);
  TSummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  qlx::ShutdownFrom(qlx::TLayer::Script);
  benchmark::Shutdown();
  return 0;
}
