// Variant core: construction, copying, conversions between kinds and the type tests.
#include "platform/rtl/variant.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/conversions.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/string_utils.h"
#include "platform/rtl/variant_internal.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <new>
#include <utility>

using namespace qlx::variants;

// --- Lifetime ----------------------------------------------------------------

Variant::Variant(const QString &value) : type_(varOleStr) { new (&u_.wide) QString(value); }

// The payload members share storage, so the one in use is constructed in place; type_ later tells
// Release() which destructor to run.
Variant::Variant(QString &&value) noexcept : type_(varOleStr) { new (&u_.wide) QString(std::move(value)); }

Variant::Variant(const char *value) : type_(varOleStr) { new (&u_.wide) QString(QString::fromUtf8(value)); }

// The bytes are stored undecoded; TextPayload reads them in the system code page when wide text is
// wanted.
Variant::Variant(const AnsiString &value) : type_(varString) {
  new (&u_.ansi) QByteArray(value.data(), static_cast<qsizetype>(value.size()));
}

// Holds the object's handle instead of its pointer; ToObject() looks the object up again through
// TObjectHandles.
Variant::Variant(TObject *object) : type_(varObject) { u_.u32 = TObjectHandles::HandleOf(object); }

Variant &Variant::AssignFrom(const Variant &other) {
  if (this != &other) {
    // Copying before Clear() keeps the old value whole if the copy throws, and lets other be read
    // even if it depends on the payload about to be dropped.
    Variant copy(other);
    Clear();
    MoveFrom(copy);
  }
  return *this;
}

// Also zeroes the eight payload bytes, so an Empty variant holds no remains of its former value.
void Variant::Clear() noexcept {
  if (OwnsPayload(type_))
    Release();
  type_ = varEmpty;
  u_.i64 = 0;
}

// Ends the payload's lifetime but leaves type_ as it was. The caller must reset type_ at once, as
// Clear() does, or the payload would be destroyed twice.
void Variant::Release() noexcept {
  if (type_ == varOleStr)
    u_.wide.~QString();
  else if (type_ == varString)
    u_.ansi.~QByteArray();
  else if (type_ & varArray)
    u_.array.~shared_ptr();
}

// A copied array shares its TVarArrayData with the source instead of duplicating the elements.
// varArray is tested as a bit because it is combined with the element type. Scalars of any width
// travel as the whole eight bytes.
void Variant::CopyFrom(const Variant &other) {
  // The target holds no payload here.
  if (other.type_ == varOleStr)
    new (&u_.wide) QString(other.u_.wide);
  else if (other.type_ == varString)
    new (&u_.ansi) QByteArray(other.u_.ansi);
  else if (other.type_ & varArray)
    new (&u_.array) std::shared_ptr<TVarArrayData>(other.u_.array);
  else
    u_.i64 = other.u_.i64;
  // Set last, so that if a copy above throws, the target does not claim a payload that was never
  // constructed.
  type_ = other.type_;
}

void Variant::MoveFrom(Variant &other) noexcept {
  // The target holds no payload here; other is left Empty.
  if (other.type_ == varOleStr)
    new (&u_.wide) QString(std::move(other.u_.wide));
  else if (other.type_ == varString)
    new (&u_.ansi) QByteArray(std::move(other.u_.ansi));
  else if (other.type_ & varArray)
    new (&u_.array) std::shared_ptr<TVarArrayData>(std::move(other.u_.array));
  else
    u_.i64 = other.u_.i64;
  type_ = other.type_;
  // Destroys the moved-from object, which still needs its destructor, and marks other as Empty.
  other.Clear();
}

// --- Makers ------------------------------------------------------------------

template <class T> Variant Variant::Make(TVarType type, T Payload::*field, T value) noexcept {
  // The field is set in a local payload whose 8 bytes are then stored at once
  // (see the scalar constructors).
  Payload payload;
  payload.*field = value;
  Variant v;
  v.type_ = type;
  v.u_.i64 = payload.i64;
  return v;
}

