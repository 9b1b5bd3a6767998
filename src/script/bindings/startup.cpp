// Registrations of the script bindings of platform and report classes.
#include "script/bindings/startup.h"

namespace qlx::bindings {

void Startup() {}

void Shutdown() {}

} // namespace qlx::bindings
