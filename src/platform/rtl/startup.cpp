// Registrations of this library, made explicitly at start-up and freed at shutdown.
#include "platform/rtl/startup.h"

namespace qlx::rtl {

void Startup() {}

void Shutdown() {}

} // namespace qlx::rtl
