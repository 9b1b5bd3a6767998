// Start-up and shutdown of the application shell's windows, called in layer order.
#pragma once

namespace qlx::shell_ui {
void Startup();
void Shutdown();
} // namespace qlx::shell_ui
