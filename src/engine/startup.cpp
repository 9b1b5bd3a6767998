// Registrations of the report engine and its prepared pages.
#include "engine/startup.h"

#include "engine/dialogs/search_choices.h"
#include "engine/engine.h"
#include "engine/prepared/preview_pages.h"

namespace qlx::engine {

void Startup() {
  RegisterPreviewPagesClasses();
  RegisterEngineClass();
}

void Shutdown() {
  SetEngineClass(nullptr);
  SetPreviewPagesClass(nullptr);
  SetOutlineClass(nullptr);
  SetLastSearchText(QString());
}

} // namespace qlx::engine
