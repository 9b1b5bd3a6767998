// Integer and float conversions to and from text, Round and Trunc.
#include "platform/rtl/conversions.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/float_digits.h"
#include "platform/rtl/hex_bytes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

using qlx::rtl::FloatSource;

namespace {

constexpr double kTwoPow63 = 9223372036854775808.0;

[[noreturn]] void RaiseInvalidOp() { throw EInvalidOp(QStringLiteral("Invalid floating point operation")); }

void CheckInt64Range(double value) {
  if (!std::isfinite(value) || value >= kTwoPow63 || value < -kTwoPow63)
    RaiseInvalidOp();
}

// The platform's integer syntax: leading blanks, a sign, then decimal digits or
// hexadecimal digits after "$", "0x" or "x"; nothing may follow. Hexadecimal
// text may use all `bits` bits (so "$FFFFFFFF" is -1 as a 32-bit integer).
std::optional<Int64> ParseInteger(const QString &text, int bits) {
  int i = 0;
  int n = text.size();
  while (i < n && (text[i] == ' ' || text[i] == '\t'))
    ++i;
  bool negative = false;
  if (i < n && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  bool hex = false;
  if (i < n && text[i] == '$') {
    hex = true;
    ++i;
  } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  } else if (i < n && (text[i] == 'x' || text[i] == 'X')) {
    hex = true;
    ++i;
  }
  if (i >= n)
    return std::nullopt;
  UInt64 limit = hex ? (bits == 64 ? std::numeric_limits<UInt64>::max() : (UInt64(1) << bits) - 1)
                     : (UInt64(1) << (bits - 1)) - (negative ? 0 : 1);
  if (hex && negative)
    limit = UInt64(1) << (bits - 1);
  int base = hex ? 16 : 10;
  UInt64 value = 0;
  for (; i < n; ++i) {
    int digit = hex ? HexDigitValue(text[i].unicode())
                    : (text[i].isDigit() && text[i].unicode() < 128 ? text[i].unicode() - '0' : -1);
    if (digit < 0)
      return std::nullopt;
    if (value > (limit - static_cast<UInt64>(digit)) / static_cast<UInt64>(base))
      return std::nullopt;
    value = value * static_cast<UInt64>(base) + static_cast<UInt64>(digit);
  }
  if (negative)
    value = UInt64(0) - value;
  if (bits == 32)
    return static_cast<Int64>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
  return static_cast<Int64>(value);
}

[[noreturn]] void RaiseInvalidInteger(const QString &text) {
  throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

template <class T> bool TryStrToIntegral(const QString &text, T &value) {
  auto parsed = ParseInteger(text, static_cast<int>(sizeof(T) * 8));
  if (!parsed)
    return false;
  value = static_cast<T>(*parsed);
  return true;
}

template <class T> T StrToIntegral(const QString &text) {
  T value = 0;
  if (!TryStrToIntegral(text, value))
    RaiseInvalidInteger(text);
  return value;
}

bool IsBlank(QChar c) { return c.unicode() <= ' '; }

} // namespace

Currency Currency::FromDouble(double value) {
  Currency c;
  c.scaled = Round(value * 10000.0);
  return c;
}

QString IntToStr(Int64 value) { return QString::number(static_cast<qlonglong>(value)); }

QString IntToHex(Int64 value, int digits) {
  QString text = QString::number(static_cast<qulonglong>(value), 16).toUpper();
  int width = std::min(digits, 32);
  if (text.size() < width)
    text.prepend(QString(width - text.size(), '0'));
  return text;
}

QString IntToHex(int value, int digits) {
  return IntToHex(static_cast<Int64>(static_cast<std::uint32_t>(value)), digits);
}

bool TryStrToInt(const QString &text, int &value) { return TryStrToIntegral(text, value); }
int StrToInt(const QString &text) { return StrToIntegral<int>(text); }
int StrToIntDef(const QString &text, int defaultValue) {
  int value = 0;
  return TryStrToInt(text, value) ? value : defaultValue;
}

bool TryStrToInt64(const QString &text, Int64 &value) { return TryStrToIntegral(text, value); }
Int64 StrToInt64(const QString &text) { return StrToIntegral<Int64>(text); }
Int64 StrToInt64Def(const QString &text, Int64 defaultValue) {
  Int64 value = 0;
  return TryStrToInt64(text, value) ? value : defaultValue;
}

namespace {

// FloatToStr's short cuts write their text with "." as the decimal separator
// into out and give its length, or 0 for the values they do not cut short.
// They give what the general layout at 15 digits gives.

// Whole numbers below 10^15 written as integers; the common case in stored
// objects. Negative zero goes the long way, which decides its sign.
size_t WholeNumberText(double value, char (&out)[64]) {
  if (!(std::fabs(value) < 1e15 && value == std::trunc(value)) || (value == 0 && std::signbit(value)))
    return 0;
  const std::to_chars_result written = std::to_chars(out, out + sizeof out, qint64(value));
  return written.ec == std::errc() ? size_t(written.ptr - out) : 0;
}

// The shortest text of a value that has at most four decimals (amounts,
// positions in tenths of a millimetre), without the general shortest-digits
// search: the smallest count of decimals k whose scaled value n brings the
// value back as n / 10^k. While |n| < 10^15 the doubles lie closer together
// than a unit of the k-th decimal over two, so n is the only candidate with k
// decimals and the text is the shortest one. 0 when no k up to 4 fits.
size_t FewDecimalsText(double value, char (&out)[64]) {
  // Zero, of either sign, is not of these, nor are values written with an exponent.
  if (!(std::fabs(value) >= 1e-4 && std::fabs(value) < 1e15))
    return 0;
  static constexpr double kScales[] = {1, 10, 100, 1000, 10000};
  for (int k = 1; k <= 4; ++k) {
    const double scaled = std::nearbyint(value * kScales[k]);
    if (!(std::fabs(scaled) < 1e15))
      return 0;
    if (scaled / kScales[k] != value)
      continue;
    char digits[24];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, std::llabs(qint64(scaled)));
    const size_t count = size_t(written.ptr - digits);
    char *at = out;
    if (value < 0)
      *at++ = '-';
    // At least one digit before the point: 0.05 is "0.05".
    const size_t padded = std::max(count, size_t(k) + 1);
    for (size_t i = 0; i < padded; ++i) {
      if (i == padded - size_t(k))
        *at++ = '.';
      *at++ = i + count < padded ? '0' : digits[i + count - padded];
    }
    return size_t(at - out);
  }
  return 0;
}

// A value between 0.0001 and 10^15 whose shortest exact digits number 15 or
// fewer has those digits, as rounding to 15 digits gives them (the value lies
// closer to them than half a unit of the 15th digit).
size_t ShortestDigitsText(double value, char (&out)[64]) {
  const double magnitude = std::fabs(value);
  if (!(magnitude >= 1e-4 && magnitude < 1e15))
    return 0;
  const std::to_chars_result written = std::to_chars(out, out + sizeof out, value, std::chars_format::fixed);
  if (written.ec != std::errc())
    return 0;
  const std::string_view text(out, size_t(written.ptr - out));
  int significant = 0;
  bool leading = true;
  for (char c : text) {
    if (c < '0' || c > '9')
      continue;
    if (leading && c == '0')
      continue;
    leading = false;
    ++significant;
  }
  return significant > 15 ? 0 : text.size();
}

// The texts of the latest fractional values: positions and sizes recur page
// after page, and finding a value's digits costs far more than finding it
// here. The 8-bit text in the system code page is kept beside the wide one.
struct TRecentFloat {
  std::uint64_t bits = 0;
  char16_t separator = 0;
  QString text;
  int systemPage = -1;
  AnsiString systemText;
};

// The short text of digits with "." as the separator, with the settings' one.
QString WithSeparator(const char *digits, size_t length, const TFormatSettings &settings) {
  QString result = QString::fromLatin1(digits, qsizetype(length));
  if (const qsizetype point = result.indexOf('.'); point >= 0)
    result[point] = settings.DecimalSeparator;
  return result;
}

// The text of a value that is not a whole number of few decimals: the shortest
// digits when they are few, otherwise the general layout's 15.
QString CostlyFractionText(double value, const TFormatSettings &settings) {
  char digits[64];
  if (const size_t length = ShortestDigitsText(value, digits))
    return WithSeparator(digits, length, settings);
  return qlx::rtl::FloatToTextCore(value, ffGeneral, 15, 0, FloatSource::Double, settings);
}

// The value's entry among the recent ones, its wide text filled in; the
// settings' decimal separator is not the null character. Only values that cost
// more than this look-up are kept, or the amounts of a long list would push
// out the positions that recur on every page.
TRecentFloat &RecentFloat(double value, const TFormatSettings &settings) {
  thread_local std::array<TRecentFloat, 256> recent;
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  TRecentFloat &slot = recent[(bits ^ (bits >> 17) ^ (bits >> 31)) % recent.size()];
  const char16_t separator = settings.DecimalSeparator.unicode();
  if (slot.separator != separator || slot.bits != bits) {
    slot.text = CostlyFractionText(value, settings);
    slot.bits = bits;
    slot.separator = separator;
    slot.systemPage = -1;
  }
  return slot;
}

} // namespace

