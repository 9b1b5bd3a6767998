// Reading and writing values in their packet layout.
#include "platform/db/value_codec.h"

#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"

#include <QLocale>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

// Works from the last byte down, so the result does not depend on the host's byte order: the bytes
// 34 12 give 0x1234. A size above 8 would shift the first-read bytes out.
std::uint64_t ReadLE(const char *p, int size) {
  std::uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(p[i]);
  return value;
}

void WriteLE(char *out, std::uint64_t value, int size) {
  for (int i = 0; i < size; ++i, value >>= 8)
    out[i] = char(value & 0xFF);
}

void AppendLE(std::string &out, std::uint64_t value, int size) {
  const std::size_t at = out.size();
  out.resize(at + std::size_t(size));
  WriteLE(out.data() + at, value, size);
}

// An 80-bit extended value: 64-bit mantissa with explicit integer bit, 15-bit
// exponent biased by 16383, sign bit.
double ReadExtended(const char *p) {
  std::uint64_t mantissa = ReadLE(p, 8);
  unsigned se = unsigned(ReadLE(p + 8, 2));
  int exponent = int(se & 0x7FFF);
  double sign = (se & 0x8000) ? -1.0 : 1.0;
  // Multiplying by the sign keeps a negative zero negative.
  if (exponent == 0 && mantissa == 0)
    return 0.0 * sign;
  // The shift drops the explicit integer bit. Any bit left in the mantissa means not-a-number,
  // none means infinity.
  if (exponent == 0x7FFF)
    return mantissa << 1 ? std::nan("") : sign * HUGE_VAL;
  // The mantissa is read as a whole number whose top bit is worth 2^63, hence the extra 63. For
  // 1.0 the mantissa is 2^63 and the exponent 16383, so the scale is 2^-63.
  return sign * std::ldexp(double(mantissa), exponent - 16383 - 63);
}

// Zero matches none of the branches and is written with an empty mantissa and exponent, keeping
// just its sign bit.
void WriteExtended(char *out, double value) {
  std::uint64_t mantissa = 0;
  unsigned se = std::signbit(value) ? 0x8000 : 0;
  if (std::isnan(value)) {
    mantissa = 0xC000000000000000ull;
    se |= 0x7FFF;
  } else if (std::isinf(value)) {
    mantissa = 0x8000000000000000ull;
    se |= 0x7FFF;
  } else if (value != 0) {
    int exp = 0;
    double fraction = std::frexp(std::fabs(value), &exp); // [0.5, 1)
    // Scaling a fraction of at least 0.5 by 2^64 sets the explicit integer bit, which ReadExtended
    // expects. That doubles the usual 1.x form, so the exponent goes down by one: 1.0 is 0.5 with
    // exp 1, stored as mantissa 2^63 and exponent 16383.
    mantissa = std::uint64_t(std::ldexp(fraction, 64));
    se |= unsigned(exp - 1 + 16383) & 0x7FFF;
  }
  WriteLE(out, mantissa, 8);
  WriteLE(out + 8, se, 2);
}

} // namespace

Int64 CellInt(const TFieldLayout &layout, const char *cell) {
  const int size = layout.size > 8 ? 8 : layout.size;
  std::uint64_t raw = ReadLE(cell, size);
  // Only pktInt is signed; other type codes are widened with zeros. Flipping the sign bit and
  // subtracting it extends the sign: for one byte 0xFF, 0xFF ^ 0x80 is 0x7F, and minus 0x80 that
  // is -1. Eight bytes already fill the result.
  if (layout.typeCode == pktInt && size < 8) {
    const std::uint64_t sign = std::uint64_t(1) << (size * 8 - 1);
    raw = (raw ^ sign) - sign;
  }
  return Int64(raw);
}

double CellFloat(const TFieldLayout &layout, const char *cell) {
  if (layout.size == 4) {
    std::uint32_t bits = std::uint32_t(ReadLE(cell, 4));
    return double(std::bit_cast<float>(bits));
  }
  if (layout.size == 10)
    return ReadExtended(cell);
  return std::bit_cast<double>(ReadLE(cell, 8));
}

std::string_view CellBytes(const TFieldLayout &layout, const char *cell) {
  if (!layout.varying)
    return {cell, std::size_t(layout.size)};
  // For a varying field layout.size is the width of the length prefix, not of the value, so the
  // data starts that many bytes in.
  std::size_t length = ReadLE(cell, layout.size);
  return {cell + layout.size, length};
}