// Currency is an integer count of ten-thousandths: 12.34 is passed as 123400.
Variant Variant::FromCurrency(Int64 scaledBy10000) noexcept { return Make(varCurrency, &Payload::i64, scaledBy10000); }
Variant Variant::FromDate(TDateTime value) noexcept { return Make(varDate, &Payload::dbl, value); }
Variant Variant::FromSingle(float value) noexcept { return Make(varSingle, &Payload::sgl, value); }
Variant Variant::FromByte(std::uint8_t value) noexcept { return Make(varByte, &Payload::u8, value); }
Variant Variant::FromSmallint(std::int16_t value) noexcept { return Make(varSmallint, &Payload::i16, value); }
Variant Variant::FromWord(std::uint16_t value) noexcept { return Make(varWord, &Payload::u16, value); }
Variant Variant::FromLongWord(std::uint32_t value) noexcept { return Make(varLongWord, &Payload::u32, value); }
Variant Variant::FromShortInt(std::int8_t value) noexcept { return Make(varShortInt, &Payload::i8, value); }
Variant Variant::FromHandle(TObjectHandle handle) noexcept { return Make(varObject, &Payload::u32, handle); }
Variant Variant::FromError(std::int32_t code) noexcept { return Make(varError, &Payload::i32, code); }

// --- Shared helpers ----------------------------------------------------------

namespace qlx::variants {

// The conversions below switch on this class rather than on the exact type. varLongWord belongs to
// Int64 because 4294967295 does not fit an int. Types without a case of their own, such as
// varError and arrays, become Other, which the conversions refuse.
VarClass ClassOf(TVarType type) {
  switch (type) {
  case varEmpty: return VarClass::Empty;
  case varNull: return VarClass::Null;
  case varBoolean: return VarClass::Boolean;
  case varShortInt:
  case varByte:
  case varSmallint:
  case varWord:
  case varInteger: return VarClass::Int32;
  case varLongWord:
  case varInt64: return VarClass::Int64;
  case varSingle:
  case varDouble: return VarClass::Float;
  case varCurrency: return VarClass::Currency;
  case varDate: return VarClass::Date;
  case varOleStr:
  case varString: return VarClass::String;
  case varObject: return VarClass::Object;
  default: return VarClass::Other;
  }
}

// True counts as -1, not 1. Types without an integer payload give 0 instead of an error, so
// callers check the class first.
Int64 IntegerPayload(const Variant &v) {
  const auto &u = VariantAccess::Payload(v);
  switch (v.VarType()) {
  case varBoolean: return u.b ? -1 : 0;
  case varShortInt: return u.i8;
  case varByte: return u.u8;
  case varSmallint: return u.i16;
  case varWord: return u.u16;
  case varInteger: return u.i32;
  case varLongWord: return u.u32;
  case varInt64: return u.i64;
  case varObject: return u.u32;
  default: return 0;
  }
}

// Valid only for the Float and Date classes; with another type the dbl member would be read
// although a different one was stored.
double FloatPayload(const Variant &v) {
  const auto &u = VariantAccess::Payload(v);
  return v.VarType() == varSingle ? static_cast<double>(u.sgl) : u.dbl;
}

// Valid only for the String class: whatever is not varString is read as a QString.
QString TextPayload(const Variant &v) {
  const auto &u = VariantAccess::Payload(v);
  if (v.VarType() == varString)
    return SystemToWide(AnsiString(u.ansi.constData(), static_cast<std::size_t>(u.ansi.size())));
  return u.wide;
}

void RaiseCastError(TVarType from, TVarType to) {
  throw EVariantTypeCastError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                                  .arg(VarTypeAsText(from), VarTypeAsText(to)));
}

void RaiseOverflowError(TVarType from, TVarType to) {
  throw EVariantOverflowError(QStringLiteral("Overflow while converting variant of type (%1) into type (%2)")
                                  .arg(VarTypeAsText(from), VarTypeAsText(to)));
}

