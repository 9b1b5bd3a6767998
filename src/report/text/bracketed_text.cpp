// Bracket matching for expressions inside texts, shared by the 8-bit and the
// wide form through one scanner.
#include "report/text/bracketed_text.h"

#include "platform/rtl/code_pages.h"

#include <algorithm>

namespace {

bool StartsAt(const AnsiString &text, int pos, const AnsiString &part) {
  return text.compare(size_t(pos), part.size(), part) == 0;
}

bool StartsAt(const QString &text, int pos, const QString &part) {
  return QStringView(text).mid(pos).startsWith(part);
}

QString Middle(const QString &text, int from, int count) { return text.mid(from, count); }

AnsiString Middle(const AnsiString &text, int from, int count) {
  return from >= int(text.size()) ? AnsiString() : text.substr(size_t(from), size_t(count));
}

// charLength(text, pos) gives how many units the character at pos takes.
template <class Text, class CharLength>
Text ScanBracketed(const Text &text, const Text &open, const Text &close, int &start, int &end,
                   CharLength charLength) {
  end = start;
  const int length = int(text.size());
  if (start < 0 || start >= length || open.size() == 0 || close.size() == 0)
    return Text();
  int depth = 0;
  bool inDouble = false;
  bool inSingle = false;
  int openedAt = start;
  int pos = start;
  for (;;) {
    const int step = charLength(text, pos);
    if (step == 1) {
      if (!inDouble && !inSingle) {
        if (StartsAt(text, pos, open)) {
          if (depth == 0)
            openedAt = pos;
          ++depth;
        } else if (StartsAt(text, pos, close)) {
          --depth;
        }
      }
      if (text[pos] == '"' && !inSingle)
        inDouble = !inDouble;
      else if (text[pos] == '\'' && !inDouble)
        inSingle = !inSingle;
    }
    // Depth is 0 or less when the matching bracket was just found, or when start held no opening
    // bracket. The second test stops at the last character, so pos stays inside the text. For
    // "[a[b]c]" depth becomes 1, 2, 1 and 0 at positions 0, 2, 4 and 6, giving "a[b]c" with end 6.
    if (depth <= 0 || pos + step >= length)
      break;
    pos += step;
  }
  if (pos == start && depth <= 0)
    return Text();
  start = openedAt;
  const int from = openedAt + int(open.size());
  if (depth > 0) {
    end = length - 1;
    return Middle(text, from, length - from);
  }
  end = pos + int(close.size()) - 1;
  // The scan moves one character at a time even over a longer bracket, so a closing match can
  // start inside the opening one: with "<%" and "%", the text "<%a" closes at 1 while from is 2. A
  // negative count would take the rest of the text, so it is held at 0.
  return Middle(text, from, std::max(pos - from, 0));
}

} // namespace

AnsiString GetBracketedText(const AnsiString &text, const AnsiString &openBracket,
                            const AnsiString &closeBracket, int &start, int &end) {
  return ScanBracketed(text, openBracket, closeBracket, start, end, [](const AnsiString &s, int pos) {
    bool lead = IsDBCSLeadByte(static_cast<unsigned char>(s[size_t(pos)]));
    // A lead byte that ends the text has no trail byte and counts as one unit.
    return lead && pos + 1 < int(s.size()) ? 2 : 1;
  });
}

QString GetBracketedText(const QString &text, const QString &openBracket, const QString &closeBracket,
                         int &start, int &end) {
  return ScanBracketed(text, openBracket, closeBracket, start, end, [](const QString &, int) { return 1; });
}

bool IsClosedBracket(int start, int end, const QString &open, const QString &expression, const QString &close) {
  // For "[ab]" at 0 the sum is 0 + 1 + 2 + 1 - 1 = 3, which is its end; the unclosed "[ab" has end
  // 2 and fails.
  return start + open.size() + expression.size() + close.size() - 1 == end;
}
