// Applying a packet's change log and default order.
#include "platform/db/change_log.h"

#include "platform/db/db_errors.h"
#include "platform/db/value_codec.h"

#include <algorithm>
#include <cstring>

namespace {

// Works out which record versions of a packet are shown and in what order. CurrentView turns the
// change log into links from each record to its replacement, proves that the links end, then
// follows each chain from its start to the latest version. If the packet has a default order, the
// result is sorted with CompareCells, which reads the cells by their layout type. CodePageOfLcid
// stands apart and maps a locale to the code page of its ANSI text.
enum : std::uint32_t { ckModify = 8 };

// Orders two values of one field; nulls first.
int CompareCells(const TPacketField &field, const char *a, const char *b) {
  // With one null the result is -1 or 1, and with two it is 0, so the code below can rely on both
  // pointers.
  if (!a || !b)
    return (a ? 1 : 0) - (b ? 1 : 0);
  const TFieldLayout &layout = field.type.layout;
  switch (layout.typeCode) {
  case pktInt:
  case pktBool:
  case pktDate:
  case pktTime: {
    Int64 x = CellInt({pktInt, layout.size, false}, a), y = CellInt({pktInt, layout.size, false}, b);
    // Times are read again as unsigned 4-byte numbers, replacing the signed reading made above.
    if (layout.typeCode == pktTime)
      x = CellInt({pktUInt, 4, false}, a), y = CellInt({pktUInt, 4, false}, b);
    return x < y ? -1 : x > y;
  }
  case pktUInt: {
    // The cast to unsigned keeps 8-byte values with the top bit set above the smaller ones; as
    // signed numbers they would sort first.
    auto x = std::uint64_t(CellInt(layout, a)), y = std::uint64_t(CellInt(layout, b));
    return x < y ? -1 : x > y;
  }
  case pktFloat:
  case pktSingle: {
    double x = CellFloat(layout, a), y = CellFloat(layout, b);
    return x < y ? -1 : x > y;
  }
  case pktTimeStamp:
  case pktSQLTimeStamp: {
    double x = CellDateTime(layout, a), y = CellDateTime(layout, b);
    return x < y ? -1 : x > y;
  }
  case pktBCD:
  case pktFmtBCD: {
    double x = std::stod(CellBcdText(layout, a)), y = std::stod(CellBcdText(layout, b));
    return x < y ? -1 : x > y;
  }
  default: {
    std::string_view x = CellBytes(layout, a), y = CellBytes(layout, b);
    // Bytes are compared by value without regard to language or case, so "B" sorts before "a".
    return x.compare(y) < 0 ? -1 : x.compare(y) > 0;
  }
  }
}

} // namespace

std::vector<int> CurrentView(const TDataPacket &packet) {
  const TRecordStore &records = packet.records;
  const int count = records.Count();
  if (packet.changeLog.size() % 3 != 0)
    throw EPacketError(QStringLiteral("Damaged packet: the change log holds %1 numbers, not a multiple of 3").arg(packet.changeLog.size()));
  std::vector<int> replacement(count, -1);
  std::vector<char> isReplacement(count, 0);
  for (std::size_t i = 0; i < packet.changeLog.size(); i += 3) {
    // Record numbers in the log count from 1, and a previous of 0 means there is no earlier
    // version.
    const std::uint32_t record = packet.changeLog[i], previous = packet.changeLog[i + 1], kind = packet.changeLog[i + 2];
    if (record < 1 || record > std::uint32_t(count) || previous > std::uint32_t(count))
      throw EPacketError(QStringLiteral("Damaged packet: the change log names record %1 of %2")
                             .arg(record < 1 || record > std::uint32_t(count) ? record : previous)
                             .arg(count));
    // An entry naming itself as its previous version makes no link, as that would be a loop. If
    // two entries replace the same record, the later link wins, but both replacements stay marked
    // and neither starts a chain.
    if ((kind & ckModify) && previous > 0 && previous != record) {
      replacement[previous - 1] = int(record - 1);
      isReplacement[record - 1] = 1;
    }
  }
  // Chains must end: walk each once, marking where a walk has been.
  std::vector<char> state(count, 0); // 0 not seen, 1 on the current walk, 2 known to end
  for (int i = 0; i < count; ++i) {
    int at = i;
    while (at >= 0 && state[at] == 0) {
      state[at] = 1;
      at = replacement[at];
    }
    // Meeting a 1 means this walk has come back to itself, as with 1 to 2 to 1. Meeting a 2 only
    // joins a chain already known to end.
    if (at >= 0 && state[at] == 1)
      throw EPacketError(QStringLiteral("Damaged packet: the change log's chain from record %1 loops").arg(i + 1));
    for (at = i; at >= 0 && state[at] == 1; at = replacement[at])
      state[at] = 2;
  }
  std::vector<int> view;
  std::vector<char> emitted(count, 0);
  // With four records and the log entry 4, 2, 8, the view becomes 1, 4, 3 in record numbers: the
  // new version stands where record 2 stood.
  for (int i = 0; i < count; ++i) {
    if (isReplacement[i])
      continue;
    int latest = i;
    while (replacement[latest] >= 0)
      latest = replacement[latest];
    // Each chain ends in one version; follow it from its start only.
    if (!emitted[latest] && !(records.Status(latest) & rsHidden)) {
      view.push_back(latest);
      emitted[latest] = 1;
    }
  }
  std::vector<int> order;
  for (int number : packet.defaultOrder)
    if (number >= 1 && number <= int(packet.fields.size()))
      order.push_back(number - 1);
  if (!order.empty()) {
    try {
      // The stable sort leaves records with equal keys in the order of the chains. A cell that
      // fails to convert during a comparison is reported as packet damage.
      std::stable_sort(view.begin(), view.end(), [&](int a, int b) {
        for (int field : order) {
          int c = CompareCells(packet.fields[field], records.Cell(a, field), records.Cell(b, field));
          if (c != 0)
            return c < 0;
        }
        return false;
      });
    } catch (const EConvertError &error) {
      throw EPacketError(QStringLiteral("Damaged packet: %1").arg(error.Message()));
    }
  }
  return view;
}

// The low 10 bits of the locale hold the language and the bits above them the sublanguage: 0x0409
// gives 0x09 and so 1252. A result of 0 means the language is not listed, and callers then keep
// the page they have.
int CodePageOfLcid(int lcid) {
  switch (lcid & 0x3FF) { // primary language
  case 0x09: case 0x07: case 0x0C: case 0x10: case 0x13: case 0x0A: case 0x16: case 0x1D: case 0x14: case 0x06:
  case 0x0B: case 0x0F: case 0x03: case 0x2D: case 0x36: case 0x38: return 1252;
  case 0x05: case 0x0E: case 0x15: case 0x18: case 0x1B: case 0x1C: case 0x24: return 1250;
  case 0x1A: return (lcid >> 10) == 3 ? 1251 : 1250; // Serbian Cyrillic, else Croatian
  case 0x19: case 0x22: case 0x23: case 0x02: case 0x2F: return 1251;
  case 0x08: return 1253;
  case 0x1F: return 1254;
  case 0x0D: return 1255;
  case 0x01: case 0x20: case 0x29: return 1256;
  case 0x25: case 0x26: case 0x27: return 1257;
  case 0x2A: return 1258;
  case 0x1E: return 874;
  case 0x11: return 932;
  // 0x0804 has sublanguage 2 and gives 936, the simplified page; 0x0404 has 1 and gives 950.
  case 0x04: return (lcid >> 10) == 2 || (lcid >> 10) == 4 ? 936 : 950;
  case 0x12: return 949;
  default: return 0;
  }
}
