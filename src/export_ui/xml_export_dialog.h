// The options dialog of the XML spreadsheet export ("Export to Excel"): page
// range, continuous layout, page breaks, WYSIWYG, background and opening the
// file afterwards; then the save dialog.
#pragma once

#include "export/xml_spreadsheet/xml_export_choices.h"

#include <memory>

class QDialog;
class QWidget;
class TqlxXMLExport;

// A dialog showing choices. Its controls: the radio buttons "AllRB",
// "CurrentRB", "PagesRB", the edit "PageNumbersE" (digits, "," and "-" only;
// typing in it selects "PagesRB"), the check boxes "WysiwygCB",
// "ContinuousCB", "PageBreaksCB", "BackgroundCB", "OpenExcelCB" and the
// buttons "OkB" (default) and "CancelB". F1 opens the dialog's help topic.
std::unique_ptr<QDialog> CreateXMLExportDialog(QWidget *parent, const TqlxXMLExportChoices &choices);
TqlxXMLExportChoices ReadXMLExportDialog(const QDialog &dialog);
// The dialog over the active window, then the save dialog: 1 when both were
// confirmed (the filter then holds the choices and the file name), else 2.
int ShowXMLExportDialog(TqlxXMLExport &filter);