QString FloatToStr(double value) { return FloatToStr(value, FormatSettings()); }

QString FloatToStr(double value, const TFormatSettings &settings) {
  char digits[64];
  if (const size_t length = WholeNumberText(value, digits))
    return QString::fromLatin1(digits, qsizetype(length));
  if (const size_t length = FewDecimalsText(value, digits))
    return WithSeparator(digits, length, settings);
  if (settings.DecimalSeparator.isNull())
    return CostlyFractionText(value, settings);
  return RecentFloat(value, settings).text;
}

AnsiString FloatToSystemStr(double value) {
  // Whole numbers are ASCII, and ASCII is the same bytes in the system code
  // page: no wide text is needed on the way.
  char digits[64];
  const TFormatSettings &settings = FormatSettings();
  if (SystemCodePageKeepsAscii()) {
    if (const size_t length = WholeNumberText(value, digits))
      return AnsiString(digits, length);
    if (const char16_t separator = settings.DecimalSeparator.unicode(); separator != 0 && separator < 0x80)
      if (const size_t length = FewDecimalsText(value, digits)) {
        AnsiString text(digits, length);
        if (const size_t point = text.find('.'); point != AnsiString::npos)
          text[point] = char(separator);
        return text;
      }
  }
  if (settings.DecimalSeparator.isNull())
    return WideToSystem(CostlyFractionText(value, settings));
  TRecentFloat &slot = RecentFloat(value, settings);
  if (const int page = SystemCodePage(); slot.systemPage != page) {
    slot.systemText = WideToSystem(slot.text);
    slot.systemPage = page;
  }
  return slot.systemText;
}

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
  return FloatToStrF(value, format, precision, digits, FormatSettings());
}

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                    const TFormatSettings &settings) {
  return qlx::rtl::FloatToTextCore(value, format, precision, digits, FloatSource::Double, settings);
}

