// Registrations of the export filters.
#include "export/startup.h"

#include "export/xml_spreadsheet/xml_export.h"
#include "platform/rtl/class_registry.h"

namespace qlx::exports {

void Startup() { RegisterClass(TqlxXMLExport::StaticClassInfo()); }

void Shutdown() { UnRegisterClass(TqlxXMLExport::StaticClassInfo()); }

} // namespace qlx::exports
