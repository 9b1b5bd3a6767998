// Decimal digits of floats and currency amounts and the TFloatFormat layouts.
#include "platform/rtl/float_digits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace qlx::rtl {

namespace {

void StripTrailingZeros(std::string &digits) {
  while (!digits.empty() && digits.back() == '0')
    digits.pop_back();
}

// Integer part of the (already rounded) digits, "0" when there is none.
QString IntegerPart(const DecimalDigits &d, QChar thousandSeparator) {
  QString text;
  if (d.exponent <= 0 || d.IsZero()) {
    text = QStringLiteral("0");
  } else {
    int n = static_cast<int>(d.digits.size());
    for (int i = 0; i < d.exponent; ++i)
      text.append(QLatin1Char(i < n ? d.digits[i] : '0'));
  }
  if (!thousandSeparator.isNull()) {
    for (int pos = text.size() - 3; pos > 0; pos -= 3)
      text.insert(pos, thousandSeparator);
  }
  return text;
}

QString FractionPart(const DecimalDigits &d, int decimals) {
  QString text;
  int n = static_cast<int>(d.digits.size());
  for (int i = 0; i < decimals; ++i) {
    int pos = d.exponent + i;
    text.append(QLatin1Char(pos >= 0 && pos < n ? d.digits[pos] : '0'));
  }
  return text;
}

// Unsigned fixed-point text with `decimals` places; d must be rounded already.
QString FixedText(const DecimalDigits &d, int decimals, QChar thousandSeparator,
                  const TFormatSettings &settings) {
  QString text = IntegerPart(d, thousandSeparator);
  if (decimals > 0)
    text += settings.DecimalSeparator + FractionPart(d, decimals);
  return text;
}

QString ApplyCurrencyLayout(const QString &amount, bool negative, const TFormatSettings &s) {
  const QString &c = s.CurrencyString;
  if (!negative) {
    switch (s.CurrencyFormat) {
    case 1: return amount + c;
    case 2: return c + ' ' + amount;
    case 3: return amount + ' ' + c;
    default: return c + amount;
    }
  }
  switch (s.NegCurrFormat) {
  case 0: return '(' + c + amount + ')';
  case 1: return '-' + c + amount;
  case 2: return c + '-' + amount;
  case 3: return c + amount + '-';
  case 4: return '(' + amount + c + ')';
  case 5: return '-' + amount + c;
  case 6: return amount + '-' + c;
  case 7: return amount + c + '-';
  case 8: return '-' + amount + ' ' + c;
  case 9: return '-' + c + ' ' + amount;
  case 10: return amount + ' ' + c + '-';
  case 11: return c + ' ' + amount + '-';
  case 12: return c + ' ' + '-' + amount;
  case 13: return amount + '-' + ' ' + c;
  case 14: return '(' + c + ' ' + amount + ')';
  case 15: return '(' + amount + ' ' + c + ')';
  default: return '-' + c + amount;
  }
}

QString ExponentText(DecimalDigits d, int precision, int exponentDigits, bool smoothTail,
                     const TFormatSettings &settings) {
  RoundDigits(d, precision, smoothTail);
  QString text;
  if (d.negative && !d.IsZero())
    text += '-';
  text += QLatin1Char(d.IsZero() ? '0' : d.digits[0]);
  if (precision > 1) {
    text += settings.DecimalSeparator;
    for (int i = 1; i < precision; ++i)
      text += QLatin1Char(i < static_cast<int>(d.digits.size()) ? d.digits[i] : '0');
  }
  int exponent = d.IsZero() ? 0 : d.exponent - 1;
  QString number = QString::number(std::abs(exponent));
  text += 'E';
  text += exponent < 0 ? '-' : '+';
  text += QString(std::max(0, exponentDigits - static_cast<int>(number.size())), '0') + number;
  return text;
}

// The layouts shared by doubles and currency amounts. maxPrecision caps the
// significant digits of general and exponent output.
QString DigitsToText(DecimalDigits d, TFloatFormat format, int precision, int digits, int maxPrecision,
                     bool smoothTail, const TFormatSettings &settings) {
  // The platform prints at least two significant digits in these layouts.
  int p = std::clamp(precision, 2, maxPrecision);
  switch (format) {
  case ffGeneral: return FormatGeneralDigits(d, p, settings);
  case ffExponent: return ExponentText(d, p, std::clamp(digits, 0, 4), smoothTail, settings);
  case ffFixed:
  case ffNumber:
  case ffCurrency: break;
  }
  // More integer digits than the precision allows: the platform falls back to
  // the general layout.
  if (!d.IsZero() && d.exponent > std::max(precision, 2))
    return FormatGeneralDigits(d, p, settings);
  int decimals = std::clamp(digits, 0, 18);
  RoundDigits(d, d.exponent + decimals, smoothTail);
  bool negative = d.negative && !d.IsZero();
  QChar separator = format == ffFixed ? QChar() : settings.ThousandSeparator;
  QString amount = FixedText(d, decimals, separator, settings);
  if (format == ffCurrency)
    return ApplyCurrencyLayout(amount, negative, settings);
  return negative ? '-' + amount : amount;
}

} // namespace

