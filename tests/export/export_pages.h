// Drives an export filter over stand-alone pages the way the prepared pages
// do: the start, then per page its objects between page start and end, then
// the finish.
#pragma once

#include "report/document/export_filter.h"
#include "report/objects/report_page.h"

#include <gtest/gtest.h>

namespace qlx::test {

template <class PageList>
::testing::AssertionResult ExportPages(TqlxCustomExportFilter &filter, const PageList &pages) {
  if (!filter.BeginExport())
    return ::testing::AssertionFailure() << "the filter refused to start";
  for (int i = 0; i < int(pages.size()); ++i) {
    TqlxReportPage *page = pages[std::size_t(i)].get();
    filter.BeginPage(page, i);
    for (TqlxComponent *object : page->AllObjects())
      if (object != page)
        filter.ExportView(object);
    filter.EndPage(page, i);
  }
  filter.EndExport();
  return ::testing::AssertionSuccess();
}

} // namespace qlx::test
