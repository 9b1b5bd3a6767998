// Registrations of the preview window and the engine's dialogs.
#include "engine_ui/startup.h"

#include "engine_ui/preview/preview_form.h"
#include "report/document/custom_preview.h"

namespace qlx::engine_ui {

namespace {
std::unique_ptr<TqlxCustomPreviewForm> CreatePreviewForm(TqlxReport *report) {
  return std::make_unique<TqlxPreviewForm>(report);
}
} // namespace

void Startup() { SetPreviewFormClass(&CreatePreviewForm); }

void Shutdown() { SetPreviewFormClass(nullptr); }

} // namespace qlx::engine_ui
