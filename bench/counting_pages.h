// A prepared-page store that only counts what the engine writes (pages, bands
// per page, the texts of one named object), for measuring the engine alone.
#pragma once

#include "../tests/support/null_preview_pages.h"
#include "report/objects/memo_view.h"

#include <QString>
#include <vector>

namespace qlx::bench {

class TCountingPages : public qlx::test::TNullPreviewPages {
public:
  using qlx::test::TNullPreviewPages::TNullPreviewPages;

  // The text the object of this name had when its band was last stored.
  QString watchedName, watchedText;
  std::vector<int> bandsPerPage;

  int PageCount() override { return int(bandsPerPage.size()); }
  void Clear() override {
    bandsPerPage.clear();
    CurrentPageIndex = -1;
  }
  void DropFirstPassPages() override { Clear(); }
  void AppendPage(TqlxReportPage *) override {
    bandsPerPage.push_back(0);
    CurrentPageIndex = PageCount() - 1;
  }
  void AppendObject(TqlxComponent *band) override {
    ++bandsPerPage.back();
    for (TqlxComponent *object : band->Objects())
      if (object->Name() == watchedName)
        watchedText = static_cast<TqlxCustomMemoView *>(object)->Text();
  }
  int CurrentPageObjectCount() override { return bandsPerPage.empty() ? 0 : bandsPerPage.back(); }
};

} // namespace qlx::bench
