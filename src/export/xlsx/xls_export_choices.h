// What the spreadsheet export's options dialog shows and changes: the choices
// read from the filter, written back after OK, and the save dialog that follows.
#pragma once

#include "export/page_range_choice.h"

class TqlxXLSExport;

struct TqlxXLSExportChoices {
  TqlxPageRangeChoice PageRange;
  bool MergeCells = true;
  bool Wysiwyg = true;
  bool Continuous = false;
  bool Pictures = true;
  bool AsText = false;
  bool Background = true;
  bool FastExport = true;
  bool PageBreaks = true;
  bool OpenAfterExport = false;
};

// Continuous is no empty lines or suppressed page headers and footers; a
// stored page range shows as Pages.
TqlxXLSExportChoices LoadXLSExportChoices(const TqlxXLSExport &filter);
// The choices of an accepted dialog into the filter.
void StoreXLSExportChoices(const TqlxXLSExportChoices &choices, TqlxXLSExport &filter);
// Stores choices, then asks for the file through the save dialog: 1 with
// FileName set, or 2 when the user cancelled.
int FinishXLSExportDialog(const TqlxXLSExportChoices &choices, TqlxXLSExport &filter);
