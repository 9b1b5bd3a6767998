// XMLEscape and XMLUnescape: single forward passes over the value.
#include "report/xml_escape.h"

#include "platform/rtl/conversions.h"

#include <QString>
#include <algorithm>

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
  out.clear();
  size_t amp = value.find('&');
  if (amp == std::string_view::npos) {
    out.assign(value);
    return;
  }
  out.reserve(value.size());
  size_t i = 0;
  // Only positions up to the last-but-one byte can start a reference.
  while (i + 1 < value.size()) {
    if (amp == std::string_view::npos || amp + 1 >= value.size())
      break; // no reference further on: the rest is copied as written
    out.append(value.substr(i, amp - i));
    i = amp;
    if (value[i + 1] == '#' && value.size() - i >= 4) {
      const size_t semicolon = value.find(';', i + 2);
      if (semicolon == std::string_view::npos)
        break; // an unterminated reference: the rest stays as written
      out += static_cast<char>(ReferenceCode(value.substr(i + 2, semicolon - i - 2)) & 0xFF);
      i = semicolon + 1;
    } else if (const NamedEntity *entity = EntityAt(value, i)) {
      out += entity->character;
      i += entity->name.size();
    } else {
      out += value[i++];
    }
    amp = value.find('&', i);
  }
  out.append(value.substr(i));
}
