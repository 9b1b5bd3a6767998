// TqlxSearchDialog: the find dialog of the preview and, with its replace
// field shown, the find-and-replace dialog of the designer's code editor. It
// opens with the text of the last search confirmed with OK.
#pragma once

#include "engine/dialogs/search_choices.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QLineEdit;

class TqlxSearchDialog : public QDialog {
public:
  explicit TqlxSearchDialog(QWidget *parent = nullptr, bool withReplace = false);

  // OK also makes the text the last search text.
  void accept() override;
  TqlxSearchChoices Choices() const;

protected:
  void showEvent(QShowEvent *event) override;

private:
  QLineEdit *text_;
  QLineEdit *replace_;
  QCheckBox *fromBeginning_;
  QCheckBox *caseSensitive_;
};

// The find dialog over the active window; none when cancelled. withReplace
// shows the replace field; fromBeginningEnabled false disables "Search from
// beginning" (a search outside the script code).
std::optional<TqlxSearchChoices> ShowSearchDialog(bool withReplace = false, bool fromBeginningEnabled = true);
