// The installed print dialog.
#include "engine/dialogs/print_dialog_runner.h"

namespace {
// Stays null until a runner is installed; a later call replaces the earlier one.
TqlxPrintDialogRunner installedRunner = nullptr;
}

void SetPrintDialogRunner(TqlxPrintDialogRunner runner) { installedRunner = runner; }

TqlxPrintDialogRunner PrintDialogRunner() { return installedRunner; }
