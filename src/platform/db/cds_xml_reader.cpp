// XML packet reader: field descriptions, parameters and rows turned into
// records in packet layout.
#include "platform/db/cds_xml_reader.h"

#include "platform/db/cds_xml_values.h"
#include "platform/db/db_errors.h"
#include "platform/db/xml_tag_scanner.h"
#include "platform/rtl/code_pages.h"

#include <QByteArray>
#include <charconv>
#include <unordered_map>

namespace {

// Builds a data packet from XML in one forward pass over the tags. Read walks the root element and
// hands METADATA and ROWDATA to their own loops; METADATA must come first, because it supplies the
// field list, sizes the record store and gives the LCID. Reading a field also records its
// attribute name, which ReadRows uses to match row attributes to fields before XmlValueToCell
// converts each text into a cell. Two code pages are kept apart throughout: the one the document
// is written in and the one string values are stored in. A reader serves one call of Read, which
// moves the packet out.
struct TXmlType {
  const char *name;
  TFieldLayout layout;
};

const TXmlType xmlTypes[] = {
    {"i1", {pktInt, 1, false}},      {"i2", {pktInt, 2, false}},          {"i4", {pktInt, 4, false}},
    {"i8", {pktInt, 8, false}},      {"ui1", {pktUInt, 1, false}},        {"ui2", {pktUInt, 2, false}},
    {"ui4", {pktUInt, 4, false}},    {"ui8", {pktUInt, 8, false}},        {"r4", {pktSingle, 4, false}},
    {"r8", {pktFloat, 8, false}},    {"r10", {pktFloat, 10, false}},      {"boolean", {pktBool, 2, false}},
    {"date", {pktDate, 4, false}},   {"time", {pktTime, 4, false}},       {"dateTime", {pktTimeStamp, 8, false}},
    {"datetime", {pktTimeStamp, 8, false}}, {"SQLdateTime", {pktSQLTimeStamp, 16, false}},
};

class TXmlPacketReader {
public:
  TXmlPacketReader(const std::string &bytes, int codePage) : scanner_(bytes), codePage_(codePage) {}

  TDataPacket Read(int &valueCodePage) {
    std::string_view encoding = scanner_.ReadDeclaration();
    utf8_ = encoding.empty() ? false : QByteArray(encoding.data(), qsizetype(encoding.size())).toUpper() == "UTF-8";
    // Without a declaration, or with UTF-8, declaredCodePage_ stays 0.
    if (!encoding.empty() && !utf8_)
      declaredCodePage_ = CodePageOfEncodingName(encoding);
    TXmlTag tag;
    if (!scanner_.Next(tag) || tag.isEnd || tag.name != "DATAPACKET")
      throw EPacketError(QString::fromLatin1(SNotAPacket));
    if (tag.isEmpty)
      throw EPacketError(QStringLiteral("Damaged XML packet: DATAPACKET is empty"));
    bool haveFields = false;
    // Expect fetches the tag before the condition looks at it and throws at the end of the input,
    // so a truncated document cannot keep this loop running. The other element loops work the same
    // way.
    while (Expect(tag), !(tag.isEnd && tag.name == "DATAPACKET")) {
      if (tag.isEnd)
        continue;
      // An empty METADATA falls through to the skip below and does not count as having fields, so
      // the packet is refused later.
      if (tag.name == "METADATA" && !tag.isEmpty) {
        ReadMetadata();
        haveFields = true;
      } else if (tag.name == "ROWDATA" && !tag.isEmpty) {
        if (!haveFields)
          throw EPacketError(QStringLiteral("Damaged XML packet: ROWDATA before METADATA"));
        ReadRows();
      } else {
        scanner_.SkipElement(tag);
      }
    }
    if (!haveFields)
      throw EPacketError(QStringLiteral("Damaged XML packet: no METADATA"));
    // Comments may follow the packet; another element means two files run together.
    if (scanner_.Next(tag))
      throw EPacketError(QStringLiteral("Damaged XML packet: the element %1 follows the end of DATAPACKET at offset %2")
                             .arg(QString::fromUtf8(tag.name.data(), qsizetype(tag.name.size())))
                             .arg(scanner_.Position()));
    if (packet_.records.FieldCount() != int(packet_.fields.size()))
      packet_.records.Reset(int(packet_.fields.size()));
    // Has to come before the move, since it looks at the LCID inside packet_.
    valueCodePage = ValueCodePage();
    return std::move(packet_);
  }

private:
  // Turns the end of the input into an error, so callers can rely on having a tag afterwards.
  void Expect(TXmlTag &tag) {
    if (!scanner_.Next(tag))
      throw EPacketError(QStringLiteral("Damaged XML packet: the document ends at offset %1 before its end tag")
                             .arg(scanner_.Position()));
  }

