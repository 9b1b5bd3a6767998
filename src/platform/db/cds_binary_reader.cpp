// Binary packet reader: header, field descriptors, properties, records.
#include "platform/db/cds_binary_reader.h"

#include "platform/db/db_errors.h"
#include "platform/db/value_codec.h"
#include "platform/rtl/code_pages.h"

#include <cstring>

namespace {

// Parses a whole binary packet in one forward pass: the header, the field descriptors, the
// data-set properties, then the records. Every read moves one shared cursor, which raises
// EPacketError when the bytes run out. The order is fixed, because the field layouts tell how many
// bytes each value of a record takes. Values are not copied out: the record store gets their
// offsets and, at the end, the packet bytes. These flags sit in a type word above a 16-bit size
// and a 6-bit type code.
enum : std::uint32_t {
  twVarying = 0x00400000,
  twArray = 0x00800000,
  twPseudo = 0x01000000,
};

// A bounds-checked cursor over the packet bytes.
class TPacketCursor {
public:
  // The string is held by reference, so it must outlive the cursor and must not change while views
  // from Bytes are in use.
  explicit TPacketCursor(const std::string &bytes) : bytes_(bytes) {}
  std::size_t Position() const { return pos_; }
  std::size_t Remaining() const { return bytes_.size() - pos_; }

  // The count is compared with what remains rather than added to the position, so a huge count
  // cannot wrap round. Each advance follows this check, which keeps pos_ within the string.
  void Need(std::uint64_t count, const char *what) const {
    if (count > Remaining())
      throw EPacketError(QStringLiteral("Damaged packet: %1 at offset %2 needs %3 bytes, %4 remain")
                             .arg(QLatin1String(what)).arg(pos_).arg(count).arg(Remaining()));
  }
  // Reads a little-endian number by starting from its last byte: 18 00 00 00 gives 24. Sizes above
  // 8 would push the top bytes out of the result; size 0 gives 0 and consumes nothing.
  std::uint64_t Unsigned(int size, const char *what) {
    Need(std::uint64_t(size), what);
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i)
      value = value << 8 | static_cast<unsigned char>(bytes_[pos_ + i]);
    pos_ += std::size_t(size);
    return value;
  }
  // The view points into the packet bytes and is valid as long as they are.
  std::string_view Bytes(std::uint64_t count, const char *what) {
    Need(count, what);
    std::string_view view(bytes_.data() + pos_, std::size_t(count));
    pos_ += std::size_t(count);
    return view;
  }
  void Skip(std::uint64_t count, const char *what) { Bytes(count, what); }
  // Makes no bounds check: the position must be one the cursor has already passed over.
  const char *At(std::size_t position) const { return bytes_.data() + position; }

private:
  const std::string &bytes_;
  std::size_t pos_ = 0;
};

// One property: name, type word, value (scalar, varying or array).
struct TProperty {
  std::string name;
  // The low 16 bits are the size of the value, of one array element or of the length prefix,
  // depending on the flags.
  std::uint32_t typeWord = 0;
  // Held as raw unsigned values; SignedOf applies the sign.
  std::vector<std::uint64_t> numbers; // scalar or array elements of integer types
  std::string_view text;              // varying value
};

// Consumes the property completely, whatever its name or type, so that the cursor stands at the
// next item even when the caller ignores this one.
TProperty ReadProperty(TPacketCursor &cursor) {
  TProperty property;
  std::uint64_t nameLength = cursor.Unsigned(1, "property name length");
  property.name = std::string(cursor.Bytes(nameLength, "property name"));
  property.typeWord = std::uint32_t(cursor.Unsigned(4, "property type"));
  const int size = int(property.typeWord & 0xFFFF);
  if (property.typeWord & twArray) {
    std::uint64_t count = cursor.Unsigned(4, "property array count");
    // Tested before the reserve, so that a false count cannot ask for a huge allocation. Size 0 is
    // refused because any number of empty elements would pass the length test. A 32-bit count
    // times a 16-bit size cannot overflow 64 bits.
    if (size == 0 || count * std::uint64_t(size) > cursor.Remaining())
      throw EPacketError(QStringLiteral("Damaged packet: property %1 claims %2 elements of %3 bytes at offset %4")
                             .arg(QString::fromLatin1(property.name.c_str())).arg(count).arg(size).arg(cursor.Position()));
    property.numbers.reserve(std::size_t(count));
    // Elements wider than 8 bytes are skipped and entered as 0, so the list keeps one entry per
    // element.
    for (std::uint64_t i = 0; i < count; ++i)
      property.numbers.push_back(size <= 8 ? cursor.Unsigned(size, "property element") : (cursor.Skip(std::uint64_t(size), "property element"), 0));
  } else if (property.typeWord & twVarying) {
    if (size != 1 && size != 2 && size != 4)
      throw EPacketError(QStringLiteral("Damaged packet: property %1 has a length prefix of %2 bytes")
                             .arg(QString::fromLatin1(property.name.c_str())).arg(size));
    std::uint64_t length = cursor.Unsigned(size, "property length");
    property.text = cursor.Bytes(length, "property value");
  } else if (size <= 8) {
    property.numbers.push_back(cursor.Unsigned(size, "property value"));
  } else {
    // A wider scalar leaves numbers empty, which SignedOf turns into 0.
    cursor.Skip(std::uint64_t(size), "property value");
  }
  return property;
}

