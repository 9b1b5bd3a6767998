// Expression benchmark: the report's Calc of five typical report expressions
// (a field, a field in FormatFloat, an IIF over a comparison, a report
// variable, and the "[Page#] of [TotalPages#]" expansion of a text object), a
// million evaluations each after the first has compiled it. Prints
// evaluations/s per expression beside the targets, and the heap allocations
// each evaluation makes (counted by this program's malloc, which hands on to
// the C library's).
#include "bench_run.h"
#include "platform/rtl/string_lists.h"
#include "report/data/data_set.h"
#include "report/data/report_data_sets.h"
#include "report/data/variables.h"
#include "report/document/report.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
std::atomic<long long> allocations{0};
}

// Every heap allocation of the process, operator new and Qt's containers
// included, goes through malloc, calloc or realloc.
extern "C" {
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *p, std::size_t size);
void *malloc(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}
void *calloc(std::size_t count, std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, size);
}
void *realloc(void *p, std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, size);
}
}

namespace {

constexpr int kEvaluations = 1000000;

// A report with a data set "Orders" whose field "Amount" is 1234.5 and a
// variable "Rate" holding an expression.
struct TCalcReport {
  TCalcReport() {
    auto *dataSet = new TqlxUserDataSet(&report);
    dataSet->SetUserName("Orders");
    dataSet->OnGetValue = [](const QString &, Variant &value) { value = Variant(1234.5); };
    report.DataSets().AddDataSet(dataSet);
    report.Variables().SetVariables("Rate", Variant("<Orders.\"Amount\"> * 0.2"));
    auto *page = new TqlxReportPage(&report);
    memo = new TqlxMemoView(page);
    memo->Memo()->SetText("Page [Page#] of [TotalPages#]");
    report.CompileScript();
  }
  TqlxReport report;
  TqlxMemoView *memo;
};

TCalcReport &Report() {
  static TCalcReport report;
  return report;
}

void Count(benchmark::State &state, long long allocationsBefore) {
  state.counters["evaluations/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["allocs/eval"] =
      benchmark::Counter(double(allocations.load() - allocationsBefore) / double(state.iterations()));
}

void Calc(benchmark::State &state, const char *expression) {
  TqlxReport &report = Report().report;
  const QString text = QString::fromUtf8(expression);
  benchmark::DoNotOptimize(report.Calc(text)); // compiles it once
  const long long before = allocations.load();
  for (auto _ : state)
    benchmark::DoNotOptimize(report.Calc(text));
  Count(state, before);
}

void BM_Field(benchmark::State &state) { Calc(state, "Orders.\"Amount\""); }
void BM_FormatFloat(benchmark::State &state) { Calc(state, "FormatFloat('#,##0.00', <Orders.\"Amount\">)"); }
void BM_IIF(benchmark::State &state) { Calc(state, "IIF(<Orders.\"Amount\"> > 1000, 'large', 'small')"); }
void BM_Variable(benchmark::State &state) { Calc(state, "Rate"); }

void BM_TextExpansion(benchmark::State &state) {
  TqlxMemoView &memo = *Report().memo;
  memo.SaveForPrint();
  const long long before = allocations.load();
  for (auto _ : state) {
    memo.FetchData();
    memo.RestoreAfterPrint();
  }
  Count(state, before);
}

BENCHMARK(BM_Field)->Iterations(kEvaluations);
BENCHMARK(BM_FormatFloat)->Iterations(kEvaluations);
BENCHMARK(BM_IIF)->Iterations(kEvaluations);
BENCHMARK(BM_Variable)->Iterations(kEvaluations);
BENCHMARK(BM_TextExpansion)->Iterations(kEvaluations);

} // namespace

int main(int argc, char **argv) {
  qlx::bench::TReportModelRun run(argc, argv);
  if (!run.ArgumentsUnderstood())
    return 2;
  qlx::bench::TTimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const struct {
    const char *name, *label;
    double target;
  } rows[] = {{"BM_Field", "field", 1e6},           {"BM_FormatFloat", "FormatFloat of a field", 3e5},
              {"BM_IIF", "IIF over a comparison", 3e5}, {"BM_Variable", "report variable", 0},
              {"BM_TextExpansion", "\"[Page#] of [TotalPages#]\" text", 0}};
  std::printf("\n%-36s %16s %16s\n", "expression", "evaluations/s", "target");
  for (const auto &row : rows)
    if (std::optional<double> seconds = reporter.Seconds(row.name)) {
      const double rate = 1 / *seconds;
      if (row.target > 0)
        std::printf("%-36s %16.0f %16.0f %s\n", row.label, rate, row.target, rate >= row.target ? "met" : "MISSED");
      else
        std::printf("%-36s %16.0f %16s\n", row.label, rate, "-");
    }
  return 0;
}
