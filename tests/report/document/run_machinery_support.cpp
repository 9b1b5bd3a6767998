// The logging engine, pages, preview window and designer of the run-time tests.
#include "run_machinery_support.h"

#include "platform/rtl/property_metadata.h"
#include "report/data/model_globals.h"
#include "report/document/report.h"

namespace qlx::test {

// Records what a report asks of its engine, pages, preview window and designer, so that a test can
// compare the calls and their order with one log. RunLog holds that log in a function-local
// static. A TRunMachinery clears it and installs the logging classes; a test then uses hooks such
// as onBuild and onShowModal to act in the middle of a run. Windows shown modelessly are moved
// into the static Shown() slots, which the TRunMachinery destructor empties before it puts the
// earlier classes back.
QStringList &RunLog() {
  static QStringList log;
  return log;
}

bool TLogEngine::BuildReport() {
  RunLog() << "BuildReport";
  SetRunning(true);
  // The destructor clears Running on the way out, also when onBuild throws, so the flag can't
  // outlast the build.
  struct TStop {
    TLogEngine &engine;
    ~TStop() { engine.SetRunning(false); }
  } stop{*this};
  if (onBuild)
    onBuild(*this);
  return buildResult;
}

Variant TLogEngine::AggregateValue(const QString &name, const QString &expression, TqlxComponent *band,
                                   int flags) {
  // A null band is logged as 0, and the answer is 7 whatever the expression says.
  RunLog() << QString("%1(%2) band %3 flags %4").arg(name, expression, band ? band->Name() : "0").arg(flags);
  return Variant(7);
}

void TLogEngine::DoShowBand(TqlxComponent *band) {
  RunLog() << "ShowBand " + band->Name();
  Report()->FireBeforePrint(band);
}

void TLogPreview::ProgressStart(TqlxReport *, int kind, int value) {
  RunLog() << QString("ProgressStart %1 %2").arg(kind).arg(value);
}
void TLogPreview::ProgressStep(TqlxReport *, int kind, int value) {
  RunLog() << QString("ProgressStep %1 %2").arg(kind).arg(value);
}
void TLogPreview::ProgressStop(TqlxReport *, int kind, int value) {
  RunLog() << QString("ProgressStop %1 %2").arg(kind).arg(value);
}

void TLogPreviewForm::Show(std::unique_ptr<TqlxCustomPreviewForm> self, bool mdiChild) {
  RunLog() << QString("Show mdi=%1").arg(mdiChild);
  // Without this move the window would be destroyed when Show returns. A second modeless window
  // frees the first one, which logs its own end.
  Shown() = std::move(self);
}

void TLogPreviewForm::ShowStatusText(const QString &text, bool isHint) {
  RunLog() << QString("status %1 hint=%2").arg(text).arg(isHint);
}

std::unique_ptr<TqlxCustomPreviewForm> &TLogPreviewForm::Shown() {
  static std::unique_ptr<TqlxCustomPreviewForm> shown;
  return shown;
}

const TClassInfo &TLogDesigner::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TLogDesigner, TqlxCustomDesigner>("TLogDesigner");
  return info;
}

bool TLogDesigner::modifyOnShow = false;
std::function<void(TLogDesigner &)> TLogDesigner::onShowModal;

void TLogDesigner::ShowModal() {
  RunLog() << QString("designer ShowModal prepared=%1").arg(EditingPreparedPage());
  if (modifyOnShow)
    SetModified(true);
  if (onShowModal)
    onShowModal(*this);
}

void TLogDesigner::Show(std::unique_ptr<TqlxCustomDesigner> self, bool mdiChild) {
  RunLog() << QString("designer Show mdi=%1").arg(mdiChild);
  Shown() = std::move(self);
}

std::unique_ptr<TqlxCustomDesigner> &TLogDesigner::Shown() {
  static std::unique_ptr<TqlxCustomDesigner> shown;
  return shown;
}

TRunMachinery::TRunMachinery() {
  RunLog().clear();
  // The member initialisers have already saved the previous classes when this body replaces them.
  SetEngineClass([](TqlxReport *report) -> std::unique_ptr<TqlxCustomEngine> {
    return std::make_unique<TLogEngine>(report);
  });
  SetPreviewPagesClass([](TqlxReport *report) -> std::unique_ptr<TqlxCustomPreviewPages> {
    return std::make_unique<TLogPreviewPages>(report);
  });
  SetPreviewFormClass([](TqlxReport *report) -> std::unique_ptr<TqlxCustomPreviewForm> {
    return std::make_unique<TLogPreviewForm>(report);
  });
  SetDesignerFormClass(&TLogDesigner::StaticClassInfo());
  TLogDesigner::modifyOnShow = false;
  TLogDesigner::onShowModal = nullptr;
}

TRunMachinery::~TRunMachinery() {
  // Freeing the windows still writes to the log, which stays readable until the next TRunMachinery
  // clears it.
  TLogPreviewForm::Shown().reset();
  TLogDesigner::Shown().reset();
  TLogDesigner::onShowModal = nullptr;
  SetEngineClass(engine_);
  SetPreviewPagesClass(previewPages_);
  SetPreviewFormClass(previewForm_);
  SetDesignerFormClass(designerForm_);
}

} // namespace qlx::test
