// Drawing a set of report objects onto an A4 page image at 96 dpi, for the
// benchmarks that measure objects drawn per second.
#pragma once

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace qlx::bench {

constexpr int PageWidth = 794, PageHeight = 1123; // A4 at 96 dpi

// Draws every object once per iteration and reports objects/s.
template <class Object>
void DrawObjectsOnPage(benchmark::State &state, const std::vector<std::unique_ptr<Object>> &objects) {
  TBitmap page;
  page.SetPixelFormat(pf32bit);
  page.SetSize(PageWidth, PageHeight);
  TCanvas *canvas = page.Canvas();
  for (auto _ : state) {
    for (auto &object : objects)
      object->Draw(canvas, 1, 1, 0, 0);
    benchmark::DoNotOptimize(canvas->Pixels(PageWidth / 2, PageHeight / 2));
  }
  state.counters["objects/s"] =
      benchmark::Counter(double(objects.size()), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace qlx::bench