DecimalDigits DigitsOf(double value, int significant) {
  DecimalDigits d;
  d.negative = std::signbit(value);
  if (value == 0 || !std::isfinite(value))
    return d;
  char buffer[64];
  char *end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific,
                            significant - 1)
                  .ptr;
  // buffer: d[.ddd]e(+|-)xx
  const char *p = buffer;
  for (; p < end && *p != 'e'; ++p) {
    if (*p != '.')
      d.digits.push_back(*p);
  }
  int exponent = 0;
  const char *expBegin = p + 1;
  if (expBegin < end && *expBegin == '+')
    ++expBegin;
  std::from_chars(expBegin, end, exponent);
  d.exponent = exponent + 1;
  StripTrailingZeros(d.digits);
  return d;
}

DecimalDigits DigitsOf(double value, FloatSource source) { return DigitsOf(value, static_cast<int>(source)); }

DecimalDigits DigitsOfScaled(Int64 value, int decimals) {
  DecimalDigits d;
  d.negative = value < 0;
  // The magnitude of the smallest Int64 does not fit an Int64.
  UInt64 magnitude = value < 0 ? UInt64(0) - static_cast<UInt64>(value) : static_cast<UInt64>(value);
  if (magnitude == 0)
    return d;
  d.digits = std::to_string(magnitude);
  d.exponent = static_cast<int>(d.digits.size()) - decimals;
  StripTrailingZeros(d.digits);
  return d;
}

void RoundDigits(DecimalDigits &d, int keep, bool smoothTail) {
  int n = static_cast<int>(d.digits.size());
  if (keep >= n)
    return;
  if (keep < 0) {
    d.digits.clear();
    return;
  }
  int roundDigit = d.digits[keep] - '0';
  if (smoothTail && roundDigit == 4 && keep < n - 3 && d.digits[n - 2] >= '8') {
    bool allNines = true;
    for (int i = keep + 1; i <= n - 3 && allNines; ++i)
      allNines = d.digits[i] == '9';
    if (allNines)
      roundDigit = 9;
  }
  d.digits.resize(keep);
  if (roundDigit >= 5) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') {
      d.digits[i] = '0';
      --i;
    }
    if (i >= 0) {
      ++d.digits[i];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.exponent;
    }
  }
  StripTrailingZeros(d.digits);
}

QString SpecialFloatText(double value) {
  if (std::isnan(value))
    return QStringLiteral("NAN");
  if (std::isinf(value))
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
  return {};
}

