// TqlxSearchDialog: the find and replace dialog of the code editor; the
// replace part is hidden unless asked for.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QWidget;

class TqlxSearchDialog : public QDialog {
public:
  explicit TqlxSearchDialog(QWidget *parent = nullptr);

  QLineEdit *SearchText() const { return searchText_; }
  QLineEdit *ReplaceText() const { return replaceText_; }
  QWidget *ReplacePanel() const { return replacePanel_; }
  QCheckBox *CaseSensitive() const { return caseSensitive_; }
  QCheckBox *SearchFromTop() const { return searchFromTop_; }

private:
  QLineEdit *searchText_;
  QLineEdit *replaceText_;
  QWidget *replacePanel_;
  QCheckBox *caseSensitive_;
  QCheckBox *searchFromTop_;
};
