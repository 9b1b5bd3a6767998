// grid_export_bench: a 100,000-row list (2,000 pages of 50 rows of four text
// objects, a number among them) exported through the export grid to the XML
// spreadsheet, to an .xlsx workbook and to one HTML file; prints report rows
// and megabytes written per second of each, and the .xlsx export's time
// against the XML spreadsheet's (target: at most 1.5 times).
#include "bench_run.h"

#include "export/html/html_export.h"
#include "export/xlsx/xls_export.h"
#include "export/xml_spreadsheet/xml_export.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Sends the same generated list through three export filters by way of one routine, ExportList,
// which refills a single page's objects for every page and hands them to the filter. Each
// benchmark writes into its own temporary directory and leaves the size of its file in a shared
// variable. The rate counters and the lines printed by main both use that size, so main prints
// only after the benchmarks have run.
constexpr int RowsPerPage = 50;
constexpr int PageCount = 2000;
constexpr int Rows = RowsPerPage * PageCount;

// One page whose objects get each page's texts, as the prepared pages hand
// out their page objects one after another.
struct TListPage {
  TListPage() : page(nullptr) {
    for (int row = 0; row < RowsPerPage; ++row)
      for (int column = 0; column < 4; ++column) {
        auto *memo = new TqlxMemoView(&page); // the page owns it
        memo->SetParent(&page);
        // Cells touch without gaps, so neighbours share their edges: row 0 spans 40 to 58 and row
        // 49 spans 922 to 940.
        memo->SetBounds(column * 120, 40 + row * 18, 120, 18);
        memo->Frame()->SetTyp({ftLeft, ftRight, ftTop, ftBottom});
        if (column == 2) {
          // Only the third column is numeric; its two decimals agree with the text that Fill
          // writes there.
          memo->DisplayFormat()->SetKind(fkNumeric);
          memo->DisplayFormat()->SetFormatStr("%2.2f");
          memo->SetHAlign(haRight);
        }
        cells.push_back(memo);
      }
  }
  void Fill(int pageIndex) {
    for (int row = 0; row < RowsPerPage; ++row) {
      // Row number over the whole list. Page 3, row 7 gives n = 157, hence the texts 158,
      // "Customer 157 & Sons", 196.25 and "Street 157" above "Town 51".
      const int n = pageIndex * RowsPerPage + row;
      cells[std::size_t(row * 4)]->SetText(QString::number(n + 1));
      // The ampersand has to be escaped in XML and HTML, so the exports do that work on every row.
      // Names repeat after 977 rows.
      cells[std::size_t(row * 4 + 1)]->SetText(QStringLiteral("Customer %1 & Sons").arg(n % 977));
      cells[std::size_t(row * 4 + 2)]->SetText(QString::number((n % 10007) * 1.25, 'f', 2));
      cells[std::size_t(row * 4 + 3)]->SetText(QStringLiteral("Street %1\r\nTown %2").arg(n % 311).arg(n % 53));
    }
  }
  TqlxReportPage page;
  // In row order, four to a row: row 3, column 2 is cells[14]. Fill relies on this order.
  std::vector<TqlxMemoView *> cells;
};

// Bytes of the last file each benchmark wrote.
double xmlFileBytes = 0, xlsxFileBytes = 0, htmlFileBytes = 0;

// Pages go strictly one after another between BeginExport and EndExport. The objects are reused,
// so a filter has to take a page's texts before the next Fill overwrites them. Filling is part of
// the measured time.
void ExportList(TqlxCustomExportFilter &filter, TListPage &list) {
  filter.SetShowProgress(false);
  filter.BeginExport();
  for (int p = 0; p < PageCount; ++p) {
    list.Fill(p);
    filter.BeginPage(&list.page, p);
    for (TqlxMemoView *memo : list.cells)
      filter.ExportView(memo);
    filter.EndPage(&list.page, p);
  }
  filter.EndExport();
}

void SetRateCounters(benchmark::State &state, double fileBytes) {
  // This kind of counter multiplies the value by the iterations and divides by the time: three
  // exports of 100,000 rows in 6 seconds give 50,000 rows/s.
  state.counters["rows/s"] = benchmark::Counter(double(Rows), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["MB/s"] = benchmark::Counter(fileBytes / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_XmlSpreadsheetExport(benchmark::State &state) {
  TListPage list;
  QTemporaryDir dir;
  for (auto _ : state) {
    TqlxXMLExport filter(TqlxCustomExportFilter::Unregistered{});
    filter.SetFileName(dir.filePath("list.xls"));
    ExportList(filter, list);
    // Read after ExportList has returned, so EndExport has already run. Every iteration exports
    // the same rows, so the last size serves for all of them.
    xmlFileBytes = double(QFileInfo(filter.FileName()).size());
  }
  SetRateCounters(state, xmlFileBytes);
}
// A fixed count of three, instead of letting the library choose one from the running time.
BENCHMARK(BM_XmlSpreadsheetExport)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_XlsxExport(benchmark::State &state) {
  TListPage list;
  QTemporaryDir dir;
  for (auto _ : state) {
    TqlxXLSExport filter(TqlxCustomExportFilter::Unregistered{});
    filter.SetFileName(dir.filePath("list.xlsx"));
    ExportList(filter, list);
    xlsxFileBytes = double(QFileInfo(filter.FileName()).size());
  }
  SetRateCounters(state, xlsxFileBytes);
}
BENCHMARK(BM_XlsxExport)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HtmlExport(benchmark::State &state) {
  TListPage list;
  QTemporaryDir dir;
  for (auto _ : state) {
    TqlxHTMLExport filter(TqlxCustomExportFilter::Unregistered{});
    filter.SetFileName(dir.filePath("list.html"));
    ExportList(filter, list);
    htmlFileBytes = double(QFileInfo(filter.FileName()).size());
  }
  SetRateCounters(state, htmlFileBytes);
}
BENCHMARK(BM_HtmlExport)->Unit(benchmark::kMillisecond)->Iterations(3);

void PrintRates(const qlx::bench::TTimesReporter &reporter, const char *benchmark, const char *what,
                double fileBytes) {
  // Prints nothing for a benchmark that has no time. Megabytes are millions of bytes here, as in
  // the counters.
  if (auto seconds = reporter.Seconds(benchmark))
    std::printf("%s of %d report rows: %.0f rows/s, %.1f MB/s (%.1f MB file)\n", what, Rows, Rows / *seconds,
                fileBytes / 1e6 / *seconds, fileBytes / 1e6);
}

} // namespace

int main(int argc, char **argv) {
  qlx::bench::TReportModelRun run(argc, argv);
  if (!run.ArgumentsUnderstood())
    return 2;
  qlx::bench::TTimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRates(reporter, "BM_XmlSpreadsheetExport", "XML spreadsheet export", xmlFileBytes);
  PrintRates(reporter, "BM_XlsxExport", ".xlsx export", xlsxFileBytes);
  PrintRates(reporter, "BM_HtmlExport", "HTML export (one file)", htmlFileBytes);
  const auto xml = reporter.Seconds("BM_XmlSpreadsheetExport"), xlsx = reporter.Seconds("BM_XlsxExport");
  // The ratio needs both times, so the line is left out when only one of the two exports ran. 1.2
  // s against 1.0 s prints 1.20.
  if (xml && xlsx)
    std::printf(".xlsx export against the XML spreadsheet export: %.2f times its time (target: at most 1.50)\n",
                *xlsx / *xml);
  return 0;
}
