// The dot-matrix print dialog ("Print"): the printer, the printer definition
// whose escape codes are sent, copies, pages and the options (print to file,
// page breaks, OEM code page, pseudographic frames).
#pragma once

#include "export/dot_matrix/dmp_export_choices.h"

#include <memory>

class QDialog;
class QWidget;
class TqlxDotMatrixExport;

// A dialog showing choices. Its controls: the printer list "PrinterCB"; the
// definition list "EscCB"; the spin box "CopiesE" (1 to 9999); the page range
// group; the check boxes "PrintToFileCB", "PageBreaksCB", "OEMCB",
// "PseudographicCB"; "OkB", "CancelB".
std::unique_ptr<QDialog> CreateDMPExportDialog(QWidget *parent, const TqlxDMPExportChoices &choices);
TqlxDMPExportChoices ReadDMPExportDialog(const QDialog &dialog);
// The dialog over the active window, then (printing to a file) the save
// dialog: 1 when confirmed, else 2.
int ShowDMPExportDialog(TqlxDotMatrixExport &filter);
