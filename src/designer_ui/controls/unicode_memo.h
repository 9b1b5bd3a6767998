// TUnicodeMemo: the multi-line edit of report texts. Texts go in and out as
// wide strings with the report's CR LF line breaks; characters beyond the
// basic plane pass unchanged.
#pragma once

#include <QPlainTextEdit>

class TUnicodeMemo : public QPlainTextEdit {
public:
  explicit TUnicodeMemo(QWidget *parent = nullptr);
  // The text with CR LF between lines.
  QString GetWideText() const;
  // Sets the text (any of CR LF, CR or LF breaks lines) and notifies a change
  // only when it differs from the text shown.
  void SetWideText(const QString &text);
};