void RaiseInvalidOp() { throw EVariantInvalidOpError(QStringLiteral("Invalid variant operation")); }

Int64 RoundToInt64(double value, TVarType from, TVarType to) {
  // 2^63 is exact as a double; anything at or beyond it (or NaN) does not fit.
  constexpr double limit = 9223372036854775808.0;
  // The range is tested before rounding because an out-of-range double has no defined conversion
  // to Int64. Writing it as a negated condition sends NaN, which fails every comparison, to the
  // error.
  if (!(value > -limit - 1024.0 && value < limit))
    RaiseOverflowError(from, to);
  return Round(value);
}

// Rounds halves to the even neighbour: 25000 (2.5) gives 2, 35000 (3.5) gives 4 and -15000 (-1.5)
// gives -2. Division truncates towards zero, so rest has the sign of scaled and both directions
// need a branch.
Int64 RoundCurrency(Int64 scaled) {
  Int64 whole = scaled / 10000;
  Int64 rest = scaled % 10000;
  if (rest > 5000 || (rest == 5000 && (whole & 1) != 0))
    ++whole;
  else if (rest < -5000 || (rest == -5000 && (whole & 1) != 0))
    --whole;
  return whole;
}

} // namespace qlx::variants

// --- Conversions -------------------------------------------------------------

namespace {

// Gets any convertible value into an Int64 first and checks it against low and high afterwards, so
// one routine serves all integer widths. target is used only in error messages. Null, arrays and
// other unsupported kinds raise a cast error.
Int64 ToInteger(const Variant &v, TVarType target, Int64 low, Int64 high) {
  const TVarType type = static_cast<TVarType>(v.VarType());
  Int64 result = 0;
  switch (ClassOf(type)) {
  case VarClass::Empty: return 0;
  case VarClass::Boolean:
  case VarClass::Int32:
  case VarClass::Int64:
  case VarClass::Object: result = IntegerPayload(v); break;
  case VarClass::Float:
  case VarClass::Date: result = RoundToInt64(FloatPayload(v), type, target); break;
  case VarClass::Currency: result = RoundCurrency(v.RawInt64()); break;
  case VarClass::String:
    // Text that cannot be parsed is a cast error; text that parses but lies outside low..high is
    // an overflow, raised below.
    if (!TryStrToInt64(TextPayload(v), result))
      RaiseCastError(type, target);
    break;
  default: RaiseCastError(type, target);
  }
  if (result < low || result > high)
    RaiseOverflowError(type, target);
  return result;
}

// Unlike ToInteger this refuses objects, so a handle never turns into a floating-point number.
// Integers beyond 2^53 may lose their lowest digits.
double ToFloat(const Variant &v, TVarType target) {
  const TVarType type = static_cast<TVarType>(v.VarType());
  switch (ClassOf(type)) {
  case VarClass::Empty: return 0.0;
  case VarClass::Boolean:
  case VarClass::Int32:
  case VarClass::Int64: return static_cast<double>(IntegerPayload(v));
  case VarClass::Float:
  case VarClass::Date: return FloatPayload(v);
  case VarClass::Currency: return static_cast<double>(v.RawInt64()) / 10000.0;
  case VarClass::String: {
    double result = 0;
    if (!TryStrToFloat(TextPayload(v), result, FormatSettings()))
      RaiseCastError(type, target);
    return result;
  }
  default: RaiseCastError(type, target);
  }
}

// Currency values pass through untouched and integers are scaled exactly, 5 becoming 50000; only
// floats, dates and texts take the way through a double.
Int64 ToScaledCurrency(const Variant &v) {
  const TVarType type = static_cast<TVarType>(v.VarType());
  switch (ClassOf(type)) {
  case VarClass::Empty: return 0;
  case VarClass::Currency: return v.RawInt64();
  case VarClass::Boolean:
  case VarClass::Int32:
  case VarClass::Int64: {
    Int64 scaled = 0;
    // The builtin reports overflow instead of wrapping: 922337203685477 is the largest whole
    // amount that still fits after scaling.
    if (__builtin_mul_overflow(IntegerPayload(v), Int64(10000), &scaled))
      RaiseOverflowError(type, varCurrency);
    return scaled;
  }
  case VarClass::Float:
  case VarClass::Date:
  case VarClass::String: {
    // Passing varCurrency makes a failed conversion name the type the caller asked for.
    const double value = ToFloat(v, varCurrency);
    // The largest amount is 922337203685477.5807.
    if (!(std::fabs(value) < 922337203685477.0))
      RaiseOverflowError(type, varCurrency);
    return Currency::FromDouble(value).scaled;
  }
  default: RaiseCastError(type, varCurrency);
  }
}

} // namespace

