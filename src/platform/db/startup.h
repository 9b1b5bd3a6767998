// Start-up and shutdown of the data-set layer, called in layer order.
#pragma once

namespace qlx::db {
void Startup();
void Shutdown();
} // namespace qlx::db
