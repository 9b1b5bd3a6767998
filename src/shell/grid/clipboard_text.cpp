// Writing and splitting the grid's clipboard text.
#include "shell/grid/clipboard_text.h"

// Writes grid values as quoted clipboard text and takes such text apart again in a single pass.
// AppendQuoted doubles the inner quotes and SplitClipboardText halves them, so a quoted value
// carries TABs and line breaks through unchanged.
void AppendQuoted(QString &text, const QString &value) {
  text += '"';
  if (value.contains('"'))
    text += QString(value).replace(QStringLiteral("\""), QStringLiteral("\"\""));
  else
    text += value;
  text += '"';
}

std::vector<QStringList> SplitClipboardText(const QString &text) {
  std::vector<QStringList> lines;
  QStringList values;
  QString value;
  const qsizetype n = text.size();
  qsizetype i = 0;
  bool lineOpen = false;
  auto endLine = [&] {
    values << value;
    value.clear();
    lines.push_back(std::move(values));
    values = {};
    lineOpen = false;
  };
  while (i < n) {
    lineOpen = true;
    const QChar c = text[i];
    // A quote opens a quoted value while nothing has been collected yet; in ab"c it is an ordinary
    // character.
    if (c == '"' && value.isEmpty()) {
      // A quoted value, up to its closing quote.
      ++i;
      while (i < n) {
        if (text[i] == '"') {
          if (i + 1 < n && text[i + 1] == '"') {
            value += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        value += text[i++];
      }
      continue;
    }
    if (c == '\t') {
      values << value;
      value.clear();
      ++i;
    } else if (c == '\r' || c == '\n') {
      i += c == '\r' && i + 1 < n && text[i + 1] == '\n' ? 2 : 1;
      endLine();
    } else {
      value += c;
      ++i;
    }
  }
  // A last line without a break is still owed here; empty text yields no line at all.
  if (lineOpen)
    endLine();
  return lines;
}
