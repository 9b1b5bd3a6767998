// Variant: the platform's tagged value type (numbers, text, dates, objects, arrays) with its conversion rules.
#pragma once

#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

#include <QByteArray>
#include <QString>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

using TVarType = std::uint16_t;

// Type codes as the platform numbers them.
constexpr TVarType varEmpty = 0x0000;
constexpr TVarType varNull = 0x0001;
constexpr TVarType varSmallint = 0x0002;
constexpr TVarType varInteger = 0x0003;
constexpr TVarType varSingle = 0x0004;
constexpr TVarType varDouble = 0x0005;
constexpr TVarType varCurrency = 0x0006;
constexpr TVarType varDate = 0x0007;
constexpr TVarType varOleStr = 0x0008;
constexpr TVarType varDispatch = 0x0009;
constexpr TVarType varError = 0x000A;
constexpr TVarType varBoolean = 0x000B;
constexpr TVarType varVariant = 0x000C;
constexpr TVarType varUnknown = 0x000D;
constexpr TVarType varShortInt = 0x0010;
constexpr TVarType varByte = 0x0011;
constexpr TVarType varWord = 0x0012;
constexpr TVarType varLongWord = 0x0013;
constexpr TVarType varInt64 = 0x0014;
constexpr TVarType varStrArg = 0x0048;
constexpr TVarType varString = 0x0100;
constexpr TVarType varAny = 0x0101;
constexpr TVarType varTypeMask = 0x0FFF;
constexpr TVarType varArray = 0x2000;
constexpr TVarType varByRef = 0x4000;
// Our own kind: a live object by its handle (objects never travel as addresses).
// Its handle converts to and from integers, so scripts' nil (the integer 0) works.
constexpr TVarType varObject = 0x0110;

// Operation codes of VarBinaryOp / VarUnaryOp, numbered as the platform does.
enum TVarOp : int {
  opAdd = 0,
  opSubtract,
  opMultiply,
  opDivide,
  opIntDivide,
  opModulus,
  opShiftLeft,
  opShiftRight,
  opAnd,
  opOr,
  opXor,
  opCompare,
  opNegate,
  opNot,
  opCmpEq,
  opCmpNe,
  opCmpLt,
  opCmpLe,
  opCmpGt,
  opCmpGe
};

// Result of VarCompareValue; vrNotEqual when one side is Null and the other is not.
enum TVariantRelationship { vrEqual, vrLessThan, vrGreaterThan, vrNotEqual };

class TVarArrayData;
class TVarRec;

class Variant {
public:
  // Scalars fill the whole 8-byte payload in one store (the narrow fields read
  // its low bytes): copies read all 8 bytes, and a narrower store before that
  // read would stall the processor's store forwarding.
  Variant() noexcept : type_(varEmpty) { u_.i64 = 0; }
  Variant(bool value) noexcept : type_(varBoolean) { u_.i64 = value ? 1 : 0; }
  Variant(int value) noexcept : type_(varInteger) { u_.i64 = static_cast<std::uint32_t>(value); }
  Variant(unsigned value) noexcept : type_(varLongWord) { u_.i64 = value; }
  Variant(Int64 value) noexcept : type_(varInt64) { u_.i64 = value; }
  Variant(long long value) noexcept : type_(varInt64) { u_.i64 = value; } // qint64
  Variant(float value) noexcept : type_(varSingle) { u_.i64 = std::bit_cast<std::uint32_t>(value); }
  Variant(double value) noexcept : type_(varDouble) { u_.dbl = value; }
  // Text from scripts and the UI: the platform's wide string (varOleStr).
  Variant(const QString &value);
  Variant(QString &&value) noexcept;
  // UTF-8 literal, stored as wide text (varOleStr).
  Variant(const char *value);
  // 8-bit text in the system code page (varString).
  Variant(const AnsiString &value);
  // An object by its handle (varObject); nullptr gives a handle of 0.
  Variant(TObject *object);
  // Any other pointer would silently become a Boolean.
  template <class T>
    requires(!std::is_convertible_v<T *, TObject *> && !std::is_same_v<std::remove_cv_t<T>, char>)
  Variant(T *) = delete;

