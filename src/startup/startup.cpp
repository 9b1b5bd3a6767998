// Start-up in layer order: platform, script engine, report model.
#include "startup/startup.h"

#include "platform/rtl/startup.h"
#include "report/startup.h"
#include "script/startup.h"

namespace qlx {

void StartupAll() {
  rtl::Startup();
  script::Startup();
  report::Startup();
}

void ShutdownAll() {
  report::Shutdown();
  script::Shutdown();
  rtl::Shutdown();
}

} // namespace qlx
