// Registrations of the application shell's windows.
#include "shell_ui/startup.h"

namespace qlx::shell_ui {

void Startup() {}

void Shutdown() {}

} // namespace qlx::shell_ui
