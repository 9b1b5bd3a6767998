// Start-up and shutdown of the add-on objects library, called in layer order.
#pragma once

namespace qlx::objects {
// Offers the dialog-page controls and the cross-tab objects in the object
// registry (which registers their classes for streaming).
void Startup();
// Takes the cross-tab objects out of the object registry; the other
// registrations stay until the report library frees the registries.
void Shutdown();
} // namespace qlx::objects
