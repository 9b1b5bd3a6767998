// Start-up and shutdown of the graphics library: the picture formats it
// provides, and the font caches that must go before the application does.
#pragma once

namespace qlx::graphics {
void Startup();
void Shutdown();
} // namespace qlx::graphics
