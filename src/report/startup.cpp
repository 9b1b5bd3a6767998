// Registrations of this library, made explicitly at start-up and freed at shutdown.
#include "report/startup.h"

#include "report/resources.h"
#include "report/ui_string_tables.h"

namespace qlx::report {

void Startup() { LoadBuiltinStringTables(qlxResources()); }

void Shutdown() { FreeResources(); }

} // namespace qlx::report
