// Registrations of the application shell's logic.
#include "shell/startup.h"

namespace qlx::shell {

void Startup() {}

void Shutdown() {}

} // namespace qlx::shell
