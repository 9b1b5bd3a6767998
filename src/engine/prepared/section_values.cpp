// Number attributes of the prepared-report document.
#include "engine/prepared/section_values.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/conversions.h"
#include "report/text/number_text.h"
#include "report/xml/xml_item.h"

namespace qlx::prepared {

// Turns element attributes from stored text into numbers and back. The integer helpers all read
// through ReadIntProp, so for them empty text means "no value" and the caller's number stands.
void ReadIntProp(const TqlxXMLItem &item, std::string_view name, int &value) {
  const AnsiString text = item.Prop(name);
  if (!text.empty())
    value = StrToInt(SystemToWide(text));
}

int IntProp(const TqlxXMLItem &item, std::string_view name, int fallback) {
  // The by-value fallback doubles as the result: with 7 passed in, a missing attribute returns 7
  // and the text "12" returns 12.
  ReadIntProp(item, name, fallback);
  return fallback;
}

void AddToIntProp(TqlxXMLItem &item, std::string_view name, int delta) {
  // Text "5" with delta 3 is stored as "8". Text that is no integer raises before SetProp, so the
  // attribute keeps its old text.
  item.SetProp(name, std::to_string(IntProp(item, name) + delta));
}

double FloatProp(const TqlxXMLItem &item, std::string_view name, double fallback) {
  const AnsiString text = item.Prop(name);
  return text.empty() ? fallback : StrToFloatAny(SystemToWide(text));
}

void SetFloatProp(TqlxXMLItem &item, std::string_view name, double value) {
  item.SetProp(name, WideToSystem(FloatToStr(value)));
}

} // namespace qlx::prepared