bool TryStrToFloat(const QString &text, double &value, const TFormatSettings &settings) {
  int n = text.size();
  int i = 0;
  while (i < n && IsBlank(text[i]))
    ++i;
  while (n > i && IsBlank(text[n - 1]))
    --n;
  // Rebuilt as plain ASCII with '.' so that from_chars (locale-free) reads it.
  std::string ascii;
  int mantissaDigits = 0;
  bool seenSeparator = false;
  if (i < n && (text[i] == '-' || text[i] == '+'))
    ascii.push_back(static_cast<char>(text[i++].unicode()));
  for (; i < n; ++i) {
    QChar c = text[i];
    if (c.unicode() >= '0' && c.unicode() <= '9') {
      ascii.push_back(static_cast<char>(c.unicode()));
      ++mantissaDigits;
    } else if (c == settings.DecimalSeparator && !seenSeparator) {
      ascii.push_back('.');
      seenSeparator = true;
    } else {
      break;
    }
  }
  if (mantissaDigits == 0)
    return false;
  bool negativeExponent = false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ascii.push_back('e');
    ++i;
    if (i < n && (text[i] == '-' || text[i] == '+')) {
      negativeExponent = text[i] == '-';
      ascii.push_back(static_cast<char>(text[i++].unicode()));
    }
    int exponentDigits = 0;
    for (; i < n && text[i].unicode() >= '0' && text[i].unicode() <= '9'; ++i, ++exponentDigits)
      ascii.push_back(static_cast<char>(text[i].unicode()));
    if (exponentDigits == 0)
      return false;
  }
  if (i != n)
    return false;
  const char *begin = ascii.data();
  if (*begin == '+')
    ++begin;
  double result = 0;
  auto [end, ec] = std::from_chars(begin, ascii.data() + ascii.size(), result);
  if (end != ascii.data() + ascii.size())
    return false;
  if (ec == std::errc::result_out_of_range) {
    // Too small to represent is zero; too large is an error.
    if (!negativeExponent)
      return false;
    result = ascii[0] == '-' ? -0.0 : 0.0;
  } else if (ec != std::errc()) {
    return false;
  }
  value = result;
  return true;
}

bool TryStrToFloat(const QString &text, double &value) {
  return TryStrToFloat(text, value, FormatSettings());
}

double StrToFloat(const QString &text, const TFormatSettings &settings) {
  double value = 0;
  if (!TryStrToFloat(text, value, settings))
    throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
  return value;
}

double StrToFloat(const QString &text) { return StrToFloat(text, FormatSettings()); }

double StrToFloatDef(const QString &text, double defaultValue, const TFormatSettings &settings) {
  double value = 0;
  return TryStrToFloat(text, value, settings) ? value : defaultValue;
}

double StrToFloatDef(const QString &text, double defaultValue) {
  return StrToFloatDef(text, defaultValue, FormatSettings());
}

QString CurrToStr(Currency value) { return CurrToStr(value, FormatSettings()); }

QString CurrToStr(Currency value, const TFormatSettings &settings) {
  return qlx::rtl::CurrencyToTextCore(value.scaled, ffGeneral, 19, 0, settings);
}

QString CurrToStr(double value) { return CurrToStr(Currency::FromDouble(value)); }

QString CurrToStr(double value, const TFormatSettings &settings) {
  return CurrToStr(Currency::FromDouble(value), settings);
}

Int64 Round(double value) {
  CheckInt64Range(value);
  double floor = std::floor(value);
  double fraction = value - floor;
  double rounded = floor;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0))
    rounded = floor + 1;
  CheckInt64Range(rounded);
  return static_cast<Int64>(rounded);
}

Int64 Trunc(double value) {
  CheckInt64Range(value);
  return static_cast<Int64>(std::trunc(value));
}
