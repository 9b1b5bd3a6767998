// The options dialog of the image exports ("Export Settings"): page range,
// JPEG quality, resolution, cropping, black and white and separate files;
// then the save dialog.
#pragma once

#include "export/image/image_export_choices.h"

#include <memory>

class QDialog;
class QWidget;

// A dialog showing choices. Its controls: the page range group, the edits
// "QualityE" (enabled for JPEG only) and "ResolutionE", the check boxes
// "CropCB", "MonochromeCB", "SeparateCB", and "OkB", "CancelB". OK keeps the
// dialog open with an error box while the edits hold no valid numbers.
std::unique_ptr<QDialog> CreateImageExportDialog(QWidget *parent, const TqlxImageExportChoices &choices);
TqlxImageExportChoices ReadImageExportDialog(const QDialog &dialog);
// The dialog over the active window, then the save dialog: 1 when both were
// confirmed (the filter then holds the choices and the file name), else 2.
int ShowImageExportDialog(TqlxCustomImageExport &filter);
