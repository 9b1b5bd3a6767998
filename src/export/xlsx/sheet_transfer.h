// The transfer of a prepared export grid onto a worksheet, in this order:
// page setup, rows (heights and page breaks), columns, styles, cells (merged
// ranges, spans and pictures) and finally the values.
#pragma once

class TqlxIEMatrix;
class TqlxSheetWriter;

struct TqlxSheetTransferOptions {
  bool ExportStyles = true;
  bool MergeCells = true;
  bool PageBreaks = true;
  bool AsText = false;
  bool ShowProgress = false;
  bool Landscape = false;
  // The first page's margins in millimetres.
  double MarginLeft = 0, MarginRight = 0, MarginTop = 0, MarginBottom = 0;
};

// The largest sheet the file format holds.
constexpr int MaxSheetRows = 1048576;
constexpr int MaxSheetColumns = 16384;
// The file format keeps this many manual page breaks; later ones are left out.
constexpr int MaxRowBreaks = 1023;

// Raises ERangeError, before writing anything, when the grid has more rows or
// columns than a sheet holds. Cancelling the progress window ends the running
// stage and the later ones; the values gathered so far are still written.
void TransferToSheet(TqlxIEMatrix &grid, const TqlxSheetTransferOptions &options, TqlxSheetWriter &sheet);
