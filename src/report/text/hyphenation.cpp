// Russian hyphenation by letter classes.
#include "report/text/hyphenation.h"

#include "platform/rtl/string_utils.h"

#include <algorithm>

namespace {

bool IsVowel(QChar c) {
  static const QString vowels = QStringLiteral(u"АЕЁИОУЫЭЮЯ");
  return vowels.contains(c);
}

bool IsConsonant(QChar c) {
  static const QString consonants = QStringLiteral(u"БВГДЖЗЙКЛМНПРСТФХЦЧШЩЬЪ");
  return consonants.contains(c);
}

bool IsSign(QChar c) { return c == u'Ь' || c == u'Ъ'; }

// Letters read past the overflowing character: enough for the letter classes
// around the last usable break and, in any real word, for a vowel after it.
constexpr int Lookahead = 32;

// A break after letter k (1-based) by the letter classes alone.
bool IsCandidate(const QString &word, int k) {
  int n = int(word.size());
  QChar letter = word[k - 1];
  bool hasNext = k < n;
  if (IsConsonant(letter))
    return !hasNext || (!IsVowel(word[k]) && !IsSign(word[k]));
  if (!IsVowel(letter))
    return false;
  if (hasNext && word[k] == u'Й')
    return false;
  // A doubled consonant before a vowel stays together with the first vowel's syllable.
  bool doubled = k + 2 < n && word[k] == word[k + 1] && IsConsonant(word[k]) && IsVowel(word[k + 2]);
  return !doubled;
}

bool IsWordEnd(QChar c) { return c == ' ' || c == '.' || c == ',' || c == '-' || c == ';'; }

// A combining mark (a stress mark, say) or the second half of a surrogate pair
// belongs to the character before it: a break before it would cut that in two.
bool ContinuesCharacter(QChar c) { return c.isMark() || c.isLowSurrogate(); }

} // namespace

std::vector<int> HyphenateWord(const QString &word) {
  std::vector<int> breaks;
  int n = int(word.size());
  if (n <= 3)
    return breaks;
  int firstVowel = n, lastVowel = -1;
  for (int i = 0; i < n; ++i) {
    if (IsVowel(word[i])) {
      firstVowel = std::min(firstVowel, i);
      lastVowel = i;
    }
  }
  // Both parts at least 2 letters long, each holding a vowel.
  for (int k = std::max(2, firstVowel + 1); k <= std::min(n - 2, lastVowel); ++k)
    if (IsCandidate(word, k))
      breaks.push_back(k);
  return breaks;
}

int HyphenatePart(const QString &text, int wordStart, int overflow) {
  int n = int(text.size());
  if (wordStart < 0 || wordStart >= n || overflow <= wordStart)
    return 0;
  // A break is only taken before the overflow, so a long word (a code, a URL)
  // is read just past it: hyphenating the whole word for every line it spans
  // would make wrapping it quadratic.
  int limit = int(std::min<qsizetype>(n, qsizetype(overflow) + Lookahead));
  int end = std::min(overflow, n);
  while (end < limit && !IsWordEnd(text[end]))
    ++end;
  QString word = AnsiUpperCase(text.mid(wordStart, end - wordStart));
  int best = 0;
  for (int k : HyphenateWord(word))
    if (k < overflow - wordStart && !ContinuesCharacter(text[wordStart + k]))
      best = k;
  return best;
}
