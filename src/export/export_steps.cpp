// Steps of the spreadsheet exports between the prepared pages and the grid.
#include "export/export_steps.h"

#include "report/document/export_filter.h"

#include <QDir>
#include <QFileInfo>

// Adjusts the filter and pages before a grid export: a file name without a folder goes into the
// default path, a page's top is set to the tolerance, and the first page's setup is kept.
void PutFileNameIntoDefaultPath(TqlxCustomExportFilter &filter) {
  if (!filter.DefaultPath().isEmpty() && QFileInfo(filter.FileName()).fileName() == filter.FileName())
    filter.SetFileName(QDir(filter.DefaultPath()).filePath(filter.FileName()));
}

void LowerPageByTolerance(TqlxComponent *object, double tolerance) {
  if (TqlxComponent *page = object->Page(); page && page != object && page->Top() != tolerance)
    page->SetTop(tolerance);
}

void TqlxFirstPageSetup::Take(TqlxComponent *page) {
  if (Taken)
    return;
  // Set whatever the page's type, so later pages are ignored even if this one gave no margins.
  Taken = true;
  if (auto *reportPage = dynamic_cast<TqlxReportPage *>(page)) {
    Left = reportPage->LeftMargin();
    Top = reportPage->TopMargin();
    Right = reportPage->RightMargin();
    Bottom = reportPage->BottomMargin();
    Orientation = reportPage->Orientation();
  }
}
