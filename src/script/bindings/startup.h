// Start-up and shutdown of the script bindings of platform and report classes, called in layer order.
#pragma once

namespace qlx::bindings {
// reportModel false leaves the report-model module out: a script that is not a
// report's (qx-script's) then sees only the platform's classes.
void Startup(bool reportModel = true);
void Shutdown();
} // namespace qlx::bindings