// Cuts the text at its first NUL, if it has one, so a terminator counted in the length does not
// become part of the string.
QString TextOf(std::string_view text) {
  std::size_t end = text.find('\0');
  return QString::fromLatin1(text.data(), qsizetype(end == std::string_view::npos ? text.size() : end));
}

Int64 SignedOf(const TProperty &property) {
  if (property.numbers.empty())
    return 0;
  const int size = int(property.typeWord & 0xFFFF);
  std::uint64_t raw = property.numbers[0];
  // Extends the sign of a short integer: for the two bytes 0xFFFE, the exclusive or with 0x8000
  // gives 0x7FFE, and subtracting 0x8000 gives -2. Eight-byte values need only the cast at the
  // end.
  if (((property.typeWord >> 16) & 0x3F) == pktInt && size > 0 && size < 8) {
    const std::uint64_t sign = std::uint64_t(1) << (size * 8 - 1);
    raw = (raw ^ sign) - sign;
  }
  return Int64(raw);
}

// Properties with other names are ignored; ReadProperty has already moved past them.
void ReadDataSetProperty(const TProperty &property, TDataPacket &packet) {
  if (property.name == "LCID")
    packet.lcid = int(SignedOf(property));
  else if (property.name == "AUTOINCVALUE")
    packet.autoIncValue = SignedOf(property);
  else if (property.name == "DATASET_DELTA")
    packet.delta = SignedOf(property) != 0;
  else if (property.name == "DEFAULT_ORDER" || property.name == "PRIMARY_KEY") {
    std::vector<int> &numbers = property.name == "DEFAULT_ORDER" ? packet.defaultOrder : packet.primaryKey;
    // Only the low 16 bits of each element are kept: 0x00010002 gives 2.
    for (std::uint64_t n : property.numbers)
      numbers.push_back(int(n & 0xFFFF));
  } else if (property.name == "CHANGE_LOG") {
    for (std::uint64_t n : property.numbers)
      packet.changeLog.push_back(std::uint32_t(n));
  }
}

// The name length, type word, attributes and property count take 1 + 4 + 2 + 2 = 9 bytes, the
// minimum ReadBinaryPacket reckons with for each field.
TPacketField ReadField(TPacketCursor &cursor, int codePage) {
  TPacketField field;
  std::uint64_t nameLength = cursor.Unsigned(1, "field name length");
  std::string_view name = cursor.Bytes(nameLength, "field name");
  field.name = AnsiToWideCP(AnsiString(name), codePage);
  const std::uint32_t typeWord = std::uint32_t(cursor.Unsigned(4, "field type"));
  field.attributes = std::uint16_t(cursor.Unsigned(2, "field attributes"));
  const std::uint64_t propertyCount = cursor.Unsigned(2, "field property count");
  for (std::uint64_t i = 0; i < propertyCount; ++i) {
    TProperty property = ReadProperty(cursor);
    if (property.name == "WIDTH")
      field.type.width = int(SignedOf(property));
    else if (property.name == "DECIMALS")
      field.type.decimals = int(SignedOf(property));
    else if (property.name == "SUBTYPE")
      field.type.subtype = TextOf(property.text);
  }
  // The word 0x00490001 gives type code 9, size 1 and varying: 0x49 holds the varying flag 0x40
  // and the code 9.
  field.type.layout = {int((typeWord >> 16) & 0x3F), int(typeWord & 0xFFFF), (typeWord & twVarying) != 0};
  if (typeWord & twPseudo)
    throw EPacketError(QStringLiteral("Field \"%1\" has the composite type %2 (nested table, ADT or array), which "
                                      "sample tables cannot hold")
                           .arg(field.name).arg(field.type.layout.typeCode));
  // The subtype takes part in the choice, so the properties have to be read before this.
  field.dataType = FieldTypeOfPacket(field.type.layout, field.type.subtype);
  if (field.dataType == ftUnknown)
    throw EPacketError(QStringLiteral("Field \"%1\" has the unknown field type %2 (size %3%4)")
                           .arg(field.name).arg(field.type.layout.typeCode).arg(field.type.layout.size)
                           .arg(field.type.layout.varying ? ", varying" : ""));
  return field;
}

// A value that does not decode is refused when the packet is read, so that
// no reader meets it later as a wrong value or an error far from its cause.
void CheckValue(const TPacketField &field, const char *cell, std::uint64_t record) {
  try {
    CheckCellDecodes(field.type.layout, cell);
  } catch (const EConvertError &e) {
    throw EPacketError(QStringLiteral("Damaged packet: the value of field \"%1\" in record %2 does not decode: %3")
                           .arg(field.name).arg(record + 1).arg(e.Message()));
  }
}

