// Format: %-directives over TVarRec arguments, written character by character.
#include "platform/rtl/format.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/float_digits.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <QStringList>
#include <optional>

namespace {

using qlx::rtl::FloatSource;

// Width and precision beyond this are refused rather than allocated.
constexpr int kMaxFieldSize = 1 << 20;

// Significant digits a float directive may use before switching to the general
// layout: the platform formats its 80-bit argument with 18.
constexpr int kFormatPrecision = 18;

// Expands one format string in a single left-to-right pass: text between directives is copied as
// it stands, and a '%' hands over to Directive, which reads the index, width and precision,
// fetches the argument and pads its text. Convert picks the conversion by type letter, and the
// float layouts are left to the digit routines. The parsing methods share the cursor pos_ and the
// argument cursor argIndex_, so the order of their calls decides which argument a directive gets.
// A failure throws and drops the text built so far.
class FormatRun {
public:
  FormatRun(const QString &format, const std::vector<TVarRec> &args, const TFormatSettings &settings)
      : format_(format), args_(args), settings_(settings) {}

  QString Run() {
    QString result;
    int n = format_.size();
    int pos = 0;
    while (pos < n) {
      int next = format_.indexOf('%', pos);
      if (next < 0) {
        result += QStringView(format_).mid(pos);
        break;
      }
      result += QStringView(format_).mid(pos, next - pos);
      // Directive starts behind the '%' and leaves pos_ behind the type letter, where the literal
      // text resumes.
      pos_ = next + 1;
      result += Directive();
      pos = pos_;
    }
    return result;
  }

private:
  [[noreturn]] void Fail() const {
    throw EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format_));
  }

  // A null character stands for the end of the format, so the callers can compare without a bounds
  // check of their own.
  QChar Peek() const { return pos_ < format_.size() ? format_[pos_] : QChar(); }

  bool PeekDigit() const { return Peek().unicode() >= '0' && Peek().unicode() <= '9'; }

  // A number written in the directive or '*' (taken from the next argument,
  // which may be negative); nothing when neither is there.
  std::optional<int> ReadNumber() {
    if (Peek() == '*') {
      ++pos_;
      const TVarRec &arg = NextArg();
      if (arg.VType() != TVarRec::vtInteger && arg.VType() != TVarRec::vtInt64)
        Fail();
      Int64 value = arg.IntValue();
      // Both signs are bounded here, so the cast to int and the later negation of a width cannot
      // overflow.
      if (value > kMaxFieldSize || value < -kMaxFieldSize)
        Fail();
      return static_cast<int>(value);
    }
    if (!PeekDigit())
      return std::nullopt;
    Int64 value = 0;
    while (PeekDigit()) {
      value = value * 10 + (format_[pos_++].unicode() - '0');
      // Checking after each digit stops a long run of digits long before the 64-bit value could
      // overflow.
      if (value > kMaxFieldSize)
        Fail();
    }
    return static_cast<int>(value);
  }

  const TVarRec &NextArg() {
    // Running out of arguments, or an index past the end, fails here rather than where the index
    // was set.
    if (argIndex_ < 0 || argIndex_ >= static_cast<int>(args_.size()))
      Fail();
    return args_[argIndex_++];
  }

  // Reads the parts in their fixed order. In "%2:-8.3d" the 2 is followed by ':' and becomes the
  // argument index, '-' sets left alignment, 8 is the width and 3 the precision. In "%8d" no ':'
  // follows, so the first number is already the width.
  QString Directive() {
    if (Peek() == '%') {
      ++pos_;
      return QStringLiteral("%");
    }
    std::optional<int> number = ReadNumber();
    if (Peek() == ':') {
      ++pos_;
      // The index counts from 0, and an omitted one ("%:d") means 0. Later directives without an
      // index carry on from here, so "%0:d %d" prints arguments 0 and 1.
      argIndex_ = number.value_or(0);
      if (argIndex_ < 0)
        Fail();
      number.reset();
    }
    bool left = false;
    if (!number && Peek() == '-') {
      left = true;
      ++pos_;
    }
    int width = number ? *number : ReadNumber().value_or(-1);
    // -1 means that no width was given. A lower value can come only from '*': -8 pads to 8
    // characters with the text on the left.
    if (width < -1) {
      left = true;
      width = -width;
    }
    // "." without a number is precision 0; a negative one from '*' is none.
    int precision = -1;
    if (Peek() == '.') {
      ++pos_;
      precision = std::max(ReadNumber().value_or(0), -1);
    }
    if (pos_ >= format_.size())
      Fail();
    QChar type = format_[pos_++].toUpper();
    QString text = Convert(type.unicode(), precision);
    // The width is a minimum; longer text is not cut.
    if (width > text.size()) {
      QString padding(width - text.size(), ' ');
      text = left ? text + padding : padding + text;
    }
    return text;
  }

  // An argument is fetched only once the type letter is known. For E and G the directive's
  // precision is the number of significant digits; for F, N and M it is the number of decimals,
  // with the significant digits fixed at kFormatPrecision.
  QString Convert(char16_t type, int precision) {
    switch (type) {
    case 'D': return Decimal(NextArg(), precision, false);
    case 'U': return Decimal(NextArg(), precision, true);
    case 'X': return Hexadecimal(NextArg(), precision);
    case 'E': return Float(NextArg(), ffExponent, precision < 0 ? 15 : precision, 3);
    case 'F': return Float(NextArg(), ffFixed, kFormatPrecision, precision < 0 ? 2 : precision);
    case 'G': return Float(NextArg(), ffGeneral, precision < 0 ? 15 : precision, 3);
    case 'N': return Float(NextArg(), ffNumber, kFormatPrecision, precision < 0 ? 2 : precision);
    case 'M':
      return Float(NextArg(), ffCurrency, kFormatPrecision,
                   precision < 0 ? settings_.CurrencyDecimals : precision);
    case 'S': return String(NextArg(), precision);
    case 'P': return Pointer(NextArg());
    default: Fail();
    }
  }

  QString Decimal(const TVarRec &arg, int precision, bool asUnsigned) {
    QString digits;
    bool negative = false;
    if (arg.VType() == TVarRec::vtInteger) {
      Int64 v = arg.IntValue();
      // Going through 32 bits makes -1 print as 4294967295, not as a 64-bit number.
      if (asUnsigned)
        digits = QString::number(static_cast<std::uint32_t>(v));
      else {
        negative = v < 0;
        digits = QString::number(negative ? -v : v);
      }
    } else if (arg.VType() == TVarRec::vtInt64) {
      Int64 v = arg.IntValue();
      negative = !asUnsigned && v < 0;
      // Subtracting in unsigned arithmetic also handles the lowest Int64, whose magnitude
      // 9223372036854775808 has no positive Int64.
      UInt64 magnitude = negative ? UInt64(0) - static_cast<UInt64>(v) : static_cast<UInt64>(v);
      digits = QString::number(static_cast<qulonglong>(magnitude));
    } else {
      Fail();
    }
    // The precision counts digits without the sign, which is added afterwards: -42 with precision
    // 5 gives -00042.
    if (precision > digits.size())
      digits.prepend(QString(precision - digits.size(), '0'));
    return negative ? '-' + digits : digits;
  }

  // The argument's kind sets the size of a negative number: -1 prints as 8 F's from a vtInteger
  // and as 16 from a vtInt64.
  QString Hexadecimal(const TVarRec &arg, int precision) {
    UInt64 v = 0;
    if (arg.VType() == TVarRec::vtInteger)
      v = static_cast<std::uint32_t>(arg.IntValue());
    else if (arg.VType() == TVarRec::vtInt64)
      v = static_cast<UInt64>(arg.IntValue());
    else
      Fail();
    QString digits = QString::number(static_cast<qulonglong>(v), 16).toUpper();
    if (precision > digits.size())
      digits.prepend(QString(precision - digits.size(), '0'));
    return digits;
  }

  QString Float(const TVarRec &arg, TFloatFormat format, int precision, int digits) {
    // This must come before the plain vtExtended case, which would print the rounded double
    // instead of the exact integer. Integer kinds are not converted: "%f" with an int argument
    // raises.
    if (arg.VType() == TVarRec::vtExtended && arg.ExactInteger())
      return qlx::rtl::IntegerToTextCore(arg.IntValue(), format, precision, digits, settings_);
    if (arg.VType() == TVarRec::vtExtended)
      return qlx::rtl::FloatToTextCore(arg.FloatValue(), format, precision, digits, FloatSource::Extended,
                                       settings_);
    if (arg.VType() == TVarRec::vtCurrency)
      return qlx::rtl::CurrencyToTextCore(arg.IntValue(), format, precision, digits, settings_);
    Fail();
  }

  QString String(const TVarRec &arg, int precision) {
    QString text;
    switch (arg.VType()) {
    case TVarRec::vtChar:
    // Converting before the cut makes the precision count UTF-16 units of the result, not bytes of
    // the 8-bit text.
    case TVarRec::vtAnsiString: text = SystemToWide(arg.AnsiValue()); break;
    case TVarRec::vtWideChar:
    case TVarRec::vtUnicodeString: text = arg.WideValue(); break;
    default: Fail();
    }
    if (precision >= 0 && precision < text.size())
      text.truncate(precision);
    return text;
  }

  QString Pointer(const TVarRec &arg) {
    if (arg.VType() != TVarRec::vtPointer)
      Fail();
    auto address = reinterpret_cast<std::uintptr_t>(arg.PointerValue());
    QString digits = QString::number(static_cast<qulonglong>(address), 16).toUpper();
    // Zero-filled to the full pointer size, so a 64-bit address has 16 digits and a null pointer
    // prints as 16 zeros.
    return QString(static_cast<int>(sizeof(std::uintptr_t) * 2) - digits.size(), '0') + digits;
  }

  // References to the caller's objects, which must outlive the run.
  const QString &format_;
  const std::vector<TVarRec> &args_;
  const TFormatSettings &settings_;
  int pos_ = 0;
  // The next argument to use, counted from 0; '*' advances it just as a conversion does.
  int argIndex_ = 0;
};

} // namespace

