// XMLEscape and XMLUnescape: single forward passes over the value.
#include "report/xml/xml_escape.h"

#include "platform/rtl/conversions.h"

#include <QString>
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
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
  AppendXMLEscaped(out, value);
  return out;
}

void AppendXMLEscaped(AnsiString &out, std::string_view value) {
  // Every ampersand is escaped, that of an "&quot;" in the value too: the text
  // reads back as it was written, not with a double quote in its place.
  for (const char c : value) {
    if (const char *reference = ReferenceFor(c))
      out += reference;
    else
      out += c;
  }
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

namespace {

using Byte = unsigned char;

// A reference at p ('&') as XMLUnescape reads it, when it gives an ASCII byte by
// the direct reading; 0 when it does not.
size_t AsciiReference(const Byte *p, const Byte *end, char16_t &unit) {
  const auto isDigit = [](Byte c) { return unsigned(c) - '0' < 10; };
  // Two digits, as XMLEscape writes every reference.
  if (end - p >= 5 && p[1] == '#' && isDigit(p[2]) && isDigit(p[3]) && p[4] == ';') {
    unit = char16_t((p[2] - '0') * 10 + (p[3] - '0'));
    return 5;
  }
  if (end - p >= 2 && p[1] == '#') {
    // Up to nine digits, then the ';' that XMLUnescape finds first.
    const Byte *const last = p + std::min<std::ptrdiff_t>(end - p, 11);
    const Byte *q = p + 2;
    unsigned code = 0;
    for (; q != last && isDigit(*q); ++q)
      code = code * 10 + unsigned(*q - '0');
    if (q == p + 2 || q == end || *q != ';' || (code & 0xFF) >= 0x80)
      return 0;
    unit = char16_t(code & 0xFF);
    return size_t(q + 1 - p);
  }
  const NamedEntity *entity = EntityAt(std::string_view(reinterpret_cast<const char *>(p), size_t(end - p)), 0);
  unit = entity ? char16_t(entity->character) : u'&';
  return entity ? entity->name.size() : 1;
}

static_assert(std::endian::native == std::endian::little, "words are read with the first byte lowest");
constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;

// The eight bytes of word as eight UTF-16 units at out.
void WidenAscii(std::uint64_t word, char16_t *out) {
  using Bytes = std::uint8_t __attribute__((vector_size(8)));
  using Units = std::uint16_t __attribute__((vector_size(16)));
  Bytes bytes;
  std::memcpy(&bytes, &word, sizeof bytes);
  const Units units = __builtin_convertvector(bytes, Units);
  std::memcpy(out, &units, sizeof units);
}

// The well-formed UTF-8 sequence of two to four bytes at p into out; 0 for any
// other bytes, which the general decoder replaces by its own rules.
size_t Utf8Sequence(const Byte *p, const Byte *end, char16_t *&out) {
  const Byte lead = *p;
  if (lead < 0xC2 || lead > 0xF4)
    return 0;
  const int trail = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
  if (end - p <= trail)
    return 0;
  char32_t code = lead & (0x3F >> trail);
  for (int k = 1; k <= trail; ++k) {
    if ((p[k] & 0xC0) != 0x80)
      return 0;
    code = code << 6 | (p[k] & 0x3F);
  }
  if (trail == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF)))
    return 0;
  if (trail == 3 && (code < 0x10000 || code > 0x10FFFF))
    return 0;
  if (code < 0x10000) {
    *out++ = char16_t(code);
  } else {
    *out++ = char16_t(0xD7C0 + (code >> 10));
    *out++ = char16_t(0xDC00 | (code & 0x3FF));
  }
  return size_t(trail + 1);
}

} // namespace

bool XMLUnescapeUtf8Into(std::string_view value, std::u16string &out, bool &mayBreak) {
  // No value decodes to more UTF-16 units than it has bytes.
  out.resize(value.size());
  char16_t *written = out.data();
  const auto *p = reinterpret_cast<const Byte *>(value.data());
  const Byte *const end = p + value.size();
  if (value.starts_with("\xEF\xBB\xBF"))
    return false;
  // Below 0x0E lie NUL, LF and CR. A word read whole leaves a high bit in lowBytes
  // when any of its bytes lies there; the units decoded one by one are tested as written.
  std::uint64_t lowBytes = 0;
  bool breakUnit = false;
  while (p != end) {
    // ASCII bytes without a reference pass eight at a time.
    if (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      const std::uint64_t amp = word ^ (kOnes * '&');
      // Only a byte above one that is flagged can be flagged wrongly.
      const std::uint64_t flagged = (word | ((amp - kOnes) & ~amp)) & kHighs;
      lowBytes |= (word - kOnes * 0x0E) & ~word;
      WidenAscii(word, written);
      const size_t plain = flagged ? size_t(std::countr_zero(flagged)) / 8 : 8;
      p += plain;
      written += plain;
      if (!flagged)
        continue;
    } else if (*p < 0x80 && *p != '&') {
      breakUnit |= *p < 0x0E;
      *written++ = *p++;
      continue;
    }
    char16_t *const first = written;
    const size_t length = *p == '&' ? AsciiReference(p, end, *written++) : Utf8Sequence(p, end, written);
    if (length == 0)
      return false;
    breakUnit |= *first < 0x0E || *first == 0x2028;
    p += length;
  }
  out.resize(size_t(written - out.data()));
  mayBreak = breakUnit || (lowBytes & kHighs) != 0;
  return true;
}
