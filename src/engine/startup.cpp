// Registrations of the report engine and its prepared pages.
#include "engine/startup.h"

#include "engine/engine.h"

namespace qlx::engine {

void Startup() { RegisterEngineClass(); }

void Shutdown() { SetEngineClass(nullptr); }

} // namespace qlx::engine
