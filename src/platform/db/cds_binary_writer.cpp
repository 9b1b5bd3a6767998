// Binary packet writer.
#include "platform/db/cds_binary_writer.h"

#include "platform/db/cds_binary_reader.h"
#include "platform/db/db_errors.h"
#include "platform/db/value_codec.h"
#include "platform/rtl/code_pages.h"

namespace {

// Serialises a packet by appending to one string: a fixed header, the field descriptions, the
// packet properties, then the records. Put writes numbers low byte first, and the other helpers
// build on it to write names, type words and properties. WriteBinaryPacket leaves the data offset
// as zero and patches it once the metadata length is known. Each count goes out ahead of its
// items, so the conditions that compute a count must match those that write the items.
void Put(std::string &out, std::uint64_t value, int size) {
  for (int i = 0; i < size; ++i, value >>= 8)
    out.push_back(char(value & 0xFF));
}

// The length goes out as a single byte, hence the limit of 255, which applies to the encoded bytes
// rather than to characters.
void PutName(std::string &out, const AnsiString &name, const QString &what) {
  if (name.size() > 255)
    throw EDatabaseError(QStringLiteral("The name %1 is longer than 255 bytes").arg(what));
  Put(out, name.size(), 1);
  out += name;
}

std::uint32_t TypeWord(int code, int size, bool varying) {
  return std::uint32_t(size & 0xFFFF) | std::uint32_t(code) << 16 | (varying ? 0x00400000u : 0);
}

void PutUInt16Property(std::string &out, const char *name, int value) {
  PutName(out, name, name);
  Put(out, TypeWord(pktUInt, 2, false), 4);
  Put(out, std::uint64_t(value), 2);
}

void PutField(std::string &out, const TPacketField &field, int codePage) {
  PutName(out, WideToAnsiCP(field.name, codePage), "of field \"" + field.name + "\"");
  const TFieldLayout &layout = field.type.layout;
  Put(out, TypeWord(layout.typeCode, layout.size, layout.varying), 4);
  Put(out, field.attributes, 2);
  // Must agree with the three conditions below. Decimals of 0 are written, since only a negative
  // value means that none were given.
  int count = (field.type.width > 0) + (field.type.decimals >= 0) + !field.type.subtype.isEmpty();
  Put(out, std::uint64_t(count), 2);
  if (field.type.width > 0)
    PutUInt16Property(out, "WIDTH", field.type.width);
  if (field.type.decimals >= 0)
    PutUInt16Property(out, "DECIMALS", field.type.decimals);
  if (!field.type.subtype.isEmpty()) {
    PutName(out, "SUBTYPE", "SUBTYPE");
    Put(out, TypeWord(pktZString, 2, true), 4);
    AnsiString subtype = field.type.subtype.toLatin1().toStdString();
    // The length includes the closing zero byte, so a four-letter subtype is written with length
    // 5.
    Put(out, subtype.size() + 1, 2);
    out += subtype;
    out.push_back('\0');
  }
}

} // namespace

std::string WriteBinaryPacket(const TDataPacket &packet, const std::vector<int> &records, int codePage) {
  if (packet.fields.size() > 0xFFFF)
    throw EDatabaseError(QStringLiteral("A packet holds at most 65535 fields"));
  bool version2 = false;
  for (const TPacketField &field : packet.fields)
    version2 = version2 || field.type.layout.typeCode > pktBytes;
  std::string out(BinaryPacketMagic, 4);
  Put(out, version2 ? 2 : 1, 2);
  Put(out, 0, 2);
  Put(out, 24, 4);
  Put(out, packet.fields.size(), 2);
  Put(out, records.size(), 4);
  Put(out, 3, 4);
  const std::size_t dataOffsetAt = out.size();
  Put(out, 0, 2);
  for (const TPacketField &field : packet.fields)
    PutField(out, field, codePage);
  int propertyCount = (packet.lcid != 0) + (packet.autoIncValue >= 0);
  Put(out, std::uint64_t(propertyCount), 2);
  if (packet.lcid != 0) {
    PutName(out, "LCID", "LCID");
    Put(out, TypeWord(pktInt, 4, false), 4);
    Put(out, std::uint64_t(packet.lcid), 4);
  }
  if (packet.autoIncValue >= 0) {
    PutName(out, "AUTOINCVALUE", "AUTOINCVALUE");
    Put(out, TypeWord(pktInt, 4, false), 4);
    Put(out, std::uint64_t(packet.autoIncValue), 4);
  }
  // The data offset is 16 bits wide; longer metadata clears the flag instead.
  if (out.size() <= 0xFFFF) {
    out[dataOffsetAt] = char(out.size() & 0xFF);
    out[dataOffsetAt + 1] = char(out.size() >> 8);
  } else {
    // Byte 18 is the low byte of the word 3 written above (4+2+2+4+2+4 bytes precede it). Changing
    // 3 to 1 clears one bit, and the offset stays zero.
    out[18] = 1;
  }
  const TRecordStore &store = packet.records;
  const std::size_t fieldCount = packet.fields.size();
  for (int record : records) {
    out.push_back('\0');
    // An index rather than a pointer, because appending cells may move the buffer.
    const std::size_t bitsAt = out.size();
    // Two bits per field, rounded up to whole bytes: 5 fields take 2 bytes.
    out.append((fieldCount + 3) / 4, '\0');
    for (std::size_t f = 0; f < fieldCount; ++f) {
      const char *cell = store.Cell(record, int(f));
      if (!cell) {
        // A null cell sets the lower bit of its pair and adds no data. Field 5 lands in byte 1 as
        // the value 4.
        out[bitsAt + f / 4] = char(out[bitsAt + f / 4] | 1 << (2 * (f % 4)));
        continue;
      }
      out.append(cell, CellLength(packet.fields[f].type.layout, cell));
    }
  }
  return out;
}
