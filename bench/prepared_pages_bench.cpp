// Prepared-pages benchmark: the list report of 100,000 rows (id, name, city,
// amount in a 4-column band, 53 rows a page, a page header with a title, the
// page number and column captions) stored page by page through the store's
// building operations, as the engine does; peak memory of that build with the
// store's swapping at its defaults; and the .qp3 save of the built store
// against the bare XML write of the same document.
#include "bench_run.h"
#include "engine/prepared/preview_pages.h"
#include "report/data/report_options.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"

#include <QFile>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int kRows = 100000;
constexpr int kRowsPerPage = 53;

// A kilobyte figure of /proc/self/status ("VmRSS", "VmHWM"); 0 when unknown.
long StatusKilobytes(const char *key) {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly))
    return 0;
  for (const QByteArray &line : status.readAll().split('\n'))
    if (line.startsWith(key))
      return line.mid(int(qstrlen(key)) + 1).trimmed().split(' ').value(0).toLong();
  return 0;
}

// The list report's template and a store built from it.
class TListReport {
public:
  explicit TListReport(bool swapping) {
    report_.EngineOptions().SetUseFileCache(swapping);
    page_ = new TqlxReportPage(&report_);
    page_->SetName("Page1");
    page_->SetLeftMargin(10);
    page_->SetRightMargin(10);
    page_->SetTopMargin(10);
    page_->SetBottomMargin(10);
    header_ = new TqlxPageHeader(page_);
    header_->SetName("PageHeader1");
    header_->SetBounds(0, 0, 718, 60);
    pageNumber_ = Memo(header_, "PageNumber", 500, 0, 218);
    Memo(header_, "Title", 0, 0, 400)->SetText("List of amounts");
    const char *captions[] = {"id", "name", "city", "amount"};
    band_ = new TqlxMasterData(page_);
    band_->SetName("MasterData1");
    band_->SetBounds(0, 60, 718, 18.9);
    for (int c = 0; c < 4; ++c) {
      Memo(header_, QString("Caption%1").arg(c + 1), 179.5 * c, 40, 179.5)->SetText(captions[c]);
      cells_[c] = Memo(band_, QString("Cell%1").arg(c + 1), 179.5 * c, 0, 179.5);
    }
  }

  TqlxPreviewPages &Pages() { return static_cast<TqlxPreviewPages &>(*report_.PreviewPages()); }

  void Build() {
    TqlxPreviewPages &pages = Pages();
    pages.Clear();
    pages.PrepareStorage();
    pages.RegisterSourcePage(page_);
    pages.StartPass();
    const int pageCount = (kRows + kRowsPerPage - 1) / kRowsPerPage;
    for (int row = 0; row < kRows; ++row) {
      if (row % kRowsPerPage == 0) {
        pages.AppendPage(page_);
        pageNumber_->SetText(QString("Page %1 of %2").arg(row / kRowsPerPage + 1).arg(pageCount));
        pages.AppendObject(header_);
      }
      cells_[0]->SetText(QString::number(row));
      cells_[1]->SetText(QString("Name %1").arg(row));
      cells_[2]->SetText(QString("City %1").arg(row % 100));
      cells_[3]->SetText(QString::number(row * 1.0, 'f', 2));
      band_->SetTop(60 + 18.9 * (row % kRowsPerPage));
      pages.AppendObject(band_);
    }
    pages.CompleteBuild();
  }

private:
  TqlxMemoView *Memo(TqlxComponent *parent, const QString &name, double left, double top, double width) {
    auto *memo = new TqlxMemoView(parent);
    memo->SetName(name);
    memo->SetBounds(left, top, width, 18.9);
    memo->Font()->SetName("Liberation Sans");
    memo->Font()->SetSize(9);
    return memo;
  }

  TqlxReport report_;
  TqlxReportPage *page_;
  TqlxPageHeader *header_;
  TqlxMemoView *pageNumber_;
  TqlxMasterData *band_;
  TqlxMemoView *cells_[4];
};

// Runs first, while the process has not yet held a large store: the peak
// resident memory it adds is the build's.
void BM_BuildWithSwapping(benchmark::State &state) {
  const long before = StatusKilobytes("VmRSS:");
  for (auto _ : state) {
    TListReport list(true);
    list.Build();
    benchmark::DoNotOptimize(list.Pages().PageCount());
  }
  state.counters["rows/s"] = benchmark::Counter(double(kRows), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["peak MB"] = double(StatusKilobytes("VmHWM:") - before) / 1024;
}
BENCHMARK(BM_BuildWithSwapping)->Unit(benchmark::kMillisecond)->Iterations(1);

TListReport &BuiltInMemory() {
  static std::unique_ptr<TListReport> list = [] {
    auto built = std::make_unique<TListReport>(false);
    built->Build();
    return built;
  }();
  return *list;
}

void BM_BuildInMemory(benchmark::State &state) {
  for (auto _ : state) {
    TListReport list(false);
    list.Build();
    benchmark::DoNotOptimize(list.Pages().PageCount());
  }
  state.counters["rows/s"] = benchmark::Counter(double(kRows), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BuildInMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

void SaveAndCount(benchmark::State &state, const std::function<void(TStream &)> &write) {
  Int64 bytes = 0;
  for (auto _ : state) {
    TMemoryStream stream;
    write(stream);
    bytes = stream.Size();
  }
  state.counters["MB/s"] = benchmark::Counter(double(bytes) / (1 << 20), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["MB"] = double(bytes) / (1 << 20);
}

void BM_SaveQp3(benchmark::State &state) {
  TqlxPreviewPages &pages = BuiltInMemory().Pages();
  SaveAndCount(state, [&](TStream &stream) { pages.SaveToStream(stream); });
}
BENCHMARK(BM_SaveQp3)->Unit(benchmark::kMillisecond);

void BM_BareXMLWrite(benchmark::State &state) {
  TqlxPreviewPages &pages = BuiltInMemory().Pages();
  SaveAndCount(state, [&](TStream &stream) { pages.Document().SaveToStream(stream); });
}
BENCHMARK(BM_BareXMLWrite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
  qlx::bench::TReportModelRun run(argc, argv);
  if (!run.ArgumentsUnderstood())
    return 2;
  qlx::bench::TTimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto save = reporter.Seconds("BM_SaveQp3"), bare = reporter.Seconds("BM_BareXMLWrite");
  if (save && bare)
    std::printf(".qp3 save against the bare XML write: %.2f of its speed (target: at least 0.50)\n", *bare / *save);
  return 0;
}
