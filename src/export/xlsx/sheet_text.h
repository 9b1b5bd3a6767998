// Texts of the spreadsheet export: cell addresses, cell texts and the number
// formats of numeric display formats.
#pragma once

#include <QString>
#include <QStringList>

// The letters of a 1-based column: "A".."Z", then "AA" (27), "AZ" (52),
// "BA" (53) ... "XFD" (16,384).
QString ColumnLetters(int column);
// Letters and row number of a 1-based cell: (2, 7) is "B7".
QString CellAddress(int column, int row);

// A cell holds this many characters of an object's text at most.
constexpr int MaxCellTextLength = 900;
// The lines joined by line feeds, carriage returns removed, trailing line
// feeds dropped, cut to MaxCellTextLength characters.
QString CleanCellText(const QStringList &lines);

// The workbook number format of a "%w.dX" display format, with "." and ","
// as the file format's own separators: "d" gives "#" and d "#" decimals, "f"
// "0" and d "0" decimals, "n" "#,##0" and d "0" decimals ("%2.2n" is
// "#,##0.00"); without decimals no point. Any other letter gives "" (General).
QString WorkbookNumberFormatFor(const QString &format);
