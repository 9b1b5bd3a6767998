// String helpers: simple case mappings, ICU-collated comparison with ordinal tie-breaks,
// trimming, quoting and 1-based access.
#include "platform/rtl/string_utils.h"

#include <QCollator>
#include <QLocale>

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// The length never changes: a mapping that needs more or fewer UTF-16 units than the original
// character is dropped, and that character stays as it was.
template <class Map> QString MapCodePoints(const QString &s, Map map) {
  QString result = s;
  // data() detaches the copy, so writing through p leaves the caller's s alone.
  QChar *p = result.data();
  const qsizetype size = result.size();
  for (qsizetype i = 0; i < size; ++i) {
    const char16_t unit = p[i].unicode();
    // A high surrogate with no low one after it falls through and is mapped as a single unit.
    if (QChar::isHighSurrogate(unit) && i + 1 < size && p[i + 1].isLowSurrogate()) {
      const char32_t mapped = map(QChar::surrogateToUcs4(unit, p[i + 1].unicode()));
      if (QChar::requiresSurrogates(mapped)) {
        p[i] = QChar(QChar::highSurrogate(mapped));
        p[i + 1] = QChar(QChar::lowSurrogate(mapped));
      }
      // Steps over the low half, which the loop would otherwise map again by itself.
      ++i;
      continue;
    }
    const char32_t mapped = map(unit);
    if (!QChar::requiresSurrogates(mapped))
      p[i] = QChar(char16_t(mapped));
  }
  return result;
}

char16_t AsciiUpper(char16_t c) { return c >= 'a' && c <= 'z' ? char16_t(c - 32) : c; }
char16_t AsciiLower(char16_t c) { return c >= 'A' && c <= 'Z' ? char16_t(c + 32) : c; }

// With AsciiUpper, "a" against "B" gives 65 - 66 = -1; "abc" against "ab" has no differing unit,
// so the lengths decide and give 1.
template <class Fold> int OrdinalCompare(const QString &s1, const QString &s2, Fold fold) {
  const qsizetype common = std::min(s1.size(), s2.size());
  for (qsizetype i = 0; i < common; ++i) {
    const int d = int(fold(s1[i].unicode())) - int(fold(s2[i].unicode()));
    if (d != 0)
      return d;
  }
  return int(s1.size() - s2.size());
}

int Sign(int value) { return (value > 0) - (value < 0); }

// Collators are not safe to share between threads; one per thread and strength.
QCollator &Collator(bool caseSensitive) {
  // Built on a thread's first call and kept for later ones. The locale is fixed, so the order does
  // not change with the user's settings.
  thread_local QCollator sensitive = [] {
    QCollator c(QLocale(QLocale::English, QLocale::UnitedStates));
    c.setCaseSensitivity(Qt::CaseSensitive);
    return c;
  }();
  thread_local QCollator insensitive = [] {
    QCollator c(QLocale(QLocale::English, QLocale::UnitedStates));
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
  }();
  return caseSensitive ? sensitive : insensitive;
}

// Digits are missing on purpose: IsValidIdent allows them only after the first character.
bool IsIdentStart(QChar c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

} // namespace

QString AnsiUpperCase(const QString &s) {
  return MapCodePoints(s, [](char32_t c) { return QChar::toUpper(c); });
}

QString AnsiLowerCase(const QString &s) {
  return MapCodePoints(s, [](char32_t c) { return QChar::toLower(c); });
}

QString UpperCase(const QString &s) {
  // The guard comes before the narrowing cast: U+10061 cut to 16 bits would be 0x0061, the letter
  // 'a', and would be mapped by mistake.
  return MapCodePoints(s, [](char32_t c) { return c < 0x80 ? char32_t(AsciiUpper(char16_t(c))) : c; });
}

QString LowerCase(const QString &s) {
  return MapCodePoints(s, [](char32_t c) { return c < 0x80 ? char32_t(AsciiLower(char16_t(c))) : c; });
}

int AnsiCompareText(const QString &s1, const QString &s2) {
  // Names looked up by the engine for every row mostly match exactly, which
  // costs a fraction of the case-insensitive comparison.
  if (s1 == s2 || s1.compare(s2, Qt::CaseInsensitive) == 0)
    return 0;
  const int c = Collator(false).compare(s1, s2);
  // Collation can rate different texts as equal. The ordinal comparison then decides, and it
  // cannot give 0 here because equal texts have already returned.
  return c != 0 ? Sign(c) : Sign(s1.compare(s2, Qt::CaseInsensitive));
}