int Variant::ConvertToInt() const {
  if (type_ == varEmpty)
    return 0;
  // The limits passed here make the cast lossless: 3000000000 raises an overflow error instead of
  // wrapping to a negative number.
  return static_cast<int>(ToInteger(*this, varInteger, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max()));
}

Int64 Variant::ToInt64() const {
  if (type_ == varInt64)
    return u_.i64;
  return ToInteger(*this, varInt64, std::numeric_limits<Int64>::min(), std::numeric_limits<Int64>::max());
}

double Variant::ConvertToDouble() const {
  return ToFloat(*this, varDouble);
}

float Variant::ToSingle() const {
  const double value = ToFloat(*this, varSingle);
  // A finite value such as 1e39 raises an error instead of turning into infinity, while infinities
  // and NaN that were already there pass through.
  if (std::isfinite(value) && std::fabs(value) > FLT_MAX)
    RaiseOverflowError(type_, varSingle);
  return static_cast<float>(value);
}

// Texts are tried as "True" or "False" in any ASCII case, then as a number, so "0" is false and
// "2.5" is true. Other texts raise a cast error, and so does Null.
bool Variant::ConvertToBool() const {
  switch (ClassOf(type_)) {
  case VarClass::Empty: return false;
  case VarClass::Boolean: return u_.b;
  case VarClass::Int32:
  case VarClass::Int64: return IntegerPayload(*this) != 0;
  case VarClass::Float:
  case VarClass::Date: return FloatPayload(*this) != 0.0;
  case VarClass::Currency: return u_.i64 != 0;
  case VarClass::String: {
    const QString text = TextPayload(*this);
    if (SameText(text, QStringLiteral("True")))
      return true;
    if (SameText(text, QStringLiteral("False")))
      return false;
    double number = 0;
    if (TryStrToFloat(text, number, FormatSettings()))
      return number != 0.0;
    RaiseCastError(type_, varBoolean);
  }
  default: RaiseCastError(type_, varBoolean);
  }
}

// Null raises a cast error here; VarToStr and VarToStrDef test for it before they call this.
QString Variant::ToString() const {
  switch (ClassOf(type_)) {
  case VarClass::Empty: return QString();
  case VarClass::Boolean: return u_.b ? QStringLiteral("True") : QStringLiteral("False");
  case VarClass::Int32:
  case VarClass::Int64: return IntToStr(IntegerPayload(*this));
  case VarClass::Float: return FloatToStr(FloatPayload(*this));
  case VarClass::Currency: return CurrToStr(Currency{u_.i64});
  // A time of day without a date (the day count 0) reads as the time alone.
  case VarClass::Date: return u_.dbl > 0 && u_.dbl < 1 ? TimeToStr(u_.dbl) : DateTimeToStr(u_.dbl);
  case VarClass::String: return TextPayload(*this);
  default: RaiseCastError(type_, varOleStr);
  }
}

