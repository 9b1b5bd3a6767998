// Field types, their names, and their mapping to and from packet layouts.
#include "platform/db/field_types.h"

#include "platform/db/db_errors.h"
#include "platform/rtl/property_metadata.h"

#include <array>

namespace {



// Blob subtypes and the platform types they stand for.
struct TBlobSubtype {
  const char *subtype;
  TFieldType type;
};
// Used only for reading, by FieldTypeOfPacket. Several subtypes share a type, so the mapping does
// not run backwards: "HMemo" is read as ftMemo, for which PacketTypeOf gives "Text".
const TBlobSubtype blobSubtypes[] = {
    {"Text", ftMemo},       {"Memo", ftMemo},         {"HMemo", ftMemo},          {"WideText", ftWideMemo},
    {"Binary", ftBlob},     {"HBinary", ftBlob},      {"Graphics", ftGraphic},    {"TypedBinary", ftTypedBinary},
    {"Formatted", ftFmtMemo}, {"Ole", ftParadoxOle}};

TPacketFieldType Fixed(int code, int size, const QString &subtype = {}) {
  // Width 0 and decimals -1 mean that neither property goes with the type.
  return {{code, size, false}, subtype, 0, -1};
}

// Strings of up to 254 bytes have a 1-byte length prefix, longer ones 2 bytes.
TPacketFieldType Varying(int code, int widthBytes, const QString &subtype = {}) {
  // The limit counts bytes, not characters: a wide string of 127 characters takes 254 bytes and a
  // 1-byte prefix, one of 128 takes 256 bytes and a 2-byte prefix.
  return {{code, widthBytes < 255 ? 1 : 2, true}, subtype, widthBytes, -1};
}

// The 4-byte length prefix is what sets a blob apart from ftVarBytes when the layout is read back,
// as both use pktBytes.
TPacketFieldType Blob(const QString &subtype) { return {{pktBytes, 4, true}, subtype, 0, -1}; }

TPacketFieldType Bcd(int code, int precision, int scale) {
  // A precision left at 0, or one beyond 64, becomes 32. Two digits share a byte, an odd one takes
  // a byte of its own, and two more bytes are added: precision 5 gives 5 bytes, 32 gives 18 and 64
  // gives 34, the largest size FieldTypeOfPacket accepts.
  if (precision < 1 || precision > 64)
    precision = 32;
  return {{code, 2 + (precision + 1) / 2, false}, {}, precision, scale};
}

} // namespace

const TEnumInfo &GetEnumInfo(TFieldType) {
  // The names stand in the order of the TFieldType values, so a value added to the enumeration
  // needs its name at the same place here.
  static const TEnumInfo info("TFieldType", {
    "ftUnknown",     "ftString",     "ftSmallint",    "ftInteger",   "ftWord",         "ftBoolean",
    "ftFloat",       "ftCurrency",   "ftBCD",         "ftDate",      "ftTime",         "ftDateTime",
    "ftBytes",       "ftVarBytes",   "ftAutoInc",     "ftBlob",      "ftMemo",         "ftGraphic",
    "ftFmtMemo",     "ftParadoxOle", "ftDBaseOle",    "ftTypedBinary", "ftCursor",     "ftFixedChar",
    "ftWideString",  "ftLargeint",   "ftADT",         "ftArray",     "ftReference",    "ftDataSet",
    "ftOraBlob",     "ftOraClob",    "ftVariant",     "ftInterface", "ftIDispatch",    "ftGuid",
    "ftTimeStamp",   "ftFMTBcd",     "ftFixedWideChar", "ftWideMemo", "ftOraTimeStamp", "ftOraInterval",
    "ftLongWord",    "ftShortint",   "ftByte",        "ftExtended",  "ftConnection",   "ftParams",
    "ftStream",      "ftTimeStampOffset", "ftObject", "ftSingle"});
  return info;
}

QString FieldTypeName(TFieldType type) {
  // Values outside the enumeration are caught before the lookup, so error messages can name
  // whatever type they are given.
  return type >= 0 && type <= ftSingle ? GetEnumInfo(type).NameOf(type) : QStringLiteral("ftUnknown");
}

