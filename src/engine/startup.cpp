// Registrations of the report engine and its prepared pages.
#include "engine/startup.h"

namespace qlx::engine {

void Startup() {}

void Shutdown() {}

} // namespace qlx::engine
