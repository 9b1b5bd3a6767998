// The one text search of the code page: the editor's Find and the designer's
// Find and Replace both go through it, so they agree on where a match is.
#pragma once

#include <QString>

namespace qlx::designer {

// The 0-based index of the first occurrence of what in text at or after from,
// exactly or (caseSensitive false) ignoring letter case; -1 when there is none
// or what is empty.
inline qsizetype FindTextFrom(const QString &text, const QString &what, bool caseSensitive, qsizetype from) {
  if (what.isEmpty() || from < 0)
    return -1;
  return text.indexOf(what, from, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

} // namespace qlx::designer
