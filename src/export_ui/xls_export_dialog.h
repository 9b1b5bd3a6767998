// The options dialog of the spreadsheet export ("Export to Excel"): page
// range, merged cells, WYSIWYG, continuous layout, pictures, values as text,
// background, fast export, page breaks and opening the file afterwards; then
// the save dialog.
#pragma once

#include "export/xlsx/xls_export_choices.h"

#include <memory>

class QDialog;
class QWidget;
class TqlxXLSExport;

// A dialog showing choices. Its controls: the radio buttons "AllRB",
// "CurrentRB", "PagesRB", the edit "PageNumbersE", the check boxes "MergeCB",
// "WysiwygCB", "ContinuousCB", "PicturesCB", "AsTextCB", "BackgroundCB",
// "FastExportCB", "PageBreaksCB", "OpenExcelCB" and the buttons "OkB"
// (default) and "CancelB". F1 opens the dialog's help topic.
std::unique_ptr<QDialog> CreateXLSExportDialog(QWidget *parent, const TqlxXLSExportChoices &choices);
TqlxXLSExportChoices ReadXLSExportDialog(const QDialog &dialog);
// The dialog over the active window, then the save dialog: 1 when both were
// confirmed (the filter then holds the choices and the file name), else 2.
int ShowXLSExportDialog(TqlxXLSExport &filter);
