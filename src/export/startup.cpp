// Registrations of the export filters.
#include "export/startup.h"

#include "export/html/html_export.h"
#include "export/image/image_export.h"
#include "export/pdf/pdf_export.h"
#include "export/xml_spreadsheet/xml_export.h"
#include "platform/rtl/class_registry.h"

namespace qlx::exports {

void Startup() {
  RegisterClass(TqlxPDFExport::StaticClassInfo());
  RegisterClass(TqlxXMLExport::StaticClassInfo());
  RegisterClass(TqlxJPEGExport::StaticClassInfo());
  RegisterClass(TqlxHTMLExport::StaticClassInfo());
}

void Shutdown() {
  UnRegisterClass(TqlxHTMLExport::StaticClassInfo());
  UnRegisterClass(TqlxJPEGExport::StaticClassInfo());
  UnRegisterClass(TqlxXMLExport::StaticClassInfo());
  UnRegisterClass(TqlxPDFExport::StaticClassInfo());
}

} // namespace qlx::exports
