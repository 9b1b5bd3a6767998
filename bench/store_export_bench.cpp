// Export from the prepared-page store: the 100,000-row customer list
// (list_report/customers.qx3) is built into the store once (not timed), then
// its pages are rebuilt from the store on their own, and exported to a
// compressed PDF with embedded fonts as qx-report does, with no threads beside
// the exporting one and with four (rebuilding pages ahead, compressing page
// content). Prints pages/s of each against the export targets; run it pinned
// to one core for the first figure and to five for the second. On a shared
// machine the wall times of the threaded runs measure the neighbours too, so
// it also prints the processor time of the exporting thread and of the whole
// process per export: the exporting thread's share bounds what the workers
// can gain where each thread has a core of its own.
#include "bench_run.h"
#include "engine/prepared/preview_pages.h"
#include "export/pdf/pdf_export.h"
#include "list_report.h"

#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <sys/resource.h>

namespace {

using qlx::bench::TListReport;

constexpr int kRows = 100000;
// Pages per second of the list report exported to PDF on one worker, and how
// many times that four workers should give.
constexpr double kExportTarget = 3500;
constexpr double kFourWorkersGain = 2.5;

TListReport &Built() {
  static std::unique_ptr<TListReport> list = [] {
    auto built = std::make_unique<TListReport>(kRows, TListReport::InMemory);
    if (!built->report->Prepare(true))
      std::fprintf(stderr, "%s\n", qPrintable(built->report->Errors().Text()));
    return built;
  }();
  return *list;
}

int PageCount() { return Built().report->PreviewPages()->PageCount(); }

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double ProcessSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The least processor time of an export with a number of threads: of the
// exporting thread, and of the whole process.
struct TProcessorTime {
  double exporting = 1e30;
  double process = 1e30;
};
std::map<int, TProcessorTime> processorTimes;

void CountPages(benchmark::State &state) {
  state.counters["pages/s"] = benchmark::Counter(double(PageCount()), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_RebuildPages(benchmark::State &state) {
  auto *pages = static_cast<TqlxPreviewPages *>(Built().report->PreviewPages());
  for (auto _ : state)
    for (int i = 0; i < pages->PageCount(); ++i) {
      benchmark::DoNotOptimize(pages->PageAt(i));
      pages->ClearPageCache();
    }
  CountPages(state);
}
BENCHMARK(BM_RebuildPages)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_PdfFromStore(benchmark::State &state, int threads) {
  QTemporaryDir folder;
  TqlxCustomPreviewPages *pages = Built().report->PreviewPages();
  pages->ExportThreads = threads;
  for (auto _ : state) {
    const double threadStart = ThreadSeconds(), processStart = ProcessSeconds();
    TqlxPDFExport filter(nullptr);
    filter.SetShowDialog(false);
    filter.SetShowProgress(false);
    filter.SetCompressed(true);
    filter.SetEmbeddedFonts(true);
    filter.SetFileName(folder.filePath("list.pdf"));
    if (!pages->ExportTo(&filter))
      state.SkipWithError("the export failed");
    TProcessorTime &least = processorTimes[threads];
    least.exporting = std::min(least.exporting, ThreadSeconds() - threadStart);
    least.process = std::min(least.process, ProcessSeconds() - processStart);
  }
  pages->ExportThreads = -1;
  CountPages(state);
}
BENCHMARK_CAPTURE(BM_PdfFromStore, one_worker, 0)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK_CAPTURE(BM_PdfFromStore, two_workers, 2)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK_CAPTURE(BM_PdfFromStore, four_workers, 4)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace

int main(int argc, char **argv) {
  qlx::bench::TReportModelRun run(argc, argv);
  if (!run.ArgumentsUnderstood())
    return 2;
  qlx::bench::TTimesReporter reporter;
  Built();
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%d pages of %d rows\n", PageCount(), kRows);
  if (auto seconds = reporter.Seconds("BM_RebuildPages"))
    std::printf("pages rebuilt from the store %8.0f pages/s\n", PageCount() / *seconds);
  const auto one = reporter.Seconds("BM_PdfFromStore/one_worker");
  const auto four = reporter.Seconds("BM_PdfFromStore/four_workers");
  if (one)
    std::printf("PDF from the store, 1 worker  %8.0f pages/s (target: at least %.0f)\n", PageCount() / *one,
                kExportTarget);
  if (four)
    std::printf("PDF from the store, 4 workers %8.0f pages/s (target: at least %.0f)\n", PageCount() / *four,
                kFourWorkersGain * kExportTarget);
  if (one && four)
    std::printf("four workers against one       %8.2f x (target: at least %.1f x)\n", *one / *four,
                kFourWorkersGain);
  if (processorTimes.contains(0) && processorTimes.contains(4)) {
    const TProcessorTime &alone = processorTimes[0], &beside = processorTimes[4];
    std::printf("processor time, 1 worker       %8.0f ms\n", alone.process * 1e3);
    std::printf("processor time, 4 workers      %8.0f ms, of it the exporting thread %.0f ms\n",
                beside.process * 1e3, beside.exporting * 1e3);
    std::printf("1 worker against the exporting thread of 4 %6.2f x (the most four workers can gain)\n",
                alone.process / beside.exporting);
  }
  return 0;
}
