// VariantToXMLText over the platform's number, date and text conversions.
#include "report/xml/xml_variant_text.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/conversions.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/variant.h"
#include "report/xml/xml_escape.h"

#include <string>

// Chooses the conversion by the variant's type tag: integers of all widths are widened to Int64
// first, and single and currency values go through double. Only the string cases are escaped. An
// empty string and an unsupported type both give empty text, so the result alone does not tell
// them apart.
AnsiString VariantToXMLText(const Variant &value) {
  switch (value.VarType()) {
  case varSmallint:
  case varInteger:
  case varByte:
  case varShortInt:
  case varWord:
  case varLongWord:
  case varInt64: return std::to_string(value.ToInt64());
  case varSingle:
  case varDouble:
  case varCurrency: return WideToSystem(FloatToStr(value.ToDouble()));
  case varDate: return WideToSystem(DateToStr(value.ToDate()));
  case varString:
  case varOleStr: return XMLEscape(value.ToAnsiString());
  case varBoolean: return value.ToBool() ? "1" : "0";
  default: return {};
  }
}
