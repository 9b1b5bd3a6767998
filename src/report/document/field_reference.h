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

// DataFieldDot of a text that is one field and nothing more: it ends with the
// field name's closing quote, and the name holds no other quote (in
// `A."x" * 2` or `A."x" + A."y"` the text is an expression of fields).
inline qsizetype LoneDataFieldDot(QStringView text) {
  const qsizetype at = DataFieldDot(text);
  if (at < 0 || text.size() < at + 3 || text.back() != u'"')
    return -1;
  for (qsizetype i = at + 2; i + 1 < text.size(); ++i)
    if (text[i] == u'"')
      return -1;
  return at;
}
