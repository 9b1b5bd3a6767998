// Registrations of this library, made explicitly at start-up and freed at shutdown.
#include "report/document/startup.h"

#include "platform/rtl/class_registry.h"
#include "report/components/design_registries.h"
#include "report/components/report_classes.h"
#include "report/data/model_globals.h"
#include "report/document/report_object_classes.h"
#include "report/objects/frame.h"
#include "report/objects/printers.h"
#include "report/objects/styles.h"
#include "report/objects/text_object_classes.h"
#include "report/resources/resources.h"
#include "report/text/shared_draw_text.h"
#include "script/messages.h"

namespace qlx::report {

void Startup() {
  // The script engine's messages come from the UI strings, which load when
  // something first asks for one.
  SetScriptMessagesRefresh([] { qlxResources(); });
  StartupModelGlobals();
  CreateSharedDrawText();
  // Building the classes' metadata is most of this library's start-up; a run
  // that never looks a class up (a script that loads no template) skips it.
  RegisterClassesOnFirstUse([] {
    RegisterReportClasses({&TqlxFrame::StaticClassInfo(), &TqlxStyleItem::StaticClassInfo()});
    RegisterReportObjectClasses();
    RegisterTextObjectClasses();
  });
}

void Shutdown() {
  FreeDesignRegistries();
  UnRegisterReportClasses();
  FreeSharedDrawText();
  FreeSharedPrinters();
  ShutdownModelGlobals();
  SetScriptMessagesRefresh(nullptr);
  FreeResources();
}

} // namespace qlx::report