QString FormatGeneralDigits(DecimalDigits d, int precision, const TFormatSettings &settings) {
  RoundDigits(d, precision, true);
  if (d.IsZero())
    return QStringLiteral("0");
  // Composed in place: a sign, at most 19 digits (the callers cap the precision
  // there) with up to 5 leading zeros, a separator and an exponent fit easily.
  char16_t text[64];
  int length = 0;
  if (d.negative)
    text[length++] = '-';
  const int scientificExponent = d.exponent - 1;
  const int n = static_cast<int>(d.digits.size());
  if (scientificExponent < precision && scientificExponent > -6) {
    if (d.exponent <= 0)
      text[length++] = '0';
    for (int i = 0; i < d.exponent; ++i)
      text[length++] = char16_t(i < n ? d.digits[i] : '0');
    if (n > d.exponent) {
      text[length++] = settings.DecimalSeparator.unicode();
      for (int pos = d.exponent; pos < n; ++pos)
        text[length++] = char16_t(pos >= 0 ? d.digits[pos] : '0');
    }
    return QString(reinterpret_cast<const QChar *>(text), length);
  }
  text[length++] = char16_t(d.digits[0]);
  if (n > 1) {
    text[length++] = settings.DecimalSeparator.unicode();
    for (int i = 1; i < n; ++i)
      text[length++] = char16_t(d.digits[i]);
  }
  text[length++] = 'E';
  char exponent[8];
  const char *end = std::to_chars(exponent, exponent + sizeof exponent, scientificExponent).ptr;
  for (const char *p = exponent; p < end; ++p)
    text[length++] = char16_t(*p);
  return QString(reinterpret_cast<const QChar *>(text), length);
}

namespace {

// The digits of the shortest text that reads back as value, when it has at most
// `significant` digits (and value is normal): then, for up to 15 significant
// digits, they are exactly what rounding the 17-digit expansion gives. The
// expansion lies within 0.12 units of the last kept digit of them (half a unit
// of the double's precision plus half a unit of the 17th digit), so it rounds
// to them, and its 16th digit is 0, 1, 8 or 9, never the 4 the smoothing of
// binary tails looks for.
bool ShortDigits(double value, int significant, DecimalDigits &d) {
  const double magnitude = std::fabs(value);
  if (significant > 15 || !std::isfinite(value) || magnitude < 1e-300)
    return false;
  char buffer[64];
  const char *end =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific).ptr;
  // buffer: d[.ddd]e(+|-)xx
  const char *p = buffer;
  for (; p < end && *p != 'e'; ++p)
    if (*p != '.')
      d.digits.push_back(*p);
  if (int(d.digits.size()) > significant)
    return false;
  int exponent = 0;
  const char *expBegin = p + 1;
  if (expBegin < end && *expBegin == '+')
    ++expBegin;
  std::from_chars(expBegin, end, exponent);
  d.negative = std::signbit(value);
  d.exponent = exponent + 1;
  StripTrailingZeros(d.digits);
  return true;
}

} // namespace

QString FloatToTextCore(double value, TFloatFormat format, int precision, int digits, FloatSource source,
                        const TFormatSettings &settings) {
  QString special = SpecialFloatText(value);
  if (!special.isEmpty())
    return special;
  if (format == ffGeneral && source == FloatSource::Double) {
    const int significant = std::clamp(precision, 2, 17);
    DecimalDigits d;
    if (ShortDigits(value, significant, d))
      return FormatGeneralDigits(std::move(d), significant, settings);
  }
  return DigitsToText(DigitsOf(value, source), format, precision, digits, 17, true, settings);
}

QString CurrencyToTextCore(Int64 scaled, TFloatFormat format, int precision, int digits,
                           const TFormatSettings &settings) {
  return DigitsToText(DigitsOfCurrency(scaled), format, precision, digits, 19, false, settings);
}

QString IntegerToTextCore(Int64 value, TFloatFormat format, int precision, int digits,
                          const TFormatSettings &settings) {
  return DigitsToText(DigitsOfScaled(value, 0), format, precision, digits, 19, false, settings);
}

} // namespace qlx::rtl
