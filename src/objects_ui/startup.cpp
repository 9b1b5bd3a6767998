// Registrations of the add-on objects' designer windows.
#include "objects_ui/startup.h"

#include "designer/inspector/component_editor.h"
#include "designer/inspector/editor_registries.h"
#include "objects/barcode/barcode_view.h"
#include "objects/cross/cross_view.h"
#include "objects_ui/barcode/barcode_editor.h"
#include "objects_ui/chart/chart_editor.h"
#include "objects_ui/cross/cross_editor.h"

namespace qlx::objects_ui {

void Startup() {
  ComponentEditorRegistry().RegisterComponentEditor(&TqlxBarCodeView::StaticClassInfo(),
                                                    ComponentEditorClass<TqlxBarcodeEditor>());
  for (const TClassInfo *cross : {&TqlxCrossView::StaticClassInfo(), &TqlxDBCrossView::StaticClassInfo()})
    ComponentEditorRegistry().RegisterComponentEditor(cross, ComponentEditorClass<TqlxCrossEditor>());
  RegisterChartEditor();
}

// The registries are freed with the designer library.
void Shutdown() {}

} // namespace qlx::objects_ui
