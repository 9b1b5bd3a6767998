// Registrations of the export filters.
#include "export/startup.h"

namespace qlx::exports {

void Startup() {}

void Shutdown() {}

} // namespace qlx::exports
