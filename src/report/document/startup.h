// Start-up and shutdown of this library's registries, called in layer order.
#pragma once

namespace qlx::report {
void Startup();
void Shutdown();
} // namespace qlx::report
