// What the HTML export's options dialog shows and changes.
#pragma once

#include "export/page_range_choice.h"

class TqlxHTMLExport;

// The entries of the picture format box, in its order.
enum TqlxHTMLPictureFormat { hpfNone, hpfJpeg, hpfBmp, hpfGif };

struct TqlxHTMLExportChoices {
  TqlxPageRangeChoice PageRange;
  bool Styles = true;
  bool AllInOneFolder = false;
  bool FixedWidth = true;
  bool Navigator = false;
  bool Multipage = false;
  bool Background = false;
  bool OpenAfterExport = false;
  TqlxHTMLPictureFormat Pictures = hpfJpeg;
};

// None without ExportPictures, else JPEG, GIF or BMP by UseJpeg and UseGif.
TqlxHTMLExportChoices LoadHTMLExportChoices(const TqlxHTMLExport &filter);
void StoreHTMLExportChoices(const TqlxHTMLExportChoices &choices, TqlxHTMLExport &filter);
// Stores choices, then asks for the file through the save dialog: 1 with
// FileName set, or 2 when the user cancelled.
int FinishHTMLExportDialog(const TqlxHTMLExportChoices &choices, TqlxHTMLExport &filter);
