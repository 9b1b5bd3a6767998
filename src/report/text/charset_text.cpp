// Text narrowed to a font's character set and widened again, character by character.
#include "report/text/charset_text.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "report/text/charsets.h"

#include <QHash>

QString ThroughFontCharset(const QString &text, int charset) {
  int codePage = 0;
  try {
    codePage = CharsetToCodePage(charset);
  } catch (const Exception &) {
    return text;
  }
  if (!IsSupportedCodePage(codePage))
    return text;
  // Remembers the result for each distinct unit, so a repeated character is converted only once.
  QHash<char16_t, QChar> seen;
  QString result(text.size(), QChar(u'?'));
  for (qsizetype i = 0; i < text.size(); ++i) {
    char16_t unit = text[i].unicode();
    // Half of a pair cannot be converted alone; it keeps the "?" that result was filled with.
    if (QChar::isSurrogate(unit))
      continue;
    auto it = seen.constFind(unit);
    if (it == seen.constEnd()) {
      QString back = AnsiToWideCP(WideToAnsiCP(QString(QChar(unit)), codePage), codePage);
      // Anything but exactly one unit coming back becomes "?", which keeps output positions equal
      // to input positions.
      it = seen.insert(unit, back.size() == 1 ? back[0] : QChar(u'?'));
    }
    result[i] = *it;
  }
  return result;
}
