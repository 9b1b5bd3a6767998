// Texts of the XML spreadsheet: escaping, number recognition and the number
// formats that the spreadsheet understands.
#pragma once

#include "platform/rtl/format_settings.h"

#include <QByteArray>
#include <QString>
#include <optional>

// text without the characters XML 1.0 forbids (controls other than tab, line
// feed and carriage return; U+FFFE, U+FFFF; surrogates without a partner).
QString XmlAllowedText(const QString &text);

// Appends a byte of UTF-8 text with "&", "<", ">" and '"' as entities.
void AppendMarkupEscaped(QByteArray &out, char c);

// text as UTF-8 for element content and attribute values: XML-forbidden
// characters dropped; "&", "<", ">" and the double quote as entities; carriage
// return and line feed as character references, so attribute values keep them.
QByteArray SpreadsheetXmlText(const QString &text);

// A cell's text as UTF-8: "&", "<", ">" and the double quote as entities; a line
// break (CR LF, or a lone LF) as "&#10;", after which digits are written as
// character references until any other character; XML-forbidden characters dropped.
QByteArray SpreadsheetCellText(const QString &text);

// True when every character is a digit, a space, ",", "-", "." or a no-break
// space; an empty text counts as numeric.
bool IsNumericText(const QString &text);

// The number a numeric cell text stands for, written with "." as decimal
// separator: thousand separators (only between groups of three digits) and
// the currency string of settings removed,
// decimalSeparator (the settings' one when empty) made ".", spaces trimmed.
// Nothing when the result is not a plain decimal number ("1-2", "1.2.3", ""),
// or has more significant digits than a spreadsheet keeps (15), so that it
// stays text with every digit.
// A format that writes no decimals (withDecimals false) has no decimal
// separator in its texts: a separator there groups thousands, also when it is
// the format's decimal separator ("1,234" of "%2.0n" with "," is 1234).
std::optional<QString> SpreadsheetNumber(const QString &text, const QString &decimalSeparator,
                                         const TFormatSettings &settings, bool withDecimals = true);

// Whether the texts of a numeric display format have a decimal part: not for
// "%d", "%u", "%x", a precision of 0 ("%2.0n") or a picture without a point
// ("#,##0").
bool FormatWritesDecimals(const QString &format);

// The number of a currency amount as SpreadsheetNumber reads it, negative when
// it stands in parentheses, as currency texts write negatives ("($1.50)" gives
// "-1.50"); nothing for any other text.
std::optional<QString> SpreadsheetAmount(const QString &text, const QString &decimalSeparator,
                                         const TFormatSettings &settings, bool withDecimals = true);

// The spreadsheet number format of a "%w.df" style format string: "f" gives
// "0" and the decimals, "g" "0.##", "m" "#,##0.00", "n" "#,##0" and the
// decimals, anything else "#,##0.00".
QString NumberFormatFor(const QString &format);
