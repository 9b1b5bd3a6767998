// Registrations of the export filters' dialogs.
#include "export_ui/startup.h"

#include "export/html/html_export.h"
#include "export/image/image_export.h"
#include "export/pdf/pdf_export.h"
#include "export/xml_spreadsheet/xml_export.h"
#include "export_ui/html_export_dialog.h"
#include "export_ui/image_export_dialog.h"
#include "export_ui/pdf/pdf_export_dialog.h"
#include "export_ui/xml_export_dialog.h"

namespace qlx::export_ui {

void Startup() {
  SetPdfExportDialogHook(&ShowPdfExportDialog);
  SetXMLExportDialogRunner(&ShowXMLExportDialog);
  SetImageExportDialogRunner(&ShowImageExportDialog);
  SetHTMLExportDialogRunner(&ShowHTMLExportDialog);
}

void Shutdown() {
  SetHTMLExportDialogRunner(nullptr);
  SetImageExportDialogRunner(nullptr);
  SetXMLExportDialogRunner(nullptr);
  SetPdfExportDialogHook(nullptr);
}

} // namespace qlx::export_ui
