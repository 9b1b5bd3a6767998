// The attribute scanner of template elements.
#include "report/attribute_text.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

static_assert(std::endian::native == std::endian::little, "FindByte reads the first byte as the lowest");

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// The first c in [p, end), or end for none. Eight bytes at a time: the lowest
// flagged byte of the zero-byte test is always a true match; a call into the
// library would cost more than the short spans of names and values take.
[[gnu::always_inline]] inline const char *FindByte(const char *p, const char *end, char c) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = kOnes * 0x80;
  const std::uint64_t pattern = kOnes * static_cast<unsigned char>(c);
  for (; end - p >= 8; p += 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    word ^= pattern;
    if (const std::uint64_t found = (word - kOnes) & ~word & kHighs)
      return p + (std::countr_zero(found) >> 3);
  }
  while (p < end && *p != c)
    ++p;
  return p;
}

} // namespace

bool TqlxAttributeScanner::Next(TqlxAttribute &attribute) {
  const char *const begin = text_.data(), *const end = begin + text_.size();
  const char *start = begin + pos_;
  while (start < end && IsBlank(*start))
    ++start;
  const char *equals = FindByte(start, end, '=');
  if (equals == end) {
    pos_ = text_.size();
    return false;
  }
  const char *nameEnd = equals;
  while (nameEnd > start && IsBlank(nameEnd[-1]))
    --nameEnd;
  const char *open = equals + 1 < end && equals[1] == '"' ? equals + 1 : FindByte(equals + 1, end, '"');
  if (nameEnd == start || open == end) {
    pos_ = text_.size();
    return false;
  }
  attribute.name = std::string_view(start, size_t(nameEnd - start));
  const char *close = FindByte(open + 1, end, '"');
  attribute.value = std::string_view(open + 1, size_t(close - open - 1));
  pos_ = close == end ? text_.size() : size_t(close + 1 - begin);
  return true;
}
