// Registrations of the preview window and the engine's dialogs.
#include "engine_ui/startup.h"

#include "engine/dialogs/print_dialog_runner.h"
#include "engine_ui/dialogs/print_dialog.h"

namespace qlx::engine_ui {

void Startup() { SetPrintDialogRunner(&ShowPrintDialog); }

void Shutdown() { SetPrintDialogRunner(nullptr); }

} // namespace qlx::engine_ui
