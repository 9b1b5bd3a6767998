// TqlxExpressionParts: the scan of a text object's expressions, made once per text.
#include "report/text/expression_parts.h"

#include "report/text/bracketed_text.h"

void SplitExpressionDelimiters(const QString &delimiters, QString &open, QString &close) {
  const qsizetype comma = delimiters.indexOf(',');
  open = delimiters.left(comma < 0 ? delimiters.size() : comma);
  close = comma < 0 ? QString() : delimiters.mid(comma + 1, 255);
}

std::shared_ptr<const TqlxExpressionParts> TqlxExpressionParts::Parse(const QString &text,
                                                                         const QString &delimiters) {
  auto parts = std::make_shared<TqlxExpressionParts>();
  parts->text_ = text;
  parts->delimiters_ = delimiters;
  QString open, close;
  SplitExpressionDelimiters(delimiters, open, close);
  // from: where the text not yet taken into a part starts.
  qsizetype from = 0;
  if (!open.isEmpty() && !close.isEmpty()) {
    qsizetype i = 0;
    while ((i = text.indexOf(open, i)) >= 0) {
      int start = int(i), end = int(i);
      QString expression = GetBracketedText(text, open, close, start, end);
      // An empty pair ("[]") stays as written and the scan goes on after it; an
      // unclosed bracket runs to the end of the text and ends the expansion.
      if (expression.isEmpty() && IsClosedBracket(start, end, open, expression, close)) {
        i = end + 1;
        continue;
      }
      if (expression.isEmpty())
        break;
      // Expanded step by step, the characters before `from` would be values by
      // the time this test is made.
      const qsizetype closeAt = end - close.size() + 1;
      if (closeAt < from && !parts->parts_.empty())
        return nullptr;
      if (!QStringView(text).mid(closeAt).startsWith(close))
        break;
      TPart part;
      part.before = text.mid(from, start - from);
      auto format = std::make_unique<TqlxFormat>();
      if (SplitInlineFormat(expression, *format))
        part.format = std::move(format);
      part.expression = std::move(expression);
      parts->parts_.push_back(std::move(part));
      from = end + 1;
      i = from;
    }
  }
  parts->rest_ = text.mid(from);
  return parts;
}
