// Cross-tab benchmark: a DB cross-tab over 100,000 records of an in-memory
// data set into 1,000 row keys by 50 column keys (one text level each, one
// summed cell level, subtotals and grand totals on). Times each stage on its
// own (fill, totals, sizing) and the whole report built into a store that only
// counts (fill, totals, sizing and printing); prints the rates, the matrix's
// memory and the peak memory against the targets.
#include "bench_run.h"
#include "counting_pages.h"
#include "objects/cross/cross_matrix.h"
#include "objects/cross/cross_view.h"
#include "process_memory.h"
#include "report/data/data_set.h"
#include "report/data/report_data_sets.h"
#include "report/data/report_options.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/report_page.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

using qlx::bench::ResetPeakMemory;
using qlx::bench::StatusKilobytes;

// Runs the same cross-tab in two ways: BM_CrossStages calls the matrix steps one by one with a
// clock around each, and BM_CrossReport lets the report engine do the whole job. Both start from a
// fresh TCrossReport, whose data set computes its values on request, so no loading or parsing
// enters the times. Results go into globals that keep the fastest times over the repetitions, and
// main prints them after the runs. Printing has no clock of its own; it is what remains of the
// whole run after the stages.
constexpr int Records = 100000, RowKeys = 1000, ColumnKeys = 50;

// A report whose title band holds the cross-tab over the records.
struct TCrossReport {
  // The page store and outline factories are set for the whole process, so the current ones are
  // saved first, replaced before the report is made and put back by the destructor.
  TCrossReport() : pagesClass(PreviewPagesClass()), outlineClass(OutlineClass()) {
    SetPreviewPagesClass([](TqlxReport *r) -> std::unique_ptr<TqlxCustomPreviewPages> {
      return std::make_unique<qlx::bench::TCountingPages>(r);
    });
    SetOutlineClass(nullptr);
    report = std::make_unique<TqlxReport>(nullptr);
    report->EngineOptions().SetNewSilentMode(simSilent);
    records.SetUserName("Sales");
    // The set ends by count after 100,000 records, so it needs no end-of-data handler.
    records.SetRangeEnd(reCount);
    records.SetRangeEndCount(Records);
    records.Fields()->SetText("Region\r\nMonth\r\nAmount");
    records.OnGetValue = [this](const QString &field, Variant &value) {
      const int i = records.RecNo();
      // 7919 shares no factor with 1,000, so 1,000 records in a row hit each region once, in
      // scattered order: record 1 gives Region 0919, record 2 Region 0838. The largest product,
      // about 792 million, fits an int. The month follows from the same number, so records 1 and
      // 1001 both land in Region 0919 and M01: a region meets a single month, and that cell sums
      // 100 records.
      if (field == u"Region")
        value = QStringLiteral("Region %1").arg(i * 7919 % RowKeys, 4, 10, QLatin1Char('0'));
      else if (field == u"Month")
        value = QStringLiteral("M%1").arg(i % ColumnKeys, 2, 10, QLatin1Char('0'));
      else
        value = Variant(i % 100);
    };
    report->DataSets().AddDataSet(&records);
    auto *page = new TqlxReportPage(report.get());
    page->SetName("Page1");
    auto *band = new TqlxReportTitle(page);
    band->SetName("ReportTitle1");
    band->SetHeight(40);
    cross = new TqlxDBCrossView(band);
    cross->SetName("Cross1");
    cross->SetDataSet(&records);
    cross->RowFields()->SetText("Region");
    cross->ColumnFields()->SetText("Month");
    cross->CellFields()->SetText("Amount");
  }
  // The report refers to records and was made under the replaced factories, so it goes first,
  // before they change back.
  ~TCrossReport() {
    report.reset();
    SetPreviewPagesClass(pagesClass);
    SetOutlineClass(outlineClass);
  }
  TqlxPreviewPagesClass pagesClass;
  TqlxOutlineClass outlineClass;
  TqlxUserDataSet records{nullptr};
  std::unique_ptr<TqlxReport> report;
  TqlxDBCrossView *cross = nullptr;
};

