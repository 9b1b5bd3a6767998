// Attribute pairs of prepared-page difference writers.
#include "report/components/diff_attributes.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/conversions.h"
#include "report/xml/xml_code_page_text.h"
#include "report/xml/xml_escape.h"

// Every pair brings its own leading blank, so calls can follow one another without a separator.
// The value is not escaped here.
void TqlxDiffAttributes::Add(const char *name, const AnsiString &value) {
  text_ += ' ';
  text_ += name;
  text_ += "=\"";
  text_ += value;
  text_ += '"';
}

void TqlxDiffAttributes::Int(const char *name, Int64 value) { Add(name, WideToSystem(IntToStr(value))); }

void TqlxDiffAttributes::Flag(const char *name, bool value) { Add(name, value ? "1" : "0"); }

void TqlxDiffAttributes::Float(const char *name, double value) { Add(name, FloatToSystemStr(value)); }

void TqlxDiffAttributes::Text(const char *name, const QString &value) { Add(name, XMLEscapeSystemText(value)); }

// Builds the pair by hand instead of through Add, so that the value can be written straight into
// the result.
void TqlxDiffAttributes::Utf8Text(const char *name, const QString &value) {
  text_ += ' ';
  text_ += name;
  text_ += "=\"";
  // Most texts are ASCII, which is its own UTF-8: escaped on the way, without
  // an encoded copy.
  const QChar *const begin = value.constData(), *const end = begin + value.size();
  const QChar *ascii = begin;
  // Stops at the first character that isn't ASCII or needs escaping. For ab&c it copies ab and
  // leaves &c to the code below.
  for (; ascii != end && ascii->unicode() < 0x80; ++ascii) {
    const char c = char(ascii->unicode());
    if (c == '\n' || c == '\r' || c == '"' || c == '&' || c == '<' || c == '>')
      break;
    text_ += c;
  }
  if (ascii != end) {
    // Only the rest is encoded. A surrogate is above 0x7F and ends the loop above, so a surrogate
    // pair is never split here.
    const QByteArray utf8 = QStringView(ascii, end).toUtf8();
    AppendXMLEscaped(text_, std::string_view(utf8.constData(), size_t(utf8.size())));
  }
  text_ += '"';
}
