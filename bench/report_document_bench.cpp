// Report document benchmark: a template of about 5 MB made of the model's own
// classes (report pages, bands, lines and shapes) saved and loaded through the
// report's file layers, plain and gzip-compressed. Prints MB/s and objects/s.
// Also large templates of one kind of item (report pages without a data page,
// variables) loaded and freed at several sizes: items/s stays flat while the
// work grows linearly with the template.
#include "bench_run.h"
#include "platform/rtl/string_lists.h"
#include "report/data/report_options.h"
#include "report/data/variables.h"
#include "report/document/compressor.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/line_view.h"
#include "report/objects/report_page.h"
#include "report/objects/shape_view.h"
#include "startup/startup.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Builds large report templates, saves them to bytes and loads them back, timing each direction.
// BuildReport makes the object tree and Saved serialises it; the two cached results feed the load
// benchmarks, and the plain one also supplies the byte count for every MB/s figure. A second group
// loads flat templates of growing size and includes the cost of freeing them. The compressor in
// main must be created before the packed template is first requested, because that result is kept
// for the rest of the run.
constexpr int kPages = 10;
constexpr int kBandsPerPage = 20;
constexpr int kObjectsPerBand = 300;
// Counts each band together with its 300 children, then the pages: 10 * 20 * 301 + 10 = 60,210. It
// must stay in step with the loops of BuildReport, since objects/s is computed from it.
constexpr int kObjects = kPages * kBandsPerPage * (kObjectsPerBand + 1) + kPages;

// Objects join the tree through the parent passed to their constructor; the returned pointer holds
// only the report itself.
std::unique_ptr<TqlxReport> BuildReport(bool compressed) {
  auto report = std::make_unique<TqlxReport>();
  report->ReportOptions()->SetCompressed(compressed);
  for (int p = 0; p < kPages; ++p) {
    auto *page = new TqlxReportPage(report.get());
    page->SetName(QString("Page%1").arg(p + 1));
    for (int b = 0; b < kBandsPerPage; ++b) {
      auto *band = new TqlxMasterData(page);
      band->SetName(QString("MasterData%1_%2").arg(p + 1).arg(b + 1));
      band->SetBounds(0, 20 + b * 50, 718, 40);
      for (int i = 0; i < kObjectsPerBand; ++i) {
        // Even i gives a line of height 0, odd i a shape 15 high, so a band gets 150 of each. The
        // cast gives both branches of the conditional one common type.
        TqlxView *view = i % 2 ? static_cast<TqlxView *>(new TqlxShapeView(band)) : new TqlxLineView(band);
        // The middle number counts bands across the whole report, which keeps names distinct
        // between pages: p = 2, b = 3, i = 5 gives Shape_43_5.
        view->SetName(QString("%1_%2_%3").arg(i % 2 ? "Shape" : "Line").arg(p * kBandsPerPage + b).arg(i));
        view->SetBounds(i * 2.5, 3.25, 20.5, i % 2 ? 15 : 0);
      }
    }
  }
  return report;
}

AnsiString Saved(TqlxReport &report) {
  TMemoryStream stream;
  report.SaveToStream(stream);
  return stream.TakeBytes();
}

const AnsiString &PlainTemplate() {
  // The temporary report lives until the end of this statement, long enough to be saved; only its
  // bytes are kept.
  static const AnsiString bytes = Saved(*BuildReport(false));
  return bytes;
}
const AnsiString &PackedTemplate() {
  static const AnsiString bytes = Saved(*BuildReport(true));
  return bytes;
}

void Count(benchmark::State &state) {
  // The plain size is used for gzip runs too, so MB/s compares the same content in both formats.
  // This call wants the total over all iterations, while the counter below takes the figure for
  // one.
  state.SetBytesProcessed(Int64(state.iterations()) * Int64(PlainTemplate().size()));
  state.counters["objects/s"] = benchmark::Counter(double(kObjects), benchmark::Counter::kIsIterationInvariantRate);
}