int AnsiCompareStr(const QString &s1, const QString &s2) {
  if (s1 == s2)
    return 0;
  const int c = Collator(true).compare(s1, s2);
  return c != 0 ? Sign(c) : Sign(s1.compare(s2));
}

// Folding to upper case fixes where '_' (95) sorts: after every letter, since 'a' counts as 65.
int CompareText(const QString &s1, const QString &s2) { return OrdinalCompare(s1, s2, AsciiUpper); }

int CompareStr(const QString &s1, const QString &s2) {
  return OrdinalCompare(s1, s2, [](char16_t c) { return c; });
}

size_t FoldedHash(const QString &text) {
  // Four code units at a time, each with bit 0x20 cleared: ASCII letters that
  // differ in case only hash alike (so do a few other pairs, which the comparison
  // tells apart). A 64-bit finaliser then makes the low bits, which pick the
  // bucket, depend on every bit of the text.
  constexpr std::uint64_t kFold = ~0x0020002000200020ull;
  constexpr std::uint64_t kFactor = 0x9E3779B97F4A7C15ull;
  const QChar *units = text.constData();
  const size_t size = size_t(text.size());
  // Starting from the length keeps "a" apart from "a" followed by a zero unit, whose tail words
  // are the same.
  std::uint64_t hash = std::uint64_t(size) * kFactor;
  size_t i = 0;
  for (; i + 4 <= size; i += 4) {
    std::uint64_t word;
    std::memcpy(&word, units + i, sizeof word);
    // 'a' (0x61) and 'A' (0x41) both enter as 0x41. '{' (0x7B) and '[' (0x5B) also meet, at 0x5B,
    // and operator== separates them.
    hash = (hash ^ (word & kFold)) * kFactor;
    // Multiplication carries only upwards, so the high half is folded back into the low one.
    hash ^= hash >> 32;
  }
  if (i < size) {
    // The last one to three units as the low words of a word, as a copy of them would give.
    std::uint64_t tail = 0;
    // Runs from the last unit down to i, so unit i ends up lowest: 0x41, 0x42 give 0x00420041.
    for (size_t k = size; k-- > i;)
      tail = (tail << 16) | units[k].unicode();
    hash = (hash ^ (tail & kFold)) * kFactor;
  }
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdull;
  hash ^= hash >> 33;
  hash *= 0xc4ceb9fe1a85ec53ull;
  hash ^= hash >> 33;
  return size_t(hash);
}

// The hash is taken from the member text, since name has been moved from. This relies on text
// being declared before hash.
TNameKey::TNameKey(QString name) : text(std::move(name)), hash(FoldedHash(text)) {}

TNameKey TNameKey::Borrowed(const QString &name) { return TNameKey(QString::fromRawData(name.constData(), name.size())); }

bool operator==(const TNameKey &a, const TNameKey &b) noexcept {
  const qsizetype size = a.text.size();
  if (a.hash != b.hash || size != b.text.size())
    return false;
  const QChar *p = a.text.constData();
  const QChar *q = b.text.constData();
  // Must stay in step with FoldedHash: texts that are equal here differ only in the bit the hash
  // clears, so equal keys have equal hashes.
  for (qsizetype i = 0; i < size; ++i)
    if (p[i] != q[i] && AsciiUpper(p[i].unicode()) != AsciiUpper(q[i].unicode()))
      return false;
  return true;
}

size_t qHash(const TNameKey &key, size_t seed) noexcept { return key.hash ^ seed; }

bool SameText(const QString &s1, const QString &s2) { return s1.size() == s2.size() && CompareText(s1, s2) == 0; }
bool AnsiSameText(const QString &s1, const QString &s2) { return AnsiCompareText(s1, s2) == 0; }

QString Trim(const QString &s) { return TrimRight(TrimLeft(s)); }

QString TrimLeft(const QString &s) {
  qsizetype start = 0;
  // U+00A0 and other blanks above ' ' are kept. A text of blanks only stops at its size and gives
  // an empty result.
  while (start < s.size() && s[start].unicode() <= ' ')
    ++start;
  return s.mid(start);
}

QString TrimRight(const QString &s) {
  qsizetype end = s.size();
  while (end > 0 && s[end - 1].unicode() <= ' ')
    --end;
  return s.left(end);
}

QString QuotedStr(const QString &s) { return AnsiQuotedStr(s, QChar('\'')); }

