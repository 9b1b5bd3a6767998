// Start-up and shutdown of the designer's windows, called in layer order.
#pragma once

namespace qlx::designer_ui {
void Startup();
void Shutdown();
} // namespace qlx::designer_ui
