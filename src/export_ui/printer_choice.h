// The printer list of the print dialogs: the shared printer list's printers,
// each with the printer picture, the current one selected. Choosing a printer
// makes it current; when the dialog closes without OK the printer that was
// current before is current again.
#pragma once

class QComboBox;
class QDialog;

QComboBox *CreatePrinterChoice(QDialog &dialog, const char *name);
