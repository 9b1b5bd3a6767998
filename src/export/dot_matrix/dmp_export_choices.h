// What the dot-matrix print dialog shows and changes: the choices read from
// the filter (after the report's settings store when UseIniSettings is set),
// written back after OK with the save dialog for printing to a file, and kept
// in the settings store's section "DMP".
#pragma once

#include "export/page_range_choice.h"

class TqlxDotMatrixExport;

struct TqlxDMPExportChoices {
  TqlxPageRangeChoice PageRange;
  int EscModel = 0;
  int Copies = 1;
  bool SaveToFile = false;
  bool PageBreaks = true;
  bool OEMConvert = true;
  bool GraphicFrames = false;
};

// With UseIniSettings the filter first takes PageBreaks, OEM, GraphFrame and
// PrinterType from the store; a definition position outside the list shows
// (and becomes) 0; the copies are the report's print options'.
TqlxDMPExportChoices LoadDMPExportChoices(TqlxDotMatrixExport &filter);
// With SaveToFile the save dialog first (cancelling gives 2); then the choices
// into the filter and the store: 1.
int FinishDMPExportDialog(const TqlxDMPExportChoices &choices, TqlxDotMatrixExport &filter);