TPacketFieldType PacketTypeOf(TFieldType type, int size, int precision) {
  switch (type) {
  case ftString: return Varying(pktZString, size);
  case ftFixedChar: return Varying(pktZString, size, "FixedChar");
  case ftGuid: return Varying(pktZString, size > 0 ? size : 38, "Guid");
  // The width of a packet field is in bytes, two for each character; FieldSizeOfPacket halves it
  // again.
  case ftWideString: return Varying(pktUnicode, size * 2);
  case ftFixedWideChar: return Varying(pktUnicode, size * 2, "FixedWideChar");
  case ftShortint: return Fixed(pktInt, 1);
  case ftSmallint: return Fixed(pktInt, 2);
  case ftInteger: return Fixed(pktInt, 4);
  case ftAutoInc: return Fixed(pktInt, 4, "Autoinc");
  case ftLargeint: return Fixed(pktInt, 8);
  case ftByte: return Fixed(pktUInt, 1);
  case ftWord: return Fixed(pktUInt, 2);
  case ftLongWord: return Fixed(pktUInt, 4);
  case ftBoolean: return Fixed(pktBool, 2);
  case ftFloat: return Fixed(pktFloat, 8);
  case ftCurrency: return Fixed(pktFloat, 8, "Money");
  case ftExtended: return Fixed(pktFloat, 10);
  case ftSingle: return Fixed(pktSingle, 4);
  // For both BCD types size is the scale and precision the number of digits: size 4 with precision
  // 18 gives 11 bytes, width 18 and decimals 4.
  case ftBCD: return Bcd(pktBCD, precision, size);
  case ftFMTBcd: return Bcd(pktFmtBCD, precision, size);
  case ftDate: return Fixed(pktDate, 4);
  case ftTime: return Fixed(pktTime, 4);
  case ftDateTime: return Fixed(pktTimeStamp, 8);
  case ftTimeStamp: return Fixed(pktSQLTimeStamp, 16);
  case ftBytes: return Fixed(pktBytes, size > 0 ? size : 16);
  // The prefix has 2 bytes whatever the width, unlike that of the strings made by Varying.
  case ftVarBytes: return {{pktBytes, 2, true}, {}, size > 0 ? size : 16, -1};
  case ftMemo: return Blob("Text");
  case ftWideMemo: return Blob("WideText");
  case ftBlob: return Blob("Binary");
  case ftGraphic: return Blob("Graphics");
  case ftTypedBinary: return Blob("TypedBinary");
  case ftFmtMemo: return Blob("Formatted");
  case ftParadoxOle:
  // Both types share one subtype, so a ftDBaseOle field is read back as ftParadoxOle.
  case ftDBaseOle: return Blob("Ole");
  default: break;
  }
  throw EDatabaseError(QStringLiteral("Field type %1 cannot be stored in a client-data-set packet").arg(FieldTypeName(type)));
}