  // Values without a payload to share (numbers, dates, Booleans, handles) copy
  // and move inline; texts and arrays take the out-of-line way.
  Variant(const Variant &other) {
    if (OwnsPayload(other.type_)) {
      type_ = varEmpty;
      CopyFrom(other);
    } else {
      type_ = other.type_;
      u_.i64 = other.u_.i64;
    }
  }
  Variant(Variant &&other) noexcept {
    if (OwnsPayload(other.type_)) {
      type_ = varEmpty;
      MoveFrom(other);
    } else {
      type_ = other.type_;
      u_.i64 = other.u_.i64;
      other.type_ = varEmpty;
      other.u_.i64 = 0;
    }
  }
  Variant &operator=(const Variant &other) {
    if (!OwnsPayload(type_) && !OwnsPayload(other.type_)) {
      type_ = other.type_;
      u_.i64 = other.u_.i64;
      return *this;
    }
    return AssignFrom(other);
  }
  Variant &operator=(Variant &&other) noexcept {
    if (this != &other) {
      if (OwnsPayload(type_))
        Release();
      if (OwnsPayload(other.type_)) {
        type_ = varEmpty;
        MoveFrom(other);
      } else {
        type_ = other.type_;
        u_.i64 = other.u_.i64;
        other.type_ = varEmpty;
        other.u_.i64 = 0;
      }
    }
    return *this;
  }
  ~Variant() {
    if (OwnsPayload(type_))
      Release();
  }

  static Variant Null() noexcept {
    Variant v;
    v.type_ = varNull;
    return v;
  }
  static Variant Empty() noexcept { return Variant(); }
  static Variant FromCurrency(Int64 scaledBy10000) noexcept;
  static Variant FromDate(TDateTime value) noexcept;
  static Variant FromSingle(float value) noexcept;
  static Variant FromByte(std::uint8_t value) noexcept;
  static Variant FromSmallint(std::int16_t value) noexcept;
  static Variant FromWord(std::uint16_t value) noexcept;
  static Variant FromLongWord(std::uint32_t value) noexcept;
  static Variant FromShortInt(std::int8_t value) noexcept;
  static Variant FromInt64(Int64 value) noexcept { return Variant(value); }
  static Variant FromHandle(TObjectHandle handle) noexcept;
  // An error code (varError); the platform's "parameter not given" is 0x80020004.
  static Variant FromError(std::int32_t code) noexcept;

  // The type code including the array flag (varArray | element type for arrays).
  int VarType() const noexcept { return type_; }
  bool IsEmpty() const noexcept { return type_ == varEmpty; }
  bool IsNull() const noexcept { return type_ == varNull; }
  bool IsArray() const noexcept { return (type_ & varArray) != 0; }

  // Conversions with the platform's rules; a value that does not convert raises
  // EVariantTypeCastError, one out of range EVariantOverflowError.
  int ToInt() const { return type_ == varInteger ? u_.i32 : ConvertToInt(); }
  Int64 ToInt64() const;
  double ToDouble() const { return type_ == varDouble ? u_.dbl : ConvertToDouble(); }
  float ToSingle() const;
  bool ToBool() const { return type_ == varBoolean ? u_.b : ConvertToBool(); }
  QString ToString() const;
  AnsiString ToAnsiString() const;
  TDateTime ToDate() const;
  Int64 ToCurrency() const; // scaled by 10000
  // The live object; nullptr for handle 0; EInvalidPointer for a stale handle.
  TObject *ToObject() const;
  TObjectHandle ToHandle() const;

  // Direct access to the stored payload, valid only for the matching VarType().
  std::int32_t RawInt() const noexcept { return u_.i32; }
  Int64 RawInt64() const noexcept { return u_.i64; }
  double RawDouble() const noexcept { return u_.dbl; }
  const QString &RawOleStr() const noexcept { return u_.wide; }
  const QByteArray &RawAnsi() const noexcept { return u_.ansi; }

  void Clear() noexcept;
  // Makes the value the Integer value, as assigning Variant(value) would; over
  // a value that owns no payload it is two stores, with no temporary to copy.
  void SetInteger(int value) noexcept {
    if (OwnsPayload(type_))
      Release();
    type_ = varInteger;
    u_.i64 = static_cast<std::uint32_t>(value);
  }

private:
  friend struct VariantAccess; // payload access for the operator and array sources

  // The kinds whose payload needs copying and destruction: texts and arrays.
  static bool OwnsPayload(TVarType type) noexcept {
    // The first test settles the commonest kinds (Empty, Null, numbers) at once.
    return type >= varOleStr && (type == varOleStr || type == varString || (type & varArray) != 0);
  }
  // Destroys the payload of a kind that owns one.
  void Release() noexcept;
  Variant &AssignFrom(const Variant &other);
  int ConvertToInt() const;
  double ConvertToDouble() const;
  bool ConvertToBool() const;
  void CopyFrom(const Variant &other);
  void MoveFrom(Variant &other) noexcept;