std::size_t CellLength(const TFieldLayout &layout, const char *cell) {
  return layout.varying ? std::size_t(layout.size) + CellBytes(layout, cell).size() : std::size_t(layout.size);
}

TDateTime PacketToDateTime(Int64 day, Int64 ms) {
  double date = double(day - PacketDayOfDateTimeZero);
  double time = double(ms) / MsPerDay;
  // The time part of a date-time counts away from zero on negative days: day -1 at six in the
  // morning is -1.25, not -0.75.
  return date < 0 ? date - time : date + time;
}

void DateTimeToPacket(TDateTime value, Int64 &day, Int64 &ms) {
  double whole = std::trunc(value);
  ms = Int64(std::llround(std::fabs(value - whole) * MsPerDay));
  if (ms >= Int64(MsPerDay)) { // rounding reached the next day
    ms = 0;
    whole += value < 0 ? -1 : 1;
  }
  day = Int64(whole) + PacketDayOfDateTimeZero;
}

namespace {

// Dates from 0001-01-01 up to 9999-12-31; a damaged packet can hold any bits.
TDateTime CheckedDateTime(TDateTime value) {
  // Written as a negated range so that not-a-number fails too. The lower bound lies one below the
  // first day because times on negative days count downward: -693593.75 is still 0001-01-01, at
  // 18:00.
  if (!(value > -693594.0 && value < 2958466.0))
    throw EConvertError(QStringLiteral("Date-time value out of range"));
  return value;
}

TDateTime RawCellDateTime(const TFieldLayout &layout, const char *cell);

} // namespace

// The range check wraps the raw reader here, so it covers the result of each layout.
TDateTime CellDateTime(const TFieldLayout &layout, const char *cell) { return CheckedDateTime(RawCellDateTime(layout, cell)); }

namespace {

TDateTime RawCellDateTime(const TFieldLayout &layout, const char *cell) {
  switch (layout.typeCode) {
  // A four-byte pktInt layout is made up for the call so that CellInt extends the sign and days
  // before the packet's day zero stay negative.
  case pktDate: return PacketToDateTime(CellInt({pktInt, 4, false}, cell), 0);
  case pktTime: {
    const std::uint64_t ms = ReadLE(cell, 4);
    // The count is read unsigned, so a negative one shows up as a huge number and is refused as
    // well.
    if (ms >= std::uint64_t(MsPerDay))
      throw EConvertError(QStringLiteral("Date-time value out of range"));
    return double(ms) / MsPerDay;
  }
  case pktSQLTimeStamp: {
    int year = int(std::int16_t(ReadLE(cell, 2)));
    int month = int(ReadLE(cell + 2, 2)), day = int(ReadLE(cell + 4, 2));
    int hour = int(ReadLE(cell + 6, 2)), minute = int(ReadLE(cell + 8, 2)), second = int(ReadLE(cell + 10, 2));
    int msec = int(ReadLE(cell + 12, 4));
    TDateTime date = 0, time = 0;
    if (!TryEncodeDate(year, month, day, date) || !TryEncodeTime(hour, minute, second, msec % 1000, time))
      throw EConvertError(QStringLiteral("Date-time value out of range"));
    return date < 0 ? date - time : date + time;
  }
  default: {
    double total = std::bit_cast<double>(ReadLE(cell, 8));
    // Rounding down, not toward zero, leaves a remainder that is not negative: a total of minus a
    // quarter day gives day -1 and three quarters of a day.
    double day = std::floor(total / MsPerDay);
    // Checked before the conversion to Int64, which is undefined for values out of its range;
    // not-a-number fails the comparison too.
    if (!(std::fabs(day) < 1e9))
      throw EConvertError(QStringLiteral("Date-time value out of range"));
    return PacketToDateTime(Int64(day), Int64(std::llround(total - day * MsPerDay)));
  }
  }
}

} // namespace

