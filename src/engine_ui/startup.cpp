// Registrations of the preview window and the engine's dialogs.
#include "engine_ui/startup.h"

namespace qlx::engine_ui {

void Startup() {}

void Shutdown() {}

} // namespace qlx::engine_ui
