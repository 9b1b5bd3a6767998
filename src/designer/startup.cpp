// Registrations of the designer's model.
#include "designer/startup.h"

#include "designer/editors/barcode_editor.h"
#include "designer/inspector/editor_registries.h"
#include "designer/inspector/type_editors.h"
#include "designer/inspector/unit_editors.h"
#include "designer/palette/builtin_objects.h"

namespace qlx::designer {

void Startup() {
  RegisterStandardPropertyEditors();
  RegisterBuiltinObjects();
  RegisterDesignerPropertyEditors();
  RegisterAddOnObjectEditors();
}

void Shutdown() { FreeEditorRegistries(); }

} // namespace qlx::designer
