// Start-up of the cross-tab objects: palette entries and script event types.
#pragma once

namespace qlx::objects {
void RegisterCrossObjects();
void UnregisterCrossObjects();
} // namespace qlx::objects
