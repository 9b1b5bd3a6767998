// Start-up in layer order: platform, script engine, report model, add-on objects; shutdown in reverse.
#include "startup/startup.h"

#include "objects/startup.h"
#include "platform/graphics/startup.h"
#include "platform/rtl/startup.h"
#include "report/document/startup.h"
#include "script/startup.h"

namespace qlx {

void StartupUpTo(TLayer top) {
  rtl::Startup();
  graphics::Startup();
  if (top >= TLayer::Script)
    script::Startup();
  if (top >= TLayer::Report)
    report::Startup();
  if (top >= TLayer::Objects)
    objects::Startup();
}

void ShutdownFrom(TLayer top) {
  if (top >= TLayer::Objects)
    objects::Shutdown();
  if (top >= TLayer::Report)
    report::Shutdown();
  if (top >= TLayer::Script)
    script::Shutdown();
  graphics::Shutdown();
  rtl::Shutdown();
}

} // namespace qlx
