// The print dialog of the text export ("Print"): the printer and its setup,
// the number of copies, and the printer type whose ticked commands make the
// initialisation string, with templates to load and save that choice.
#pragma once

#include <memory>

class QDialog;
class QWidget;
class TqlxTXTExport;

// Its controls: the printer list "CB1" and "SetupB"; the spin box "CopiesE"
// (1 to 9999); the type list "TypeCB" and the check list "CommandsLB" of the
// type's commands (ticking one enables it in the filter at once); "LoadB",
// "SaveB" (open and save pictures); "OkB", "CancelB". OK stores the copies in
// the filter.
std::unique_ptr<QDialog> CreatePrnInitDialog(QWidget *parent, TqlxTXTExport &filter);
// The dialog over the active window: 1 for OK, else 2.
int ShowPrnInitDialog(TqlxTXTExport &filter);
