// Registrations of the add-on objects' designer windows.
#include "objects_ui/startup.h"

#include "designer/commands/designer_dialogs.h"
#include "designer/inspector/component_editor.h"
#include "designer/inspector/editor_registries.h"
#include "objects/barcode/barcode_view.h"
#include "objects/cross/cross_view.h"
#include "objects/ole/ole_view.h"
#include "objects/rich/rich_view.h"
#include "objects_ui/barcode/barcode_editor.h"
#include "objects_ui/chart/chart_editor.h"
#include "objects_ui/cross/cross_editor.h"
#include "objects_ui/db/connections_form.h"
#include "objects_ui/db/db_component_editors.h"
#include "objects_ui/db/db_property_editors.h"
#include "objects_ui/db/db_wizards.h"
#include "objects_ui/ole/ole_editor.h"
#include "objects_ui/rich/rich_editor.h"

#include <QApplication>

namespace qlx::objects_ui {

// Ties each add-on view class to the component editor that opens for it, and hands the designer
// its database and chart windows. The registries and the dialog hook belong to the designer, so
// they have to exist before this runs.
void Startup() {
  ComponentEditorRegistry().RegisterComponentEditor(&TqlxBarCodeView::StaticClassInfo(),
                                                    ComponentEditorClass<TqlxBarcodeEditor>());
  // Both cross view classes share one editor but need an entry each.
  for (const TClassInfo *cross : {&TqlxCrossView::StaticClassInfo(), &TqlxDBCrossView::StaticClassInfo()})
    ComponentEditorRegistry().RegisterComponentEditor(cross, ComponentEditorClass<TqlxCrossEditor>());
  RegisterDatabaseComponentEditors();
  RegisterDatabasePropertyEditors();
  RegisterDatabaseWizards();
  // The parent is looked up when the dialog opens, not here, so it is the window active at that
  // moment.
  InstalledConnectionsDialog() = [](TqlxReport &report) {
    return ShowConnectionsEditor(report, QApplication::activeWindow());
  };
  ComponentEditorRegistry().RegisterComponentEditor(&TqlxRichView::StaticClassInfo(),
                                                    ComponentEditorClass<TqlxRichEditor>());
  ComponentEditorRegistry().RegisterComponentEditor(&TqlxOLEView::StaticClassInfo(),
                                                    ComponentEditorClass<TqlxOLEEditor>());
  RegisterChartEditor();
}

// The editor registries are freed with the designer library.
void Shutdown() {
  // Empties the hook, so the designer no longer holds a function that lives in this module. The
  // component editors are not taken back here.
  InstalledConnectionsDialog() = {};
  UnregisterDatabaseWizards();
}

} // namespace qlx::objects_ui