// Byte 0 holds the digit count, byte 1 the sign in 0x80 and the decimal places in its low six
// bits; then come two digits per byte, high half first. The bytes 04 82 12 34 read as -12.34.
// Counts that are too large are cut and a bad digit reads as 0, where CheckCellDecodes raises for
// too many digits or a bad digit.
std::string CellBcdText(const TFieldLayout &layout, const char *cell) {
  const int capacity = 2 * (layout.size - 2);
  int precision = static_cast<unsigned char>(cell[0]);
  const unsigned signPlaces = static_cast<unsigned char>(cell[1]);
  int places = int(signPlaces & 0x3F);
  if (precision > capacity)
    precision = capacity;
  if (places > precision)
    places = precision;
  std::string digits;
  for (int i = 0; i < precision; ++i) {
    unsigned byte = static_cast<unsigned char>(cell[2 + i / 2]);
    unsigned nibble = i % 2 == 0 ? byte >> 4 : byte & 0x0F;
    digits.push_back(char('0' + (nibble > 9 ? 0 : nibble)));
  }
  std::string intPart = digits.substr(0, precision - places);
  std::string fracPart = digits.substr(precision - places);
  // When there are only zeros the search finds nothing, and the min turns that into erasing the
  // whole part; the "0" is put back below.
  intPart.erase(0, std::min(intPart.find_first_not_of('0'), intPart.size()));
  while (!fracPart.empty() && fracPart.back() == '0')
    fracPart.pop_back();
  if (intPart.empty())
    intPart = "0";
  std::string text = intPart;
  if (!fracPart.empty())
    text += "." + fracPart;
  // A zero never gets a minus sign, whatever the sign bit says.
  if ((signPlaces & 0x80) && text != "0")
    text.insert(0, "-");
  return text;
}

void CheckCellDecodes(const TFieldLayout &layout, const char *cell) {
  switch (layout.typeCode) {
  case pktDate:
  case pktTime:
  case pktTimeStamp:
  // The date-time is decoded just for the exception it raises; its value is dropped.
  case pktSQLTimeStamp: CellDateTime(layout, cell); return;
  case pktBCD:
  case pktFmtBCD: {
    const int capacity = 2 * (layout.size - 2);
    const int precision = static_cast<unsigned char>(cell[0]);
    if (precision > capacity)
      throw EConvertError(QStringLiteral("BCD value of %1 digits in a field of %2").arg(precision).arg(capacity));
    for (int i = 0; i < precision; ++i) {
      const unsigned byte = static_cast<unsigned char>(cell[2 + i / 2]);
      if ((i % 2 == 0 ? byte >> 4 : byte & 0x0F) > 9)
        throw EConvertError(QStringLiteral("Invalid BCD digit"));
    }
    return;
  }
  default: return;
  }
}

// The buffer must have room for layout.size bytes. Bytes past the eighth are zeroed and CellInt
// does not read them. A narrower field keeps the low bytes: -2 in two bytes is FE FF.
void WriteIntCell(const TFieldLayout &layout, Int64 value, char *out) {
  const int size = layout.size > 8 ? 8 : layout.size;
  WriteLE(out, std::uint64_t(value), size);
  std::memset(out + size, 0, std::size_t(layout.size - size));
}

std::string IntCell(const TFieldLayout &layout, Int64 value) {
  std::string out(std::size_t(layout.size), '\0');
  WriteIntCell(layout, value, out.data());
  return out;
}

float ToSingle(double value) {
  // Converting a finite double beyond the range of float is undefined, so it becomes an infinity
  // explicitly. Infinities and not-a-number pass through the plain cast.
  if (std::isfinite(value) && std::fabs(value) > double(FLT_MAX))
    return value < 0 ? -HUGE_VALF : HUGE_VALF;
  return float(value);
}

// Must agree with the branches of WriteFloatCell, which writes exactly this many bytes: any size
// but 4 and 10 counts as an eight-byte double.
int FloatCellSize(const TFieldLayout &layout) { return layout.size == 4 || layout.size == 10 ? layout.size : 8; }

void WriteFloatCell(const TFieldLayout &layout, double value, char *out) {
  if (layout.size == 4)
    WriteLE(out, std::bit_cast<std::uint32_t>(ToSingle(value)), 4);
  else if (layout.size == 10)
    WriteExtended(out, value);
  else
    WriteLE(out, std::bit_cast<std::uint64_t>(value), 8);
}

std::string FloatCell(const TFieldLayout &layout, double value) {
  std::string out(std::size_t(FloatCellSize(layout)), '\0');
  WriteFloatCell(layout, value, out.data());
  return out;
}

