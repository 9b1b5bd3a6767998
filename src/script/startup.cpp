// Registrations of this library, made explicitly at start-up and freed at shutdown.
#include "script/startup.h"

namespace qlx::script {

void Startup() {}

void Shutdown() {}

} // namespace qlx::script
