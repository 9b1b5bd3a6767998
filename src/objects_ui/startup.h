// Start-up and shutdown of the add-on objects' designer windows (their
// component editors and editor dialogs), called in layer order after the
// designer's own windows.
#pragma once

namespace qlx::objects_ui {
void Startup();
void Shutdown();
} // namespace qlx::objects_ui
