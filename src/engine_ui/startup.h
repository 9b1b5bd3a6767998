// Start-up and shutdown of the preview window and the engine's dialogs, called in layer order.
#pragma once

namespace qlx::engine_ui {
void Startup();
void Shutdown();
} // namespace qlx::engine_ui
