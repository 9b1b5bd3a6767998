// Registrations of the designer's windows.
#include "designer_ui/startup.h"

namespace qlx::designer_ui {

void Startup() {}

void Shutdown() {}

} // namespace qlx::designer_ui