AnsiString Variant::ToAnsiString() const {
  // Returned byte for byte, since a detour through wide text could change bytes that the system
  // code page does not map both ways.
  if (type_ == varString)
    return AnsiString(u_.ansi.constData(), static_cast<std::size_t>(u_.ansi.size()));
  // ToString() would refuse these kinds too, but its message would name varOleStr as the target
  // instead of varString.
  if (type_ == varNull || ClassOf(type_) == VarClass::Other || type_ == varObject)
    RaiseCastError(type_, varString);
  return WideToSystem(ToString());
}

// Texts are read as dates, not as numbers. Other kinds are taken as a day count, so 1.5 is noon on
// 31 December 1899.
TDateTime Variant::ToDate() const {
  if (type_ == varDate)
    return u_.dbl;
  if (ClassOf(type_) == VarClass::String) {
    TDateTime result = 0;
    if (!TryStrToDateTime(TextPayload(*this), result, FormatSettings()))
      RaiseCastError(type_, varDate);
    return result;
  }
  return ToFloat(*this, varDate);
}

Int64 Variant::ToCurrency() const { return ToScaledCurrency(*this); }

// Null is accepted here and gives 0 like Empty, whereas the numeric and text conversions refuse
// it.
TObjectHandle Variant::ToHandle() const {
  switch (ClassOf(type_)) {
  case VarClass::Empty:
  case VarClass::Null: return 0;
  case VarClass::Object: return u_.u32;
  case VarClass::Int32:
  case VarClass::Int64: {
    const Int64 value = IntegerPayload(*this);
    // A number outside the handle range is reported as a cast error, not as an overflow.
    if (value < 0 || value > std::numeric_limits<TObjectHandle>::max())
      RaiseCastError(type_, varObject);
    return static_cast<TObjectHandle>(value);
  }
  default: RaiseCastError(type_, varObject);
  }
}

TObject *Variant::ToObject() const { return TObjectHandles::ObjectOf(ToHandle()); }

// --- VarAsType ---------------------------------------------------------------

Variant VarAsType(const Variant &value, TVarType type) {
  const TVarType from = static_cast<TVarType>(value.VarType());
  // Comes first so that Null and arrays can be returned as they are when their own type or
  // varVariant is asked for.
  if (from == type || type == varVariant)
    return value;
  if (type == varEmpty)
    return Variant();
  if (type == varNull)
    return Variant::Null();
  // Null and arrays that get this far have no conversion. Because the test precedes the switch,
  // Null to varObject raises an error although ToHandle() alone would give 0.
  if (from == varNull || (from & varArray) || (type & varArray))
    RaiseCastError(from, type);
  // The narrow integer types pass their own limits to ToInteger, so the casts cannot cut off bits:
  // 300 as varByte raises an overflow error.
  switch (type) {
  case varShortInt: return Variant::FromShortInt(static_cast<std::int8_t>(ToInteger(value, type, -128, 127)));
  case varByte: return Variant::FromByte(static_cast<std::uint8_t>(ToInteger(value, type, 0, 255)));
  case varSmallint: return Variant::FromSmallint(static_cast<std::int16_t>(ToInteger(value, type, -32768, 32767)));
  case varWord: return Variant::FromWord(static_cast<std::uint16_t>(ToInteger(value, type, 0, 65535)));
  case varInteger: return Variant(value.ToInt());
  case varLongWord: return Variant::FromLongWord(static_cast<std::uint32_t>(ToInteger(value, type, 0, 4294967295LL)));
  case varInt64: return Variant(value.ToInt64());
  case varSingle: return Variant::FromSingle(value.ToSingle());
  case varDouble: return Variant(value.ToDouble());
  case varCurrency: return Variant::FromCurrency(value.ToCurrency());
  case varDate: return Variant::FromDate(value.ToDate());
  case varBoolean: return Variant(value.ToBool());
  case varOleStr: return Variant(value.ToString());
  case varString: return Variant(value.ToAnsiString());
  case varObject: return Variant::FromHandle(value.ToHandle());
  default: RaiseCastError(from, type);
  }
}

