// The print dialog that printing shows when the report's print options ask
// for it. The engine declares the hook; the preview's widget library installs
// the dialog at its start-up. Without one, printing goes on without asking.
#pragma once

class TqlxReport;

// Shows the dialog for report. False: the user cancelled, nothing may be
// printed. True: the choices are in the report's print options, the chosen
// printer is the shared list's current one, and duplex holds the chosen
// duplex entry (0 takes each page's own).
using TqlxPrintDialogRunner = bool (*)(TqlxReport &report, int &duplex);
void SetPrintDialogRunner(TqlxPrintDialogRunner runner);
TqlxPrintDialogRunner PrintDialogRunner();
