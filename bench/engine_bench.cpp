// Engine benchmark: the customer-list report (a page header with title, page
// numbers and captions, a four-column detail band in Liberation Sans 9 pt,
// 0.5 cm rows on A4 with 1 cm margins, a summary with the total amount)
// prepared from an in-memory data set of 10,000 and 100,000 rows. The engine
// writes into a store that only counts, so the figures are the engine's own.
// Prints rows/s, pages/s, rows per page, the total and the peak memory.
#include "bench_run.h"
#include "counting_pages.h"
#include "list_report.h"
#include "report/data/data_set.h"
#include "report/data/report_data_sets.h"
#include "report/data/report_options.h"
#include "report/document/report.h"
#include "report/objects/bands.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <sys/resource.h>

namespace {

using qlx::bench::TCountingPages;
using qlx::bench::TListReport;

struct TFigures {
  std::string name;
  int rows = 0, pages = 0, rowsPerPage = 0;
  double seconds = 0;
  QString total;
};
std::vector<TFigures> figures;

void PrepareList(benchmark::State &state, const char *name, int rows, bool counting) {
  TListReport list(rows, counting);
  for (auto _ : state) {
    if (!list.report->Prepare(true)) {
      state.SkipWithError("the report did not build");
      return;
    }
  }
  TFigures f;
  f.name = name;
  f.rows = rows;
  f.pages = list.report->PreviewPages()->PageCount();
  if (TCountingPages *pages = list.Counting()) {
    f.rowsPerPage = f.pages > 0 ? pages->bandsPerPage.front() - 1 : 0;
    f.total = pages->watchedText.trimmed();
  }
  figures.push_back(f);
  state.counters["pages"] = f.pages;
}

void BM_EngineAlone10k(benchmark::State &state) { PrepareList(state, "BM_EngineAlone10k", 10000, true); }
void BM_EngineAlone100k(benchmark::State &state) { PrepareList(state, "BM_EngineAlone100k", 100000, true); }
void BM_EngineWithStore100k(benchmark::State &state) { PrepareList(state, "BM_EngineWithStore100k", 100000, false); }
BENCHMARK(BM_EngineAlone10k)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_EngineAlone100k)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_EngineWithStore100k)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv) {
  qlx::bench::TReportModelRun run(argc, argv);
  if (!run.ArgumentsUnderstood())
    return 1;
  qlx::bench::TTimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("\n%-24s %8s %8s %9s %14s %12s %12s %8s\n", "benchmark", "rows", "pages", "rows/page", "total", "rows/s",
              "pages/s", "target");
  std::set<std::string> shown;
  for (const TFigures &f : figures) {
    const std::string &key = f.name;
    if (!shown.insert(key).second)
      continue;
    const std::optional<double> seconds = reporter.Seconds(key);
    const double rate = seconds && *seconds > 0 ? f.rows / *seconds : 0;
    std::printf("%-24s %8d %8d %9s %14s %12.0f %12.0f %8s\n", key.c_str(), f.rows, f.pages,
                f.rowsPerPage ? std::to_string(f.rowsPerPage).c_str() : "-",
                f.total.isEmpty() ? "-" : qPrintable(f.total), rate, seconds && *seconds > 0 ? f.pages / *seconds : 0,
                rate >= 200000 ? "met" : "MISSED");
  }
  std::printf("peak memory: %.1f MB (target 100 MB)\n", double(usage.ru_maxrss) / 1024.0);
  return 0;
}
