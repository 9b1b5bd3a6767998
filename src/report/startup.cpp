// Registrations of this library, made explicitly at start-up and freed at shutdown.
#include "report/startup.h"

namespace qlx::report {

void Startup() {}

void Shutdown() {}

} // namespace qlx::report
