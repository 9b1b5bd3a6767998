// Writing and bounds-checked reading of the binary property stream, including
// published properties by their metadata and collections.
#include "platform/rtl/binary_property_stream.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_utils.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Stores the properties of objects as names followed by typed values, each a code byte and a
// little-endian payload, and reads them back. TWriter walks an object's metadata, leaves out
// values that a new object would have anyway, and flattens sub-objects into dotted names through
// propPath_. TReader checks the bytes left before it takes them, follows the dotted names to the
// target and sets the value. Data without a published property passes through DefineProperties,
// which calls back into the writer or the reader. Component references wait in fixups_ until
// FixupReferences is called.
constexpr int kExtendedSize = 10;

// 10-byte extended precision: 64-bit mantissa with explicit integer bit, then
// sign and 15-bit exponent (bias 16383), little-endian.
void DoubleToExtended(double value, unsigned char out[kExtendedSize]) {
  // Zero matches none of the branches below and keeps mantissa and exponent 0; the sign is still
  // written, so -0.0 survives.
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const std::uint16_t sign = (bits >> 63) ? 0x8000 : 0;
  const int exponent = int((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
  std::uint64_t mantissa = 0;
  int biased = 0;
  if (exponent == 0x7FF) { // infinity or NaN
    // Shifting the fraction along keeps the payload of a NaN; infinity has fraction 0.
    mantissa = (std::uint64_t(1) << 63) | (fraction << 11);
    biased = 0x7FFF;
  } else if (exponent == 0 && fraction != 0) { // subnormal double: fraction * 2^-1074
    // The extended format has room for these exponents, so the highest set bit moves to bit 63.
    // The smallest double has fraction 1: top is 0, the mantissa 2^63 and the exponent 0 - 1074 +
    // 16383 = 15309.
    const int top = 63 - std::countl_zero(fraction);
    mantissa = fraction << (63 - top);
    biased = top - 1074 + 16383;
  } else if (exponent != 0) {
    // The 52 fraction bits move up below the explicit integer bit. 1.0 gives mantissa 2^63 and
    // exponent 1023 - 1023 + 16383 = 16383.
    mantissa = (std::uint64_t(1) << 63) | (fraction << 11);
    biased = exponent - 1023 + 16383;
  }
  for (int i = 0; i < 8; ++i)
    out[i] = static_cast<unsigned char>(mantissa >> (8 * i));
  const std::uint16_t signExponent = sign | std::uint16_t(biased);
  out[8] = static_cast<unsigned char>(signExponent & 0xFF);
  out[9] = static_cast<unsigned char>(signExponent >> 8);
}

// Returns false when a finite extended value lies beyond the range of a double.
bool ExtendedToDouble(const unsigned char in[kExtendedSize], double &result) {
  std::uint64_t mantissa = 0;
  for (int i = 0; i < 8; ++i)
    mantissa |= std::uint64_t(in[i]) << (8 * i);
  const int signExponent = in[8] | (in[9] << 8);
  const bool negative = (signExponent & 0x8000) != 0;
  const int biased = signExponent & 0x7FFF;
  // The shift drops the integer bit, so infinity is recognised by its fraction alone. For finite
  // values the extra -63 counts the mantissa as a whole number: 1.0 is 2^63 times 2^-63.
  if (biased == 0x7FFF)
    result = (mantissa << 1) == 0 ? std::numeric_limits<double>::infinity() : std::numeric_limits<double>::quiet_NaN();
  else if (mantissa == 0)
    result = 0.0;
  else
    result = std::ldexp(double(mantissa), biased - 16383 - 63);
  if (negative)
    result = -result;
  // Infinity and NaN that were stored as such are accepted; an infinite result from a finite
  // exponent means that ldexp overflowed.
  return biased == 0x7FFF || std::isfinite(result);
}

QString ValueTypeName(TValueType value) {
  // Indexed by the code itself, so the order must follow TValueType up to vaUTF8String, and a new
  // code needs its name here.
  static const char *const names[] = {"end of list", "list",     "8-bit integer", "16-bit integer",
                                      "32-bit integer", "extended", "string",        "identifier",
                                      "False",       "True",       "binary data",   "set",
                                      "long string", "nil",        "collection",    "single",
                                      "currency",    "date",       "wide string",   "64-bit integer",
                                      "UTF-8 string"};
  return value <= vaUTF8String ? QString(names[value]) : QString("code 0x%1").arg(int(value), 2, 16, QChar('0'));
}

bool IsIntegerValue(TValueType value) {
  return value == vaInt8 || value == vaInt16 || value == vaInt32 || value == vaInt64;
}

// Names and identifiers are stored in the system code page; FromShortStringBytes is the way back.
QByteArray ToShortStringBytes(const QString &text) {
  AnsiString bytes = WideToSystem(text);
  return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

QString FromShortStringBytes(const QByteArray &bytes) { return SystemToWide(AnsiString(bytes.constData(), bytes.size())); }

QString ByteCount(Int64 count) { return count == 1 ? QString("1 byte") : QString("%1 bytes").arg(count); }

// These types are written as a raw double under vaDate and not in the extended form of other
// floating-point values.
bool IsDateTypeName(const QString &typeName) {
  return typeName == "TDateTime" || typeName == "TDate" || typeName == "TTime";
}

} // namespace

// --- TWriter ---------------------------------------------------------------

template <typename V> void TWriter::WriteLittleEndian(V value) {
  using U = std::make_unsigned_t<V>;
  // Unsigned, so that the shifts bring in no sign bits; taking bytes by shifting gives the same
  // stream on any host byte order.
  const U bits = static_cast<U>(value);
  unsigned char bytes[sizeof(V)];
  for (std::size_t i = 0; i < sizeof(V); ++i)
    bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
  stream_.WriteBuffer(bytes, sizeof(V));
}

void TWriter::WriteValue(TValueType value) {
  const auto code = static_cast<std::uint8_t>(value);
  stream_.WriteBuffer(&code, 1);
}

// Takes the narrowest form that holds the value: 127 needs one payload byte, 128 two and 40000
// four. The declared type of the property is not recorded, so readers must accept each width.
void TWriter::WriteInteger(Int64 value) {
  if (value >= -128 && value <= 127) {
    WriteValue(vaInt8);
    WriteLittleEndian(std::int8_t(value));
  } else if (value >= -32768 && value <= 32767) {
    WriteValue(vaInt16);
    WriteLittleEndian(std::int16_t(value));
  } else if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()) {
    WriteValue(vaInt32);
    WriteLittleEndian(std::int32_t(value));
  } else {
    WriteValue(vaInt64);
    WriteLittleEndian(value);
  }
}

void TWriter::WriteString(const AnsiString &value) {
  // The short form has a single length byte; from 256 bytes on the form with a 32-bit length is
  // needed.
  if (value.size() > 255) {
    WriteCounted(vaLString, value);
    return;
  }
  WriteValue(vaString);
  WriteLittleEndian(std::uint8_t(value.size()));
  stream_.WriteBuffer(value.data(), Int64(value.size()));
}

void TWriter::WriteCounted(TValueType code, const AnsiString &bytes) {
  // The length field could hold more, but ReadLength rejects anything above 2^31 - 1. The check
  // comes before the code byte, so a refused value leaves nothing in the stream.
  if (bytes.size() > std::size_t(std::numeric_limits<std::int32_t>::max()))
    throw EWriteError(QString("%1 bytes are too many for one value of the property stream").arg(bytes.size()));
  WriteValue(code);
  WriteLittleEndian(std::uint32_t(bytes.size()));
  stream_.WriteBuffer(bytes.data(), Int64(bytes.size()));
}

void TWriter::WriteWideString(const QString &value) {
  WriteValue(vaWString);
  // Counts UTF-16 units and not bytes; ReadWideString and SkipValue double it.
  WriteLittleEndian(std::uint32_t(value.size()));
  for (QChar unit : value)
    WriteLittleEndian(std::uint16_t(unit.unicode()));
}

// Converts to the system code page and back to see whether anything is lost. Text that survives
// takes the byte form, the rest is written as wide characters.
void TWriter::WriteText(const QString &value) {
  AnsiString bytes = WideToSystem(value);
  if (SystemToWide(bytes) == value)
    WriteString(bytes);
  else
    WriteWideString(value);
}

void TWriter::WriteChar(QChar value) { WriteText(QString(value)); }

// The ten-byte form holds every double exactly, at the price of two more bytes.
void TWriter::WriteFloat(double value) {
  unsigned char bytes[kExtendedSize];
  DoubleToExtended(value, bytes);
  WriteValue(vaExtended);
  stream_.WriteBuffer(bytes, kExtendedSize);
}

void TWriter::WriteSingle(float value) {
  WriteValue(vaSingle);
  WriteLittleEndian(std::bit_cast<std::uint32_t>(value));
}

// The caller passes the amount already scaled: 1.5 arrives as 15000.
void TWriter::WriteCurrency(Int64 scaledBy10000) {
  WriteValue(vaCurrency);
  WriteLittleEndian(scaledBy10000);
}

void TWriter::WriteDate(TDateTime value) {
  WriteValue(vaDate);
  WriteLittleEndian(std::bit_cast<std::uint64_t>(value));
}

// Four names, compared without regard to case, have codes of their own and no payload. ReadIdent
// turns the codes back into the names, so callers need not tell the two forms apart.
void TWriter::WriteIdent(const QString &ident) {
  if (SameText(ident, "False"))
    WriteValue(vaFalse);
  else if (SameText(ident, "True"))
    WriteValue(vaTrue);
  else if (SameText(ident, "nil"))
    WriteValue(vaNil);
  else if (SameText(ident, "Null"))
    WriteValue(vaNull);
  else {
    WriteValue(vaIdent);
    WriteShortString(ToShortStringBytes(ident));
  }
}

void TWriter::WriteSet(std::uint32_t mask, const TEnumInfo &elements) {
  elements.SetToString(mask); // rejects members outside the enumeration
  // Stored by name and not by bits, so the data does not depend on the order of the enumeration.
  // Mask 5 writes the names of elements 0 and 2.
  WriteValue(vaSet);
  for (int i = 0; i < elements.Count(); ++i)
    if (mask & (std::uint32_t(1) << i))
      WriteShortString(ToShortStringBytes(elements.NameOf(i)));
  // The empty string ends the set; ReadSet and SkipValue stop at it.
  WriteShortString(QByteArray());
}

void TWriter::WriteBinary(const AnsiString &bytes) { WriteCounted(vaBinary, bytes); }

void TWriter::WriteVariant(const Variant &value) {
  // Has to come before the switch, which masks the type down to its base and would take an array
  // for a single element.
  if (value.IsArray())
    throw EWriteError("Cannot write a variant array to the property stream");
  switch (value.VarType() & varTypeMask) {
  // Empty and Null are different values and keep different codes, which ReadVariant maps back.
  case varEmpty: WriteValue(vaNil); break;
  case varNull: WriteValue(vaNull); break;
  case varOleStr: WriteWideString(value.ToString()); break;
  case varString: WriteString(value.ToAnsiString()); break;
  // The width follows the value and not the variant's type: an Integer variant holding 5 is stored
  // in 8 bits and comes back as a ShortInt.
  case varShortInt:
  case varByte:
  case varSmallint:
  case varWord:
  case varInteger:
  case varLongWord:
  case varInt64: WriteInteger(value.ToInt64()); break;
  case varSingle: WriteSingle(value.ToSingle()); break;
  case varDouble: WriteFloat(value.ToDouble()); break;
  case varCurrency: WriteCurrency(value.ToCurrency()); break;
  case varDate: WriteDate(value.ToDate()); break;
  case varBoolean: WriteBoolean(value.ToBool()); break;
  default:
    throw EWriteError(
        QString("Cannot write a variant of type %1 to the property stream").arg(VarTypeAsText(TVarType(value.VarType()))));
  }
}

// Each item is a list of properties with its own begin and end; one more end mark closes the
// collection. A null collection is written like an empty one.
void TWriter::WriteCollection(TCollection *collection) {
  WriteValue(vaCollection);
  if (collection) {
    QString savedPath = propPath_;
    propPath_.clear(); // item properties are named from the item
    for (int i = 0; i < collection->Count(); ++i) {
      WriteListBegin();
      WriteProperties(collection->Items(i));
      WriteListEnd();
    }
    propPath_ = savedPath;
  }
  WriteListEnd();
}

// The path already ends in a dot when it is not empty, so Font. and Size give Font.Size.
void TWriter::WritePropName(const QString &name) { WriteShortString(ToShortStringBytes(propPath_ + name)); }

void TWriter::WriteShortString(const QByteArray &bytes) {
  // The length byte cannot express more. Dotted paths count in full, so deep nesting of long names
  // can reach the limit.
  if (bytes.size() > 255)
    throw EWriteError(QString("'%1' is longer than 255 bytes").arg(QString::fromLatin1(bytes.left(40)) + "..."));
  WriteLittleEndian(std::uint8_t(bytes.size()));
  stream_.WriteBuffer(bytes.constData(), bytes.size());
}

// Published properties come first, in metadata order, then whatever the object adds through
// DefineProperties.
void TWriter::WriteProperties(TPersistent *instance) {
  for (const TPropInfo *prop : instance->ClassInfo()->Properties())
    WriteProperty(instance, *prop);
  WriteDefinedProperties(instance);
}

void TWriter::WriteDefinedProperties(TPersistent *instance) { instance->DefineProperties(*this); }

QString TWriter::ReferenceName(const TComponent *component) const {
  // A component of another owner gets that owner's name in front, such as Form2.Edit1. Without a
  // root or a named owner, the plain name has to do.
  if (!root_ || component->Owner() == root_ || !component->Owner() || component->Owner()->Name().isEmpty())
    return component->Name();
  return component->Owner()->Name() + "." + component->Name();
}

void TWriter::WriteProperty(TPersistent *instance, const TPropInfo &prop) {
  // A read-only object property is still followed, because the object it holds can have writable
  // properties.
  if (!prop.IsStored(instance) || (prop.IsReadOnly() && prop.Kind() != pkObject))
    return;
  if (prop.IsOrdinal()) {
    // Leaving out defaults means that a reader must start from an object that has its default
    // values.
    if (prop.IsDefaultValue(instance))
      return;
    const Int64 value = prop.GetOrdValue(instance);
    WritePropName(prop.Name());
    switch (prop.Kind()) {
    case pkBoolean: WriteBoolean(value != 0); break;
    case pkChar: WriteChar(QChar(char16_t(value))); break;
    case pkEnumeration: WriteIdent(prop.EnumInfo()->NameOf(value)); break;
    case pkSet: WriteSet(std::uint32_t(value), *prop.EnumInfo()); break;
    default: WriteInteger(value); break;
    }
    return;
  }
  switch (prop.Kind()) {
  case pkFloat: {
    const double value = prop.GetValue(instance).ToDouble();
    // Zero counts as the default of floating-point properties and is not stored.
    if (value == 0)
      return;
    WritePropName(prop.Name());
    const QString typeName = prop.TypeName();
    if (typeName == "Single")
      WriteSingle(float(value));
    else if (typeName == "Currency")
      WriteCurrency(Int64(std::llround(value * 10000)));
    else if (IsDateTypeName(typeName))
      WriteDate(value);
    else
      WriteFloat(value);
    return;
  }
  case pkString:
  case pkEvent: {
    const QString value = prop.GetValue(instance).ToString();
    if (value.isEmpty())
      return;
    WritePropName(prop.Name());
    WriteText(value);
    return;
  }
  case pkVariant: {
    const Variant value = prop.GetValue(instance);
    if (value.IsEmpty())
      return;
    WritePropName(prop.Name());
    WriteVariant(value);
    return;
  }
  case pkObject: {
    TPersistent *object = prop.GetObject(instance);
    if (!object)
      return;
    // A collection is a value under its own name; other objects write no value themselves, but
    // only their properties.
    if (auto *collection = dynamic_cast<TCollection *>(object)) {
      WritePropName(prop.Name());
      WriteCollection(collection);
      return;
    }
    // Extends the path for the time of the nested call; deeper objects add to it in turn, and the
    // saved path is put back for the next property.
    QString savedPath = propPath_;
    propPath_ += prop.Name() + ".";
    WriteProperties(object);
    propPath_ = savedPath;
    return;
  }
  case pkReference: {
    auto *component = static_cast<TComponent *>(prop.GetObject(instance));
    // References are stored by name, so a component without one cannot be referred to and is left
    // out.
    if (!component || component->Name().isEmpty())
      return;
    WritePropName(prop.Name());
    WriteIdent(ReferenceName(component));
    return;
  }
  default:
    return;
  }
}

// Called back from the object's DefineProperties. The procedure should write one complete value,
// with several wrapped in a list, since skipping a property steps over exactly one value.
void TWriter::DefineProperty(const QString &name, const TReaderProc &, const TWriterProc &writeData, bool hasData) {
  if (!hasData || !writeData)
    return;
  WritePropName(name);
  writeData(*this);
}

void TWriter::DefineBinaryProperty(const QString &name, const TStreamProc &, const TStreamProc &writeData,
                                   bool hasData) {
  if (!hasData || !writeData)
    return;
  WritePropName(name);
  // The bytes are gathered in memory first, because their length goes into the stream before them.
  TMemoryStream data;
  writeData(data);
  WriteBinary(data.Bytes());
}

// --- TReader ---------------------------------------------------------------

class TReader::NestingGuard {
public:
  // Holds one level of nesting for as long as it lives, so damaged or hostile data ends in an
  // error before the recursion can exhaust the stack.
  explicit NestingGuard(TReader &reader) : reader_(reader) {
    if (++reader_.nesting_ > MaxNesting) {
      // The destructor does not run for an object whose constructor throws, so the count is taken
      // back here.
      --reader_.nesting_;
      throw EReadError(QString("Property data nests deeper than %1 levels at offset %2")
                           .arg(MaxNesting)
                           .arg(reader_.stream_.Position()));
    }
  }
  ~NestingGuard() { --reader_.nesting_; }
  NestingGuard(const NestingGuard &) = delete;
  NestingGuard &operator=(const NestingGuard &) = delete;

private:
  TReader &reader_;
};

// Compares with what is left before reading, so a short stream is reported with its offset and
// sizes and the position stays where it was.
void TReader::ReadBytes(void *buffer, Int64 count) {
  const Int64 position = stream_.Position();
  const Int64 left = stream_.Size() - position;
  if (count > left)
    throw EReadError(QString("Property data ends too early at offset %1: %2 needed, %3 left")
                         .arg(position)
                         .arg(ByteCount(count), ByteCount(left)));
  stream_.ReadBuffer(buffer, count);
}

template <typename V> V TReader::ReadLittleEndian() {
  unsigned char bytes[sizeof(V)];
  ReadBytes(bytes, sizeof(V));
  // Assembled unsigned and cast at the end, which restores the sign: the single byte 0xFF read as
  // an 8-bit integer gives -1.
  std::make_unsigned_t<V> bits = 0;
  for (std::size_t i = 0; i < sizeof(V); ++i)
    bits |= std::make_unsigned_t<V>(bytes[i]) << (8 * i);
  return static_cast<V>(bits);
}

QByteArray TReader::ReadCountedBytes(Int64 count, const char *what) {
  const Int64 position = stream_.Position();
  const Int64 left = stream_.Size() - position;
  // Checked before the buffer is allocated, so a damaged length near 2^31 cannot ask for gigabytes
  // that the stream does not have.
  if (count > left)
    throw EReadError(QString("Property data ends too early at offset %1: %2 of %3 expected, %4 left")
                         .arg(position)
                         .arg(what, ByteCount(count), ByteCount(left)));
  QByteArray bytes(qsizetype(count), Qt::Uninitialized);
  ReadBytes(bytes.data(), count);
  return bytes;
}

std::uint32_t TReader::ReadLength(const char *what) {
  const Int64 position = stream_.Position();
  const auto length = ReadLittleEndian<std::uint32_t>();
  // Keeps the length within a signed 32-bit count, the limit that WriteCounted observes: four
  // bytes of 0xFF are refused.
  if (length > std::uint32_t(std::numeric_limits<std::int32_t>::max()))
    throw EReadError(QString("Invalid %1 length %2 at offset %3").arg(what).arg(length).arg(position));
  return length;
}

QByteArray TReader::ReadShortString() { return ReadCountedBytes(ReadLittleEndian<std::uint8_t>(), "short string"); }

// Does not return, which is why callers that must produce a value can end with it.
void TReader::ValueError(const QString &expected, TValueType found, Int64 offset) {
  throw EReadError(QString("Invalid property value at offset %1: %2 expected, %3 found")
                       .arg(offset)
                       .arg(expected, ValueTypeName(found)));
}

TValueType TReader::NextValue() {
  const TValueType value = ReadValue();
  // ReadValue takes exactly one byte, so one step back leaves the code to be read again.
  stream_.Seek(-1, soCurrent);
  return value;
}

TValueType TReader::ReadValue() {
  const Int64 position = stream_.Position();
  if (position >= stream_.Size())
    throw EReadError(QString("Property data ends too early at offset %1: a value expected").arg(position));
  const auto code = ReadLittleEndian<std::uint8_t>();
  // Codes past the last known one stop here; the cast below then yields a value that the switches
  // can name.
  if (code > vaUTF8String)
    throw EReadError(QString("Invalid value code 0x%1 in property data at offset %2")
                         .arg(QString::number(code, 16).toUpper().rightJustified(2, '0'))
                         .arg(position));
  return static_cast<TValueType>(code);
}

bool TReader::AtEnd() { return stream_.Position() >= stream_.Size(); }

void TReader::ReadListBegin() {
  // The position is taken before the code is read, here and in the other readers, so that the
  // error points at the start of the value.
  const Int64 position = stream_.Position();
  const TValueType value = ReadValue();
  if (value != vaList)
    ValueError("list", value, position);
}

void TReader::ReadListEnd() {
  const Int64 position = stream_.Position();
  const TValueType value = ReadValue();
  // The code of Null doubles as the end mark of lists, items and collections.
  if (value != vaNull)
    ValueError("end of list", value, position);
}

// Accepts each of the four widths, as WriteInteger picks the width by value.
Int64 TReader::ReadInt64() {
  const Int64 position = stream_.Position();
  switch (const TValueType value = ReadValue()) {
  case vaInt8: return ReadLittleEndian<std::int8_t>();
  case vaInt16: return ReadLittleEndian<std::int16_t>();
  case vaInt32: return ReadLittleEndian<std::int32_t>();
  case vaInt64: return ReadLittleEndian<Int64>();
  default: ValueError("integer", value, position);
  }
}

int TReader::ReadInteger() {
  const Int64 position = stream_.Position();
  const Int64 value = ReadInt64();
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    throw EReadError(QString("Invalid property value at offset %1: %2 is out of range for Integer").arg(position).arg(value));
  return int(value);
}

bool TReader::ReadBoolean() {
  const Int64 position = stream_.Position();
  const TValueType value = ReadValue();
  if (value != vaTrue && value != vaFalse)
    ValueError("Boolean", value, position);
  return value == vaTrue;
}

QChar TReader::ReadChar() {
  const Int64 position = stream_.Position();
  // Looks ahead without consuming, since ReadWideString reads the code again.
  const TValueType value = NextValue();
  if (value != vaString && value != vaWString && value != vaUTF8String)
    ValueError("character", value, position);
  const QString text = ReadWideString();
  // Counts UTF-16 units, so an empty string and a character made of a surrogate pair are both
  // refused.
  if (text.size() != 1)
    throw EReadError(QString("Invalid property value at offset %1: one character expected, %2 found")
                         .arg(position)
                         .arg(text.size()));
  return text.front();
}

double TReader::ReadFloat() {
  const Int64 position = stream_.Position();
  const TValueType value = NextValue();
  switch (value) {
  case vaExtended: {
    // Consumes the code that NextValue only looked at; the other cases leave that to the methods
    // they call.
    ReadValue();
    unsigned char bytes[kExtendedSize];
    ReadBytes(bytes, kExtendedSize);
    double result = 0;
    if (!ExtendedToDouble(bytes, result))
      throw EReadError(QString("Invalid property value at offset %1: floating-point value out of range").arg(position));
    return result;
  }
  case vaSingle: return ReadSingle();
  // Takes off the scale of the stored amount: 123456 becomes 12.3456.
  case vaCurrency: return double(ReadCurrency()) / 10000.0;
  case vaDate: return ReadDate();
  default:
    if (IsIntegerValue(value))
      return double(ReadInt64());
    ValueError("floating-point number", value, position);
  }
}

// ReadFloat calls back here only when the code is vaSingle, so the two cannot call each other
// endlessly.
float TReader::ReadSingle() {
  if (NextValue() != vaSingle)
    return float(ReadFloat());
  ReadValue();
  return std::bit_cast<float>(ReadLittleEndian<std::uint32_t>());
}

Int64 TReader::ReadCurrency() {
  // A value without the currency code must be an integer and is brought to the same scale: 5
  // becomes 50000.
  if (NextValue() != vaCurrency)
    return ReadInt64() * 10000;
  ReadValue();
  return ReadLittleEndian<Int64>();
}

TDateTime TReader::ReadDate() {
  // A whole number is accepted as a date without a time of day.
  if (NextValue() != vaDate)
    return double(ReadInt64());
  ReadValue();
  return std::bit_cast<double>(ReadLittleEndian<std::uint64_t>());
}

// The byte forms are read here and the Unicode forms by ReadWideString, which in turn sends the
// byte forms back; as each handles its own kind directly, the calls end after one step.
AnsiString TReader::ReadString() {
  const Int64 position = stream_.Position();
  const TValueType value = NextValue();
  switch (value) {
  case vaString:
    ReadValue();
    return ReadShortString().toStdString();
  case vaLString:
    ReadValue();
    return ReadCountedBytes(ReadLength("string"), "string").toStdString();
  case vaWString:
  case vaUTF8String: return WideToSystem(ReadWideString());
  default: ValueError("string", value, position);
  }
}

QString TReader::ReadWideString() {
  const Int64 position = stream_.Position();
  const TValueType value = NextValue();
  switch (value) {
  case vaString:
  case vaLString: return SystemToWide(ReadString());
  case vaWString: {
    ReadValue();
    const Int64 units = ReadLength("wide string");
    // Multiplied as a 64-bit number, so even the largest accepted length does not overflow.
    const QByteArray bytes = ReadCountedBytes(units * 2, "wide string");
    QString text(qsizetype(units), Qt::Uninitialized);
    // Low byte first. The casts to unsigned keep a byte such as 0xE9 from spreading its sign bit
    // into the high half.
    for (qsizetype i = 0; i < units; ++i)
      text[i] = QChar(char16_t(std::uint8_t(bytes[2 * i]) | (std::uint8_t(bytes[2 * i + 1]) << 8)));
    return text;
  }
  case vaUTF8String: {
    ReadValue();
    return QString::fromUtf8(ReadCountedBytes(ReadLength("UTF-8 string"), "UTF-8 string"));
  }
  default: ValueError("string", value, position);
  }
}

QString TReader::ReadIdent() {
  const Int64 position = stream_.Position();
  switch (const TValueType value = ReadValue()) {
  case vaIdent: return FromShortStringBytes(ReadShortString());
  case vaFalse: return "False";
  case vaTrue: return "True";
  case vaNil: return "nil";
  case vaNull: return "Null";
  default: ValueError("identifier", value, position);
  }
}

std::uint32_t TReader::ReadSet(const TEnumInfo &elements) {
  const Int64 position = stream_.Position();
  const TValueType value = ReadValue();
  if (value != vaSet)
    ValueError("set", value, position);
  std::uint32_t mask = 0;
  for (;;) {
    // Taken anew for each member, so the error points at the name at fault and not at the start of
    // the set.
    const Int64 memberPosition = stream_.Position();
    const QString member = FromShortStringBytes(ReadShortString());
    // An empty name is the end mark that WriteSet puts after the last member.
    if (member.isEmpty())
      return mask;
    const int ordinal = elements.OrdinalOf(member);
    // The mask has 32 bits, so later elements cannot be represented. A name that occurs twice sets
    // the same bit again.
    if (ordinal < 0 || ordinal >= 32)
      throw EReadError(QString("Invalid property value at offset %1: %2 is not a member of %3")
                           .arg(memberPosition)
                           .arg(member, elements.TypeName()));
    mask |= std::uint32_t(1) << ordinal;
  }
}

AnsiString TReader::ReadBinary() {
  const Int64 position = stream_.Position();
  const TValueType value = ReadValue();
  if (value != vaBinary)
    ValueError("binary data", value, position);
  return ReadCountedBytes(ReadLength("binary data"), "binary data").toStdString();
}

// Chooses by the code ahead; the typed methods consume it themselves, while nil and Null have no
// payload and are consumed here.
Variant TReader::ReadVariant() {
  const Int64 position = stream_.Position();
  switch (const TValueType value = NextValue()) {
  case vaNil: ReadValue(); return Variant();
  case vaNull: ReadValue(); return Variant::Null();
  // Keeps the stored width as the variant's type; the cast loses nothing, because the payload was
  // read as 8 bits.
  case vaInt8: return Variant::FromShortInt(std::int8_t(ReadInteger()));
  case vaInt16: return Variant::FromSmallint(std::int16_t(ReadInteger()));
  case vaInt32: return Variant(ReadInteger());
  case vaInt64: return Variant(ReadInt64());
  case vaExtended: return Variant(ReadFloat());
  case vaSingle: return Variant::FromSingle(ReadSingle());
  case vaCurrency: return Variant::FromCurrency(ReadCurrency());
  case vaDate: return Variant::FromDate(ReadDate());
  case vaString:
  case vaLString: return Variant(ReadString());
  case vaWString:
  case vaUTF8String: return Variant(ReadWideString());
  case vaFalse:
  case vaTrue: return Variant(ReadBoolean());
  default: ValueError("variant value", value, position);
  }
}

QString TReader::ReadPropName() { return FromShortStringBytes(ReadShortString()); }

// Expects the collection's code to be consumed already and ends behind its closing mark.
void TReader::SkipCollection() {
  NestingGuard guard(*this);
  while (!EndOfList()) {
    if (IsIntegerValue(NextValue()))
      ReadInt64(); // the item's order, written against an ancestor
    ReadListBegin();
    while (!EndOfList()) {
      ReadPropName();
      SkipValue();
    }
    ReadListEnd();
  }
  ReadListEnd();
}

// The sizes must match what is stored for each code: one wrong size and the bytes after it would
// be taken for codes. Fixed sizes go through ReadCountedBytes too, so that a truncated value is
// reported.
void TReader::SkipValue() {
  const Int64 position = stream_.Position();
  switch (ReadValue()) {
  case vaNull:
  case vaFalse:
  case vaTrue:
  case vaNil: return;
  case vaList: {
    // Lists and collections are the values that recurse, so these are counted; the others end at
    // once.
    NestingGuard guard(*this);
    while (!EndOfList())
      SkipValue();
    ReadListEnd();
    return;
  }
  case vaInt8: ReadCountedBytes(1, "integer"); return;
  case vaInt16: ReadCountedBytes(2, "integer"); return;
  case vaInt32:
  case vaSingle: ReadCountedBytes(4, "number"); return;
  case vaInt64:
  case vaCurrency:
  case vaDate: ReadCountedBytes(8, "number"); return;
  case vaExtended: ReadCountedBytes(kExtendedSize, "extended"); return;
  case vaString:
  case vaIdent: ReadShortString(); return;
  case vaLString: ReadCountedBytes(ReadLength("string"), "string"); return;
  case vaBinary: ReadCountedBytes(ReadLength("binary data"), "binary data"); return;
  case vaUTF8String: ReadCountedBytes(ReadLength("UTF-8 string"), "UTF-8 string"); return;
  case vaWString: ReadCountedBytes(Int64(ReadLength("wide string")) * 2, "wide string"); return;
  case vaSet:
    while (!ReadShortString().isEmpty()) {
    }
    return;
  case vaCollection: SkipCollection(); return;
  }
  // ReadValue has refused unknown codes, so this is reached only if an accepted code has no case
  // above.
  throw EReadError(QString("Invalid value code in property data at offset %1").arg(position));
}

void TReader::ReadCollection(TCollection *collection) {
  const Int64 position = stream_.Position();
  const TValueType value = ReadValue();
  if (value != vaCollection)
    ValueError("collection", value, position);
  // Without a target the data is still consumed, which leaves the stream at the next property.
  if (!collection) {
    SkipCollection();
    return;
  }
  NestingGuard guard(*this);
  // Ends the update in its destructor, so a failure in the middle of an item does not leave the
  // collection locked in updating.
  struct UpdateGuard {
    TCollection *collection;
    ~UpdateGuard() { collection->EndUpdate(); }
  } update{collection};
  collection->BeginUpdate();
  // Stored items replace the present ones, while a collection stored empty leaves them in place.
  if (!EndOfList())
    collection->Clear();
  while (!EndOfList()) {
    if (IsIntegerValue(NextValue()))
      ReadInt64(); // the item's order, written against an ancestor
    // The item joins the collection before its properties are read, so an error can leave a partly
    // filled item behind.
    TCollectionItem *item = collection->Add();
    ReadListBegin();
    while (!EndOfList())
      ReadProperty(item);
    ReadListEnd();
  }
  ReadListEnd();
}

void TReader::ReadProperty(TPersistent *instance) {
  const Int64 position = stream_.Position();
  const QString path = ReadPropName();
  if (path.isEmpty())
    throw EReadError(QString("Property name missing in property data at offset %1").arg(position));
  try {
    TPersistent *target = instance;
    const QStringList parts = path.split('.');
    // Walks all parts but the last: for Font.Size, Font must be a property that holds an object,
    // and Size is then looked up in that object.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
      const TPropInfo *holder = target->ClassInfo()->FindProperty(parts[i]);
      target = holder && holder->Kind() == pkObject ? holder->GetObject(target) : nullptr;
      if (!target)
        throw EReadError(QString("Property %1 does not exist").arg(path));
    }
    // Published properties win; a name is offered to DefineProperties only when the metadata does
    // not have it.
    if (const TPropInfo *prop = target->ClassInfo()->FindProperty(parts.last())) {
      ReadPropValue(target, *prop);
      return;
    }
    // Reading defined data can lead back into this method for nested objects, so the outer search
    // is saved and restored on both ways out.
    const QString savedName = definedName_;
    const bool savedFound = definedFound_;
    definedName_ = parts.last();
    definedFound_ = false;
    try {
      target->DefineProperties(*this);
    } catch (...) {
      definedName_ = savedName;
      definedFound_ = savedFound;
      throw;
    }
    // Has to be read before the restore below overwrites it.
    const bool found = definedFound_;
    definedName_ = savedName;
    definedFound_ = savedFound;
    if (!found)
      throw EReadError(QString("Property %1 does not exist").arg(path));
  } catch (Exception &error) {
    QString holder = instance->GetNamePath();
    if (holder.isEmpty())
      holder = instance->ClassName();
    // Changes the caught exception and rethrows the same one, so its class is kept. With nested
    // collections each level puts its own name in front.
    error.SetMessage(QString("Error reading %1.%2: %3").arg(holder, path, error.Message()));
    throw;
  }
}

