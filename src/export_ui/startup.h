// Start-up and shutdown of the export filters' dialogs, called in layer order.
#pragma once

namespace qlx::export_ui {
void Startup();
void Shutdown();
} // namespace qlx::export_ui
