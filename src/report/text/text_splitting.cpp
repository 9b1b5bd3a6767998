// Splitting and character substitution for report texts.
#include "report/text/text_splitting.h"

#include "platform/rtl/string_lists.h"

void SplitString(const QString &text, TStrings &list, QChar delimiter) {
  list.Clear();
  qsizetype pos = 0;
  while (pos < text.size()) {
    qsizetype next = text.indexOf(delimiter, pos);
    if (next < 0)
      next = text.size();
    list.Add(text.mid(pos, next - pos));
    pos = next + 1;
  }
}

QString SubstituteChar(const QString &text, QChar from, QChar to) {
  QString result = text;
  result.replace(from, to);
  return result;
}

QString SlashesToBackslashes(const QString &text) { return SubstituteChar(text, '/', '\\'); }
