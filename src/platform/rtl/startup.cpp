// Registrations of this library, made explicitly at start-up and freed at shutdown.
#include "platform/rtl/startup.h"

#include "platform/rtl/format_settings.h"

namespace qlx::rtl {

void Startup() { FormatSettings() = LocaleFormatSettings(); }

void Shutdown() {}

} // namespace qlx::rtl
