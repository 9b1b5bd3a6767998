// Registrations of the add-on objects' designer windows.
#include "objects_ui/startup.h"

#include "designer/inspector/component_editor.h"
#include "designer/inspector/editor_registries.h"
#include "objects/barcode/barcode_view.h"
#include "objects_ui/barcode/barcode_editor.h"

namespace qlx::objects_ui {

void Startup() {
  ComponentEditorRegistry().RegisterComponentEditor(&TqlxBarCodeView::StaticClassInfo(),
                                                    ComponentEditorClass<TqlxBarcodeEditor>());
}

// The registries are freed with the designer library.
void Shutdown() {}

} // namespace qlx::objects_ui
