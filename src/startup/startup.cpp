// Start-up in layer order: platform, script engine, report model, engine, add-on objects,
// export filters, script bindings, designer, shell; shutdown in reverse.
#include "startup/startup.h"

#include "designer/startup.h"
#include "designer_ui/startup.h"
#include "engine/startup.h"
#include "engine_ui/startup.h"
#include "export/startup.h"
#include "export_ui/startup.h"
#include "objects/startup.h"
#include "objects_ui/startup.h"
#include "platform/db/startup.h"
#include "platform/graphics/startup.h"
#include "platform/rtl/startup.h"
#include "report/document/startup.h"
#include "script/bindings/startup.h"
#include "script/startup.h"
#include "shell/startup.h"
#include "shell_ui/startup.h"

namespace qlx {

// Starts the program's layers from the platform up to a chosen one, and shuts them down in exactly
// the opposite order. Both functions compare top with the enumerators of TLayer, so the order of
// that enum decides what is included: TLayer::Report runs rtl, graphics, db, script and report,
// and nothing above. The three platform calls run for every value.
void StartupUpTo(TLayer top) {
  rtl::Startup();
  graphics::Startup();
  db::Startup();
  if (top >= TLayer::Script)
    script::Startup();
  if (top >= TLayer::Report)
    report::Startup();
  if (top >= TLayer::Engine) {
    engine::Startup();
    engine_ui::Startup();
  }
  if (top >= TLayer::Objects)
    objects::Startup();
  if (top >= TLayer::Export) {
    exports::Startup();
    export_ui::Startup();
  }
  if (top >= TLayer::Bindings)
    bindings::Startup();
  if (top >= TLayer::Designer) {
    designer::Startup();
    designer_ui::Startup();
    // The add-on objects' windows start with the designer layer, not with objects, so
    // TLayer::Objects alone leaves them out.
    objects_ui::Startup();
  }
  if (top >= TLayer::Shell) {
    shell::Startup();
    shell_ui::Startup();
  }
}

// Expects the same top that was given to StartupUpTo; a higher one would shut down layers that
// were not started.
void ShutdownFrom(TLayer top) {
  if (top >= TLayer::Shell) {
    shell_ui::Shutdown();
    shell::Shutdown();
  }
  if (top >= TLayer::Designer) {
    objects_ui::Shutdown();
    designer_ui::Shutdown();
    designer::Shutdown();
  }
  if (top >= TLayer::Bindings)
    bindings::Shutdown();
  if (top >= TLayer::Export) {
    export_ui::Shutdown();
    exports::Shutdown();
  }
  if (top >= TLayer::Objects)
    objects::Shutdown();
  if (top >= TLayer::Engine) {
    engine_ui::Shutdown();
    engine::Shutdown();
  }
  if (top >= TLayer::Report)
    report::Shutdown();
  if (top >= TLayer::Script)
    script::Shutdown();
  db::Shutdown();
  graphics::Shutdown();
  rtl::Shutdown();
}

} // namespace qlx
