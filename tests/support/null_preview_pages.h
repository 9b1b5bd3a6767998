// A prepared-page store that keeps nothing: the base of the stand-in stores of
// tests and benchmarks, which override only what they watch or keep.
#pragma once

#include "report/document/custom_preview_pages.h"

#include <QSizeF>

namespace qlx::test {

// Implements the page store interface with fixed answers: commands do nothing, and queries report
// an empty store. No call changes what a later one returns, so the methods need no order among
// themselves. A derived class overrides the calls it wants to observe, and should override related
// queries together so that their answers agree.
class TNullPreviewPages : public TqlxCustomPreviewPages {
public:
  using TqlxCustomPreviewPages::TqlxCustomPreviewPages;

  int PageCount() override { return 0; }
  TqlxReportPage *PageAt(int) override { return nullptr; }
  QSizeF PageSizeAt(int) override { return {}; }
  void Clear() override {}
  void PrepareStorage() override {}
  void RegisterSourcePage(TqlxReportPage *) override {}
  void AddSourceObject(TqlxComponent *) override {}
  void StartPass() override {}
  void DropFirstPassPages() override {}
  // The page is neither stored nor deleted here, so this call takes over no ownership.
  void AppendPage(TqlxReportPage *) override {}
  void AppendObject(TqlxComponent *) override {}
  void CachePicture(TqlxPictureView *) override {}
  void CompleteBuild() override {}
  void NextLogicalPage() override {}
  void RestartLogicalNumbering() override {}
  int CurrentPageObjectCount() override { return 0; }
  void CutObjectsFrom(int) override {}
  void PasteCutObjects(double, double) override {}
  QPointF CutOrigin() override { return {}; }
  // Indexes count from 0, so -1 stands for no anchor and agrees with AnchorCount.
  int LastAnchorIndex() override { return -1; }
  void ShiftAnchorsFrom(int, int) override {}
  int AnchorCount() const override { return 0; }
  void MoveAnchorsFrom(int, int) override {}
  bool PageHasBand(TqlxComponent *) override { return false; }
  double BottomOfContent(double) override { return 0; }
  void AddAnchor(const QString &) override {}
  // Gives page 1 for any name, even one passed to AddAnchor before.
  int GetAnchorPage(const QString &) override { return 1; }
  void ResizeSourcePage(TqlxReportPage *, double, double) override {}
  void ClearPageCache() override {}
  // The one answer taken from state: CurrentPageIndex 0 gives 1, and 4 gives 5.
  // RestartLogicalNumbering does not affect it.
  int LogicalPageNo() override { return CurrentPageIndex + 1; }
  int LogicalTotalPages() override { return 0; }
  void InsertBlankPage(int) override {}
  void RemovePage(int) override {}
  void ReplacePage(int, TqlxReportPage *) override {}
  void PaintPage(int, TCanvas *, double, double, double, double) override {}
  // The int taken by reference is not written, so the caller keeps the value it had before the
  // call.
  void HitTestPage(int, int, int, TMouseButton, TShiftState, double, double, double, bool, int &, bool) override {}
  void AppendReport(TqlxReport *) override {}
  // Reads nothing, so the stream's position does not move.
  void LoadFromStream(TStream &, bool) override {}
  void SaveToStream(TStream &) override {}
  bool LoadFromFile(const QString &, bool) override { return false; }
  void SaveToFile(const QString &) override {}
  bool PrintToPrinter() override { return false; }
  bool ExportTo(TqlxCustomExportFilter *) override { return false; }
};

} // namespace qlx::test
