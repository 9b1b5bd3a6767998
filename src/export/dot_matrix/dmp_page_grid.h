// One dot-matrix page as three grids of the same size: characters, the
// printer attributes of every cell and line masks (1 up, 2 right, 4 down,
// 8 left) from which line-drawing characters are chosen; written row by row
// with the printer's codes switching the attributes.
#pragma once

#include "export/dot_matrix/dmp_printers.h"
#include "platform/rtl/types.h"
#include "report/objects/dot_matrix_objects.h"

#include <QByteArray>
#include <map>
#include <vector>

// The 15 line-drawing characters, indexed by mask - 1.
inline constexpr char SimpleDMPLineSet[] = "  + |++ +-+++++";
inline constexpr char GraphicDMPLineSet[] = "\x20\x20\xC0\x20\xB3\xDA\xC3\x20\xD9\xC4\xC1\xBF\xB4\xC2\xC5";

// The "on" (or "off") codes of the attributes in styles, bold first.
QByteArray DMPStyleOn(const TqlxDMPrinter &printer, TqlxDMPFontStyles styles);
QByteArray DMPStyleOff(const TqlxDMPrinter &printer, TqlxDMPFontStyles styles);

class TqlxDMPPageGrid {
public:
  // Blank cells in pageStyle without lines.
  TqlxDMPPageGrid(int columns, int rows, TqlxDMPFontStyles pageStyle);

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  // The rows written: up to the lowest text or line placed, at most Rows.
  int UsedRows() const { return std::min(usedRows_, rows_); }
  void UseRows(int rows) { usedRows_ = std::max(usedRows_, rows); }

  // Writes text from column rightwards, up to the grid's right edge; nothing
  // for a row outside the grid or a negative column. The blanks before its
  // first and after its last character (the padding that aligns it) leave
  // the characters of text placed earlier.
  void PlaceText(int column, int row, const AnsiString &text);
  // Printer command bytes sent just before the cell's character: they take
  // no column, the printer prints nothing for them; their row counts as used.
  // Nothing outside the grid.
  void PlaceCommand(int column, int row, const AnsiString &bytes);
  // Gives every cell of the rectangle inside the grid the style.
  void SetStyle(int column, int row, int width, int height, TqlxDMPFontStyles style);
  // A vertical line when width is 1, else a horizontal one; its cells take
  // style and the rows it reaches count as used.
  void AddLine(int column, int row, TqlxDMPFontStyles style, int height, int width);

  // The used rows, each starting with the current attributes' "on" codes,
  // switching where a cell's attributes change and ending (after its trailing
  // blank cells were dropped, never a command's or a code's last bytes) with
  // their "off" codes and CR LF. lineSet: 15 characters.
  QByteArray Write(const TqlxDMPrinter &printer, const char *lineSet) const;

private:
  bool Inside(int column, int row) const { return column >= 0 && row >= 0 && column < columns_ && row < rows_; }
  std::size_t Cell(int column, int row) const { return std::size_t(row) * std::size_t(columns_) + std::size_t(column); }
  void AddMask(int column, int row, unsigned char mask);

  int columns_;
  int rows_;
  TqlxDMPFontStyles pageStyle_;
  int usedRows_ = 0;
  AnsiString characters_;
  std::vector<TqlxDMPFontStyles> styles_;
  std::vector<unsigned char> masks_;
  std::vector<bool> text_; // the cells holding a character of placed text
  // By cell, in the order the commands were placed.
  std::map<std::size_t, AnsiString> commands_;
};
