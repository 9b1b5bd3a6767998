// What the text export's options dialog shows and changes: the choices read
// from the filter, written back after OK, and the save dialog that follows.
#pragma once

#include <QString>

class TqlxTXTExport;

enum TqlxTextFrames { tfNone, tfSimple, tfGraphic };

struct TqlxTXTExportChoices {
  QString PageRange;
  TqlxTextFrames Frames = tfNone;
  bool PageBreaks = true;
  bool OEMCodepage = false;
  bool EmptyLines = false;
  bool LeadSpaces = false;
  int ScaleX = 100; // per cent
  int ScaleY = 100;
  bool PrintAfter = false;
};

// Scales as whole percentages.
TqlxTXTExportChoices LoadTXTExportChoices(const TqlxTXTExport &filter);
// The choices into the filter, scales kept to 10 - 500 per cent.
void StoreTXTExportChoices(const TqlxTXTExportChoices &choices, TqlxTXTExport &filter);
// Stores choices, then asks for the file through the save dialog: 1 with
// FileName set, or 2 when the user cancelled.
int FinishTXTExportDialog(const TqlxTXTExportChoices &choices, TqlxTXTExport &filter);
