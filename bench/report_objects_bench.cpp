// Report object benchmark: draws 1,000 mixed line, shape and picture objects
// onto a 96-dpi image canvas of an A4 page, and stores and restores 1,000
// pictures through the picture cache in memory and in files. Prints objects
// per second and, for the cache, MB per second.
#include "bench_run.h"
#include "draw_on_page.h"
#include "report/document/picture_cache.h"
#include "report/objects/line_view.h"
#include "report/objects/picture_view.h"
#include "report/objects/shape_view.h"
#include "startup/startup.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int ObjectCount = 1000;
using qlx::bench::PageHeight;
using qlx::bench::PageWidth;

// A small 24-bit picture with a gradient, as a bitmap file's bytes.
AnsiString PictureBytes(int width, int height, int seed) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(width, height);
  for (int y = 0; y < height; y += 4)
    for (int x = 0; x < width; x += 4)
      bitmap.Canvas()->SetPixels(x, y, TColor(((x * 4 + seed) & 0xFF) | ((y * 4) & 0xFF) << 8));
  TMemoryStream stream;
  bitmap.SaveToStream(stream);
  return stream.TakeBytes();
}

// Lines (straight, diagonal, with arrows), shapes of every kind (filled,
// hatched, double-framed) and stretched or centred pictures, spread over the page.
std::vector<std::unique_ptr<TqlxReportComponent>> MakeObjects() {
  std::mt19937 random(42);
  std::uniform_int_distribution<int> x(0, PageWidth - 120), y(0, PageHeight - 120), size(10, 120);
  const AnsiString picture = PictureBytes(48, 32, 7);
  std::vector<std::unique_ptr<TqlxReportComponent>> objects;
  for (int i = 0; i < ObjectCount; ++i) {
    std::unique_ptr<TqlxReportComponent> object;
    switch (i % 3) {
    case 0: {
      auto line = std::make_unique<TqlxLineView>(nullptr);
      line->SetDiagonal(i % 2 == 0);
      line->SetArrowEnd(i % 4 == 0);
      line->SetArrowSolid(i % 8 == 0);
      line->Frame()->SetWidth(1 + i % 3);
      object = std::move(line);
      break;
    }
    case 1: {
      auto shape = std::make_unique<TqlxShapeView>(nullptr);
      shape->SetShape(TqlxShapeKind(i % 7));
      shape->SetColor(i % 2 ? clYellow : clTransparent);
      shape->SetBrushStyle(i % 5 == 0 ? bsCross : bsSolid);
      shape->Frame()->SetStyle(i % 4 == 0 ? fsDouble : fsSolid);
      object = std::move(shape);
      break;
    }
    default: {
      auto view = std::make_unique<TqlxPictureView>(nullptr);
      TMemoryStream stream(picture);
      view->LoadPictureFromStream(stream, true);
      view->SetCenter(i % 2 == 0);
      view->SetStretched(i % 5 != 0);
      view->Frame()->SetTyp(TqlxFrameTypes{ftLeft, ftRight, ftTop, ftBottom});
      object = std::move(view);
      break;
    }
    }
    object->SetBounds(x(random), y(random), size(random), size(random));
    objects.push_back(std::move(object));
  }
  return objects;
}

void BM_DrawMixedObjects(benchmark::State &state) { qlx::bench::DrawObjectsOnPage(state, MakeObjects()); }
BENCHMARK(BM_DrawMixedObjects)->Unit(benchmark::kMillisecond);

// Stores 1,000 distinct 64 x 64 pictures and restores each one.
void PictureCacheRoundTrip(benchmark::State &state, bool inFiles) {
  std::vector<std::unique_ptr<TqlxPictureView>> views;
  Int64 bytes = 0;
  for (int i = 0; i < ObjectCount; ++i) {
    auto view = std::make_unique<TqlxPictureView>(nullptr);
    TMemoryStream stream(PictureBytes(64, 64, i));
    bytes += stream.Size();
    view->LoadPictureFromStream(stream, true);
    views.push_back(std::move(view));
  }
  TqlxPictureView restored(nullptr);
  for (auto _ : state) {
    TqlxPictureCache cache;
    cache.SetUseFileCache(inFiles);
    for (auto &view : views)
      cache.StorePicture(view.get());
    for (int i = 1; i <= cache.Count(); ++i) {
      restored.SetImageIndex(i);
      cache.RestorePicture(&restored);
    }
    benchmark::DoNotOptimize(restored.Picture()->Width());
  }
  state.counters["pictures/s"] =
      benchmark::Counter(double(views.size()), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["MB/s"] =
      benchmark::Counter(double(bytes) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PictureCacheInMemory(benchmark::State &state) { PictureCacheRoundTrip(state, false); }
BENCHMARK(BM_PictureCacheInMemory)->Unit(benchmark::kMillisecond);

void BM_PictureCacheInFiles(benchmark::State &state) { PictureCacheRoundTrip(state, true); }
BENCHMARK(BM_PictureCacheInFiles)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
  qlx::bench::TReportModelRun run(argc, argv);
  if (!run.ArgumentsUnderstood())
    return 2;
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
