// "UTF8" and "Strings", the stream properties of wide string lists.
#include "report/text/wide_strings_stream.h"

#include "platform/rtl/binary_property_stream.h"
#include "report/text/wide_strings.h"

namespace {

void ReadUTF8(TReader &reader, TqlxWideStrings &lines) {
  std::vector<AnsiString> values;
  reader.ReadListBegin();
  while (!reader.EndOfList())
    values.push_back(reader.ReadString());
  reader.ReadListEnd();
  lines.ReadUTF8Property(values);
}

void WriteUTF8(TWriter &writer, const TqlxWideStrings &lines) {
  writer.WriteListBegin();
  for (const AnsiString &line : lines.WriteUTF8Property())
    writer.WriteString(line);
  writer.WriteListEnd();
}

void ReadStrings(TReader &reader, TqlxWideStrings &lines) {
  std::vector<TqlxWideStrings::StreamedString> values;
  reader.ReadListBegin();
  while (!reader.EndOfList()) {
    const TValueType kind = reader.NextValue();
    if (kind == vaString || kind == vaLString)
      values.emplace_back(reader.ReadString());
    else
      values.emplace_back(reader.ReadWideString());
  }
  reader.ReadListEnd();
  lines.ReadStringsProperty(values);
}

} // namespace

void DefineWideStringsProperties(TFiler &filer, TqlxWideStrings &lines) {
  const bool hasData = lines.HasStreamData();
  filer.DefineProperty("Strings", [&lines](TReader &reader) { ReadStrings(reader, lines); }, nullptr, hasData);
  filer.DefineProperty(
      "UTF8", [&lines](TReader &reader) { ReadUTF8(reader, lines); },
      [&lines](TWriter &writer) { WriteUTF8(writer, lines); }, hasData);
}