// The type code and size decide first; the subtype, compared without regard to case, only tells
// apart types that share a layout. A size or prefix that does not fit the code gives ftUnknown
// instead of an exception, so the caller has to check for it.
TFieldType FieldTypeOfPacket(const TFieldLayout &layout, const QString &subtype) {
  const int size = layout.size;
  switch (layout.typeCode) {
  case pktInt:
    if (layout.varying)
      return ftUnknown;
    // Only 4-byte integers can be ftAutoInc; with 8 bytes the subtype is ignored and the field is
    // ftLargeint.
    if (size == 4 && subtype.compare("Autoinc", Qt::CaseInsensitive) == 0)
      return ftAutoInc;
    return size == 1 ? ftShortint : size == 2 ? ftSmallint : size == 4 ? ftInteger : size == 8 ? ftLargeint : ftUnknown;
  case pktUInt:
    if (layout.varying)
      return ftUnknown;
    // Unsigned 8-byte values share ftLargeint with the signed ones, and PacketTypeOf gives that
    // type as pktInt.
    return size == 1 ? ftByte : size == 2 ? ftWord : size == 4 ? ftLongWord : size == 8 ? ftLargeint : ftUnknown;
  // Three sizes are accepted here, while PacketTypeOf makes only the 2-byte one.
  case pktBool: return !layout.varying && (size == 1 || size == 2 || size == 4) ? ftBoolean : ftUnknown;
  case pktFloat:
    if (layout.varying)
      return ftUnknown;
    if (size == 8)
      return subtype.compare("Money", Qt::CaseInsensitive) == 0 ? ftCurrency : ftFloat;
    return size == 10 ? ftExtended : ftUnknown;
  case pktSingle: return !layout.varying && size == 4 ? ftSingle : ftUnknown;
  case pktBCD: return !layout.varying && size >= 2 && size <= 34 ? ftBCD : ftUnknown;
  case pktFmtBCD: return !layout.varying && size >= 2 && size <= 34 ? ftFMTBcd : ftUnknown;
  case pktDate: return !layout.varying && size == 4 ? ftDate : ftUnknown;
  case pktTime: return !layout.varying && size == 4 ? ftTime : ftUnknown;
  case pktTimeStamp: return !layout.varying && size == 8 ? ftDateTime : ftUnknown;
  case pktSQLTimeStamp: return !layout.varying && size == 16 ? ftTimeStamp : ftUnknown;
  case pktZString:
    if (!layout.varying || (size != 1 && size != 2))
      return ftUnknown;
    if (subtype.compare("FixedChar", Qt::CaseInsensitive) == 0)
      return ftFixedChar;
    return subtype.compare("Guid", Qt::CaseInsensitive) == 0 ? ftGuid : ftString;
  case pktUnicode:
    if (!layout.varying || (size != 1 && size != 2))
      return ftUnknown;
    return subtype.compare("FixedWideChar", Qt::CaseInsensitive) == 0 ? ftFixedWideChar : ftWideString;
  case pktBytes:
    if (!layout.varying)
      return size > 0 ? ftBytes : ftUnknown;
    // With a length prefix its size decides: 1 or 2 bytes mean ftVarBytes, 4 bytes a blob whose
    // subtype picks the type.
    if (size == 1 || size == 2)
      return ftVarBytes;
    if (size != 4)
      return ftUnknown;
    for (const TBlobSubtype &blob : blobSubtypes)
      if (subtype.compare(QLatin1String(blob.subtype), Qt::CaseInsensitive) == 0)
        return blob.type;
    return ftBlob; // an unknown subtype keeps the base type
  default: return ftUnknown;
  }
}

int FieldSizeOfPacket(TFieldType type, const TPacketFieldType &packetType) {
  switch (type) {
  case ftString:
  case ftFixedChar:
  // Without a width the prefix size sets the length: 255 bytes for a 1-byte prefix, otherwise
  // 8192. The wide strings below use half of each, rounded down, as they count characters.
  case ftGuid: return packetType.width > 0 ? packetType.width : (packetType.layout.size == 1 ? 255 : 8192);
  case ftWideString:
  case ftFixedWideChar: return packetType.width > 0 ? packetType.width / 2 : (packetType.layout.size == 1 ? 127 : 4096);
  case ftBytes: return packetType.layout.size;
  case ftVarBytes: return packetType.width > 0 ? packetType.width : 255;
  case ftBCD:
  // Decimals of -1, meaning none were given, become scale 0.
  case ftFMTBcd: return packetType.decimals >= 0 ? packetType.decimals : 0;
  default: return 0;
  }
}

bool IsBlobType(TFieldType type) {
  switch (type) {
  case ftBlob: case ftMemo: case ftGraphic: case ftFmtMemo: case ftParadoxOle: case ftDBaseOle:
  // The two Oracle types count as blobs here although PacketTypeOf raises for them.
  case ftTypedBinary: case ftWideMemo: case ftOraBlob: case ftOraClob: return true;
  default: return false;
  }
}

bool IsStringType(TFieldType type) {
  // Memo types are not included, though they hold text; IsBlobType covers them.
  return type == ftString || type == ftFixedChar || type == ftGuid || type == ftWideString || type == ftFixedWideChar;
}
