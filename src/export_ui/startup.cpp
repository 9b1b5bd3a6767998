// Registrations of the export filters' dialogs.
#include "export_ui/startup.h"

#include "export/pdf/pdf_export.h"
#include "export_ui/pdf/pdf_export_dialog.h"

namespace qlx::export_ui {

void Startup() { SetPdfExportDialogHook(&ShowPdfExportDialog); }

void Shutdown() { SetPdfExportDialogHook(nullptr); }

} // namespace qlx::export_ui
