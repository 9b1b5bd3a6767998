// Engine benchmark: the customer-list report (a page header with title, page
// numbers and captions, a four-column detail band in Liberation Sans 9 pt,
// 0.5 cm rows on A4 with 1 cm margins, a summary with the total amount)
// prepared from an in-memory data set of 10,000 and 100,000 rows: into a store
// that only counts (the engine's own figures), and into the prepared-page store
// holding every page in memory or swapping pages out at its default limit.
// Prints rows/s, pages/s, rows per page, the total and each run's peak memory.
// A row is placed only when it fits whole above the page's bottom margin: 52
// rows of 0.5 cm below the 1.6 cm header on 27.7 cm, so 1,924 pages.
#include "bench_run.h"
#include "counting_pages.h"
#include "list_report.h"
#include "report/data/data_set.h"
#include "report/data/report_data_sets.h"
#include "report/data/report_options.h"
#include "report/document/report.h"
#include "report/objects/bands.h"

#include <QFile>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace {

using qlx::bench::TCountingPages;
using qlx::bench::TListReport;

struct TFigures {
  std::string name;
  int rows = 0, pages = 0, rowsPerPage = 0;
  double peakMB = 0;
  QString total;
};

// A kilobyte figure of /proc/self/status ("VmRSS", "VmHWM"); 0 when unknown.
long StatusKilobytes(const char *key) {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly))
    return 0;
  for (const QByteArray &line : status.readAll().split('\n'))
    if (line.startsWith(key))
      return line.mid(int(qstrlen(key)) + 1).trimmed().split(' ').value(0).toLong();
  return 0;
}

// Starts the process's peak resident memory again from its current size.
void ResetPeakMemory() {
  QFile refs("/proc/self/clear_refs");
  if (refs.open(QIODevice::WriteOnly))
    refs.write("5");
}
std::vector<TFigures> figures;

void PrepareList(benchmark::State &state, const char *name, int rows, TListReport::TStore store) {
  ResetPeakMemory();
  TListReport list(rows, store);
  for (auto _ : state) {
    if (!list.report->Prepare(true)) {
      std::fprintf(stderr, "%s\n", qPrintable(list.report->Errors().Text()));
      state.SkipWithError("the report did not build");
      return;
    }
  }
  TFigures f;
  f.name = name;
  f.rows = rows;
  f.pages = list.report->PreviewPages()->PageCount();
  f.peakMB = double(StatusKilobytes("VmHWM:")) / 1024;
  if (TCountingPages *pages = list.Counting()) {
    f.rowsPerPage = f.pages > 0 ? pages->bandsPerPage.front() - 1 : 0;
    f.total = pages->watchedText.trimmed();
  }
  figures.push_back(f);
  state.counters["pages"] = f.pages;
}

void BM_EngineAlone10k(benchmark::State &state) {
  PrepareList(state, "BM_EngineAlone10k", 10000, TListReport::CountingStore);
}
void BM_EngineAlone100k(benchmark::State &state) {
  PrepareList(state, "BM_EngineAlone100k", 100000, TListReport::CountingStore);
}
void BM_StoreInMemory100k(benchmark::State &state) {
  PrepareList(state, "BM_StoreInMemory100k", 100000, TListReport::InMemory);
}
void BM_StoreSwapping100k(benchmark::State &state) {
  PrepareList(state, "BM_StoreSwapping100k", 100000, TListReport::Swapping);
}
BENCHMARK(BM_EngineAlone10k)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_EngineAlone100k)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_StoreSwapping100k)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);
BENCHMARK(BM_StoreInMemory100k)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);

} // namespace

int main(int argc, char **argv) {
  qlx::bench::TReportModelRun run(argc, argv);
  if (!run.ArgumentsUnderstood())
    return 1;
  qlx::bench::TTimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%-24s %8s %8s %9s %14s %12s %12s %8s %8s\n", "benchmark", "rows", "pages", "rows/page", "total",
              "rows/s", "pages/s", "target", "peak MB");
  std::set<std::string> shown;
  for (const TFigures &f : figures) {
    const std::string &key = f.name;
    if (!shown.insert(key).second)
      continue;
    const std::optional<double> seconds = reporter.Seconds(key);
    const double rate = seconds && *seconds > 0 ? f.rows / *seconds : 0;
    std::printf("%-24s %8d %8d %9s %14s %12.0f %12.0f %8s %8.1f\n", key.c_str(), f.rows, f.pages,
                f.rowsPerPage ? std::to_string(f.rowsPerPage).c_str() : "-",
                f.total.isEmpty() ? "-" : qPrintable(f.total), rate, seconds && *seconds > 0 ? f.pages / *seconds : 0,
                rate >= 200000 ? "met" : "MISSED", f.peakMB);
  }
  std::printf("peak MB: the process's peak resident memory during the run (target 100 MB with the store)\n");
  return 0;
}
