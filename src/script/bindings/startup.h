// Start-up and shutdown of the script bindings of platform and report classes, called in layer order.
#pragma once

namespace qlx::bindings {
void Startup();
void Shutdown();
} // namespace qlx::bindings
