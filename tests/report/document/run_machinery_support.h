// Small implementations of the engine, prepared-page, preview-window and
// designer interfaces for the report's run-time tests. Each records what the
// report asked of it in one shared log; TRunMachinery installs their classes
// for its lifetime.
#pragma once

#include "report/document/custom_designer.h"
#include "report/document/custom_engine.h"
#include "report/document/custom_preview.h"
#include "report/document/custom_preview_pages.h"

#include <QStringList>
#include <functional>

namespace qlx::test {

// What the engines, pages and windows of a test did, in order.
QStringList &RunLog();

class TLogEngine : public TqlxCustomEngine {
public:
  using TqlxCustomEngine::TqlxCustomEngine;
  // Runs onBuild while Running; the result is buildResult.
  bool BuildReport() override;
  void ClosePage() override { RunLog() << "ClosePage"; }
  void ShowBandOfClass(const QString &) override {}
  double PageHeadersHeight() override { return 0; }
  double PageFootersHeight() override { return 0; }
  double FreeSpace() override { return 0; }
  Variant AggregateValue(const QString &name, const QString &expression, TqlxComponent *band, int flags) override;

  std::function<void(TLogEngine &)> onBuild;
  bool buildResult = true;

protected:
  void DoNewColumn() override { RunLog() << "NewColumn"; }
  void DoNewPage() override { RunLog() << "NewPage"; }
  // Logs, then fires the band's before-print events as an engine does.
  void DoShowBand(TqlxComponent *band) override;
};

class TLogPreviewPages : public TqlxCustomPreviewPages {
public:
  using TqlxCustomPreviewPages::TqlxCustomPreviewPages;
  int PageCount() override { return 0; }
  TqlxReportPage *PageAt(int) override { return nullptr; }
  QSizeF PageSizeAt(int) override { return {}; }
  void Clear() override { RunLog() << "Clear"; }
  void PrepareStorage() override {}
  void RegisterSourcePage(TqlxReportPage *) override {}
  void AddSourceObject(TqlxComponent *) override {}
  void StartPass() override {}
  void DropFirstPassPages() override {}
  void AppendPage(TqlxReportPage *) override {}
  void AppendObject(TqlxComponent *) override {}
  void CachePicture(TqlxPictureView *) override {}
  void CompleteBuild() override {}
  void NextLogicalPage() override {}
  void RestartLogicalNumbering() override {}
  int CurrentPageObjectCount() override { return 0; }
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
  int LogicalPageNo() override { return logicalPageNo; }
  int LogicalTotalPages() override { return logicalTotalPages; }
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
  bool ExportTo(TqlxCustomExportFilter *) override {
    RunLog() << "ExportTo";
    return true;
  }

  int logicalPageNo = 0, logicalTotalPages = 0;
};

class TLogPreview : public TqlxCustomPreview {
public:
  using TqlxCustomPreview::TqlxCustomPreview;
  void AttachReport() override { RunLog() << "AttachReport"; }
  void Lock() override {}
  void Unlock() override {}
  void Rebuild() override {}
  void ProgressStart(TqlxReport *, int kind, int value) override;
  void ProgressStep(TqlxReport *, int kind, int value) override;
  void ProgressStop(TqlxReport *, int kind, int value) override;
};

class TLogPreviewForm : public TqlxCustomPreviewForm {
public:
  explicit TLogPreviewForm(TqlxReport *report) : TqlxCustomPreviewForm(report), preview_(nullptr) {}
  ~TLogPreviewForm() override { RunLog() << "preview window freed"; }
  TqlxCustomPreview *Preview() override { return &preview_; }
  void Init() override { RunLog() << "Init"; }
  void ShowModal() override { RunLog() << "ShowModal"; }
  // Kept alive by the test (Shown()); a real window frees itself when closed.
  void Show(std::unique_ptr<TqlxCustomPreviewForm> self, bool mdiChild) override;
  void Close() override { RunLog() << "Close"; }
  void ShowStatusText(const QString &text, bool isHint) override;
  // The window last shown modelessly.
  static std::unique_ptr<TqlxCustomPreviewForm> &Shown();

private:
  TLogPreview preview_;
};

class TLogDesigner : public TqlxCustomDesigner {
  QLX_CLASS_INFO(TLogDesigner)
public:
  using TqlxCustomDesigner::TqlxCustomDesigner;
  ~TLogDesigner() override { RunLog() << "designer freed"; }
  void GetScriptLines(TStrings &) override {}
  QString EditExpression(const QString &expression) override { return expression; }
  void SuspendEditing() override {}
  void RebuildPageTabs(int) override {}
  void LoadReportIntoDesigner() override {}
  void RefreshDataTree() override {}
  void RepaintPage() override {}
  // Logs the report's script item count too, and sets Modified when asked.
  void ShowModal() override;
  void Show(std::unique_ptr<TqlxCustomDesigner> self, bool mdiChild) override;
  void QueueStartupScreen() override { RunLog() << "QueueStartupScreen"; }

  static bool modifyOnShow;
  // Runs while the designer shows modally (a test looks at the report then).
  static std::function<void(TLogDesigner &)> onShowModal;
  // The designer last shown modelessly.
  static std::unique_ptr<TqlxCustomDesigner> &Shown();
};

// Installs the classes above (and clears the log) for its lifetime.
class TRunMachinery {
public:
  TRunMachinery();
  ~TRunMachinery();
  TRunMachinery(const TRunMachinery &) = delete;
  TRunMachinery &operator=(const TRunMachinery &) = delete;
};

} // namespace qlx::test