// Values above 2147483647 become vtInt64, so a vtInteger stays within the range of int.
TVarRec::TVarRec(unsigned value) : kind_(vtInteger), int_(value) {
  if (value > static_cast<unsigned>(std::numeric_limits<int>::max()))
    kind_ = vtInt64;
}

TVarRec::TVarRec(unsigned long value) : kind_(vtInt64), int_(static_cast<Int64>(value)) {}

// Values above the Int64 range are stored as their negative bit pattern; %u and %x turn them back
// into the unsigned number.
TVarRec::TVarRec(unsigned long long value) : kind_(vtInt64), int_(static_cast<Int64>(value)) {}

// Keeps the value twice: FloatValue is the nearest double, IntValue the exact number.
// 9007199254740993 would lose its last digit as a double alone.
TVarRec TVarRec::ExtendedInteger(Int64 value) {
  TVarRec rec(static_cast<double>(value));
  rec.int_ = value;
  rec.exactInteger_ = true;
  return rec;
}

TVarRec TVarRec::Pointer(const void *value) {
  TVarRec rec;
  rec.kind_ = vtPointer;
  rec.pointer_ = value;
  return rec;
}

// Holds the pointer without owning the object. None of the directives accepts this kind.
TVarRec TVarRec::Object(TObject *value) {
  TVarRec rec;
  rec.kind_ = vtObject;
  rec.object_ = value;
  return rec;
}

QString Format(const QString &format, const std::vector<TVarRec> &args) {
  return Format(format, args, FormatSettings());
}

QString Format(const QString &format, const std::vector<TVarRec> &args, const TFormatSettings &settings) {
  return FormatRun(format, args, settings).Run();
}

namespace {

// An argument on its own, for a format whose directives did not fit it.
QString ArgumentText(const TVarRec &argument) {
  switch (argument.VType()) {
  case TVarRec::vtInteger:
  case TVarRec::vtInt64:
    return Format(QStringLiteral("%d"), {argument});
  case TVarRec::vtExtended:
  case TVarRec::vtCurrency:
    return Format(QStringLiteral("%g"), {argument});
  default:
    return Format(QStringLiteral("%s"), {argument});
  }
}

} // namespace

// With "%d of %s" and the integers 3 and 4, %s rejects the 4, and the result is "%d of %s 3 4".
QString FormatShowingArguments(const QString &format, const std::vector<TVarRec> &args) {
  try {
    return Format(format, args);
  } catch (const EConvertError &) {
    QStringList parts{format};
    for (const TVarRec &argument : args)
      parts << ArgumentText(argument);
    return parts.join(QLatin1Char(' '));
  }
}