void TReader::ReadPropValue(TPersistent *instance, const TPropInfo &prop) {
  if (prop.IsReadOnly() && prop.Kind() != pkObject)
    throw EReadError(QString("Property %1 is read-only").arg(prop.Name()));
  const Int64 position = stream_.Position();
  switch (prop.Kind()) {
  case pkInteger: prop.SetOrdValue(instance, ReadInteger()); return;
  case pkInt64: prop.SetOrdValue(instance, ReadInt64()); return;
  // Booleans are stored as identifiers and looked up like enumerations, so their metadata must
  // supply the names too.
  case pkBoolean:
  case pkEnumeration: {
    const QString ident = ReadIdent();
    const int ordinal = prop.EnumInfo()->OrdinalOf(ident);
    if (ordinal < 0)
      throw EReadError(QString("Invalid property value at offset %1: %2 is not a value of %3")
                           .arg(position)
                           .arg(ident, prop.EnumInfo()->TypeName()));
    prop.SetOrdValue(instance, ordinal);
    return;
  }
  case pkChar: prop.SetValue(instance, Variant(QString(ReadChar()))); return;
  case pkSet: prop.SetOrdValue(instance, ReadSet(*prop.EnumInfo())); return;
  // Covers all floating-point types, since ReadFloat accepts single, currency, date and integer
  // codes as well.
  case pkFloat: prop.SetValue(instance, Variant(ReadFloat())); return;
  case pkString:
  case pkEvent: prop.SetValue(instance, Variant(ReadWideString())); return;
  case pkVariant: prop.SetValue(instance, ReadVariant()); return;
  case pkObject: {
    // Plain objects have no value of their own: their properties arrive under dotted names, so a
    // value here can only belong to a collection.
    auto *collection = dynamic_cast<TCollection *>(prop.GetObject(instance));
    if (!collection)
      throw EReadError(QString("Invalid property value at offset %1: %2 holds an object, not a collection")
                           .arg(position)
                           .arg(prop.Name()));
    ReadCollection(collection);
    return;
  }
  case pkReference:
    if (NextValue() == vaNil) {
      ReadValue();
      prop.SetObject(instance, nullptr);
    } else {
      // The component may come later in the data, so just its name is kept. The entry points to
      // the instance and the metadata, and both must live until FixupReferences.
      fixups_.push_back({instance, &prop, ReadIdent()});
    }
    return;
  }
}

