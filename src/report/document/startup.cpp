// Registrations of this library, made explicitly at start-up and freed at shutdown.
#include "report/document/startup.h"

#include "report/components/design_registries.h"
#include "report/components/report_classes.h"
#include "report/data/model_globals.h"
#include "report/document/report_object_classes.h"
#include "report/objects/frame.h"
#include "report/objects/printers.h"
#include "report/objects/styles.h"
#include "report/objects/text_object_classes.h"
#include "report/resources/resources.h"
#include "report/resources/ui_string_tables.h"
#include "report/text/shared_draw_text.h"

namespace qlx::report {

void Startup() {
  LoadBuiltinStringTables(qlxResources());
  StartupModelGlobals();
  SharedPrinters();
  CreateSharedDrawText();
  RegisterReportClasses({&TqlxFrame::StaticClassInfo(), &TqlxStyleItem::StaticClassInfo()});
  RegisterReportObjectClasses();
  RegisterTextObjectClasses();
}

void Shutdown() {
  FreeDesignRegistries();
  UnRegisterReportClasses();
  FreeSharedDrawText();
  FreeSharedPrinters();
  ShutdownModelGlobals();
  FreeResources();
}

} // namespace qlx::report
