// Barcode benchmark: 10,000 barcode objects (EAN-13 with its digits and a
// 20-character Code 128, alternating) drawn at 100 % onto A4 page images as the
// preview draws them, 30 labels to a page. Prints objects per second; the aim
// is 10,000 objects/s, a page of 30 labels in 3 ms.
#include "bench_run.h"
#include "draw_on_page.h"
#include "objects/barcode/barcode_view.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int ObjectCount = 10000;

std::vector<std::unique_ptr<TqlxBarCodeView>> MakeLabels() {
  std::vector<std::unique_ptr<TqlxBarCodeView>> labels;
  for (int i = 0; i < ObjectCount; ++i) {
    auto view = std::make_unique<TqlxBarCodeView>(nullptr);
    const int slot = i % 30;
    view->SetBounds(20 + (slot % 3) * 250, 20 + (slot / 3) * 110, 150, 80);
    if (i % 2 == 0) {
      view->SetBarType(bcCodeEAN13);
      view->SetCalcCheckSum(true);
      view->SetText(QString::number(400638133000LL + i));
    } else {
      view->SetBarType(bcCode128B);
      view->SetText(QString("LABEL-%1-ABCDEFGHIJ").arg(i, 4, 10, QChar('0')).left(20));
    }
    labels.push_back(std::move(view));
  }
  return labels;
}

void BM_DrawBarcodeLabels(benchmark::State &state) { qlx::bench::DrawObjectsOnPage(state, MakeLabels()); }
BENCHMARK(BM_DrawBarcodeLabels)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
  qlx::bench::TReportModelRun run(argc, argv);
  if (!run.ArgumentsUnderstood())
    return 2;
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
