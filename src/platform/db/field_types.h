// Field data types of the data-set layer and how each is laid out in a record:
// the packet type code, the byte size, and whether a value carries a length
// prefix.
#pragma once

#include <QString>
#include <cstdint>

enum TFieldType {
  ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD, ftDate, ftTime,
  ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic, ftFmtMemo, ftParadoxOle, ftDBaseOle,
  ftTypedBinary, ftCursor, ftFixedChar, ftWideString, ftLargeint, ftADT, ftArray, ftReference, ftDataSet,
  ftOraBlob, ftOraClob, ftVariant, ftInterface, ftIDispatch, ftGuid, ftTimeStamp, ftFMTBcd, ftFixedWideChar,
  ftWideMemo, ftOraTimeStamp, ftOraInterval, ftLongWord, ftShortint, ftByte, ftExtended, ftConnection, ftParams,
  ftStream, ftTimeStampOffset, ftObject, ftSingle
};

// The platform's name of a field type ("ftString").
QString FieldTypeName(TFieldType type);
class TEnumInfo;
// The names of the field types for published properties.
const TEnumInfo &GetEnumInfo(TFieldType);

// Type codes of the packet's type word.
enum TPacketTypeCode : int {
  pktUnknown = 0, pktInt = 1, pktUInt = 2, pktBool = 3, pktFloat = 4, pktBCD = 5, pktDate = 6, pktTime = 7,
  pktTimeStamp = 8, pktZString = 9, pktUnicode = 10, pktBytes = 11, pktADT = 12, pktArray = 13,
  pktEmbeddedTable = 14, pktRef = 15, pktBigDecimal = 16, pktSQLTimeStamp = 17, pktFmtBCD = 18, pktSingle = 27,
  pktTimeStampOffset = 36
};

// How the values of one field are stored in a record: size bytes, or when
// varying a length prefix of size bytes (1, 2 or 4) and that many bytes.
struct TFieldLayout {
  int typeCode = pktUnknown;
  int size = 0;
  bool varying = false;
};

// A field's type in a packet: its layout, its SUBTYPE and the WIDTH and
// DECIMALS properties that go with it.
struct TPacketFieldType {
  TFieldLayout layout;
  QString subtype;
  int width = 0;    // 0 when the packet carries no WIDTH
  int decimals = -1; // -1 when the packet carries no DECIMALS
};

// The packet type of a field of the given platform type and size (characters
// for strings, precision for BCD); raises EDatabaseError for a type that no
// packet can hold.
TPacketFieldType PacketTypeOf(TFieldType type, int size, int precision);

// The platform type for a packet layout and subtype; ftUnknown when the
// combination is not one this layer can hold.
TFieldType FieldTypeOfPacket(const TFieldLayout &layout, const QString &subtype);

// The platform field size of a packet field (characters of strings, bytes of
// fixed byte fields, scale of BCD; 0 for other types).
int FieldSizeOfPacket(TFieldType type, const TPacketFieldType &packetType);

bool IsBlobType(TFieldType type);
bool IsStringType(TFieldType type);
