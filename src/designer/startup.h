// Start-up and shutdown of the designer's model, called in layer order.
#pragma once

namespace qlx::designer {
void Startup();
void Shutdown();
} // namespace qlx::designer
