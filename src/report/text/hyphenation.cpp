// Russian hyphenation by letter classes.
#include "report/text/hyphenation.h"

#include "platform/rtl/string_utils.h"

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

bool HasVowel(QStringView part) {
  for (QChar c : part)
    if (IsVowel(c))
      return true;
  return false;
}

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

} // namespace

std::vector<int> HyphenateWord(const QString &word) {
  std::vector<int> breaks;
  int n = int(word.size());
  if (n <= 3)
    return breaks;
  for (int k = 1; k < n; ++k) {
    if (!IsCandidate(word, k))
      continue;
    QStringView before = QStringView(word).left(k);
    QStringView after = QStringView(word).mid(k);
    if (before.size() >= 2 && after.size() >= 2 && HasVowel(before) && HasVowel(after))
      breaks.push_back(k);
  }
  return breaks;
}

int HyphenatePart(const QString &text, int wordStart, int overflow) {
  int n = int(text.size());
  if (wordStart < 0 || wordStart >= n || overflow <= wordStart)
    return 0;
  int end = std::min(overflow, n);
  while (end < n && !IsWordEnd(text[end]))
    ++end;
  QString word = AnsiUpperCase(text.mid(wordStart, end - wordStart));
  int best = 0;
  for (int k : HyphenateWord(word))
    if (k < overflow - wordStart)
      best = k;
  return best;
}
