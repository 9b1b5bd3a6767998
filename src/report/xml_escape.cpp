// XMLEscape and XMLUnescape: single forward passes over the value.
#include "report/xml_escape.h"

#include "platform/rtl/conversions.h"

#include <QString>
#include <algorithm>
#include <cstring>

namespace {

const char *ReferenceFor(char c) {
  switch (c) {
  case '\n': return "&#10;";
  case '\r': return "&#13;";
  case '"': return "&#34;";
  case '&': return "&#38;";
  case '<': return "&#60;";
  case '>': return "&#62;";
  default: return nullptr;
  }
}

bool StartsWith(std::string_view text, size_t at, std::string_view what) {
  return text.size() - at >= what.size() && text.compare(at, what.size(), what) == 0;
}

struct NamedEntity {
  std::string_view name;
  char character;
};

// The names are case-sensitive; "&apos;" and others are left as written.
const NamedEntity *EntityAt(std::string_view text, size_t at) {
  static constexpr NamedEntity entities[] = {{"&quot;", '"'}, {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}};
  for (const NamedEntity &entity : entities)
    if (StartsWith(text, at, entity.name))
      return &entity;
  return nullptr;
}

} // namespace

AnsiString XMLEscape(std::string_view value) {
  if (value.find_first_of("\n\r\"&<>") == std::string_view::npos)
    return AnsiString(value);
  AnsiString out;
  out.reserve(value.size() + 16);
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '&' && StartsWith(value, i + 1, "quot;")) {
      out += "&#34;";
      i += 5;
    } else if (const char *reference = ReferenceFor(c)) {
      out += reference;
    } else {
      out += c;
    }
  }
  return out;
}

namespace {

// The code of a numeric reference's digits: plain decimal read directly, any
// other form by the general conversion (with its error for what is no number).
int ReferenceCode(std::string_view digits) {
  if (!digits.empty() && digits.size() <= 9 &&
      std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    int code = 0;
    for (char c : digits)
      code = code * 10 + (c - '0');
    return code;
  }
  return StrToInt(QString::fromLatin1(digits.data(), qsizetype(digits.size())));
}

} // namespace

AnsiString XMLUnescape(std::string_view value) {
  AnsiString out;
  XMLUnescapeInto(value, out);
  return out;
}

void XMLUnescapeInto(std::string_view value, AnsiString &out) {
  out.assign(value);
  size_t i = value.find('&');
  if (i == std::string_view::npos)
    return;
  // Unescaping never lengthens the text: the bytes are written over the copy,
  // which is then cut to what was written.
  char *written = out.data() + i;
  const size_t size = value.size();
  while (i < size) {
    while (i < size && value[i] != '&')
      *written++ = value[i++];
    // Only positions up to the last-but-one byte can start a reference.
    if (i + 1 >= size)
      break;
    if (value[i + 1] == '#' && size - i >= 4) {
      const size_t semicolon = value.find(';', i + 2);
      if (semicolon == std::string_view::npos)
        break; // an unterminated reference: the rest stays as written
      *written++ = static_cast<char>(ReferenceCode(value.substr(i + 2, semicolon - i - 2)) & 0xFF);
      i = semicolon + 1;
    } else if (const NamedEntity *entity = EntityAt(value, i)) {
      *written++ = entity->character;
      i += entity->name.size();
    } else {
      *written++ = '&';
      ++i;
    }
  }
  std::memcpy(written, value.data() + i, size - i);
  written += size - i;
  out.resize(size_t(written - out.data()));
}
