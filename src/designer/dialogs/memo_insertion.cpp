/*
 * Prepares text for the memo editor: wraps an expression in delimiters, or moves the caret before
 * InsertAtSelection places a tag.
 */
#include "designer/dialogs/memo_insertion.h"

QString DelimitedExpression(const QString &expression, const QString &delimiters) {
  const int comma = int(delimiters.indexOf(','));
  const QString open = comma < 0 ? delimiters : delimiters.left(comma);
  const QString close = comma < 0 ? QString() : delimiters.mid(comma + 1);
  // Blanks and line breaks around it (the expression box's Enter) are no part of it.
  QString inner = expression.trimmed();
  if (inner.isEmpty())
    return {};
  // "<A>+<B>" has two "<" and stays whole; stripping its ends would leave "A>+<B".
  if (inner.startsWith('<') && inner.endsWith('>') && inner.count('<') == 1)
    inner = inner.mid(1, inner.size() - 2);
  return open + inner + close;
}

void InsertFormattingTag(TqlxTextSelection &edit, const QString &tag) {
  if (edit.Start > 0 && edit.Start <= edit.Text.size() && edit.Text[edit.Start - 1] == ']') {
    --edit.Start;
    // Having stepped back, a selection would now begin with the "]" and the tag would replace it.
    edit.Length = 0;
  }
  InsertAtSelection(edit, tag);
}
