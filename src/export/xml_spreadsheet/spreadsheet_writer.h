// The document writer of the XML spreadsheet export: a prepared export grid
// written as one workbook with one worksheet.
#pragma once

#include <QString>

class QIODevice;
class TqlxIEMatrix;

struct TqlxSpreadsheetDocument {
  QString Creator, Title, Author, Version;
  bool ExportStyles = true;
  bool ExportPageBreaks = true;
  bool ShowProgress = false;
  bool Landscape = false;
  // Millimetres.
  double MarginBottom = 0, MarginLeft = 0, MarginRight = 0, MarginTop = 0;
};

// Writes the workbook; a cancelled progress window ends the rows at the next
// page break and closes every open element. Raises EWriteError when out fails.
void WriteSpreadsheet(TqlxIEMatrix &grid, const TqlxSpreadsheetDocument &document, QIODevice &out);
