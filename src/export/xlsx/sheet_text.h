// Texts of the spreadsheet export: cell addresses, cell texts and the number
// formats of numeric display formats.
#pragma once

#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"

#include <QString>
#include <QStringList>
#include <optional>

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
// as the file format's own separators: "d" gives d (at least one) "0" digits
// ("%.3d" is "000", so 7 shows 007 and 0 shows 0), "f"
// "0" and d "0" decimals, "n" "#,##0" and d "0" decimals ("%2.2n" is
// "#,##0.00"); without decimals no point. "m" gives the currency format of
// settings: "#,##0" and d decimals (the settings' currency decimals without a
// point) with the currency string placed as its CurrencyFormat says
// ("\"$\"#,##0.00"), negatives in parentheses when NegCurrFormat writes them
// so. Any other letter gives "" (General).
QString WorkbookNumberFormatFor(const QString &format, const TFormatSettings &settings);

// The number a numeric cell's text stands for (SpreadsheetNumber's reading),
// or nothing; a number in parentheses is negative, as currency texts write
// negatives. withDecimals as SpreadsheetNumber takes it.
std::optional<double> WorkbookNumber(const QString &text, const QString &decimalSeparator,
                                     const TFormatSettings &settings, bool withDecimals = true);

// The workbook number format of a date-time display format made of numbers
// and separators only ("dd.mm.yyyy hh:nn" gives dd"."mm"."yyyy hh":"mm; an
// empty one is the settings' short date format); empty for any other (names
// of months or days, twelve-hour clocks, letters that stand for whole
// formats, two-digit years, whose century the text does not tell), whose
// cells stay text.
QString WorkbookDateFormatFor(const QString &format, const TFormatSettings &settings);

// The date and time a date cell's text stands for: read in the display
// format's order and separators, and only when the format shows that value as
// exactly the text; nothing for a text that is no such date, or a date before
// 1 March 1900 (the workbook's days count differently before it).
std::optional<TDateTime> WorkbookDate(const QString &text, const QString &format, const TFormatSettings &settings);
