// Registrations of the report engine and its prepared pages.
#include "engine/startup.h"

#include "engine/prepared/preview_pages.h"

namespace qlx::engine {

void Startup() { RegisterPreviewPagesClasses(); }

void Shutdown() {
  SetPreviewPagesClass(nullptr);
  SetOutlineClass(nullptr);
}

} // namespace qlx::engine
