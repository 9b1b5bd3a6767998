// Registrations of the data-set layer.
#include "platform/db/startup.h"

namespace qlx::db {

void Startup() {}

void Shutdown() {}

} // namespace qlx::db
