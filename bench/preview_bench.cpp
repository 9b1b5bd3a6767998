// Preview benchmark: the 100,000-row customer list shown in the preview
// control. Measures the time from the start of the build to the first page
// drawn (the preview shows pages while the engine builds; the build is then
// stopped), and the pages drawn per second when paging through the prepared
// 1,887 pages at 100 % zoom, one synchronous repaint per page.
#include "bench_run.h"
#include "engine_ui/preview/preview.h"
#include "engine_ui/preview/preview_workspace.h"
#include "list_report.h"
#include "report/document/custom_preview_pages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using qlx::bench::TListReport;

double firstPageSeconds = 0;
int pagesDrawn = 0;
int pageCount = 0;

// A preview the size of the preview window's client area, on screen.
struct TShownPreview {
  explicit TShownPreview(TqlxReport &report) {
    preview.resize(803, 584);
    preview.show();
    // Painting starts once the window system has exposed the window.
    for (int i = 0; i < 10 && !preview.windowHandle()->isExposed(); ++i)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    report.SetPreview(&preview);
  }
  TqlxPreview preview;
};

void BM_PreviewFirstPage100k(benchmark::State &state) {
  TListReport list(100000, TListReport::InMemory);
  TShownPreview shown(*list.report);
  for (auto _ : state) {
    QElapsedTimer clock;
    double drawnAt = 0;
    list.report->OnProgress = [&](TqlxReport *report, int kind, int page) {
      // The preview has taken page 1 when the engine reports page 2.
      if (kind != 0 || page != 2 || drawnAt > 0)
        return;
      shown.preview.Workspace()->viewport()->repaint();
      drawnAt = clock.nsecsElapsed() / 1e9;
      report->SetTerminated(true);
    };
    clock.start();
    list.report->Prepare(true);
    state.SetIterationTime(drawnAt);
    firstPageSeconds = drawnAt;
  }
  list.report->OnProgress = nullptr;
  list.report->SetPreview(nullptr);
}

void BM_PreviewPaging1887(benchmark::State &state) {
  TListReport list(100000, TListReport::InMemory);
  if (!list.report->Prepare(true)) {
    state.SkipWithError("the report did not build");
    return;
  }
  TShownPreview shown(*list.report);
  shown.preview.SetZoom(1);
  pageCount = shown.preview.PageCount();
  QWidget *viewport = shown.preview.Workspace()->viewport();
  for (auto _ : state) {
    for (int page = 1; page <= pageCount; ++page) {
      shown.preview.GoToPage(page);
      viewport->repaint();
    }
    pagesDrawn = pageCount;
  }
  state.counters["pages"] = pageCount;
  list.report->SetPreview(nullptr);
}

BENCHMARK(BM_PreviewFirstPage100k)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_PreviewPaging1887)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  qlx::StartupAll();
  qlx::bench::TTimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const std::optional<double> paging = reporter.Seconds("BM_PreviewPaging1887");
  const double pagesPerSecond = paging && *paging > 0 ? pagesDrawn / *paging : 0;
  std::printf("\nfirst page drawn after %.3f s of the build (target 0.2 s): %s\n", firstPageSeconds,
              firstPageSeconds > 0 && firstPageSeconds <= 0.2 ? "met" : "MISSED");
  std::printf("paging through %d pages at 100 %%: %.0f pages/s (target 200): %s\n", pageCount, pagesPerSecond,
              pagesPerSecond >= 200 ? "met" : "MISSED");
  qlx::ShutdownAll();
  benchmark::Shutdown();
  return 0;
}
