// Registrations of this library, made explicitly at start-up and freed at shutdown.
#include "report/startup.h"

#include "report/design_registries.h"
#include "report/frame.h"
#include "report/model_globals.h"
#include "report/printers.h"
#include "report/report_classes.h"
#include "report/report_object_classes.h"
#include "report/resources.h"
#include "report/shared_draw_text.h"
#include "report/styles.h"
#include "report/text_object_classes.h"
#include "report/ui_string_tables.h"

namespace qlx::report {

// Brings the library's shared objects and class registrations up in a fixed order and takes them
// down again in the reverse one. The string tables are loaded before anything else, and
// FreeResources comes last in Shutdown, so the other steps run between these two.
void Startup() {
  LoadBuiltinStringTables(qlxResources());
  StartupModelGlobals();
  SharedPrinters();
  CreateSharedDrawText();
  RegisterReportClasses({&TqlxFrame::StaticClassInfo(), &TqlxStyleItem::StaticClassInfo()});
  RegisterReportObjectClasses();
  RegisterTextObjectClasses();
}

// FreeDesignRegistries has no counterpart in Startup; the steps after it undo Startup's from the
// last to the first.
void Shutdown() {
  FreeDesignRegistries();
  UnRegisterReportClasses();
  FreeSharedDrawText();
  FreeSharedPrinters();
  ShutdownModelGlobals();
  FreeResources();
}

} // namespace qlx::report
