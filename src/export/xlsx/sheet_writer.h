// The worksheet operations the spreadsheet export needs, behind an interface
// so that the transfer from the export grid can be checked without a file:
// page setup, row heights and breaks, column widths, cell formats, merged
// ranges, text and number cells and pictures. Rows and columns count from 0.
#pragma once

#include "report/text/text_align.h"

#include <QByteArray>
#include <QString>
#include <vector>

// The look of a cell, complete: the file format keeps one format per cell.
struct TqlxSheetFormat {
  bool operator==(const TqlxSheetFormat &other) const = default;

  bool Styled = false; // false: only wrapping, the sheet's default look
  QString FontName;
  double FontSize = 0;
  bool Bold = false, Italic = false, Underline = false;
  unsigned FontColor = 0; // 0xRRGGBB
  bool Filled = false;
  unsigned FillColor = 0; // 0xRRGGBB
  TqlxHAlign HAlign = haLeft;
  TqlxVAlign VAlign = vaTop;
  int Rotation = 0; // -90..90 degrees
  int Borders = 0;  // iemLeft, iemRight, iemTop, iemBottom
  QString NumberFormat;
};

// A PNG picture placed from the top left corner of a cell, moved right and
// down by Offset and scaled to Width x Height; all in screen pixels.
struct TqlxSheetPicture {
  QByteArray Png;
  int PixelWidth = 0, PixelHeight = 0;
  double Offset = 0, Width = 0, Height = 0;
};

struct TqlxSheetRange {
  bool operator==(const TqlxSheetRange &other) const = default;
  int Row = 0, Column = 0, LastRow = 0, LastColumn = 0;
};

class TqlxSheetWriter {
public:
  virtual ~TqlxSheetWriter() = default;

  // Margins in inches.
  virtual void SetPageSetup(bool landscape, double left, double right, double top, double bottom) = 0;
  virtual void SetRowHeight(int row, double points) = 0;
  // Manual page breaks above each row given, ascending.
  virtual void SetRowBreaks(const std::vector<int> &rows) = 0;
  virtual void SetColumnWidth(int column, double characters) = 0;
  // A handle for the format, the same for equal formats.
  virtual int AddFormat(const TqlxSheetFormat &format) = 0;
  // The range's cells become one; its first cell keeps the content.
  virtual void MergeRange(const TqlxSheetRange &range, int format) = 0;
  virtual void WriteText(int row, int column, const QString &text, int format) = 0;
  virtual void WriteNumber(int row, int column, double value, int format) = 0;
  virtual void WriteBlank(int row, int column, int format) = 0;
  virtual void InsertPicture(int row, int column, const TqlxSheetPicture &picture) = 0;
  // Writes the workbook; raises EWriteError when it cannot be written.
  virtual void Close() = 0;
};
