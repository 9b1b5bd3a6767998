// A small template and helpers that build prepared pages by calling the
// store's building operations directly, as the engine does, without an engine.
#pragma once

#include "engine/prepared/preview_pages.h"
#include "report/document/compressor.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"

#include <QString>
#include <memory>

namespace qlx::test {

// A report with one A4 page (margins 10 mm): a page header "PageHeader1"
// holding "HeaderMemo", a master band "MasterData1" (top 40, height 20)
// holding "Memo1" (left 10, width 100) and a page footer "PageFooter1".
class TPreparedFixture {
public:
  TPreparedFixture();

  TqlxPreviewPages &Pages() { return static_cast<TqlxPreviewPages &>(*report.PreviewPages()); }
  // Registers the page, then builds count pages, each with the header, rows
  // bands "Row <page>.<row>" one under the other, and the footer.
  void Build(int count, int rows = 2);
  // Starts a page and stores the band with Memo1 reading text at top.
  void AppendRow(const QString &text, double top);

  TqlxReport report;
  TqlxReportPage *page;
  TqlxPageHeader *header;
  TqlxMemoView *headerMemo;
  TqlxMasterData *band;
  TqlxMemoView *memo;
  TqlxPageFooter *footer;
};

// The gzip compressor class for the life of the guard, as the program has it.
class TScopedCompressor {
public:
  TScopedCompressor() : previous_(CompressorClass()) { SetCompressorClass(&TqlxGZipCompressor::StaticClassInfo()); }
  ~TScopedCompressor() { SetCompressorClass(previous_); }
  TScopedCompressor(const TScopedCompressor &) = delete;
  TScopedCompressor &operator=(const TScopedCompressor &) = delete;

private:
  const TClassInfo *previous_;
};

} // namespace qlx::test
