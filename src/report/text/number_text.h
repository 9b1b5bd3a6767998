// Numbers as text independent of the locale's decimal separator: tolerant
// parsing, the short display form and fixed-point text for file formats.
#pragma once

#include <QChar>
#include <QString>

// Every "," and "." is taken as the decimal separator and every blank is
// dropped, then the text is converted with the current format settings.
// EConvertError naming the text when it is not a number.
double StrToFloatAny(const QString &text);
// True when StrToFloatAny accepts the text.
bool IsFloatText(const QString &text);
// StrToFloatAny without the error: false (value unchanged) for a text that is no number.
bool TryStrToFloatAny(const QString &text, double &value);
// Two decimals ("%2.2f") when the value has a fractional part, otherwise the
// plain shortest form; the decimal separator of the current settings.
QString FloatToStrShort(double value);
// Fixed-point text with that many decimals and that separator, no thousands
// separator, whatever the current settings are.
QString FloatToFixedText(int decimals, QChar separator, double value);
