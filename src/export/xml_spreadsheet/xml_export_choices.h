// What the XML spreadsheet export's options dialog shows and changes: the
// choices read from the filter, written back after OK, and the save dialog
// that follows.
#pragma once

#include "export/page_range_choice.h"

class TqlxXMLExport;

struct TqlxXMLExportChoices {
  TqlxPageRangeChoice PageRange;
  bool Continuous = false;
  bool PageBreaks = true;
  bool Wysiwyg = true;
  bool OpenAfterExport = false;
  bool Background = true;
};

// Continuous is no empty lines or suppressed page headers and footers; page
// breaks only when not continuous; a stored page range shows as Pages.
TqlxXMLExportChoices LoadXMLExportChoices(const TqlxXMLExport &filter);
// The choices of an accepted dialog into the filter.
void StoreXMLExportChoices(const TqlxXMLExportChoices &choices, TqlxXMLExport &filter);
// Stores choices, then asks for the file through the save dialog: 1 with
// FileName set, or 2 when the user cancelled.
int FinishXMLExportDialog(const TqlxXMLExportChoices &choices, TqlxXMLExport &filter);
