// PDF export benchmark: 1,887 list pages (53 rows of three text objects, a
// header and a rule each, 100,000 rows in all) written by the PDF writer,
// compressed with fonts embedded, and the same pages drawn through our canvas
// onto Qt's QPdfWriter. Prints pages/s, MB/s and the file size of both.
#include "bench_run.h"
#include "export/pdf/pdf_file.h"
#include "export/pdf/pdf_page.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/qt_surface.h"
#include "platform/rtl/streams.h"
#include "report/objects/line_view.h"
#include "report/objects/memo_view.h"

#include <QBuffer>
#include <QPdfWriter>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Times two ways of turning the same in-memory pages of view objects into a PDF held in memory.
// MakePages builds the pages, ListPages keeps them and hands the same list to both benchmarks, and
// main asks for them before the run. Each benchmark leaves its output size in a global, which main
// reads afterwards and combines with the time the reporter recorded.
constexpr int Rows = 100000;
constexpr int RowsPerPage = 53;
// Rounds up so that a partly filled last page counts: (100,000 + 52) / 53 gives 1,887.
constexpr int Pages = (Rows + RowsPerPage - 1) / RowsPerPage; // 1,887

struct TListPage {
  std::vector<std::unique_ptr<TqlxView>> objects;
};

// The memo is created without a parent, so the returned pointer is what keeps it alive.
std::unique_ptr<TqlxMemoView> Text(const QString &text, double left, double top, double width, bool right = false) {
  auto memo = std::make_unique<TqlxMemoView>(nullptr);
  memo->SetBounds(left, top, width, 18);
  memo->Font()->SetName("Arial");
  memo->Font()->SetSize(10);
  memo->Memo()->SetText(text);
  if (right)
    memo->SetHAlign(haRight);
  return memo;
}

std::vector<TListPage> MakePages() {
  std::vector<TListPage> pages(Pages);
  for (int p = 0; p < Pages; ++p) {
    TListPage &page = pages[std::size_t(p)];
    page.objects.push_back(Text(QStringLiteral("Customer list, page %1").arg(p + 1), 38, 38, 400));
    auto rule = std::make_unique<TqlxLineView>(nullptr);
    rule->SetBounds(38, 60, 718, 0);
    page.objects.push_back(std::move(rule));
    for (int r = 0; r < RowsPerPage; ++r) {
      const int row = p * RowsPerPage + r;
      // Reached only on the last page, which starts at row 1,886 * 53 = 99,958 and so stops after
      // 42 rows.
      if (row >= Rows)
        break;
      // Rows are 19 apart and their texts 18 high, so they do not overlap; the last row of a full
      // page starts at 70 + 52 * 19 = 1058.
      const double top = 70 + r * 19;
      page.objects.push_back(Text(QString::number(row + 1), 38, top, 80, true));
      page.objects.push_back(Text(QStringLiteral("Customer name %1").arg(row * 7 % 100000), 130, top, 400));
      // The second number is padded to two digits: row 7 gives 91 and 07, hence "91.07".
      page.objects.push_back(Text(QStringLiteral("%1.%2").arg(row * 13 % 100000).arg(row % 100, 2, 10, QChar('0')),
                                  540, top, 120, true));
    }
  }
  return pages;
}

const std::vector<TListPage> &ListPages() {
  static const std::vector<TListPage> pages = MakePages();
  return pages;
}

// Size in bytes of the last document each benchmark wrote; zero until that benchmark has run.
double writerBytes = 0, qtBytes = 0;

void BM_PdfWriter(benchmark::State &state) {
  const auto &pages = ListPages();
  for (auto _ : state) {
    // A new file per iteration, so the time covers creating, filling and saving a whole document.
    TqlxPDFFile file(false, {});
    file.EmbeddedFonts = true;
    file.NewDocumentID();
    for (const TListPage &page : pages) {
      TqlxPDFPage *pdfPage = file.AddPage(nullptr);
      for (const auto &object : page.objects)
        pdfPage->AddObject(object.get());
    }
    TMemoryStream out;
    file.SaveToStream(out);
    writerBytes = double(out.Size());
  }
  state.counters["pages/s"] = benchmark::Counter(double(Pages), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PdfWriter)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_QPdfWriterCanvas(benchmark::State &state) {
  const auto &pages = ListPages();
  for (auto _ : state) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 96 dpi A4 is about 794 units wide, which matches the layout's 38 + 718 + 38, so the
    // objects can be drawn at scale 1.
    writer.setResolution(96);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    {
      // The inner scope destroys the canvas before the buffer is measured; the document is
      // complete only once painting has ended.
      TCanvas canvas(std::make_unique<TQtSurface>(&writer, TQtSurface::CapsOf(writer, true)));
      for (std::size_t p = 0; p < pages.size(); ++p) {
        // A new page under the same painter: ending the painter ends the document.
        if (p > 0)
          writer.newPage();
        for (const auto &object : pages[p].objects)
          object->Draw(&canvas, 1, 1, 0, 0);
      }
    }
    qtBytes = double(buffer.size());
  }
  state.counters["pages/s"] = benchmark::Counter(double(Pages), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_QPdfWriterCanvas)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv) {
  qlx::bench::TReportModelRun run(argc, argv);
  if (!run.ArgumentsUnderstood())
    return 2;
  qlx::bench::TTimesReporter reporter;
  ListPages();
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Prints nothing when the reporter has no time under that name. The single iteration writes all
  // pages, so 0.5 s would show as 3,774 pages/s. MB means 1,000,000 bytes here.
  auto print = [&](const char *name, const char *label, double bytes) {
    if (auto seconds = reporter.Seconds(name))
      std::printf("%-22s %8.0f pages/s  %7.2f MB/s  %7.2f MB\n", label, Pages / *seconds, bytes / 1e6 / *seconds,
                  bytes / 1e6);
  };
  std::printf("\n%d pages (peer target: 2,500 pages/s, file no larger than 7.2 MB)\n", Pages);
  print("BM_PdfWriter", "PDF writer", writerBytes);
  print("BM_QPdfWriterCanvas", "canvas on QPdfWriter", qtBytes);
  return 0;
}
