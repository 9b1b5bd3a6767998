// Attribute pairs of prepared-page difference writers.
#include "report/components/diff_attributes.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/conversions.h"
#include "report/xml/xml_escape.h"

void TqlxDiffAttributes::Add(const char *name, const AnsiString &value) {
  text_ += ' ';
  text_ += name;
  text_ += "=\"";
  text_ += value;
  text_ += '"';
}

void TqlxDiffAttributes::Int(const char *name, Int64 value) { Add(name, WideToSystem(IntToStr(value))); }

void TqlxDiffAttributes::Flag(const char *name, bool value) { Add(name, value ? "1" : "0"); }

void TqlxDiffAttributes::Float(const char *name, double value) { Add(name, WideToSystem(FloatToStr(value))); }

void TqlxDiffAttributes::Text(const char *name, const QString &value) { Add(name, XMLEscape(WideToSystem(value))); }

void TqlxDiffAttributes::Utf8Text(const char *name, const QString &value) {
  const QByteArray utf8 = value.toUtf8();
  Add(name, XMLEscape(std::string_view(utf8.constData(), size_t(utf8.size()))));
}
