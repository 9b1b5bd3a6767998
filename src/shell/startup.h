// Start-up and shutdown of the application shell's logic, called in layer order.
#pragma once

namespace qlx::shell {
void Startup();
void Shutdown();
} // namespace qlx::shell