void TReader::FixupReferences() {
  std::vector<Fixup> pending;
  // Empties the list before setting anything, so entries are not applied twice and new ones can be
  // queued meanwhile.
  pending.swap(fixups_);
  for (const Fixup &fixup : pending) {
    TComponent *component = nullptr;
    // The lookup function, when set, replaces the search in the root, even if it finds nothing.
    if (findComponent_)
      component = findComponent_(fixup.name);
    else if (root_)
      component = root_->FindComponent(fixup.name);
    // A name that leads to no component is dropped without an error and the property keeps its
    // value.
    if (!component)
      continue;
    try {
      fixup.prop->SetObject(fixup.instance, component);
    } catch (const EPropertyError &) {
      // A component of that name but of another class: the reference stays unresolved.
    }
  }
}

// The object offers all its names in turn; the one that ReadProperty is looking for runs its
// procedure, and after a match the later ones are passed over.
void TReader::DefineProperty(const QString &name, const TReaderProc &readData, const TWriterProc &, bool) {
  if (definedFound_ || definedName_.isEmpty() || !readData || !SameText(name, definedName_))
    return;
  // Tells ReadProperty that the name exists; nested reads save and restore it.
  definedFound_ = true;
  readData(*this);
}

void TReader::DefineBinaryProperty(const QString &name, const TStreamProc &readData, const TStreamProc &, bool) {
  if (definedFound_ || definedName_.isEmpty() || !readData || !SameText(name, definedName_))
    return;
  definedFound_ = true;
  // The procedure gets a stream holding just this value, so it cannot read into the properties
  // that follow, however much it reads.
  TMemoryStream data(ReadBinary());
  readData(data);
}
