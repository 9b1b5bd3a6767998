// Decimal digit strings of floating-point and currency values, and the layouts
// built from them (general, exponent, fixed, number, currency), shared by
// FloatToStrF, Format and FormatFloat. Internal to the run-time library.
#pragma once

#include "platform/rtl/conversions.h"
#include "platform/rtl/format_settings.h"

#include <string>

namespace qlx::rtl {

// How many significant digits a value carries before any formatting rounds it:
// a double is printed from 17 digits, a value passed through Format's extended
// argument from 21 (the value widened to 80 bits keeps the double's exact value).
enum class FloatSource { Double = 17, Extended = 21 };

// value = 0.d1 d2 d3 ... * 10^exponent; digits has no leading or trailing zeros
// and is empty for zero.
struct DecimalDigits {
  bool negative = false;
  std::string digits;
  int exponent = 0;
  bool IsZero() const { return digits.empty(); }
};

// Digits of a finite value, correctly rounded to `significant` digits.
DecimalDigits DigitsOf(double value, int significant);
DecimalDigits DigitsOf(double value, FloatSource source);
// Exact digits of value / 10^decimals.
DecimalDigits DigitsOfScaled(Int64 value, int decimals);
// Exact digits of a currency amount.
inline DecimalDigits DigitsOfCurrency(Int64 scaled) { return DigitsOfScaled(scaled, 4); }

// Keeps the first `keep` digits, rounding half up (a tie is decided on the digits
// present). keep <= 0 leaves only a possible carry into a new leading digit
// (keep == 0) or nothing. With `smoothTail`, a tail of the form 4999...98/9 (the
// binary shadow of a decimal half) rounds up as that half would.
void RoundDigits(DecimalDigits &d, int keep, bool smoothTail);

// The texts of NaN and the infinities; empty for a finite value.
QString SpecialFloatText(double value);

// Layouts of TFloatFormat; value must be finite.
QString FormatGeneralDigits(DecimalDigits d, int precision, const TFormatSettings &settings);
QString FloatToTextCore(double value, TFloatFormat format, int precision, int digits, FloatSource source,
                        const TFormatSettings &settings);
QString CurrencyToTextCore(Int64 scaled, TFloatFormat format, int precision, int digits,
                           const TFormatSettings &settings);
// An integer laid out as a float, every digit kept (as an 80-bit extended keeps
// any 64-bit integer).
QString IntegerToTextCore(Int64 value, TFloatFormat format, int precision, int digits,
                          const TFormatSettings &settings);

} // namespace qlx::rtl
