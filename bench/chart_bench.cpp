// Chart benchmark: a line chart bound to a 100,000-row data set, its values
// collected by FetchData, then filled and drawn at 100 % onto an A4 page
// image; and a page of four charts of 1,000 points each (line, bar, area,
// point) drawn as the preview draws pages. Aims: collecting at least
// 1,000,000 values/s; filling and drawing the 100,000-point chart in 100 ms;
// the four-chart page in 20 ms.
#include "bench_run.h"
#include "draw_on_page.h"
#include "objects/chart/chart_view.h"
#include "platform/chart/chart.h"
#include "report/data/data_set.h"
#include "report/data/report_data_sets.h"
#include "report/document/report.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int Rows = 100000;

struct TBoundChart {
  TqlxReport report;
  TqlxUserDataSet *data = nullptr;
  TqlxChartView *view = nullptr;

  TBoundChart() {
    report.SetScriptLanguage("PascalScript");
    report.ScriptText()->SetText("begin end.");
    report.CompileScript();
    data = new TqlxUserDataSet(&report);
    data->SetUserName("Points");
    data->Fields()->SetText("Value");
    report.DataSets().AddDataSet(data);
    data->OnCheckEOF = [this](TqlxDataSet *sender, bool &eof) { eof = sender->RecNo() >= Rows; };
    data->OnGetValue = [this](const QString &, Variant &value) { value = Variant((data->RecNo() * 37) % 1000); };
    view = new TqlxChartView(&report);
    view->SetBounds(20, 20, 700, 400);
    view->Chart()->CreateSeries(TLineSeries::StaticClassInfo());
    TqlxSeriesItem *item = view->SeriesData()->Add();
    item->SetDataSetName("Points");
    item->SetSource(1, "Points.\"Value\"");
  }
};

void BM_CollectFromDataSet(benchmark::State &state) {
  TBoundChart chart;
  for (auto _ : state) {
    chart.view->FetchData();
    benchmark::DoNotOptimize(chart.view->SeriesData()->Items(0)->Values(1).size());
  }
  state.counters["values/s"] = benchmark::Counter(double(Rows), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CollectFromDataSet)->Unit(benchmark::kMillisecond);

void BM_FillAndDraw100000Points(benchmark::State &state) {
  TBoundChart chart;
  chart.view->FetchData();
  TBitmap page;
  page.SetPixelFormat(pf32bit);
  page.SetSize(qlx::bench::PageWidth, qlx::bench::PageHeight);
  for (auto _ : state) {
    chart.view->Draw(page.Canvas(), 1, 1, 0, 0);
    benchmark::DoNotOptimize(page.Canvas()->Pixels(300, 200));
  }
}
BENCHMARK(BM_FillAndDraw100000Points)->Unit(benchmark::kMillisecond);

void BM_PageOfFourCharts(benchmark::State &state) {
  std::vector<std::unique_ptr<TqlxChartView>> charts;
  const TClassInfo *kinds[] = {&TLineSeries::StaticClassInfo(), &TBarSeries::StaticClassInfo(),
                               &TAreaSeries::StaticClassInfo(), &TPointSeries::StaticClassInfo()};
  QString values;
  for (int i = 0; i < 1000; ++i)
    values += (i ? ";" : "") + QString::number((i * 53) % 400);
  for (int c = 0; c < 4; ++c) {
    auto view = std::make_unique<TqlxChartView>(nullptr);
    view->SetBounds(20 + (c % 2) * 380, 20 + (c / 2) * 520, 360, 500);
    view->Chart()->CreateSeries(*kinds[c]);
    TqlxSeriesItem *item = view->SeriesData()->Add();
    item->SetDataType(dtFixedData);
    item->SetSource(1, values);
    view->FetchData();
    charts.push_back(std::move(view));
  }
  qlx::bench::DrawObjectsOnPage(state, charts);
}
BENCHMARK(BM_PageOfFourCharts)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
  qlx::bench::TReportModelRun run(argc, argv);
  if (!run.ArgumentsUnderstood())
    return 2;
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