void ReadRecords(TPacketCursor &cursor, TDataPacket &packet, std::uint64_t recordCount) {
  const int fieldCount = int(packet.fields.size());
  // Each field has two status bits, four fields to a byte, rounded up: 5 fields take 2 bytes.
  const std::uint64_t statusBytes = (std::uint64_t(fieldCount) + 3) / 4;
  // A record takes at least its status byte and its field status bits, even when all its values
  // are absent. The test comes before Reserve, so the claimed count is not used for an allocation
  // until the bytes can back it.
  if (recordCount * (1 + statusBytes) > cursor.Remaining())
    throw EPacketError(QStringLiteral("Damaged packet: %1 records cannot fit in the %2 bytes after offset %3")
                           .arg(recordCount).arg(cursor.Remaining()).arg(cursor.Position()));
  TRecordStore &store = packet.records;
  store.Reserve(int(recordCount));
  for (std::uint64_t r = 0; r < recordCount; ++r) {
    const int record = store.AddRecord(std::uint8_t(cursor.Unsigned(1, "record status")));
    std::string_view bits = cursor.Bytes(statusBytes, "field status bits");
    for (int f = 0; f < fieldCount; ++f) {
      // Field 5 is found in byte 1, shifted right by 2. A non-zero status means that no value
      // bytes follow for the field, so the cursor stays put and the cell gets no offset.
      const unsigned status = (static_cast<unsigned char>(bits[std::size_t(f / 4)]) >> (2 * (f % 4))) & 3;
      if (status != 0)
        continue;
      const TFieldLayout &layout = packet.fields[std::size_t(f)].type.layout;
      // Taken before the length prefix is read, because a varying cell begins with its prefix.
      const std::size_t start = cursor.Position();
      if (layout.varying)
        cursor.Skip(cursor.Unsigned(layout.size, "value length"), "value");
      else
        cursor.Skip(std::uint64_t(layout.size), "value");
      // Offsets are stored in 32 bits and NullCell is reserved as a marker, so this must be tested
      // before the cast below.
      if (start >= TRecordStore::NullCell)
        throw EPacketError(QStringLiteral("The packet is larger than 4 GB"));
      // The value has been skipped by now, so all its bytes are known to lie within the packet.
      CheckValue(packet.fields[std::size_t(f)], cursor.At(start), r);
      store.SetCellOffset(record, f, std::uint32_t(start));
    }
  }
}

} // namespace

bool IsBinaryPacket(const std::string &bytes) {
  // The size is tested first, so memcmp does not read past a shorter string.
  return bytes.size() >= 4 && std::memcmp(bytes.data(), BinaryPacketMagic, 4) == 0;
}

TDataPacket ReadBinaryPacket(std::string bytes, int codePage) {
  if (!IsBinaryPacket(bytes))
    throw EPacketError(QString::fromLatin1(SNotAPacket));
  TDataPacket packet;
  TPacketCursor cursor(bytes);
  cursor.Skip(4, "magic");
  const std::uint64_t major = cursor.Unsigned(2, "version");
  cursor.Skip(2, "minor version");
  const std::uint64_t headerSize = cursor.Unsigned(4, "header size");
  const std::uint64_t fieldCount = cursor.Unsigned(2, "field count");
  const std::uint64_t recordCount = cursor.Unsigned(4, "record count");
  cursor.Skip(4 + 2, "header flags");
  if (major > 3)
    throw EPacketError(QStringLiteral("Unsupported packet version %1").arg(major));
  // The header is 4 + 2 + 2 + 4 + 2 + 4 + 6 = 24 bytes, just what has been read so far, so the
  // field descriptors start at the cursor.
  if (headerSize != 24)
    throw EPacketError(QStringLiteral("Damaged packet: header size %1 instead of 24").arg(headerSize));
  // Each field descriptor takes at least 9 bytes.
  if (fieldCount * 9 > cursor.Remaining())
    throw EPacketError(QStringLiteral("Damaged packet: %1 fields cannot fit in %2 bytes").arg(fieldCount).arg(cursor.Remaining()));
  for (std::uint64_t i = 0; i < fieldCount; ++i)
    packet.fields.push_back(ReadField(cursor, codePage));
  const std::uint64_t propertyCount = cursor.Unsigned(2, "data-set property count");
  for (std::uint64_t i = 0; i < propertyCount; ++i)
    ReadDataSetProperty(ReadProperty(cursor), packet);
  // The store needs its column count before ReadRecords adds rows to it.
  packet.records.Reset(int(fieldCount));
  ReadRecords(cursor, packet, recordCount);
  // The stored offsets count from the start of this string, so the store must be given the same
  // bytes, unchanged, before its cells are read.
  packet.records.SetBytes(bytes);
  return packet;
}