// --- Tests and texts ---------------------------------------------------------

QString VarToStr(const Variant &value) { return value.IsNull() ? QString() : value.ToString(); }

// The default replaces Null only; an Empty variant gives an empty text.
QString VarToStrDef(const Variant &value, const QString &defaultValue) {
  return value.IsNull() ? defaultValue : value.ToString();
}

bool VarIsNull(const Variant &value) { return value.IsNull(); }
bool VarIsEmpty(const Variant &value) { return value.IsEmpty(); }
// Null does not count as clear; only Empty does.
bool VarIsClear(const Variant &value) { return value.IsEmpty(); }
bool VarIsStr(const Variant &value) { return ClassOf(value.VarType()) == VarClass::String; }
bool VarIsArray(const Variant &value) { return value.IsArray(); }
bool VarIsType(const Variant &value, TVarType type) { return value.VarType() == type; }

// Booleans count as ordinal, and so as numeric in VarIsNumeric, but object handles do not.
bool VarIsOrdinal(const Variant &value) {
  const VarClass c = ClassOf(value.VarType());
  return c == VarClass::Boolean || c == VarClass::Int32 || c == VarClass::Int64;
}

// Currency counts as a float although it is stored as an integer. Dates do not, so VarIsNumeric is
// false for them.
bool VarIsFloat(const Variant &value) {
  const VarClass c = ClassOf(value.VarType());
  return c == VarClass::Float || c == VarClass::Currency;
}

bool VarIsNumeric(const Variant &value) { return VarIsOrdinal(value) || VarIsFloat(value); }

QString VarTypeAsText(TVarType type) {
  // Indexed by the type's number, so the order matters and the nullptr keeps the place of the
  // unnamed number 15, which is shown as "$000F".
  static const char *const names[] = {"Empty",    "Null",     "Smallint", "Integer", "Single",  "Double",
                                      "Currency", "Date",     "OleStr",   "Dispatch", "Error",  "Boolean",
                                      "Variant",  "Unknown",  "Decimal",  nullptr,    "ShortInt", "Byte",
                                      "Word",     "LongWord", "Int64"};
  const TVarType base = type & varTypeMask;
  QString text;
  if (base < std::size(names) && names[base])
    text = QString::fromLatin1(names[base]);
  else if (base == varString)
    text = QStringLiteral("String");
  else if (base == varAny)
    text = QStringLiteral("Any");
  else if (base == varObject)
    text = QStringLiteral("Object");
  else
    text = QStringLiteral("$") + IntToHex(base, 4);
  // The flags were masked off for the lookup and now become prefixes, by-reference outermost: an
  // integer array by reference reads "Ref to Array of Integer".
  if (type & varArray)
    text = QStringLiteral("Array of ") + text;
  if (type & varByRef)
    text = QStringLiteral("Ref to ") + text;
  return text;
}

// Floats, currency and dates all become a double, so the receiver can no longer tell them apart.
// Empty, Null, objects and arrays become the integer 0 instead of raising an error.
TVarRec VariantToVarRec(const Variant &value) {
  switch (ClassOf(value.VarType())) {
  case VarClass::Int32: return TVarRec(static_cast<int>(IntegerPayload(value)));
  case VarClass::Int64:
    // varLongWord shares the Int64 class but keeps its value in the 32-bit member, so it is
    // handled before RawInt64() is used.
    if (value.VarType() == varLongWord)
      return TVarRec(static_cast<unsigned>(IntegerPayload(value)));
    return TVarRec(static_cast<long long>(value.RawInt64()));
  case VarClass::Float:
  case VarClass::Currency:
  case VarClass::Date: return TVarRec(value.ToDouble());
  case VarClass::Boolean: return TVarRec(value.ToBool());
  case VarClass::String:
    if (value.VarType() == varString)
      return TVarRec(value.ToAnsiString());
    return TVarRec(value.RawOleStr());
  default: return TVarRec(0);
  }
}
