// What the image export's options dialog shows and changes: page range, JPEG
// quality, resolution, cropping, black and white, and a file per page.
#pragma once

#include "export/page_range_choice.h"

class TqlxCustomImageExport;

struct TqlxImageExportChoices {
  TqlxPageRangeChoice PageRange;
  // The edits' texts.
  QString Quality, Resolution;
  // Quality only means something to JPEG images.
  bool QualityEnabled = true;
  bool Crop = false;
  bool Monochrome = false;
  bool SeparateFiles = true;
};

TqlxImageExportChoices LoadImageExportChoices(const TqlxCustomImageExport &filter);
// Why the choices cannot be taken: a quality that is no whole number from 1 to
// 100, or a resolution that is no whole number from 1 to 2400; empty when they can.
QString ImageExportChoicesError(const TqlxImageExportChoices &choices);
// The choices into the filter; EConvertError (ImageExportChoicesError) when they cannot be taken.
void StoreImageExportChoices(const TqlxImageExportChoices &choices, TqlxCustomImageExport &filter);
// Stores choices, then asks for the file through the save dialog: 1 with
// FileName set, or 2 when the user cancelled.
int FinishImageExportDialog(const TqlxImageExportChoices &choices, TqlxCustomImageExport &filter);
