// A prepared-page store that only counts what the engine writes (pages, bands
// per page, the texts of one named object), for measuring the engine alone.
#pragma once

#include "report/document/custom_preview_pages.h"
#include "report/objects/memo_view.h"

#include <QString>
#include <vector>

namespace qlx::bench {

class TCountingPages : public TqlxCustomPreviewPages {
public:
  using TqlxCustomPreviewPages::TqlxCustomPreviewPages;

  // The text the object of this name had when its band was last stored.
  QString watchedName, watchedText;
  std::vector<int> bandsPerPage;

  int PageCount() override { return int(bandsPerPage.size()); }
  TqlxReportPage *PageAt(int) override { return nullptr; }
  QSizeF PageSizeAt(int) override { return {}; }
  void Clear() override {
    bandsPerPage.clear();
    CurrentPageIndex = -1;
  }
  void PrepareStorage() override {}
  void RegisterSourcePage(TqlxReportPage *) override {}
  void AddSourceObject(TqlxComponent *) override {}
  void StartPass() override {}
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
  void CachePicture(TqlxPictureView *) override {}
  void CompleteBuild() override {}
  void NextLogicalPage() override {}
  void RestartLogicalNumbering() override {}
  int CurrentPageObjectCount() override { return bandsPerPage.empty() ? 0 : bandsPerPage.back(); }
  void CutObjectsFrom(int) override {}
  void PasteCutObjects(double, double) override {}
  int LastAnchorIndex() override { return -1; }
  void ShiftAnchorsFrom(int, int) override {}
  bool PageHasBand(TqlxComponent *) override { return false; }
  double BottomOfContent(double) override { return 0; }
  void AddAnchor(const QString &) override {}
  int GetAnchorPage(const QString &) override { return 1; }
  void ResizeSourcePage(TqlxReportPage *, double, double) override {}
  void ClearPageCache() override {}
  int LogicalPageNo() override { return CurrentPageIndex + 1; }
  int LogicalTotalPages() override { return 0; }
  void InsertBlankPage(int) override {}
  void RemovePage(int) override {}
  void ReplacePage(int, TqlxReportPage *) override {}
  void PaintPage(int, TCanvas *, double, double, double, double) override {}
  void HitTestPage(int, int, int, TMouseButton, TShiftState, double, double, double, bool, int &, bool) override {}
  void AppendReport(TqlxReport *) override {}
  void LoadFromStream(TStream &, bool) override {}
  void SaveToStream(TStream &) override {}
  bool LoadFromFile(const QString &, bool) override { return false; }
  void SaveToFile(const QString &) override {}
  bool PrintToPrinter() override { return false; }
  bool ExportTo(TqlxCustomExportFilter *) override { return false; }
};

} // namespace qlx::bench