  TVarType type_;
  union Payload {
    Payload() noexcept : i64(0) {}
    ~Payload() {}
    bool b;
    std::int8_t i8;
    std::uint8_t u8;
    std::int16_t i16;
    std::uint16_t u16;
    std::int32_t i32;
    std::uint32_t u32;
    Int64 i64;
    float sgl;
    double dbl;
    QString wide;
    QByteArray ansi;
    std::shared_ptr<TVarArrayData> array;
  } u_;

  // A scalar of the given kind: the type code and one payload field.
  template <class T> static Variant Make(TVarType type, T Payload::*field, T value) noexcept;
};

// --- Conversions and tests -------------------------------------------------

// The value as another kind (varEmpty, varNull, any scalar kind, varObject).
Variant VarAsType(const Variant &value, TVarType type);
QString VarToStr(const Variant &value); // Null gives ""
QString VarToStrDef(const Variant &value, const QString &defaultValue);
bool VarIsNull(const Variant &value);
bool VarIsEmpty(const Variant &value);
bool VarIsClear(const Variant &value);
bool VarIsStr(const Variant &value);
bool VarIsNumeric(const Variant &value);
bool VarIsOrdinal(const Variant &value);
bool VarIsFloat(const Variant &value);
bool VarIsArray(const Variant &value);
bool VarIsType(const Variant &value, TVarType type);
// "Integer", "OleStr", "Array of Variant", ... as the platform prints them.
QString VarTypeAsText(TVarType type);
// The Format argument for a value: small integers as integers, Int64 as Int64,
// floating, currency and date values as floating values, texts as texts,
// Booleans as Booleans; anything else (Empty, Null, objects, arrays) as the integer 0.
TVarRec VariantToVarRec(const Variant &value);

// --- Operators -------------------------------------------------------------
//
// The platform's rules, in short:
// - Null in arithmetic gives Null; in logic False and Null is False, True or Null is True.
// - Empty acts as 0, or as the empty text beside a text.
// - + joins two texts; a text beside a number is read as a number (EVariantTypeCastError
//   when it holds none), beside a date as a date.
// - Integers and Booleans (True is -1) give an Integer (an Int64 beside an Int64 or
//   LongWord), widened to Int64 and then to Double rather than overflowing; Single,
//   Double or text operands give a Double; Currency gives Currency (for "/" only as the
//   dividend); a Date plus or minus a number gives a Date, Date - Date a Double.
// - div, mod, shl, shr and bit logic work on integers: floating values round (halves to
//   even), texts must hold integers; two Booleans (or a Boolean and a text) are logical.
// - Comparisons: two texts linguistically, a text and a number as numbers, a text and a
//   Boolean as texts; Null equals only Null and sorts before everything.
// - Arrays and objects take part in no operator (EVariantInvalidOpError); objects may
//   be compared with objects and integers (their handles: nil is the integer 0).

namespace qlx::variants {

// An Integer when the value fits 32 bits, else an Int64: the platform widens
// rather than wrapping.
inline Variant IntegerResult(Int64 value) {
  return value >= INT32_MIN && value <= INT32_MAX ? Variant(static_cast<int>(value)) : Variant(value);
}

inline bool BothInteger(const Variant &a, const Variant &b) {
  return a.VarType() == varInteger && b.VarType() == varInteger;
}

// The operators below for every pair of operands but two Integers, which they
// handle inline (64 bits wide, so nothing overflows).
Variant AddOther(const Variant &a, const Variant &b);
Variant SubtractOther(const Variant &a, const Variant &b);
Variant MultiplyOther(const Variant &a, const Variant &b);
Variant IntDivideOther(const Variant &a, const Variant &b);
Variant ModulusOther(const Variant &a, const Variant &b);
TVariantRelationship CompareOther(const Variant &a, const Variant &b);

} // namespace qlx::variants

inline Variant VarAdd(const Variant &a, const Variant &b) {
  if (qlx::variants::BothInteger(a, b))
    return qlx::variants::IntegerResult(Int64(a.RawInt()) + b.RawInt());
  return qlx::variants::AddOther(a, b);
}

inline Variant VarSub(const Variant &a, const Variant &b) {
  if (qlx::variants::BothInteger(a, b))
    return qlx::variants::IntegerResult(Int64(a.RawInt()) - b.RawInt());
  return qlx::variants::SubtractOther(a, b);
}

inline Variant VarMul(const Variant &a, const Variant &b) {
  if (qlx::variants::BothInteger(a, b))
    return qlx::variants::IntegerResult(Int64(a.RawInt()) * b.RawInt());
  return qlx::variants::MultiplyOther(a, b);
}

