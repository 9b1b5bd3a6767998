// Registrations of the export filters.
#include "export/startup.h"

#include "export/image/image_export.h"
#include "export/xml_spreadsheet/xml_export.h"
#include "platform/rtl/class_registry.h"

namespace qlx::exports {

void Startup() {
  RegisterClass(TqlxXMLExport::StaticClassInfo());
  RegisterClass(TqlxJPEGExport::StaticClassInfo());
}

void Shutdown() {
  UnRegisterClass(TqlxJPEGExport::StaticClassInfo());
  UnRegisterClass(TqlxXMLExport::StaticClassInfo());
}

} // namespace qlx::exports
