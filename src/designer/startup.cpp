// Registrations of the designer's model.
#include "designer/startup.h"

#include "designer/code/code_templates.h"
#include "designer/editors/builtin_editors.h"
#include "designer/inspector/editor_registries.h"
#include "designer/inspector/type_editors.h"
#include "designer/inspector/unit_editors.h"
#include "designer/palette/builtin_objects.h"
#include "designer/wizards/std_wizards.h"

namespace qlx::designer {

void Startup() {
  RegisterStandardPropertyEditors();
  RegisterBuiltinObjects();
  RegisterBuiltinComponentEditors();
  RegisterDesignerPropertyEditors();
  RegisterScriptDialects();
  RegisterReportWizards();
}

// Undoes the start-up from its end: the report wizards, registered last, go first, then the script
// dialects, and the editor registries last. A step added to Startup needs its counterpart here at
// the mirrored place.
void Shutdown() {
  UnregisterReportWizards();
  FreeScriptDialects();
  FreeEditorRegistries();
}

} // namespace qlx::designer
