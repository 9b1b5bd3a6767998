#include "designer_ui/controls/unicode_memo.h"

#include <QTextDocument>

namespace {

// The editor keeps LF alone between lines.
QString WithLineFeeds(QString text) {
  text.replace("\r\n", "\n");
  text.replace('\r', '\n');
  return text;
}

// The document's own text: toPlainText would turn non-breaking spaces into blanks.
QString ShownText(const QPlainTextEdit &edit) {
  return edit.document()->toRawText().replace(QChar::ParagraphSeparator, '\n');
}

} // namespace

TUnicodeMemo::TUnicodeMemo(QWidget *parent) : QPlainTextEdit(parent) {}

QString TUnicodeMemo::GetWideText() const { return ShownText(*this).replace('\n', "\r\n"); }

void TUnicodeMemo::SetWideText(const QString &text) {
  const QString shown = WithLineFeeds(text);
  if (shown == ShownText(*this))
    return;
  setPlainText(shown);
}
