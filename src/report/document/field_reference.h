// Data fields as expressions name them: `Alias."Field"`.
#pragma once

#include <QStringView>

// Where `."` first stands in the text (the dot after the data set's alias), or
// -1. Asked on every evaluation of an expression, so kept to a plain scan.
inline qsizetype DataFieldDot(QStringView text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i)
    if (text[i] == u'.' && text[i + 1] == u'"')
      return i;
  return -1;
}
