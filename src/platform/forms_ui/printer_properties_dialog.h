// The printer's own settings dialog (the driver's document properties on the
// platform): paper, orientation, paper source, two-sided printing and copies
// of a printer device, over the options its spooler offers.
#pragma once

#include <memory>

class QDialog;
class QWidget;
class TPrinterDevice;
struct TDeviceMode;

// A dialog that shows mode among the device's choices. Its controls: the
// combo boxes "PaperCB", "OrientationCB", "SourceCB", "DuplexCB" (disabled
// when the printer prints one side only), the spin box "CopiesE" and the
// buttons "OkB" and "CancelB".
std::unique_ptr<QDialog> CreatePrinterPropertiesDialog(QWidget *parent, const TPrinterDevice &device,
                                                       const TDeviceMode &mode);
// Writes the choices of such a dialog into mode. A custom paper size that
// mode gave is kept while its entry stays chosen.
void ReadPrinterPropertiesDialog(const QDialog &dialog, TDeviceMode &mode);
// Shows the dialog modally over the active window; true, with mode changed,
// when the user confirmed.
bool ShowPrinterPropertiesDialog(TPrinterDevice &device, TDeviceMode &mode);
// Makes ShowPrinterPropertiesDialog the dialog that printers show for their
// properties (SetDevicePropertiesDialog).
void InstallPrinterPropertiesDialog();
