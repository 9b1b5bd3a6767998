// The code editor's completion list: a borderless popup under the caret that
// draws each entry as its kind word, its name in bold and the rest; Enter or a
// double click chooses, Escape closes.
#pragma once

#include "designer/code/code_completion.h"

#include <QFrame>
#include <functional>
#include <vector>

class QListWidget;

class TqlxCompletionPopup : public QFrame {
public:
  TqlxCompletionPopup(const std::vector<qlx::designer::TqlxCompletionItem> &items, QWidget *parent);

  QListWidget *List() const { return list_; }
  // Called with the chosen entry's text; the popup closes itself.
  std::function<void(const QString &entry)> OnChoose;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void Choose();
  QListWidget *list_;
};
