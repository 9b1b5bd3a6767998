// Registrations of the designer's model.
#include "designer/startup.h"

#include "designer/code/code_templates.h"
#include "designer/editors/barcode_editor.h"
#include "designer/editors/builtin_editors.h"
#include "designer/inspector/editor_registries.h"
#include "designer/inspector/type_editors.h"
#include "designer/palette/builtin_objects.h"

namespace qlx::designer {

void Startup() {
  RegisterStandardPropertyEditors();
  RegisterBuiltinObjects();
  RegisterBuiltinComponentEditors();
  RegisterAddOnObjectEditors();
  RegisterScriptDialects();
}

void Shutdown() {
  FreeScriptDialects();
  FreeEditorRegistries();
}

} // namespace qlx::designer
