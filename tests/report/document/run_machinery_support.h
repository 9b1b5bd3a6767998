// Small implementations of the engine, prepared-page, preview-window and
// designer interfaces for the report's run-time tests. Each records what the
// report asked of it in one shared log; TRunMachinery installs their classes
// for its lifetime.
#pragma once

#include "report/data/model_globals.h"
#include "report/document/custom_designer.h"
#include "report/document/custom_engine.h"
#include "report/document/custom_preview.h"
#include "report/document/custom_preview_pages.h"
#include "support/null_preview_pages.h"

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

class TLogPreviewPages : public TNullPreviewPages {
public:
  using TNullPreviewPages::TNullPreviewPages;
  void Clear() override { RunLog() << "Clear"; }
  int LogicalPageNo() override { return logicalPageNo; }
  int LogicalTotalPages() override { return logicalTotalPages; }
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
  void RefreshDataTree() override { RunLog() << "RefreshDataTree"; }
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

// Installs the classes above (and clears the log) for its lifetime, then
// puts back the classes that were installed before.
class TRunMachinery {
public:
  TRunMachinery();
  ~TRunMachinery();
  TRunMachinery(const TRunMachinery &) = delete;
  TRunMachinery &operator=(const TRunMachinery &) = delete;

private:
  TqlxEngineClass engine_ = EngineClass();
  TqlxPreviewPagesClass previewPages_ = PreviewPagesClass();
  TqlxPreviewFormClass previewForm_ = PreviewFormClass();
  const TClassInfo *designerForm_ = DesignerFormClass();
};

} // namespace qlx::test
