// Registrations of the preview window and the engine's dialogs.
#include "engine_ui/startup.h"

#include "engine/dialogs/print_dialog_runner.h"
#include "engine/preview/preview_dialogs.h"
#include "engine_ui/dialogs/page_settings_dialog.h"
#include "engine_ui/dialogs/print_dialog.h"
#include "engine_ui/dialogs/search_dialog.h"
#include "engine_ui/preview/preview_form.h"
#include "report/document/custom_preview.h"

namespace qlx::engine_ui {

namespace {

// Adapters that give the preview window and dialogs the signatures the engine's hooks expect;
// Startup hooks them in and Shutdown takes them out.
std::unique_ptr<TqlxCustomPreviewForm> CreatePreviewForm(TqlxReport *report) {
  return std::make_unique<TqlxPreviewForm>(report);
}

bool SearchFromPreview(TqlxSearchChoice &choice) {
  const std::optional<TqlxSearchChoices> chosen = ShowSearchDialog();
  // On cancel, choice keeps what the caller had in it.
  if (!chosen)
    return false;
  choice.text = chosen->Text;
  choice.caseSensitive = chosen->CaseSensitive;
  choice.fromBeginning = chosen->FromBeginning;
  return true;
}

TqlxPageSettingsScope PageSettingsFromPreview(TqlxReportPage *page, TqlxReport *report) {
  bool applyToAll = false;
  // A missing page or report counts as cancelled, and no dialog opens. applyToAll is read only
  // after the dialog was accepted.
  if (!page || !report || !ShowPageSettings(*page, *report, applyToAll))
    return psCancelled;
  return applyToAll ? psAllPages : psCurrentPage;
}

} // namespace

void Startup() {
  SetPreviewFormClass(&CreatePreviewForm);
  SetPrintDialogRunner(&ShowPrintDialog);
  SetPreviewDialogs({&SearchFromPreview, &PageSettingsFromPreview});
}

// Undoes Startup in reverse order, so that none of the hooks still points to functions of this
// layer afterwards.
void Shutdown() {
  SetPreviewDialogs({});
  SetPrintDialogRunner(nullptr);
  SetPreviewFormClass(nullptr);
}

} // namespace qlx::engine_ui
