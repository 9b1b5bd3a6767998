// Conversions between numbers and text with the platform's rules: integer and
// hexadecimal text, float formats (general, fixed, number, currency, picture),
// parsing, and the rounding functions Round and Trunc.
#pragma once

#include "platform/rtl/format_settings.h"
#include "platform/rtl/types.h"

// A fixed-point amount with four decimals, stored as the amount times 10000.
struct Currency {
  Int64 scaled = 0;
  // Rounds to the nearest 1/10000 (halves to even); EInvalidOp out of range.
  static Currency FromDouble(double value);
  double ToDouble() const { return static_cast<double>(scaled) / 10000.0; }
};

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

QString IntToStr(Int64 value);
// At least `digits` (at most 32) upper-case hexadecimal digits; negatives as
// two's complement of the argument's width (64 or 32 bits).
QString IntToHex(Int64 value, int digits);
QString IntToHex(int value, int digits);

// Decimal or hexadecimal ("$1F", "0x1F") integers; leading blanks are allowed,
// trailing ones are not. EConvertError "'<text>' is not a valid integer value".
int StrToInt(const QString &text);
int StrToIntDef(const QString &text, int defaultValue);
bool TryStrToInt(const QString &text, int &value);
Int64 StrToInt64(const QString &text);
Int64 StrToInt64Def(const QString &text, Int64 defaultValue);
bool TryStrToInt64(const QString &text, Int64 &value);

// General format with 15 significant digits.
QString FloatToStr(double value);
QString FloatToStr(double value, const TFormatSettings &settings);
// WideToSystem(FloatToStr(value)), without the wide text for the usual values.
AnsiString FloatToSystemStr(double value);
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits);
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                    const TFormatSettings &settings);

// Decimal text with the settings' decimal separator and an optional exponent;
// surrounding blanks are allowed. EConvertError "'<text>' is not a valid floating point value".
double StrToFloat(const QString &text);
double StrToFloat(const QString &text, const TFormatSettings &settings);
bool TryStrToFloat(const QString &text, double &value);
bool TryStrToFloat(const QString &text, double &value, const TFormatSettings &settings);
double StrToFloatDef(const QString &text, double defaultValue);
double StrToFloatDef(const QString &text, double defaultValue, const TFormatSettings &settings);

// The platform's picture format: 0 # . , E+ E- e+ e- 'text' "text", up to three
// sections separated by ';' (positive;negative;zero).
QString FormatFloat(const QString &format, double value);
QString FormatFloat(const QString &format, double value, const TFormatSettings &settings);
// FormatFloat's picture layout of an integer with every digit kept, as the
// platform's extended keeps them, where a double keeps 15 to 17.
QString FormatInteger(const QString &format, Int64 value);
QString FormatInteger(const QString &format, Int64 value, const TFormatSettings &settings);
// The same picture for a currency amount, from its exact four decimals (a
// half in them rounds up, as the amount reads).
QString FormatCurr(const QString &format, Currency value);
QString FormatCurr(const QString &format, Currency value, const TFormatSettings &settings);

// General format with 19 significant digits, as the platform prints currency amounts.
QString CurrToStr(Currency value);
QString CurrToStr(Currency value, const TFormatSettings &settings);
QString CurrToStr(double value);
QString CurrToStr(double value, const TFormatSettings &settings);

// Nearest integer, halves to even. EInvalidOp "Invalid floating point operation"
// for NaN, infinities and values outside Int64.
Int64 Round(double value);
// Integer part (towards zero); EInvalidOp like Round.
Int64 Trunc(double value);
