// The design workspace on a page of 2,000 text objects in 20 bands: one full
// paint at 100 % onto an image, and moving 500 selected objects by one grid
// step with the keyboard (band re-assignment included). Prints ms per paint
// and per move; the window stays responsive at 30 ms and 10 ms.
#include "bench_run.h"

#include "designer/workspace/designer_workspace.h"
#include "designer/workspace/workspace_painter.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/qt_surface.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"

#include <QImage>
#include <cstdio>

namespace {

// Builds a large page with no designer or window around it and connects a workspace to it through
// two lists held beside it, the page's objects and the selected ones. The lists are passed by
// address, so the selection filled after SetLists is the one the workspace works on. Each
// benchmark makes its own page before timing, then either paints the workspace onto an image or
// sends it key presses.
struct TLargePage {
  TqlxReport report;
  TqlxReportPage *page = new TqlxReportPage(&report);
  std::vector<TqlxComponent *> objects, selection;
  TqlxDesignerWorkspace workspace;

  TLargePage() {
    page->SetName("Page1");
    page->SetDefaults();
    for (int b = 0; b < 20; ++b) {
      auto *band = new TqlxMasterData(page);
      band->SetName(QString("Band%1").arg(b + 1));
      band->SetBounds(0, b * 60, 718, 40);
      for (int i = 0; i < 100; ++i) {
        auto *memo = new TqlxMemoView(band);
        memo->SetName(QString("Memo%1_%2").arg(b + 1).arg(i + 1));
        memo->SetBounds((i % 10) * 70, (i / 10) * 4, 60, 4);
        memo->SetText(QString("Field %1").arg(i));
      }
    }
    objects = page->AllObjects();
    objects.push_back(&report);
    objects.push_back(page);
    workspace.SetPage(page);
    workspace.SetLists(&objects, &selection);
    workspace.SetShowBandCaptions(true);
    // The side margins leave 794 - 2 * 38 = 718, exactly the width given to the bands.
    workspace.SetPageDimensions(794, 1123, 38, 38, 38, 38);
    for (TqlxComponent *object : objects)
      if (dynamic_cast<TqlxMemoView *>(object) && selection.size() < 500)
        selection.push_back(object);
  }
};

void BM_PaintPage(benchmark::State &state) {
  TLargePage large;
  // Sized from the workspace and allocated once, outside the timing; the canvas over it is made
  // anew for each paint.
  QImage image(large.workspace.WorkspaceWidth(), large.workspace.WorkspaceHeight(), QImage::Format_RGB32);
  for (auto _ : state) {
    TCanvas canvas(MakeImageSurface(&image));
    PaintWorkspace(canvas, large.workspace);
    benchmark::DoNotOptimize(image.bits());
  }
}
BENCHMARK(BM_PaintPage)->Unit(benchmark::kMillisecond);

void BM_MoveSelection(benchmark::State &state) {
  TLargePage large;
  int direction = 1;
  for (auto _ : state) {
    large.workspace.KeyDown(direction > 0 ? Qt::Key_Right : Qt::Key_Left, {ssCtrl, ssShift});
    // Alternates right and left, so the selection is never more than one step from its start,
    // however many iterations run. With a fixed direction it would drift further each time.
    direction = -direction;
  }
}
BENCHMARK(BM_MoveSelection)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
  qlx::bench::TReportModelRun run(argc, argv);
  if (!run.ArgumentsUnderstood())
    return 2;
  qlx::bench::TTimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char *name : {"BM_PaintPage", "BM_MoveSelection"})
    if (auto seconds = reporter.Seconds(name))
      std::printf("%s: %.2f ms\n", name, *seconds * 1000);
  return 0;
}
