// TqlxExpressionParts: a text with expressions between delimiters taken apart
// once, so that a text object printed row after row does not scan its text and
// split its inline formats again for every row.
#pragma once

#include "report/text/text_format.h"

#include <QString>
#include <memory>
#include <vector>

class TqlxExpressionParts {
public:
  struct TPart {
    // The text before the expression, as written.
    QString before;
    // The expression without its inline format.
    QString expression;
    // The inline format; nullptr when the expression has none.
    std::unique_ptr<TqlxFormat> format;
  };

  // Takes text apart as text objects expand it: delimiters is "open,close";
  // expressions are found from left to right, each after the last one's closing
  // bracket, and an empty or unclosed expression ends the expansion, the rest
  // staying as written. nullptr when text cannot be taken apart ahead of its
  // values (an unclosed expression whose test for a closing bracket would reach
  // back into the value before it); the caller then expands it step by step.
  static std::shared_ptr<const TqlxExpressionParts> Parse(const QString &text, const QString &delimiters);

  // Whether these are the parts of this text with these delimiters.
  bool IsOf(const QString &text, const QString &delimiters) const {
    return text == text_ && delimiters == delimiters_;
  }
  const std::vector<TPart> &Parts() const { return parts_; }
  // The text after the last expression, as written.
  const QString &Rest() const { return rest_; }

private:
  QString text_, delimiters_;
  std::vector<TPart> parts_;
  QString rest_;
};

// The opening and closing brackets of a text object's "open,close" delimiters.
void SplitExpressionDelimiters(const QString &delimiters, QString &open, QString &close);
