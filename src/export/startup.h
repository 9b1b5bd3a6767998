// Start-up and shutdown of the export filters, called in layer order.
#pragma once

namespace qlx::exports {
void Startup();
void Shutdown();
} // namespace qlx::exports