Variant VarDiv(const Variant &a, const Variant &b); // "/": Double; Currency when a Currency is divided

// div and mod divide two Integers in 32 bits (a fraction of the time 64 bits
// take); a divisor of 0 (the error) or -1 (the lowest Integer widens) takes the
// general way.
inline Variant VarIntDiv(const Variant &a, const Variant &b) {
  if (qlx::variants::BothInteger(a, b) && b.RawInt() != 0 && b.RawInt() != -1)
    return Variant(a.RawInt() / b.RawInt());
  return qlx::variants::IntDivideOther(a, b);
}

inline Variant VarMod(const Variant &a, const Variant &b) {
  if (qlx::variants::BothInteger(a, b) && b.RawInt() != 0 && b.RawInt() != -1)
    return Variant(a.RawInt() % b.RawInt());
  return qlx::variants::ModulusOther(a, b);
}
Variant VarShl(const Variant &a, const Variant &b);
Variant VarShr(const Variant &a, const Variant &b);
Variant VarAnd(const Variant &a, const Variant &b); // logical for booleans, bitwise for integers
Variant VarOr(const Variant &a, const Variant &b);
Variant VarXor(const Variant &a, const Variant &b);
Variant VarNot(const Variant &a);
Variant VarNeg(const Variant &a);
// Any binary operation by its code; comparisons (opCmpEq...) give a Boolean variant.
Variant VarBinaryOp(const Variant &a, const Variant &b, TVarOp op);
Variant VarUnaryOp(const Variant &a, TVarOp op);

inline TVariantRelationship VarCompareValue(const Variant &a, const Variant &b) {
  if (qlx::variants::BothInteger(a, b))
    return a.RawInt() < b.RawInt() ? vrLessThan : b.RawInt() < a.RawInt() ? vrGreaterThan : vrEqual;
  return qlx::variants::CompareOther(a, b);
}
// The comparison of the "=" operator (Null = Null is true, Null = anything else false).
inline bool VarEquals(const Variant &a, const Variant &b) { return VarCompareValue(a, b) == vrEqual; }
// The comparisons of the < <= > >= operators; Null sorts before every other value.
inline bool VarLess(const Variant &a, const Variant &b) {
  const TVariantRelationship relation = VarCompareValue(a, b);
  return relation == vrLessThan || (relation == vrNotEqual && a.IsNull());
}
inline bool VarLessOrEqual(const Variant &a, const Variant &b) {
  const TVariantRelationship relation = VarCompareValue(a, b);
  return relation == vrLessThan || relation == vrEqual || (relation == vrNotEqual && a.IsNull());
}

inline Variant operator+(const Variant &a, const Variant &b) { return VarAdd(a, b); }
inline Variant operator-(const Variant &a, const Variant &b) { return VarSub(a, b); }
inline Variant operator*(const Variant &a, const Variant &b) { return VarMul(a, b); }
inline Variant operator/(const Variant &a, const Variant &b) { return VarDiv(a, b); }
inline Variant operator%(const Variant &a, const Variant &b) { return VarMod(a, b); }
inline Variant operator-(const Variant &a) { return VarNeg(a); }
inline bool operator==(const Variant &a, const Variant &b) { return VarEquals(a, b); }
inline bool operator<(const Variant &a, const Variant &b) { return VarLess(a, b); }
inline bool operator<=(const Variant &a, const Variant &b) { return VarLessOrEqual(a, b); }
inline bool operator>(const Variant &a, const Variant &b) { return VarLess(b, a); }
inline bool operator>=(const Variant &a, const Variant &b) { return VarLessOrEqual(b, a); }

// --- Variant arrays --------------------------------------------------------

// bounds holds low, high pairs, one per dimension: VarArrayCreate({0, 9}, varVariant).
Variant VarArrayCreate(const std::vector<int> &bounds, TVarType elementType);
// A one-dimensional Array of Variant from 0 to values.size() - 1.
Variant VarArrayOf(const std::vector<Variant> &values);
int VarArrayDimCount(const Variant &array);
int VarArrayLowBound(const Variant &array, int dim);  // dim is 1-based
int VarArrayHighBound(const Variant &array, int dim); // dim is 1-based
Variant VarArrayGet(const Variant &array, const std::vector<int> &indices);
void VarArrayPut(Variant &array, const Variant &value, const std::vector<int> &indices);
// Changes the high bound of the last dimension, keeping the elements that remain.
void VarArrayRedim(Variant &array, int highBound);
