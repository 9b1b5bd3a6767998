// The platform's string helpers on wide text: case mapping, comparison, trimming,
// quoting, replacing and 1-based substring access.
#pragma once

#include <QString>

// Case mapping by Unicode simple (one-to-one) rules; the length never changes.
QString AnsiUpperCase(const QString &s);
QString AnsiLowerCase(const QString &s);
// Case mapping of the ASCII letters a-z / A-Z only.
QString UpperCase(const QString &s);
QString LowerCase(const QString &s);

// Linguistic comparison (root collation order); < 0, 0 or > 0. AnsiCompareText
// ignores case and answers 0 exactly when the texts are equal after simple case
// folding; AnsiCompareStr answers 0 only for identical texts. Both give a total
// order, so sorted lists can binary-search with them.
int AnsiCompareText(const QString &s1, const QString &s2);
int AnsiCompareStr(const QString &s1, const QString &s2);
// Ordinal comparison by UTF-16 code units; CompareText folds only ASCII letters.
// The result is the difference of the first differing units, else of the lengths.
int CompareText(const QString &s1, const QString &s2);
int CompareStr(const QString &s1, const QString &s2);
bool SameText(const QString &s1, const QString &s2);
bool AnsiSameText(const QString &s1, const QString &s2);

// A text as a hash key that ignores the case of ASCII letters (as UpperCase and
// SameText do), hashed and compared without making an upper-case copy: name
// lookups run for every object and attribute a template holds.
// The key keeps its hash, so comparisons reject most other keys at once and a
// growing table does not hash its keys again.
struct TNameKey {
  TNameKey(QString name);
  // A key that refers to name's characters without sharing its data (no
  // reference count to touch): for lookups only, while name lives; a table
  // must never keep it.
  static TNameKey Borrowed(const QString &name);
  QString text;
  size_t hash;
};
bool operator==(const TNameKey &a, const TNameKey &b) noexcept;
size_t qHash(const TNameKey &key, size_t seed = 0) noexcept;
// The hash a TNameKey of name keeps.
size_t FoldedHash(const QString &name);

// Remove the characters <= ' ' (controls and blanks) at the ends.
QString Trim(const QString &s);
QString TrimLeft(const QString &s);
QString TrimRight(const QString &s);

// s in single quotes with embedded single quotes doubled.
QString QuotedStr(const QString &s);
// s in quote characters with embedded quote characters doubled.
QString AnsiQuotedStr(const QString &s, QChar quote);
// Reads a quoted text from the start of text[pos...]: doubled quotes become one,
// reading stops after the closing quote; without a closing quote the rest of the
// text is taken. Returns an empty text and leaves pos alone when text[pos] is not
// the quote. pos is 0-based and is left after what was read.
QString AnsiExtractQuotedStr(const QString &text, qsizetype &pos, QChar quote);
// The quoted text at the start of s, unquoted (text after its closing quote is
// dropped); s itself when it does not start with the quote, or when nothing follows
// the quoted part or it is empty and s does not also end with the quote.
QString AnsiDequotedStr(const QString &s, QChar quote);

enum TReplaceFlag : unsigned { rfReplaceAll = 1, rfIgnoreCase = 2 };
using TReplaceFlags = unsigned;
// Replaces the first (or, with rfReplaceAll, every) occurrence of oldPattern;
// rfIgnoreCase matches by simple case folding. An empty oldPattern replaces nothing.
QString StringReplace(const QString &s, const QString &oldPattern, const QString &newPattern,
                      TReplaceFlags flags);

// 1-based position of substr in s; 0 when absent or when substr is empty.
int Pos(const QString &substr, const QString &s);
// count characters from the 1-based index; an index below 1 counts as 1, an index
// past the end or a count <= 0 gives an empty text, the count is clamped to the end.
QString Copy(const QString &s, int index, int count);
// count copies of ch; empty for count <= 0.
QString StringOfChar(QChar ch, int count);
// True for a letter or '_' followed by letters, digits or '_' (ASCII only).
bool IsValidIdent(const QString &s);