QString AnsiQuotedStr(const QString &s, QChar quote) {
  QString result;
  result.reserve(s.size() + 2);
  result += quote;
  for (QChar c : s) {
    result += c;
    if (c == quote)
      result += quote;
  }
  result += quote;
  return result;
}

// For 'a''b' x with pos 0 the result is a'b and pos becomes 6. A caller tells an empty quoted text
// from a missing quote by whether pos moved.
QString AnsiExtractQuotedStr(const QString &text, qsizetype &pos, QChar quote) {
  if (pos < 0 || pos >= text.size() || text[pos] != quote)
    return QString();
  QString result;
  qsizetype i = pos + 1;
  while (i < text.size()) {
    if (text[i] == quote) {
      if (i + 1 < text.size() && text[i + 1] == quote) {
        result += quote;
        i += 2;
        continue;
      }
      ++i; // the closing quote
      break;
    }
    result += text[i++];
  }
  pos = i;
  return result;
}

QString AnsiDequotedStr(const QString &s, QChar quote) {
  qsizetype pos = 0;
  const QString result = AnsiExtractQuotedStr(s, pos, quote);
  const bool atEnd = pos >= s.size();
  // With a single quote as quote, 'abc is returned unchanged because it never closes, 'abc' x
  // gives abc, and two quotes alone give an empty text.
  if ((result.isEmpty() || atEnd) && !s.isEmpty() && (s.front() != quote || s.back() != quote))
    return s;
  return result;
}

QString StringReplace(const QString &s, const QString &oldPattern, const QString &newPattern,
                      TReplaceFlags flags) {
  // An empty pattern would be found at every position without moving from, and rfReplaceAll would
  // never finish.
  if (oldPattern.isEmpty())
    return s;
  const Qt::CaseSensitivity cs = (flags & rfIgnoreCase) ? Qt::CaseInsensitive : Qt::CaseSensitive;
  QString result;
  qsizetype from = 0;
  for (;;) {
    const qsizetype found = s.indexOf(oldPattern, from, cs);
    if (found < 0)
      break;
    result += QStringView(s).mid(from, found - from);
    result += newPattern;
    // Continues behind the match in s, so inserted text is not searched again: replacing all "aa"
    // by "a" in "aaa" gives "aa".
    from = found + oldPattern.size();
    if (!(flags & rfReplaceAll))
      break;
  }
  result += QStringView(s).mid(from);
  return result;
}

int Pos(const QString &substr, const QString &s) {
  if (substr.isEmpty())
    return 0;
  return int(s.indexOf(substr)) + 1;
}

QString Copy(const QString &s, int index, int count) {
  const qsizetype start = index < 1 ? 0 : qsizetype(index) - 1;
  if (start >= s.size() || count <= 0)
    return QString();
  // Copy("hello", 4, 10) has start 3 and takes min(10, 2) units, "lo".
  return s.mid(start, std::min<qsizetype>(count, s.size() - start));
}

QString StringOfChar(QChar ch, int count) { return count > 0 ? QString(count, ch) : QString(); }

bool IsValidIdent(const QString &s) {
  static constexpr auto identChars = [] {
    std::array<bool, 128> chars{};
    for (int c = 0; c < 128; ++c)
      chars[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    return chars;
  }();
  if (s.isEmpty() || !IsIdentStart(s[0]))
    return false;
  const auto *p = reinterpret_cast<const char16_t *>(s.constData());
  const auto *const end = p + s.size();
  // Eight units at a time (names are checked on every rename): a digit, '_', or
  // a letter, which setting bit 5 makes lower case and leaves a letter.
  using Units = std::uint16_t __attribute__((vector_size(16)));
  for (; end - p >= 8; p += 8) {
    Units units;
    std::memcpy(&units, p, sizeof units);
    // The subtractions wrap in 16 bits, so '/' minus '0' is 65535 and fails the < 10 test; one
    // comparison thus checks both ends of a range. Passing lanes become all ones.
    const auto ok = (units - u'0' < 10) | ((units | 0x20) - u'a' < 26) | (units == u'_');
    std::uint64_t halves[2];
    std::memcpy(halves, &ok, sizeof halves);
    if (~(halves[0] & halves[1]))
      return false;
  }
  // Checks the zero to seven units left over. The >= 128 test must come first, as it keeps the
  // table index in range.
  for (; p != end; ++p)
    if (*p >= 128 || !identChars[*p])
      return false;
  return true;
}
