// Registrations of the add-on objects' designer windows. Each object's editor
// registers itself here as it is added.
#include "objects_ui/startup.h"

namespace qlx::objects_ui {

void Startup() {}

void Shutdown() {}

} // namespace qlx::objects_ui