  // The packet's own LCID wins over the caller's code page, which serves only when the LCID yields
  // none.
  int ValueCodePage() const {
    if (int lcidPage = CodePageOfLcid(packet_.lcid))
      return lcidPage;
    return codePage_;
  }
  // The code page raw 8-bit text of the document is in.
  int DocumentCodePage() const { return declaredCodePage_ ? declaredCodePage_ : ValueCodePage(); }

  // Takes the page number from the name itself, ignoring case: "windows-1251" gives 1251 and
  // "cp866" gives 866. Names without a number are mapped one by one.
  static int CodePageOfEncodingName(std::string_view name) {
    QByteArray upper = QByteArray(name.data(), qsizetype(name.size())).toUpper();
    if (upper.startsWith("WINDOWS-"))
      return upper.mid(8).toInt();
    if (upper.startsWith("CP"))
      return upper.mid(2).toInt();
    if (upper == "ISO-8859-1" || upper == "LATIN1")
      return 28591;
    // ASCII is a subset of code page 1252, so such text decodes unchanged.
    if (upper == "US-ASCII")
      return 1252;
    throw EPacketError(QStringLiteral("Unsupported XML encoding \"%1\"").arg(QString::fromLatin1(upper)));
  }

  QString Text(std::string_view raw) const { return XmlAttributeText(raw, utf8_, DocumentCodePage()); }

  void ReadMetadata() {
    TXmlTag tag;
    while (Expect(tag), !(tag.isEnd && tag.name == "METADATA")) {
      if (tag.isEnd)
        continue;
      if (tag.name == "FIELDS" && !tag.isEmpty)
        ReadFields();
      else if (tag.name == "PARAMS")
        ReadParams(tag);
      else
        scanner_.SkipElement(tag);
    }
    // Done after the whole element, when the number of fields is final; records are added only
    // after this.
    packet_.records.Reset(int(packet_.fields.size()));
  }

  void ReadFields() {
    TXmlTag tag;
    while (Expect(tag), !(tag.isEnd && tag.name == "FIELDS")) {
      if (tag.isEnd)
        continue;
      if (tag.name != "FIELD") {
        scanner_.SkipElement(tag);
        continue;
      }
      ReadField(tag);
    }
  }

  // The number an attribute or parameter holds; none when it is empty. Any
  // other text is damage rather than zero.
  template <typename T>
  static T Number(const char *kind, std::string_view name, std::string_view text) {
    T value = 0;
    if (text.empty())
      return value;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "12x" and " 5" are refused. A value outside T's range
    // fails too: 256 does not fit the one-byte RowState.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
      throw EPacketError(QStringLiteral("Damaged XML packet: the %1 %2 holds \"%3\", which is no valid number")
                             .arg(QLatin1String(kind), QString::fromUtf8(name.data(), qsizetype(name.size())),
                                  QString::fromUtf8(text.data(), qsizetype(text.size()))));
    return value;
  }
  static int Number(const char *attribute, std::string_view text) { return Number<int>("attribute", attribute, text); }