void Save(benchmark::State &state, bool compressed) {
  // Built ahead of the loop, so only the saving is timed.
  std::unique_ptr<TqlxReport> report = BuildReport(compressed);
  for (auto _ : state)
    benchmark::DoNotOptimize(Saved(*report).size());
  Count(state);
}

void Load(benchmark::State &state, const AnsiString &bytes) {
  for (auto _ : state) {
    auto report = std::make_unique<TqlxReport>();
    TMemoryStream source(bytes);
    report->LoadFromStream(source);
    // A load that failed or reported errors would give a misleading time, so the benchmark is
    // marked as failed and left.
    if (report->LoadFailed() || report->Errors().Count() > 0) {
      state.SkipWithError("the template did not load");
      return;
    }
    // Freeing the loaded tree is kept out of the time here, unlike in LoadAndFree.
    state.PauseTiming();
    report.reset();
    state.ResumeTiming();
  }
  Count(state);
}

void BM_SavePlain(benchmark::State &state) { Save(state, false); }
void BM_SaveGzip(benchmark::State &state) { Save(state, true); }
void BM_LoadPlain(benchmark::State &state) { Load(state, PlainTemplate()); }
void BM_LoadGzip(benchmark::State &state) { Load(state, PackedTemplate()); }
BENCHMARK(BM_SavePlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveGzip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGzip)->Unit(benchmark::kMillisecond);

// Writes the XML directly instead of saving a report, so it holds nothing but the named pages and
// no data page.
AnsiString ManyPagesTemplate(int pages) {
  AnsiString bytes = "<?xml version=\"1.0\" encoding=\"utf-8\"?><TqlxReport>";
  for (int p = 0; p < pages; ++p)
    bytes += "<TqlxReportPage Name=\"Page" + std::to_string(p + 1) + "\"/>";
  return bytes + "</TqlxReport>";
}

// Goes through a real report and its save; Variable1 holds 0, Variable2 holds 1 and so on.
AnsiString ManyVariablesTemplate(int variables) {
  TqlxReport report;
  for (int v = 0; v < variables; ++v) {
    TqlxVariable *variable = report.Variables().Add();
    variable->SetName(QString("Variable%1").arg(v + 1));
    variable->SetValue(Variant(v));
  }
  return Saved(report);
}

// A load without a data page creates one and puts it before every other page.
void LoadAndFree(benchmark::State &state, const AnsiString &bytes) {
  // The report is destroyed at the end of each iteration with the clock still running, so freeing
  // counts.
  for (auto _ : state) {
    auto report = std::make_unique<TqlxReport>();
    TMemoryStream source(bytes);
    report->LoadFromStream(source);
    if (report->LoadFailed() || report->Errors().Count() > 0) {
      state.SkipWithError("the template did not load");
      return;
    }
  }
  state.counters["items/s"] = benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

// The template is built as the call's argument, before the timed loop starts.
void BM_LoadManyPages(benchmark::State &state) { LoadAndFree(state, ManyPagesTemplate(int(state.range(0)))); }
void BM_LoadManyVariables(benchmark::State &state) { LoadAndFree(state, ManyVariablesTemplate(int(state.range(0)))); }
// Each size doubles the one before: if cost grew with the square of the page count, items/s would
// fall to about a quarter from 10,000 to 40,000.
BENCHMARK(BM_LoadManyPages)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadManyVariables)->Arg(20000)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
  qlx::bench::TReportModelRun run(argc, argv);
  if (!run.ArgumentsUnderstood())
    return 2;
  TqlxGZipCompressor compressor(nullptr); // makes gzip the current compressor class
  // Asking for the sizes also builds both cached templates, ahead of the benchmarks.
  std::printf("template: %d objects, %.2f MB plain, %.2f MB gzip\n", kObjects,
              double(PlainTemplate().size()) / (1 << 20), double(PackedTemplate().size()) / (1 << 20));
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