std::string BytesCell(const TFieldLayout &layout, std::string_view data) {
  if (!layout.varying) {
    // Longer data is cut to the field's size, shorter data filled up with zero bytes.
    std::string out(data.substr(0, std::size_t(layout.size)));
    out.resize(layout.size, '\0');
    return out;
  }
  // The longest length the prefix can express; data beyond it is cut. A one-byte prefix allows
  // 255, so 300 bytes are stored as FF and the first 255. Widths of four and more take the
  // constant, as a shift by 64 would be undefined.
  const std::uint64_t limit = layout.size >= 4 ? 0xFFFFFFFFull : (std::uint64_t(1) << (8 * layout.size)) - 1;
  std::size_t length = std::min<std::uint64_t>(data.size(), limit);
  std::string out;
  out.reserve(layout.size + length);
  AppendLE(out, length, layout.size);
  out.append(data.substr(0, length));
  return out;
}

std::string DateTimeCell(const TFieldLayout &layout, TDateTime value) {
  // Comes first because DateTimeToPacket converts the day to an integer, which needs a finite
  // value in range.
  CheckedDateTime(value);
  Int64 day = 0, ms = 0;
  DateTimeToPacket(value, day, ms);
  std::string out;
  switch (layout.typeCode) {
  case pktDate: AppendLE(out, std::uint64_t(day), 4); break;
  case pktTime: AppendLE(out, std::uint64_t(ms), 4); break;
  case pktSQLTimeStamp: {
    int year, month, dayOfMonth, hour, minute, second, msec;
    DecodeDate(value, year, month, dayOfMonth);
    DecodeTime(value, hour, minute, second, msec);
    for (int part : {year, month, dayOfMonth, hour, minute, second})
      AppendLE(out, std::uint64_t(part), 2);
    AppendLE(out, std::uint64_t(msec), 4);
    break;
  }
  // Day and time become one count of milliseconds, which RawCellDateTime splits again by rounding
  // down.
  default: AppendLE(out, std::bit_cast<std::uint64_t>(double(day) * MsPerDay + double(ms)), 8); break;
  }
  return out;
}

// A negative scale keeps as many places as the text has. With scale 2, "-12.5" becomes the digits
// 1250 and the bytes 04 82 12 50, followed by zeros up to the field's size.
std::string BcdCell(const TFieldLayout &layout, std::string_view text, int scale) {
  const int capacity = 2 * (layout.size - 2);
  bool negative = false;
  std::size_t pos = 0;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+'))
    negative = text[pos++] == '-';
  std::string intDigits, fracDigits;
  bool point = false;
  for (; pos < text.size(); ++pos) {
    char c = text[pos];
    if (c == '.' && !point)
      point = true;
    else if (c >= '0' && c <= '9')
      (point ? fracDigits : intDigits).push_back(c);
    else
      throw EConvertError(QStringLiteral("'%1' is not a valid BCD value").arg(QString::fromUtf8(text.data(), int(text.size()))));
  }
  if (intDigits.empty() && fracDigits.empty())
    throw EConvertError(QStringLiteral("'%1' is not a valid BCD value").arg(QString::fromUtf8(text.data(), int(text.size()))));
  if (scale < 0)
    scale = int(fracDigits.size());
  // Pads with zeros or cuts without rounding: with scale 2, "1.239" is stored as 1.23.
  fracDigits.resize(std::size_t(scale), '0');
  // Leading zeros go first, so they do not count against the capacity.
  intDigits.erase(0, std::min(intDigits.find_first_not_of('0'), intDigits.size()));
  std::string digits = intDigits + fracDigits;
  if (digits.empty())
    digits = "0";
  // The places share a byte with the sign and have six bits, so 63 is their limit even where more
  // digits would fit.
  if (int(digits.size()) > capacity || scale > 63)
    throw EConvertError(QStringLiteral("BCD overflow: %1 does not fit %2 digits").arg(QString::fromUtf8(text.data(), int(text.size()))).arg(capacity));
  std::string out(std::size_t(layout.size), '\0');
  out[0] = char(digits.size());
  bool isZero = digits.find_first_not_of('0') == std::string::npos;
  out[1] = char((negative && !isZero ? 0x80 : 0) | scale);
  // Even positions fill the high half of a byte, odd ones the low half; an odd number of digits
  // leaves the last low half zero.
  for (std::size_t i = 0; i < digits.size(); ++i) {
    unsigned nibble = unsigned(digits[i] - '0');
    out[2 + i / 2] = char(static_cast<unsigned char>(out[2 + i / 2]) | (i % 2 == 0 ? nibble << 4 : nibble));
  }
  return out;
}

// Gives the fewest digits that read back as the same double, so 0.1 stays "0.1".
QString ShortestFloatText(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }
