// Variant operators: arithmetic, integer division, shifts, logic and comparison with the platform's promotion rules.
#include "platform/rtl/conversions.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_utils.h"
#include "platform/rtl/variant.h"
#include "platform/rtl/variant_internal.h"

#include <cmath>
#include <limits>

using namespace qlx::variants;

namespace {

// Evaluates the Variant operators by sorting each operand into a value class and choosing the
// arithmetic from the pair of classes. Addition, subtraction and multiplication run through
// Arithmetic, which works in Int64, double or scaled currency. Integer division, modulus, shifts
// and bitwise logic meet in IntegerOperation, while Compare applies its own order of class tests.
// Null is settled before any numeric work, so the numeric helpers do not expect it. Nothing is
// kept between calls, and failures leave as exceptions.
constexpr Int64 kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr Int64 kInt32Max = std::numeric_limits<std::int32_t>::max();
// The one Int64 that has no positive counterpart: negating it or dividing it by -1 overflows, so
// both are tested for it first.
constexpr Int64 kInt64Min = std::numeric_limits<Int64>::min();

bool FitsInt32(Int64 value) { return value >= kInt32Min && value <= kInt32Max; }

bool IsWideInteger(const Variant &v) { return v.VarType() == varLongWord || v.VarType() == varInt64; }

// Object belongs here for Compare, which matches handles with integers. In IntegerOperation it
// cannot occur, because ClassifyOperands has already raised for it.
bool IsIntegral(VarClass c) {
  return c == VarClass::Empty || c == VarClass::Boolean || c == VarClass::Int32 || c == VarClass::Int64 ||
         c == VarClass::Object;
}

// The classes of two operands; arrays, objects and the like take part in no operator.
struct Operands {
  VarClass a;
  VarClass b;
};

// Null passes through, so each caller must handle it next. The class check comes first, which
// means an object or array paired with Null raises instead of giving Null.
Operands ClassifyOperands(const Variant &a, const Variant &b) {
  const Operands operands{ClassOf(a.VarType()), ClassOf(b.VarType())};
  for (VarClass c : {operands.a, operands.b})
    if (c == VarClass::Other || c == VarClass::Object)
      RaiseInvalidOp();
  return operands;
}

[[noreturn]] void RaiseFloatInvalid() { throw EInvalidOp(QStringLiteral("Invalid floating point operation")); }

[[noreturn]] void RaiseDivisionByZero(double dividend) {
  // 0 / 0 and NaN / 0 have no quotient and count as invalid operations; 5 / 0 is a true division
  // by zero.
  if (dividend == 0.0 || std::isnan(dividend))
    RaiseFloatInvalid();
  throw EZeroDivide(QStringLiteral("Floating point division by zero"));
}

// The integer operand of div, mod, shl, shr and bitwise logic: floating values
// round (halves to even), texts must hold an integer.
Int64 OrdinalOperand(const Variant &v) {
  const TVarType type = static_cast<TVarType>(v.VarType());
  switch (ClassOf(type)) {
  case VarClass::Empty: return 0;
  case VarClass::Boolean:
  case VarClass::Int32:
  case VarClass::Int64: return IntegerPayload(v);
  case VarClass::Float:
  // 2.5 becomes 2 and 3.5 becomes 4.
  case VarClass::Date: return RoundToInt64(FloatPayload(v), type, varInt64);
  // The raw amount is scaled by 10000: 2.5 is stored as 25000 and rounds to 2.
  case VarClass::Currency: return RoundCurrency(v.RawInt64());
  case VarClass::String: {
    Int64 value = 0;
    // The whole text must parse, so "12" gives 12 while "1.5" raises the cast error instead of
    // being rounded.
    if (!TryStrToInt64(TextPayload(v), value))
      RaiseCastError(type, varInteger);
    return value;
  }
  default: RaiseInvalidOp();
  }
}

// --- + - * -----------------------------------------------------------------

enum class ResultKind { Integer, Int64, Double, Currency, Date };

// The tests run from the strongest class to the weakest, and their order is the promotion rule:
// Currency with String is Currency, but Currency times Date is Double because dates are tested
// first.
ResultKind ArithmeticKind(TVarOp op, VarClass a, VarClass b) {
  const bool date = a == VarClass::Date || b == VarClass::Date;
  // The difference of two dates is a plain number of days. Date + Date, Date + number and number -
  // Date all stay dates.
  if (date && (op == opAdd || op == opSubtract))
    return op == opSubtract && a == VarClass::Date && b == VarClass::Date ? ResultKind::Double : ResultKind::Date;
  if (date)
    return ResultKind::Double;
  if (a == VarClass::Currency || b == VarClass::Currency)
    return ResultKind::Currency;
  // Two Booleans calculate as Double, whereas a Boolean with an Int32 operand falls through to
  // Integer. Two texts get here only for - and *, since Arithmetic joins them for +.
  if (a == VarClass::Float || b == VarClass::Float || a == VarClass::String || b == VarClass::String ||
      (a == VarClass::Boolean && b == VarClass::Boolean))
    return ResultKind::Double;
  if (a == VarClass::Int64 || b == VarClass::Int64)
    return ResultKind::Int64;
  return ResultKind::Integer;
}

// Finite operands whose result leaves the double range raise, as the platform's
// floating point does: an infinity would print as "INF" or count on silently.
double Finite(double x, double y, double result) {
  // An operand that is already infinite or NaN carries through without raising.
  if (!std::isfinite(result) && std::isfinite(x) && std::isfinite(y))
    RaiseFloatInvalid();
  return result;
}

double ApplyFloat(TVarOp op, double x, double y) {
  switch (op) {
  case opAdd: return Finite(x, y, x + y);
  case opSubtract: return Finite(x, y, x - y);
  default: return Finite(x, y, x * y);
  }
}

// Integer operands give an Integer that widens to Int64; an Int64 or LongWord
// operand gives an Int64 even when the result would fit 32 bits.
Variant IntegerArithmetic(TVarOp op, Int64 x, Int64 y, bool wide) {
  Int64 result = 0;
  bool overflow = false;
  // The builtins report overflow without undefined behaviour. The wrapped result is then dropped
  // and the operation repeated on the original operands as doubles, so 9223372036854775807 + 1
  // gives a Double near 9.22E18.
  switch (op) {
  case opAdd: overflow = __builtin_add_overflow(x, y, &result); break;
  case opSubtract: overflow = __builtin_sub_overflow(x, y, &result); break;
  default: overflow = __builtin_mul_overflow(x, y, &result); break;
  }
  // Beyond Int64 the platform carries on in floating point.
  if (overflow)
    return Variant(ApplyFloat(op, static_cast<double>(x), static_cast<double>(y)));
  return wide ? Variant(result) : IntegerResult(result);
}

Int64 CheckedCurrency(long double scaled) {
  const long double rounded = std::nearbyintl(scaled);
  // The test is written as a negated range so that NaN, which fails every comparison, raises too.
  // The upper bound is exclusive because 2^63 is one past the largest Int64.
  if (!(rounded >= -9223372036854775808.0L && rounded < 9223372036854775808.0L))
    RaiseFloatInvalid();
  return static_cast<Int64>(rounded);
}

Int64 CheckedCurrency(__int128 scaled) {
  // The range is checked at 128 bits, before the cast could cut off high bits.
  if (scaled < std::numeric_limits<Int64>::min() || scaled > std::numeric_limits<Int64>::max())
    RaiseFloatInvalid();
  return static_cast<Int64>(scaled);
}

// a / b * 10000 for whole amounts (times 10000), halves to even.
__int128 DivideRounded(__int128 a, __int128 b) {
  // Division truncates toward zero, and the correction then moves away from zero. With b = 10000,
  // a = 25000 gives quotient 2 and rest 5000, an exact half; 2 is even and stays. a = 35000 gives
  // 3, which is odd and becomes 4.
  __int128 quotient = a / b;
  const __int128 rest = a % b;
  const __int128 twice = (rest < 0 ? -rest : rest) * 2;
  const __int128 divisor = b < 0 ? -b : b;
  // The direction comes from the signs of a and b, not from the quotient, which may be 0: -6000 /
  // 10000 truncates to 0 and must become -1.
  if (twice > divisor || (twice == divisor && (quotient & 1) != 0))
    quotient += ((a < 0) != (b < 0)) ? -1 : 1;
  return quotient;
}

// Classes whose values are whole numbers of ten-thousandths, so they can be multiplied and
// compared as integers. Floats and texts are left out because they may carry more than four
// decimals.
bool IsExactAmount(VarClass c) {
  return c == VarClass::Currency || c == VarClass::Int32 || c == VarClass::Int64 || c == VarClass::Boolean ||
         c == VarClass::Empty;
}

// The value of an operand as a long double, currency amounts without loss.
long double PreciseValue(const Variant &v) {
  // Reads the scaled integer directly, because a double holds only 53 bits and could lose the last
  // digits of a large amount.
  if (v.VarType() == varCurrency)
    return static_cast<long double>(v.RawInt64()) / 10000.0L;
  return v.ToDouble();
}

Variant CurrencyArithmetic(TVarOp op, const Variant &a, const Variant &b) {
  const VarClass ca = ClassOf(a.VarType());
  const VarClass cb = ClassOf(b.VarType());
  if (op == opAdd || op == opSubtract) {
    // Both sides carry the same factor of 10000, so they add directly: 1.5 + 2 is 15000 + 20000 =
    // 35000. The sum of two Int64 values cannot overflow 128 bits.
    const __int128 x = a.ToCurrency();
    const __int128 y = b.ToCurrency();
    return Variant::FromCurrency(CheckedCurrency(op == opAdd ? x + y : x - y));
  }
  if (op == opMultiply && IsExactAmount(ca) && IsExactAmount(cb)) {
    // The product carries the factor 10000 twice and is divided by it once: 1.5 * 2.25 is 15000 *
    // 22500 = 337500000, which becomes 33750, or 3.375.
    const __int128 product = static_cast<__int128>(a.ToCurrency()) * b.ToCurrency();
    return Variant::FromCurrency(CheckedCurrency(DivideRounded(product, 10000)));
  }
  // Division, and multiplication by a float or text, work on the unscaled values. A factor such as
  // 0.123456 is thus not cut to four decimals before it is applied; only the result is rounded.
  const long double x = PreciseValue(a);
  const long double y = PreciseValue(b);
  if (op == opMultiply)
    return Variant::FromCurrency(CheckedCurrency(x * y * 10000.0L));
  if (y == 0.0L)
    RaiseDivisionByZero(static_cast<double>(x));
  // 10 / 3 scales to 33333.33 and is stored as 33333, or 3.3333.
  return Variant::FromCurrency(CheckedCurrency(x / y * 10000.0L));
}

bool IsTextOrEmpty(VarClass c) { return c == VarClass::String || c == VarClass::Empty; }

Variant Concatenate(const Variant &a, const Variant &b) {
  // Empty acts as an empty text, and the other operand is returned as it is, with its own string
  // type.
  if (a.IsEmpty())
    return b;
  if (b.IsEmpty())
    return a;
  // Two String values are joined as raw bytes, without a round trip through Unicode. With an
  // OleStr on either side both are taken as Unicode text.
  if (a.VarType() == varString && b.VarType() == varString) {
    const QByteArray joined = a.RawAnsi() + b.RawAnsi();
    return Variant(AnsiString(joined.constData(), static_cast<std::size_t>(joined.size())));
  }
  return Variant(TextPayload(a) + TextPayload(b));
}

Variant Arithmetic(TVarOp op, const Variant &a, const Variant &b) {
  const auto [ca, cb] = ClassifyOperands(a, b);
  if (ca == VarClass::Null || cb == VarClass::Null)
    return Variant::Null();
  // Both sides must be text or Empty and at least one must be text. "12" + 1 therefore adds as
  // Double and gives 13, and Empty + Empty goes on as integer arithmetic.
  if (op == opAdd && IsTextOrEmpty(ca) && IsTextOrEmpty(cb) && (ca == VarClass::String || cb == VarClass::String))
    return Concatenate(a, b);
  switch (ArithmeticKind(op, ca, cb)) {
  case ResultKind::Integer: return IntegerArithmetic(op, IntegerPayload(a), IntegerPayload(b), false);
  case ResultKind::Int64: return IntegerArithmetic(op, IntegerPayload(a), IntegerPayload(b), true);
  case ResultKind::Double: return Variant(ApplyFloat(op, a.ToDouble(), b.ToDouble()));
  case ResultKind::Currency: return CurrencyArithmetic(op, a, b);
  case ResultKind::Date: return Variant::FromDate(ApplyFloat(op, a.ToDate(), b.ToDate()));
  }
  RaiseInvalidOp();
}

// --- / div mod shl shr ------------------------------------------------------

Variant Divide(const Variant &a, const Variant &b) {
  const auto [ca, cb] = ClassifyOperands(a, b);
  if (ca == VarClass::Null || cb == VarClass::Null)
    return Variant::Null();
  // An amount divided by anything but a date is an amount; anything divided by an amount is a ratio.
  if (ca == VarClass::Currency && cb != VarClass::Date)
    return CurrencyArithmetic(opDivide, a, b);
  // The remaining pairs divide as doubles, two integers included: 7 / 2 gives 3.5.
  const double x = a.ToDouble();
  const double y = b.ToDouble();
  if (y == 0.0)
    RaiseDivisionByZero(x);
  return Variant(Finite(x, y, x / y));
}

Variant IntegerOperation(TVarOp op, const Variant &a, const Variant &b) {
  const auto [ca, cb] = ClassifyOperands(a, b);
  if (ca == VarClass::Null || cb == VarClass::Null)
    return Variant::Null();
  // Both operands are converted before the operator is looked at, so a text that holds no integer
  // raises its cast error even when the divisor is zero.
  const Int64 x = OrdinalOperand(a);
  const Int64 y = OrdinalOperand(b);
  // Two integers of which one is an Int64 or LongWord give an Int64; every other
  // result is an Integer when it fits. Work is 64 bits wide whenever needed.
  const bool int64Result = IsIntegral(ca) && IsIntegral(cb) && (IsWideInteger(a) || IsWideInteger(b));
  // This flag sets the width of shifts, while int64Result sets the type of the result. They differ
  // for a Double of 4294967296, which shifts in 64 bits although its result type still depends on
  // its size.
  const bool wide = int64Result || !FitsInt32(x) || !FitsInt32(y);
  Int64 result = 0;
  switch (op) {
  case opIntDivide:
  case opModulus:
    if (y == 0)
      throw EDivByZero(QStringLiteral("Division by zero"));
    // The quotient 2^63 does not fit, and C++ leaves both / and % undefined for this pair. The
    // remainder is mathematically 0, so only the division raises.
    if (x == kInt64Min && y == -1) {
      if (op == opIntDivide)
        throw EIntOverflow(QStringLiteral("Integer overflow"));
      result = 0;
    } else {
      // Both truncate toward zero: -7 div 2 is -3 and -7 mod 2 is -1.
      result = op == opIntDivide ? x / y : x % y;
    }
    break;
  case opShiftLeft:
  case opShiftRight: {
    // Shifts are logical and the count wraps at the operand width, as on the platform's processor.
    if (wide) {
      // A count of 65 shifts by 1 and a count of -1 by 63. Shifting the unsigned bits fills with
      // zeros instead of the sign.
      const unsigned count = static_cast<unsigned>(y) & 63u;
      const UInt64 bits = static_cast<UInt64>(x);
      result = static_cast<Int64>(op == opShiftLeft ? bits << count : bits >> count);
    } else {
      const unsigned count = static_cast<unsigned>(y) & 31u;
      const std::uint32_t bits = static_cast<std::uint32_t>(x);
      // The cast to 32 bits signed restores the sign before widening: 1 shl 31 gives -2147483648.
      // For -8 shr 1 the zero fill gives 2147483644.
      result = static_cast<std::int32_t>(op == opShiftLeft ? bits << count : bits >> count);
    }
    break;
  }
  // Operands are sign-extended to 64 bits, so two values that fit 32 bits give a result that fits
  // too, and no choice of width is needed.
  case opAnd: result = x & y; break;
  case opOr: result = x | y; break;
  default: result = x ^ y; break;
  }
  return int64Result ? Variant(result) : IntegerResult(result);
}

// --- and or xor -------------------------------------------------------------

bool IsFalse(const Variant &v) { return v.VarType() == varBoolean && !v.ToBool(); }
// Only a real Boolean can decide a pair with Null; the integer 0 or a text with Null gives Null.
bool IsTrue(const Variant &v) { return v.VarType() == varBoolean && v.ToBool(); }

Variant Logical(TVarOp op, const Variant &a, const Variant &b) {
  const auto [ca, cb] = ClassifyOperands(a, b);
  if (ca == VarClass::Null || cb == VarClass::Null) {
    // Three-valued logic: False and Null is False, True or Null is True.
    if (op == opAnd && (IsFalse(a) || IsFalse(b)))
      return Variant(false);
    if (op == opOr && (IsTrue(a) || IsTrue(b)))
      return Variant(true);
    return Variant::Null();
  }
  // A Boolean with an integer is not logical but bitwise, with True as -1: True and 6 gives 6. Two
  // texts also go the bitwise way and must both hold integers.
  const bool logical = (ca == VarClass::Boolean && (cb == VarClass::Boolean || cb == VarClass::String)) ||
                       (cb == VarClass::Boolean && ca == VarClass::String);
  if (!logical)
    return IntegerOperation(op, a, b);
  const bool x = a.ToBool();
  const bool y = b.ToBool();
  switch (op) {
  case opAnd: return Variant(x && y);
  case opOr: return Variant(x || y);
  default: return Variant(x != y);
  }
}

// --- Comparison --------------------------------------------------------------

TVariantRelationship Relation(auto x, auto y) {
  if (x < y)
    return vrLessThan;
  if (y < x)
    return vrGreaterThan;
  return vrEqual;
}

// The value in ten-thousandths, so that 5 against 4.9999 compares as 50000 against 49999. It needs
// 128 bits because an Int64 times 10000 can overflow.
__int128 ScaledAmount(const Variant &v) {
  if (v.VarType() == varCurrency)
    return v.RawInt64();
  return static_cast<__int128>(IntegerPayload(v)) * 10000;
}

TVariantRelationship CompareTexts(const QString &x, const QString &y) { return Relation(AnsiCompareStr(x, y), 0); }

TVariantRelationship Compare(const Variant &a, const Variant &b) {
  const VarClass ca = ClassOf(a.VarType());
  const VarClass cb = ClassOf(b.VarType());
  if (ca == VarClass::Other || cb == VarClass::Other)
    RaiseInvalidOp();
  // Null equals Null and has no order against anything else, hence vrNotEqual rather than less or
  // greater.
  if (ca == VarClass::Null || cb == VarClass::Null)
    return ca == cb ? vrEqual : vrNotEqual;
  // Objects compare by handle, with each other and with integers (nil is the integer 0).
  if ((ca == VarClass::Object && !IsIntegral(cb)) || (cb == VarClass::Object && !IsIntegral(ca)))
    RaiseInvalidOp();
  if (ca == VarClass::String || cb == VarClass::String) {
    if (IsTextOrEmpty(ca) && IsTextOrEmpty(cb))
      return CompareTexts(ca == VarClass::Empty ? QString() : TextPayload(a),
                          cb == VarClass::Empty ? QString() : TextPayload(b));
    // A Boolean against a text is decided by the texts of both, not by their truth values.
    if (ca == VarClass::Boolean || cb == VarClass::Boolean)
      return CompareTexts(a.ToString(), b.ToString());
    if (ca == VarClass::Date || cb == VarClass::Date)
      return Relation(a.ToDate(), b.ToDate());
    // Number against text compares by value, so the text "10" is greater than 9.
    return Relation(a.ToDouble(), b.ToDouble());
  }
  // This has to come before the integer test: the payload of True is -1 and would sort below
  // False. Against an integer the payload does count, so True equals -1.
  if (ca == VarClass::Boolean && cb == VarClass::Boolean)
    return Relation(a.ToBool(), b.ToBool());
  // Staying in Int64 keeps neighbours above 2^53 apart, which a double could not do.
  if (IsIntegral(ca) && IsIntegral(cb))
    return Relation(IntegerPayload(a), IntegerPayload(b));
  if ((ca == VarClass::Currency || cb == VarClass::Currency) && IsExactAmount(ca) && IsExactAmount(cb))
    return Relation(ScaledAmount(a), ScaledAmount(b));
  return Relation(a.ToDouble(), b.ToDouble());
}

} // namespace

// --- Public operators --------------------------------------------------------

namespace qlx::variants {

Variant AddOther(const Variant &a, const Variant &b) {
  // A shortcut past classification for two doubles, with the same overflow check that ApplyFloat
  // makes.
  if (a.VarType() == varDouble && b.VarType() == varDouble)
    return Variant(Finite(a.RawDouble(), b.RawDouble(), a.RawDouble() + b.RawDouble()));
  return Arithmetic(opAdd, a, b);
}

Variant SubtractOther(const Variant &a, const Variant &b) {
  if (a.VarType() == varDouble && b.VarType() == varDouble)
    return Variant(Finite(a.RawDouble(), b.RawDouble(), a.RawDouble() - b.RawDouble()));
  return Arithmetic(opSubtract, a, b);
}

Variant MultiplyOther(const Variant &a, const Variant &b) {
  if (a.VarType() == varDouble && b.VarType() == varDouble)
    return Variant(Finite(a.RawDouble(), b.RawDouble(), a.RawDouble() * b.RawDouble()));
  return Arithmetic(opMultiply, a, b);
}

Variant IntDivideOther(const Variant &a, const Variant &b) { return IntegerOperation(opIntDivide, a, b); }

Variant ModulusOther(const Variant &a, const Variant &b) { return IntegerOperation(opModulus, a, b); }

TVariantRelationship CompareOther(const Variant &a, const Variant &b) { return Compare(a, b); }

} // namespace qlx::variants

Variant VarDiv(const Variant &a, const Variant &b) { return Divide(a, b); }
Variant VarShl(const Variant &a, const Variant &b) { return IntegerOperation(opShiftLeft, a, b); }
Variant VarShr(const Variant &a, const Variant &b) { return IntegerOperation(opShiftRight, a, b); }
Variant VarAnd(const Variant &a, const Variant &b) { return Logical(opAnd, a, b); }
Variant VarOr(const Variant &a, const Variant &b) { return Logical(opOr, a, b); }
Variant VarXor(const Variant &a, const Variant &b) { return Logical(opXor, a, b); }

Variant VarNot(const Variant &a) {
  switch (a.VarType()) {
  case varNull: return a;
  case varEmpty: return Variant(-1);
  case varBoolean: return Variant(!a.ToBool());
  // The inversion runs in Int64 and is then cut to the operand's own width: for a Byte, not 5 is
  // -6, which becomes 250.
  case varShortInt: return Variant::FromShortInt(static_cast<std::int8_t>(~IntegerPayload(a)));
  case varByte: return Variant::FromByte(static_cast<std::uint8_t>(~IntegerPayload(a)));
  case varSmallint: return Variant::FromSmallint(static_cast<std::int16_t>(~IntegerPayload(a)));
  case varWord: return Variant::FromWord(static_cast<std::uint16_t>(~IntegerPayload(a)));
  case varInteger: return Variant(~a.RawInt());
  case varLongWord: return Variant::FromLongWord(~static_cast<std::uint32_t>(IntegerPayload(a)));
  case varInt64: return Variant(~a.RawInt64());
  default: break;
  }
  switch (ClassOf(a.VarType())) {
  case VarClass::Float:
  case VarClass::Currency:
  // Rounds first and then inverts: not 2.5 is not 2, which is -3.
  case VarClass::Date: return IntegerResult(~OrdinalOperand(a));
  case VarClass::String: {
    // An integer text is inverted bitwise, any other text as a Boolean.
    Int64 value = 0;
    if (TryStrToInt64(TextPayload(a), value))
      return IntegerResult(~value);
    return Variant(!a.ToBool());
  }
  default: RaiseInvalidOp();
  }
}

Variant VarNeg(const Variant &a) {
  // Used only by the Boolean and integer cases below.
  const Int64 ordinal = IntegerPayload(a);
  switch (a.VarType()) {
  case varNull: return a;
  case varEmpty: return Variant(0);
  case varBoolean: return Variant::FromSmallint(static_cast<std::int16_t>(-ordinal));
  case varShortInt:
    // 128 is outside ShortInt, so this one value moves up to Smallint; -32768 likewise moves from
    // Smallint to Integer.
    return ordinal == -128 ? Variant::FromSmallint(128) : Variant::FromShortInt(static_cast<std::int8_t>(-ordinal));
  case varByte: return Variant::FromSmallint(static_cast<std::int16_t>(-ordinal));
  case varSmallint:
    return ordinal == -32768 ? Variant(32768) : Variant::FromSmallint(static_cast<std::int16_t>(-ordinal));
  case varWord:
  case varInteger:
  // Negated in 64 bits, so the smallest Integer gives 2147483648 without overflow.
  case varLongWord: return IntegerResult(-ordinal);
  // Converted to double before negation, because +2^63 has no Int64 form.
  case varInt64: return ordinal == kInt64Min ? Variant(-static_cast<double>(ordinal)) : Variant(-ordinal);
  case varSingle: return Variant::FromSingle(-static_cast<float>(FloatPayload(a)));
  case varDouble: return Variant(-a.RawDouble());
  case varDate: return Variant::FromDate(-a.RawDouble());
  case varCurrency:
    // Currency has no wider type to move to, so its smallest amount raises.
    if (a.RawInt64() == kInt64Min)
      RaiseFloatInvalid();
    return Variant::FromCurrency(-a.RawInt64());
  case varOleStr:
  case varString: return Variant(-a.ToDouble());
  default: RaiseInvalidOp();
  }
}

Variant VarBinaryOp(const Variant &a, const Variant &b, TVarOp op) {
  switch (op) {
  case opAdd: return VarAdd(a, b);
  case opSubtract: return VarSub(a, b);
  case opMultiply: return VarMul(a, b);
  case opDivide: return VarDiv(a, b);
  case opIntDivide:
  case opModulus:
  case opShiftLeft:
  case opShiftRight: return IntegerOperation(op, a, b);
  case opAnd:
  case opOr:
  case opXor: return Logical(op, a, b);
  case opCompare: {
    const TVariantRelationship relation = VarCompareValue(a, b);
    // A three-way result needs an order even for unequal values without one: a Null on the left
    // counts as smaller, giving -1, and otherwise the result is 1.
    if (relation == vrNotEqual)
      return Variant(a.IsNull() ? -1 : 1);
    return Variant(relation == vrLessThan ? -1 : relation == vrGreaterThan ? 1 : 0);
  }
  case opCmpEq: return Variant(VarEquals(a, b));
  case opCmpNe: return Variant(!VarEquals(a, b));
  case opCmpLt: return Variant(VarLess(a, b));
  case opCmpLe: return Variant(VarLessOrEqual(a, b));
  // Greater-than is less-than with the operands swapped, and greater-or-equal is built the same
  // way.
  case opCmpGt: return Variant(VarLess(b, a));
  case opCmpGe: return Variant(VarLessOrEqual(b, a));
  default: RaiseInvalidOp();
  }
}

Variant VarUnaryOp(const Variant &a, TVarOp op) {
  if (op == opNegate)
    return VarNeg(a);
  if (op == opNot)
    return VarNot(a);
  RaiseInvalidOp();
}

