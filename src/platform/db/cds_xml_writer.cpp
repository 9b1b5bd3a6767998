// XML packet writer.
#include "platform/db/cds_xml_writer.h"

#include "platform/db/cds_xml_values.h"

#include <set>

namespace {

// Turns the chosen records of a packet into one XML string, appended piece by piece to a single
// buffer. Names are settled first: one unique XML name per field, kept in field order, so that the
// FIELD elements and the ROW attributes agree by index. The metadata follows from each field's
// layout and attributes, then one ROW per requested record. Names made of altered characters keep
// their original in fieldname. Escaping of values is left to the helpers of cds_xml_values.h.
QString XmlName(const QString &name) {
  QString result = name;
  for (qsizetype i = 0; i < result.size(); ++i) {
    const QChar c = result[i];
    const bool valid = c.isLetter() || c == '_' || (i > 0 && (c.isDigit() || c == '-' || c == '.'));
    if (!valid)
      result[i] = '_';
  }
  return result.isEmpty() ? QStringLiteral("_") : result;
}

// attrname values, unique within the packet since rows are matched by them;
// a row's own RowState attribute is taken too, or a field of that name would
// be read back as the record's change state.
std::vector<QString> AttributeNames(const std::vector<TPacketField> &fields) {
  std::vector<QString> names;
  std::set<QString> used{QStringLiteral("ROWSTATE")};
  for (const TPacketField &field : fields) {
    QString name = XmlName(field.name);
    // Each try starts again from the base name, so a third clash gives A_B_3 and not A_B_2_3.
    for (int n = 2; used.count(name.toUpper()); ++n)
      name = XmlName(field.name) + "_" + QString::number(n);
    used.insert(name.toUpper());
    names.push_back(name);
  }
  return names;
}

const char *XmlTypeName(const TPacketField &field) {
  const TFieldLayout &layout = field.type.layout;
  switch (layout.typeCode) {
  case pktInt: return layout.size == 1 ? "i1" : layout.size == 2 ? "i2" : layout.size == 4 ? "i4" : "i8";
  case pktUInt: return layout.size == 1 ? "ui1" : layout.size == 2 ? "ui2" : layout.size == 4 ? "ui4" : "ui8";
  case pktBool: return "boolean";
  case pktFloat: return layout.size == 10 ? "r10" : "r8";
  case pktSingle: return "r4";
  case pktBCD: return "fixed";
  case pktFmtBCD: return "fixedFMT";
  case pktDate: return "date";
  case pktTime: return "time";
  case pktTimeStamp: return "dateTime";
  case pktSQLTimeStamp: return "SQLdateTime";
  case pktZString: return "string";
  case pktUnicode: return "string.uni";
  default: return "bin.hex";
  }
}

// Only the value is escaped; name goes out as it is and must already be a valid XML name.
void Attribute(std::string &out, const char *name, const QString &value) {
  out += ' ';
  out += name;
  out += "=\"";
  AppendXmlEscaped(out, value.toStdString());
  out += '"';
}

} // namespace

std::string WriteXmlPacket(const TDataPacket &packet, const std::vector<int> &records, int valueCodePage) {
  const std::vector<QString> attrNames = AttributeNames(packet.fields);
  std::vector<std::string> rowNames;
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>";
  for (std::size_t i = 0; i < packet.fields.size(); ++i) {
    const TPacketField &field = packet.fields[i];
    out += "<FIELD";
    Attribute(out, "attrname", attrNames[i]);
    if (attrNames[i] != field.name)
      Attribute(out, "fieldname", field.name);
    Attribute(out, "fieldtype", XmlTypeName(field));
    // Byte fields other than blobs carry their size, which tells them from blobs.
    const TFieldLayout &layout = field.type.layout;
    // A fixed byte field gives its layout size and a varying one with layout.size below 4 its
    // declared width. Other varying byte fields give 0, which leaves WIDTH out.
    const int width = layout.typeCode != pktBytes ? field.type.width
                      : !layout.varying        ? layout.size
                      : layout.size < 4        ? field.type.width
                                               : 0;
    if (width > 0)
      Attribute(out, "WIDTH", QString::number(width));
    if (field.type.decimals >= 0)
      Attribute(out, "DECIMALS", QString::number(field.type.decimals));
    if (!field.type.subtype.isEmpty())
      Attribute(out, "SUBTYPE", field.type.subtype);
    if (field.attributes & faRequired)
      out += " required=\"true\"";
    if (field.attributes & faReadOnly)
      out += " readonly=\"true\"";
    if (field.attributes & faHidden)
      out += " hidden=\"true\"";
    if (field.attributes & faLink)
      out += " linkfield=\"true\"";
    out += "/>";
    rowNames.push_back(attrNames[i].toStdString());
  }
  out += "</FIELDS><PARAMS";
  if (packet.lcid != 0)
    Attribute(out, "LCID", QString::number(packet.lcid));
  // Zero is a value to write here; only a negative number means there is none.
  if (packet.autoIncValue >= 0)
    Attribute(out, "AUTOINCVALUE", QString::number(packet.autoIncValue));
  out += "/></METADATA><ROWDATA>";
  const TRecordStore &store = packet.records;
  for (int record : records) {
    out += "<ROW";
    for (std::size_t f = 0; f < packet.fields.size(); ++f) {
      // A null is told by the absence of its attribute, while a cell that is present but empty
      // still writes one with an empty value.
      const char *cell = store.Cell(record, int(f));
      if (!cell)
        continue;
      out += ' ';
      out += rowNames[f];
      out += "=\"";
      AppendXmlValue(out, packet.fields[f], cell, valueCodePage);
      out += '"';
    }
    out += "/>";
  }
  out += "</ROWDATA></DATAPACKET>";
  return out;
}
