// Collections inside the binary property data of report objects.
#include "report/components/collection_xml.h"

#include "platform/rtl/binary_property_stream.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/property_metadata.h"
#include "report/components/component.h"
#include "report/components/report_services.h"
#include "report/components/xml_serializer.h"

#include <cstdint>
#include <vector>

namespace {

// The report whose names the items use: the owner's report, or the owner itself.
TqlxComponent *ReportOf(TPersistent *owner) {
  auto *object = dynamic_cast<TqlxComponent *>(owner);
  if (!object)
    return nullptr;
  TqlxComponent *report = object->OwnerReport();
  return report ? report : object;
}

// Always the long string form (vaLString, 4-byte length), whatever the length.
void WriteLongString(TWriter &writer, const AnsiString &text) {
  writer.WriteValue(vaLString);
  const auto length = std::uint32_t(text.size());
  // Lowest byte first, whatever the machine's byte order: a length of 300 is written as 2C 01 00
  // 00.
  const unsigned char bytes[4] = {std::uint8_t(length), std::uint8_t(length >> 8), std::uint8_t(length >> 16),
                                  std::uint8_t(length >> 24)};
  writer.Stream().WriteBuffer(bytes, 4);
  writer.Stream().WriteBuffer(text.data(), Int64(text.size()));
}

// Works on the bytes of the system code page, where byte 1 marks a shifted character: 1 followed
// by 'i' (105) becomes 233. Text without a byte 1 is returned as it came, with no trip through the
// code page.
QString Decode7Bit(const QString &text) {
  const AnsiString bytes = WideToSystem(text);
  if (bytes.find('\x01') == AnsiString::npos)
    return text;
  AnsiString decoded;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // A byte 1 at the very end has nothing to shift and is kept as it is.
    if (bytes[i] == '\x01' && i + 1 < bytes.size())
      decoded += char(std::uint8_t(bytes[++i]) + 128);
    else
      decoded += bytes[i];
  }
  return SystemToWide(decoded);
}

void Decode7BitStrings(TCollection *collection) {
  for (int i = 0; i < collection->Count(); ++i) {
    TCollectionItem *item = collection->Items(i);
    for (const TPropInfo *prop : item->ClassInfo()->Properties()) {
      if (prop->IsReadOnly())
        continue;
      // Event properties are handled as text too, through the same GetValue and SetValue.
      const bool text = prop->Kind() == pkString || prop->Kind() == pkEvent;
      const bool variant = prop->Kind() == pkVariant;
      if (!text && !variant)
        continue;
      const Variant value = prop->GetValue(item);
      // A variant holding a number or another non-string must keep its type, which writing back a
      // string would change.
      if (variant && value.VarType() != varOleStr && value.VarType() != varString)
        continue;
      const QString before = value.ToString();
      const QString after = Decode7Bit(before);
      // Setters run only for texts that decoding changed.
      if (after != before)
        prop->SetValue(item, Variant(after));
    }
  }
}

} // namespace

void WriteCollectionXML(TCollection *collection, TWriter &writer, TPersistent *owner) {
  auto *object = dynamic_cast<TqlxComponent *>(owner);
  // The attribute-text form is used only while a report object is being written; other owners get
  // the standard form.
  if (!object || !object->IsWriting()) {
    writer.WriteCollection(collection);
    return;
  }
  TqlxXMLSerializer serializer;
  serializer.SetOwner(ReportOf(owner));
  writer.WriteListBegin();
  // A null collection gives an empty outer list, which reads back as no items.
  for (int i = 0; collection && i < collection->Count(); ++i) {
    writer.WriteListBegin();
    WriteLongString(writer, serializer.PropsToXML(collection->Items(i)));
    writer.WriteListEnd();
  }
  writer.WriteListEnd();
}

// The first value tells the two forms apart. Both paths read their form to its end, so that the
// reader stands at whatever follows.
void ReadCollectionXML(TCollection *collection, TReader &reader, TPersistent *owner) {
  if (reader.NextValue() == vaCollection) {
    reader.ReadCollection(collection);
    if (collection)
      Decode7BitStrings(collection);
    return;
  }
  TqlxComponent *report = ReportOf(owner);
  // An owner that is no report object leaves report null; the cast then gives null as well, and
  // each text gets its own serializer below.
  auto *services = dynamic_cast<IqlxReportServices *>(report);
  TqlxXMLSerializer *running = services ? services->LoadingSerializer() : nullptr;
  if (collection)
    collection->Clear();
  reader.ReadListBegin();
  while (!reader.EndOfList()) {
    // The item's texts are read first, so that damaged data adds no half-read item.
    std::vector<AnsiString> texts;
    reader.ReadListBegin();
    while (!reader.EndOfList())
      texts.push_back(reader.ReadString());
    reader.ReadListEnd();
    // Without a collection the texts are still read, then dropped, to keep the reader in step.
    if (!collection)
      continue;
    // One item per inner list, even an empty one; several texts in a list are applied to the same
    // item in order.
    TCollectionItem *item = collection->Add();
    for (const AnsiString &text : texts) {
      if (running) {
        running->XMLToProps(text, item);
      } else {
        TqlxXMLSerializer own;
        own.ReadPersistentStr(report, item, text);
      }
    }
  }
  reader.ReadListEnd();
}
