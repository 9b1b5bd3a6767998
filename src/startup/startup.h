// Process start-up and shutdown: fills every registry in layer order and frees
// them in reverse. The program and every test binary call these two.
#pragma once

namespace qlx {
void StartupAll();
void ShutdownAll();
} // namespace qlx
