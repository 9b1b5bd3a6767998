// TqlxNewItemForm: the new-item dialog over TqlxNewItems, with the tabs Items
// (the registered wizards) and Templates (the template folder's files and
// "Inherit the report"); and the about box of the Help menu.
#pragma once

#include "designer/wizards/new_item.h"

#include <QDialog>

class QCheckBox;
class QListWidget;
class QTabWidget;

namespace qlx::designer_ui {

class TqlxNewItemForm : public QDialog {
public:
  TqlxNewItemForm(const TqlxNewItems &items, QWidget *parent);
  // What is chosen now.
  TqlxNewItemChoice Choice() const;

  QTabWidget *Pages() const { return pages_; }

private:
  QTabWidget *pages_ = nullptr;
  QListWidget *items_ = nullptr, *templates_ = nullptr;
  QCheckBox *inherit_ = nullptr;
};

// Shows the dialog; after it has closed with OK the choice runs.
void ShowNewItemDialog(TqlxDesignerController &designer, TqlxReportCommands &commands, QWidget *parent);

// The about box: the program's name and version; Escape closes it.
void ShowAboutBox(QWidget *parent);

} // namespace qlx::designer_ui
