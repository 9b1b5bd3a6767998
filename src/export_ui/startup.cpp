// Registrations of the export filters' dialogs.
#include "export_ui/startup.h"

namespace qlx::export_ui {

void Startup() {}

void Shutdown() {}

} // namespace qlx::export_ui