  // Fills width, decimals and subtype first, because LayoutOf depends on width and subtype, and
  // the data type is in turn derived from the layout.
  void ReadField(const TXmlTag &tag) {
    TPacketField field;
    const QString attrName = Text(tag.Attribute("attrname"));
    // The two names serve different ends: fieldname is what the field is called, while attrname is
    // what the rows use for its values.
    field.name = tag.Has("fieldname") ? Text(tag.Attribute("fieldname")) : attrName;
    const std::string_view fieldType = tag.Attribute("fieldtype");
    field.type.width = Number("WIDTH", tag.Attribute("WIDTH"));
    // -1 stands for no DECIMALS attribute, to tell it from an explicit 0.
    field.type.decimals = tag.Has("DECIMALS") ? Number("DECIMALS", tag.Attribute("DECIMALS")) : -1;
    field.type.subtype = Text(tag.Has("SUBTYPE") ? tag.Attribute("SUBTYPE") : tag.Attribute("subtype"));
    auto flag = [&](const char *name, std::uint16_t bit) {
      if (QByteArray(tag.Attribute(name).data(), qsizetype(tag.Attribute(name).size())).toLower() == "true")
        field.attributes |= bit;
    };
    flag("required", faRequired);
    flag("readonly", faReadOnly);
    flag("hidden", faHidden);
    flag("linkfield", faLink);
    field.type.layout = LayoutOf(fieldType, field);
    field.dataType = FieldTypeOfPacket(field.type.layout, field.type.subtype);
    if (field.dataType == ftUnknown)
      throw EPacketError(QStringLiteral("Field \"%1\" has the unknown field type \"%2\"")
                             .arg(field.name, QString::fromUtf8(fieldType.data(), qsizetype(fieldType.size()))));
    // Children are read up to the field's own end tag, so that ReadFields continues with the next
    // sibling. Other children are skipped, but a nested FIELDS is refused rather than dropped.
    if (!tag.isEmpty) {
      TXmlTag child;
      while (Expect(child), !(child.isEnd && child.name == "FIELD")) {
        if (!child.isEnd && child.name == "FIELDS")
          throw EPacketError(QStringLiteral("Field \"%1\" holds a nested table, which sample tables cannot hold").arg(field.name));
        if (!child.isEnd)
          scanner_.SkipElement(child);
      }
    }
    // Encoded back into the document's own encoding, so that ReadRows can compare raw attribute
    // names without decoding them for every row.
    std::string key = utf8_ ? attrName.toStdString() : WideToAnsiCP(attrName, DocumentCodePage());
    // The index is the position the field gets in the push_back below, so attrNames_ and
    // packet_.fields must grow together. With a repeated name, emplace keeps the first field.
    attrIndex_.emplace(std::move(key), int(packet_.fields.size()));
    attrNames_.push_back(utf8_ ? attrName.toStdString() : WideToAnsiCP(attrName, DocumentCodePage()));
    packet_.fields.push_back(std::move(field));
  }

  // Fixed-size types come from the table. For varying types the size is the number of bytes in the
  // length prefix, so the width decides between a short and a long prefix.
  TFieldLayout LayoutOf(std::string_view fieldType, const TPacketField &field) const {
    for (const TXmlType &type : xmlTypes)
      if (fieldType == type.name)
        return type.layout;
    const int width = field.type.width;
    // Widths 1 to 254 take a one-byte length; 255 and more, or no width, take two bytes.
    if (fieldType == "string")
      return {pktZString, width > 0 && width < 255 ? 1 : 2, true};
    if (fieldType == "string.uni")
      return {pktUnicode, width > 0 && width < 255 ? 1 : 2, true};
    // Two bytes plus one for every two digits, rounded up: width 15 gives 2 + 8 = 10. A missing
    // width or one above 64 counts as 32, giving 18.
    if (fieldType == "fixed" || fieldType == "fixedFMT")
      return {fieldType == "fixed" ? pktBCD : pktFmtBCD, 2 + ((width > 0 && width <= 64 ? width : 32) + 1) / 2, false};
    // Only plain bytes of a known width get the two-byte length; with a subtype or without a width
    // the length takes four bytes.
    if (fieldType == "bin.hex")
      return field.type.subtype.isEmpty() && width > 0 ? TFieldLayout{pktBytes, 2, true} : TFieldLayout{pktBytes, 4, true};
    if (fieldType == "nested" || fieldType == "struct" || fieldType == "array")
      throw EPacketError(QStringLiteral("Field \"%1\" has the composite type \"%2\", which sample tables cannot hold")
                             .arg(field.name, QString::fromUtf8(fieldType.data(), qsizetype(fieldType.size()))));
    return {pktUnknown, 0, false};
  }

  // Parameters may stand as attributes of PARAMS itself or as PARAM children with Name and Value.
  // An empty PARAMS has to return before the loop, which would otherwise look for an end tag that
  // does not exist.
  void ReadParams(const TXmlTag &tag) {
    for (const auto &[name, value] : tag.attributes)
      ReadParam(name, value);
    if (tag.isEmpty)
      return;
    TXmlTag child;
    while (Expect(child), !(child.isEnd && child.name == "PARAMS")) {
      if (child.isEnd)
        continue;
      if (child.name == "PARAM")
        ReadParam(child.Attribute("Name"), child.Attribute("Value"));
      scanner_.SkipElement(child);
    }
  }

