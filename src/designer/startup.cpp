// Registrations of the designer's model.
#include "designer/startup.h"

namespace qlx::designer {

void Startup() {}

void Shutdown() {}

} // namespace qlx::designer
