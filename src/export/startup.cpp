// Registrations of the export filters.
#include "export/startup.h"

#include "export/dot_matrix/dmp_export.h"
#include "export/dot_matrix/dmp_printers.h"
#include "export/html/html_export.h"
#include "export/image/image_export.h"
#include "export/pdf/pdf_export.h"
#include "export/text/txt_export.h"
#include "export/xlsx/xls_export.h"
#include "export/xml_spreadsheet/xml_export.h"
#include "platform/rtl/class_registry.h"

#include <memory>

namespace qlx::exports {

namespace {
// The program's dot-matrix printing; not listed among the export filters.
std::unique_ptr<TqlxDotMatrixExport> dotMatrixPrinting;
} // namespace

// Class infos are registered first, then the dot-matrix printers are loaded, and only then is the
// program's own dot-matrix exporter created. Shutdown takes these steps back in reverse, so a step
// added here needs its counterpart at the mirrored place there.
void Startup() {
  RegisterClass(TqlxPDFExport::StaticClassInfo());
  RegisterClass(TqlxXMLExport::StaticClassInfo());
  RegisterClass(TqlxXLSExport::StaticClassInfo());
  RegisterClass(TqlxJPEGExport::StaticClassInfo());
  RegisterClass(TqlxHTMLExport::StaticClassInfo());
  RegisterClass(TqlxTXTExport::StaticClassInfo());
  RegisterClass(TqlxDotMatrixExport::StaticClassInfo());
  LoadDMPPrinters();
  dotMatrixPrinting = std::make_unique<TqlxDotMatrixExport>(TqlxCustomExportFilter::Unregistered{});
  // Only a bare pointer is handed over; dotMatrixPrinting keeps the ownership until Shutdown
  // resets it.
  SetDotMatrixExport(dotMatrixPrinting.get());
}

void Shutdown() {
  // The exporter is destroyed while the dot-matrix printers and its class info are still in place.
  dotMatrixPrinting.reset();
  FreeDMPPrinters();
  UnRegisterClass(TqlxDotMatrixExport::StaticClassInfo());
  UnRegisterClass(TqlxTXTExport::StaticClassInfo());
  UnRegisterClass(TqlxHTMLExport::StaticClassInfo());
  UnRegisterClass(TqlxJPEGExport::StaticClassInfo());
  UnRegisterClass(TqlxXLSExport::StaticClassInfo());
  UnRegisterClass(TqlxXMLExport::StaticClassInfo());
  UnRegisterClass(TqlxPDFExport::StaticClassInfo());
}

} // namespace qlx::exports