struct TStages {
  // Times are in seconds and start at 1e9 so that the first std::min replaces them; matrixMB
  // starts at 0 because it keeps the largest value.
  double fill = 1e9, totals = 1e9, sizing = 1e9, matrixMB = 0;
  int measured = 0, rows = 0, columns = 0;
} stages;
double wholeRun = 1e9, peakMB = 0;
int pages = 0;

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_CrossStages(benchmark::State &state) {
  TCrossReport r;
  for (auto _ : state) {
    // Memory is read before the clock starts and again after the totals time is taken, so the
    // reading adds nothing to a stage's figure.
    const long before = StatusKilobytes("VmRSS:");
    auto start = std::chrono::steady_clock::now();
    r.cross->BeginMatrix();
    r.cross->FillFromSource();
    stages.fill = std::min(stages.fill, Since(start));
    start = std::chrono::steady_clock::now();
    // The steps build on each other: totals add up the filled cells, and sizing then measures the
    // matrix with its totals in place.
    r.cross->Matrix()->CompleteTotals();
    stages.totals = std::min(stages.totals, Since(start));
    // The first run shows the growth; later ones reuse the memory the first freed.
    stages.matrixMB = std::max(stages.matrixMB, double(StatusKilobytes("VmRSS:") - before) / 1024);
    start = std::chrono::steady_clock::now();
    r.cross->Matrix()->CalcSizes();
    stages.sizing = std::min(stages.sizing, Since(start));
    stages.rows = r.cross->RowCount();
    stages.columns = r.cross->ColCount();
    // Every header node and every cell is measured once.
    stages.measured =
        int(r.cross->Matrix()->ColumnHeader().AllNodes().size() + r.cross->Matrix()->RowHeader().AllNodes().size()) +
        stages.rows * stages.columns;
  }
}

void BM_CrossReport(benchmark::State &state) {
  // Clears the peak left by earlier benchmarks, so that VmHWM below speaks for this report alone.
  ResetPeakMemory();
  TCrossReport r;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!r.report->Prepare(true)) {
      // On failure the engine's messages go to stderr and the function leaves before pages and
      // peakMB are written.
      std::fprintf(stderr, "%s\n", qPrintable(r.report->Errors().Text()));
      state.SkipWithError("the report did not build");
      return;
    }
    wholeRun = std::min(wholeRun, Since(start));
  }
  pages = r.report->PreviewPages()->PageCount();
  peakMB = double(StatusKilobytes("VmHWM:")) / 1024;
}

// One iteration per repetition means the function runs anew each time with a new report; the
// globals carry the best times across.
BENCHMARK(BM_CrossStages)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_CrossReport)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);

const char *Verdict(bool met) { return met ? "met" : "MISSED"; }

} // namespace

int main(int argc, char **argv) {
  qlx::bench::TReportModelRun run(argc, argv);
  if (!run.ArgumentsUnderstood())
    return 1;
  // Needed here for its table; the summary below takes its figures from the globals.
  qlx::bench::TTimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The target of 1,000,000 records/s means filling the matrix in at most 0.1 s.
  const double fillRate = Records / stages.fill;
  // Seconds turned into microseconds per memo: 0.6 s over 52,000 memos is 11.5 us. A count of 0
  // gives 0 instead of a division by zero.
  const double perMemo = stages.measured ? stages.sizing / stages.measured * 1e6 : 0;
  std::printf("\nCross-tab over %d records, %d row keys and %d column keys (totals included)\n", Records, stages.rows,
              stages.columns);
  std::printf("  fill            %10.1f ms  %12.0f records/s  (target >= 1,000,000: %s)\n", stages.fill * 1e3, fillRate,
              Verdict(fillRate >= 1e6));
  std::printf("  totals          %10.1f ms  (target <= 50 ms: %s)\n", stages.totals * 1e3,
              Verdict(stages.totals <= 0.05));
  std::printf("  sizing          %10.1f ms  %8.1f us per measured memo, %d memos (target: no slower than the\n"
              "                  text layout benchmark's short objects, 20 us at their 50,000/s: %s)\n",
              stages.sizing * 1e3, perMemo, stages.measured, Verdict(perMemo <= 20));
  std::printf("  whole report    %10.1f ms  %d pages into the counting store  (target <= 2 s: %s)\n", wholeRun * 1e3,
              pages, Verdict(wholeRun <= 2));
  // Each figure is the best of its own runs, so the remainder is an estimate: 900 ms in all less
  // 80, 30 and 500 leaves 290 ms.
  std::printf("  printing        %10.1f ms  (whole report less fill, totals and sizing)\n",
              (wholeRun - stages.fill - stages.totals - stages.sizing) * 1e3);
  std::printf("  matrix memory   %10.1f MB  (resident growth over fill and totals; target <= 64 MB: %s)\n",
              stages.matrixMB, Verdict(stages.matrixMB <= 64));
  std::printf("  peak memory     %10.1f MB  (the process's peak resident memory during the report run)\n", peakMB);
  return 0;
}
