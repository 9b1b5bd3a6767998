// The customer-list report of the engine and preview benchmarks
// (list_report/customers.qx3: a page header with title, page numbers and
// captions, a four-column detail band in Liberation Sans 9 pt, 0.5 cm rows on
// A4 with 1 cm margins, a summary with the total amount), run over an in-memory
// data set of any number of rows.
#pragma once

#include "bench_paths.h"
#include "counting_pages.h"
#include "report/data/data_set.h"
#include "report/data/report_data_sets.h"
#include "report/data/report_options.h"
#include "report/document/report.h"
#include "report/objects/bands.h"

#include <memory>

namespace qlx::bench {

inline const QString kCities[] = {"Amsterdam", "Berlin", "Copenhagen", "Dublin", "Lisbon",
                           "Madrid",    "Paris",  "Prague",     "Rome",   "Vienna"};

// The report over rows i = 1..rows: id i, name "Customer i", a city, amount (i
// * 37 mod 10000) / 100. With counting, the engine writes into a store that
// only counts; otherwise into the prepared-page store of the program.
struct TListReport {
  enum TStore { CountingStore, InMemory, Swapping };
  TListReport(int rows, TStore store) : pagesClass(PreviewPagesClass()), outlineClass(OutlineClass()) {
    const bool counting = store == CountingStore;
    if (counting) {
      SetPreviewPagesClass([](TqlxReport *report) -> std::unique_ptr<TqlxCustomPreviewPages> {
        return std::make_unique<TCountingPages>(report);
      });
      SetOutlineClass(nullptr);
    }
    report = std::make_unique<TqlxReport>(nullptr);
    if (!report->LoadFromFile(QString::fromUtf8(paths::kListTemplate), true))
      std::fprintf(stderr, "the template %s cannot be loaded\n", paths::kListTemplate);
    report->EngineOptions().SetNewSilentMode(simSilent);
    report->EngineOptions().SetDestroyForms(false);
    report->EngineOptions().SetUseFileCache(store == Swapping);
    customers.SetUserName("Customers");
    customers.SetRangeEnd(reCount);
    customers.SetRangeEndCount(rows);
    customers.OnGetValue = [this](const QString &field, Variant &value) {
      const int i = customers.RecNo() + 1;
      if (field == u"id")
        value = Variant(i);
      else if (field == u"name")
        value = Variant(QLatin1String("Customer ") + QString::number(i));
      else if (field == u"city")
        value = Variant(kCities[i % 10]);
      else
        value = Variant(double(i * 37 % 10000) / 100.0);
    };
    // The template names a data set the host provides: here the rows made above.
    report->DataSets().Clear();
    report->DataSets().AddDataSet(&customers);
    static_cast<TqlxDataBand *>(report->FindObject("MasterData1"))->SetDataSet(&customers);
    if (auto *pages = Counting())
      pages->watchedName = "Sum";
  }
  ~TListReport() {
    report.reset();
    SetPreviewPagesClass(pagesClass);
    SetOutlineClass(outlineClass);
  }
  TCountingPages *Counting() { return dynamic_cast<TCountingPages *>(report->PreviewPages()); }

  TqlxPreviewPagesClass pagesClass;
  TqlxOutlineClass outlineClass;
  TqlxUserDataSet customers{nullptr};
  std::unique_ptr<TqlxReport> report;
};

} // namespace qlx::bench
