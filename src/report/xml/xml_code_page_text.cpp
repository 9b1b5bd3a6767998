// Text attribute values with references to the characters the code page lacks.
#include "report/xml/xml_code_page_text.h"

#include "platform/rtl/code_pages.h"
#include "report/xml/xml_escape.h"

#include <string>

namespace {

// Below this a reference reads as a byte of the code page (XMLUnescape).
constexpr char32_t kFirstWideReference = 256;

bool IsCharacterCode(char32_t code) {
  return code >= kFirstWideReference && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

// The code of a plain decimal reference at escaped[at] ('&'), with its length;
// 0 when there is none, or its code is under 256 or no character.
char32_t WideReferenceAt(std::string_view escaped, size_t at, size_t &length) {
  if (at + 3 >= escaped.size() || escaped[at + 1] != '#')
    return 0;
  char32_t code = 0;
  size_t i = at + 2;
  for (; i < escaped.size() && i - at - 2 < 8 && escaped[i] >= '0' && escaped[i] <= '9'; ++i)
    code = code * 10 + char32_t(escaped[i] - '0');
  if (i == at + 2 || i >= escaped.size() || escaped[i] != ';' || !IsCharacterCode(code))
    return 0;
  length = i + 1 - at;
  return code;
}

// Where XMLUnescape's scan goes on after the "&" at escaped[at] when it is no
// wide reference: past a whole numeric reference, or past the "&" alone.
size_t SkipReference(std::string_view escaped, size_t at) {
  if (at + 1 < escaped.size() && escaped[at + 1] == '#' && escaped.size() - at >= 4) {
    const size_t semicolon = escaped.find(';', at + 2);
    return semicolon == std::string_view::npos ? escaped.size() : semicolon + 1;
  }
  return at + 1;
}

QString Decode(std::string_view escaped, bool utf8) {
  const AnsiString bytes = XMLUnescape(escaped);
  return utf8 ? QString::fromUtf8(bytes.data(), qsizetype(bytes.size())) : SystemToWide(bytes);
}

} // namespace

AnsiString XMLEscapeSystemText(const QString &text) {
  const AnsiString bytes = WideToSystem(text);
  if (bytes.find('?') == AnsiString::npos || SystemToWide(bytes) == text)
    return XMLEscape(bytes);
  AnsiString out, pending;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qsizetype units = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
    const QString character = text.mid(i, units);
    const AnsiString encoded = WideToSystem(character);
    const char32_t code = units == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
    if (encoded == "?" && IsCharacterCode(code)) {
      AppendXMLEscaped(out, pending);
      pending.clear();
      out += "&#" + std::to_string(unsigned(code)) + ";";
    } else {
      pending += encoded;
    }
    i += units - 1;
  }
  AppendXMLEscaped(out, pending);
  return out;
}

namespace {

// Calls found (start, code, length) for each wide reference, at the places where
// XMLUnescape's scan meets a reference.
template <typename Found> void ForEachWideReference(std::string_view escaped, Found found) {
  size_t at = escaped.find('&');
  while (at != std::string_view::npos) {
    size_t length = 0;
    if (const char32_t code = WideReferenceAt(escaped, at, length)) {
      if (!found(at, code, length))
        return;
      at = escaped.find('&', at + length);
    } else {
      at = escaped.find('&', SkipReference(escaped, at));
    }
  }
}

} // namespace

QString XMLUnescapeText(std::string_view escaped, bool utf8) {
  QString out;
  size_t start = 0;
  ForEachWideReference(escaped, [&](size_t at, char32_t code, size_t length) {
    out += Decode(escaped.substr(start, at - start), utf8);
    out += QString::fromUcs4(&code, 1);
    start = at + length;
    return true;
  });
  if (start == 0)
    return Decode(escaped, utf8);
  out += Decode(escaped.substr(start), utf8);
  return out;
}

bool HasWideReference(std::string_view escaped) {
  bool has = false;
  ForEachWideReference(escaped, [&](size_t, char32_t, size_t) { return !(has = true); });
  return has;
}
