// Scanning of the attribute text of template elements: name="value" pairs as
// the serializer writes them, read without over-running the text.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

struct TqlxAttribute {
  std::string_view name;  // blanks before "=" removed
  std::string_view value; // still escaped
};

// Steps through `name="value"` pairs from the start of a text. Blanks (any byte
// up to the space) separate pairs. The scan ends at an empty name, a name
// without "=", or a "=" without an opening double quote after it. A value whose
// closing double quote is missing runs to the end of the text, and the scan
// ends after it. Text that is not such a pair (a value in single quotes or
// none, a stray word) is still read that way, and Irregular tells where.
class TqlxAttributeScanner {
public:
  explicit TqlxAttributeScanner(std::string_view text) : text_(text) {}
  // The next pair; false when the scan has ended. Inline, as it runs once per
  // attribute of every object read.
  [[gnu::always_inline]] bool Next(TqlxAttribute &attribute) {
    const char *const begin = text_.data(), *const end = begin + text_.size();
    const char *start = begin + pos_;
    while (start < end && IsBlank(*start))
      ++start;
    const char *equals = FindByte(start, end, '=');
    if (equals == end) {
      MarkIrregular(start, end);
      pos_ = text_.size();
      return false;
    }
    const char *nameEnd = equals;
    while (nameEnd > start && IsBlank(nameEnd[-1]))
      --nameEnd;
    const char *open = equals + 1 < end && equals[1] == '"' ? equals + 1 : OpeningQuote(start, equals, end);
    if (nameEnd == start || open == end) {
      MarkIrregular(start, end);
      pos_ = text_.size();
      return false;
    }
    attribute.name = std::string_view(start, size_t(nameEnd - start));
    const char *close = FindByte(open + 1, end, '"');
    attribute.value = std::string_view(open + 1, size_t(close - open - 1));
    if (close == end)
      MarkIrregular(start, end);
    pos_ = close == end ? text_.size() : size_t(close + 1 - begin);
    return true;
  }

  // The offset of the first text scanned that was not a `name="value"` pair,
  // or npos when there was none.
  size_t Irregular() const { return irregular_; }

private:
  static bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
  // Off the written form's path: the double quote after "=" and blanks; any
  // other byte before it marks the pair irregular.
  [[gnu::noinline]] const char *OpeningQuote(const char *start, const char *equals, const char *end) {
    const char *open = FindByte(equals + 1, end, '"');
    for (const char *p = equals + 1; p < open; ++p)
      if (!IsBlank(*p)) {
        MarkIrregular(start, end);
        break;
      }
    return open;
  }
  void MarkIrregular(const char *start, const char *end) {
    if (irregular_ == std::string_view::npos && start < end)
      irregular_ = size_t(start - text_.data());
  }
  // The first c in [p, end), or end for none, sixteen or eight bytes at a time
  // (in the zero-byte test, the lowest flagged byte is always a true match): a
  // call into the library would cost more than the short spans of names and
  // values take.
  [[gnu::always_inline]] static const char *FindByte(const char *p, const char *end, char c) {
#ifdef __SSE2__
    const __m128i wanted = _mm_set1_epi8(c);
    for (; end - p >= 16; p += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
      if (const int found = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)))
        return p + std::countr_zero(unsigned(found));
    }
#endif
    static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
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

  std::string_view text_;
  size_t pos_ = 0;
  size_t irregular_ = std::string_view::npos;
};
