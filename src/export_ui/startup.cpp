// Registrations of the export filters' dialogs.
#include "export_ui/startup.h"

#include "export/dot_matrix/dmp_export.h"
#include "export/html/html_export.h"
#include "export/image/image_export.h"
#include "export/pdf/pdf_export.h"
#include "export/text/txt_export.h"
#include "export/xlsx/xls_export.h"
#include "export/xml_spreadsheet/xml_export.h"
#include "export_ui/dot_matrix/dmp_export_dialog.h"
#include "export_ui/html_export_dialog.h"
#include "export_ui/image_export_dialog.h"
#include "export_ui/pdf/pdf_export_dialog.h"
#include "export_ui/text/prn_init_dialog.h"
#include "export_ui/text/txt_export_dialog.h"
#include "export_ui/xls_export_dialog.h"
#include "export_ui/xml_export_dialog.h"

namespace qlx::export_ui {

// The export modules receive plain function pointers, through which they can reach the dialogs.
// The text export is given two, ShowTXTExportDialog for exporting and ShowPrnInitDialog for
// printing. Each function must keep the signature its setter takes.
void Startup() {
  SetPdfExportDialogHook(&ShowPdfExportDialog);
  SetXMLExportDialogRunner(&ShowXMLExportDialog);
  SetXLSExportDialogRunner(&ShowXLSExportDialog);
  SetImageExportDialogRunner(&ShowImageExportDialog);
  SetHTMLExportDialogRunner(&ShowHTMLExportDialog);
  SetTXTExportDialogRunner(&ShowTXTExportDialog);
  SetTXTPrintDialogRunner(&ShowPrnInitDialog);
  SetDMPExportDialogRunner(&ShowDMPExportDialog);
}

// Passes null to each setter that Startup called, in reverse order, so that no module is left with
// a pointer to a dialog function. A registration added to Startup needs its counterpart here.
void Shutdown() {
  SetDMPExportDialogRunner(nullptr);
  SetTXTPrintDialogRunner(nullptr);
  SetTXTExportDialogRunner(nullptr);
  SetHTMLExportDialogRunner(nullptr);
  SetImageExportDialogRunner(nullptr);
  SetXLSExportDialogRunner(nullptr);
  SetXMLExportDialogRunner(nullptr);
  SetPdfExportDialogHook(nullptr);
}

} // namespace qlx::export_ui