  // Names not listed here are ignored. The list parameters append to their vectors.
  void ReadParam(std::string_view name, std::string_view value) {
    // A list of blank-separated numbers; anything else in it is damage, which
    // must not pass as a shorter list.
    auto numbers = [&name, &value]() {
      std::vector<Int64> list;
      const char *p = value.data(), *end = value.data() + value.size();
      auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
      while (p < end) {
        while (p < end && isBlank(*p))
          ++p;
        // Trailing blanks end here. Going on would pass an empty word to Number, which returns 0
        // for it and would add a false entry.
        if (p == end)
          break;
        const char *word = p;
        while (p < end && !isBlank(*p))
          ++p;
        list.push_back(Number<Int64>("parameter", name, std::string_view(word, std::size_t(p - word))));
      }
      return list;
    };
    if (name == "LCID")
      packet_.lcid = Number<int>("parameter", name, value);
    else if (name == "AUTOINCVALUE")
      packet_.autoIncValue = Number<int>("parameter", name, value);
    else if (name == "DATASET_DELTA")
      packet_.delta = value == "1" || QByteArray(value.data(), qsizetype(value.size())).toUpper() == "TRUE";
    else if (name == "DEFAULT_ORDER" || name == "PRIMARY_KEY") {
      for (Int64 n : numbers())
        (name == "DEFAULT_ORDER" ? packet_.defaultOrder : packet_.primaryKey).push_back(int(n));
    } else if (name == "CHANGE_LOG") {
      // Read as Int64 because an entry is stored as 32 bits unsigned, and the upper half of that
      // range does not fit an int.
      for (Int64 n : numbers())
        packet_.changeLog.push_back(std::uint32_t(n));
    }
  }

  // Tries the field after the last match first, which avoids the map lookup when a row keeps field
  // order. With fields A, B, C and a row holding A and C, A matches at 0, C fails against B at 1
  // and is then found in the map as 2. Returns -1 for an unknown name.
  int FieldOfAttribute(std::string_view name, int expected) const {
    if (expected < int(attrNames_.size()) && attrNames_[std::size_t(expected)] == name)
      return expected;
    auto found = attrIndex_.find(std::string(name));
    return found == attrIndex_.end() ? -1 : found->second;
  }

  void ReadRows() {
    TRecordStore &store = packet_.records;
    // The LCID is settled by now, as METADATA has been read, so one value holds for all rows.
    const int valueCodePage = ValueCodePage();
    TXmlTag tag;
    while (Expect(tag), !(tag.isEnd && tag.name == "ROWDATA")) {
      if (tag.isEnd)
        continue;
      // Only the first three letters count, so longer names starting with ROW are taken as rows
      // too.
      if (tag.name.substr(0, 3) != "ROW") {
        scanner_.SkipElement(tag);
        continue;
      }
      // Starts with status 0, which a RowState attribute replaces. A field without an attribute
      // gets no SetCell call.
      const int record = store.AddRecord(0);
      int expected = 0;
      for (const auto &[name, raw] : tag.attributes) {
        if (name == "RowState") {
          store.SetStatus(record, Number<std::uint8_t>("attribute", name, raw));
          continue;
        }
        const int field = FieldOfAttribute(name, expected);
        if (field < 0)
          continue; // an attribute of no field, e.g. a foreign writer's extra
        expected = field + 1;
        XmlValueToCell(packet_.fields[std::size_t(field)], raw, utf8_, DocumentCodePage(), valueCodePage, cell_);
        store.SetCell(record, field, cell_);
      }
      // Moves past the rest of the row, including children, so that the next tag seen is a
      // sibling.
      scanner_.SkipElement(tag);
    }
  }

  TXmlTagScanner scanner_;
  int codePage_;
  // 0 means that no code page was declared, and DocumentCodePage then falls back to the value code
  // page.
  int declaredCodePage_ = 0;
  bool utf8_ = false;
  TDataPacket packet_;
  // Attribute name, in the document's encoding, to field index.
  std::unordered_map<std::string, int> attrIndex_;
  // The same names by field index, for the quick check in FieldOfAttribute.
  std::vector<std::string> attrNames_;
  // Reused for every cell, to spare an allocation per value.
  std::string cell_;
};

} // namespace

// Looks no further than the root tag, so a true result does not mean the rest can be read. Damage
// before or in that tag gives false instead of an exception.
bool IsXmlPacket(const std::string &bytes) {
  try {
    TXmlTagScanner scanner(bytes);
    scanner.ReadDeclaration();
    TXmlTag tag;
    return scanner.Next(tag) && !tag.isEnd && tag.name == "DATAPACKET";
  } catch (const EPacketError &) {
    return false;
  }
}

TDataPacket ReadXmlPacket(const std::string &bytes, int codePage, int &valueCodePage) {
  return TXmlPacketReader(bytes, codePage).Read(valueCodePage);
}
