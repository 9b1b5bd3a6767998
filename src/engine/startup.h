// Start-up and shutdown of the report engine and its prepared pages, called in layer order.
#pragma once

namespace qlx::engine {
void Startup();
void Shutdown();
} // namespace qlx::engine
