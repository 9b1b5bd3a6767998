// Registrations of the designer's model.
#include "designer/startup.h"

#include "designer/inspector/editor_registries.h"
#include "designer/inspector/type_editors.h"

namespace qlx::designer {

void Startup() { RegisterStandardPropertyEditors(); }

void Shutdown() { FreeEditorRegistries(); }

} // namespace qlx::designer
