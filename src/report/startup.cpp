// Registrations of this library, made explicitly at start-up and freed at shutdown.
#include "report/startup.h"

#include "report/resources.h"

namespace qlx::report {

void Startup() { qlxResources(); }

void Shutdown() { FreeResources(); }

} // namespace qlx::report
