// The options dialog of the HTML export ("Export to HTML table"): page range,
// styles, pictures and their format, folders, width, navigator, multipage,
// background and opening afterwards; then the save dialog.
#pragma once

#include "export/html/html_export_choices.h"

#include <memory>

class QDialog;
class QWidget;

// A dialog showing choices. Its controls: the page range group, the check
// boxes "StylesCB", "AllInOneFolderCB", "FixedWidthCB", "NavigatorCB",
// "MultipageCB", "BackgroundCB", "OpenAfterCB", the read-only combo box
// "PicturesCB" (None, JPEG, BMP, GIF), and "OkB", "CancelB".
std::unique_ptr<QDialog> CreateHTMLExportDialog(QWidget *parent, const TqlxHTMLExportChoices &choices);
TqlxHTMLExportChoices ReadHTMLExportDialog(const QDialog &dialog);
// The dialog over the active window, then the save dialog: 1 when both were
// confirmed (the filter then holds the choices and the file name), else 2.
int ShowHTMLExportDialog(TqlxHTMLExport &filter);
