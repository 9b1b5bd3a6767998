// Steps the spreadsheet exports share while the prepared pages are fed to
// the export grid.
#pragma once

#include "report/objects/report_page.h"

class TqlxComponent;
class TqlxCustomExportFilter;

// A FileName without a folder is put into DefaultPath when that is set.
void PutFileNameIntoDefaultPath(TqlxCustomExportFilter &filter);

// Lowers object's page (when it lies on one) by tolerance, so the first row
// of every page never merges with the line where the previous page ended.
void LowerPageByTolerance(TqlxComponent *object, double tolerance);

// The margins (millimetres) and orientation of the first page fed to Take.
struct TqlxFirstPageSetup {
  void Reset() { *this = {}; }
  void Take(TqlxComponent *page);

  bool Taken = false;
  double Left = 0, Top = 0, Right = 0, Bottom = 0;
  TPrinterOrientation Orientation = poPortrait;
};
