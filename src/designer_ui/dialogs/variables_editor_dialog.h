// TqlxVarEditorForm: the variables editor (Report > Variables...): categories
// and variables as a tree over a private copy of the report's variables, the
// selected variable's expression, the data tree to insert names from, the
// list of all names in the lines editor, and .qd3 dictionaries.
#pragma once

#include "designer/dialogs/variables_editor_model.h"

#include <QDialog>

class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace qlx::designer_ui {

class TqlxDataTreeForm;

class TVariablesEditorDialog : public QDialog {
public:
  TVariablesEditorDialog(TqlxVariablesEditorModel &model, TqlxReport &report, QWidget *parent);
  // Stores a pending expression edit (OK, Save and List do this first).
  void StoreExpression();

protected:
  void keyPressEvent(QKeyEvent *event) override;

private:
  void BuildVarTree();
  // Text of the data tree into the expression box at its selection.
  void InsertText(const QString &text);
  void ShowExpression(QTreeWidgetItem *item);
  void Rename(QTreeWidgetItem *item);
  void AddCategory();
  void AddVariable();
  void DeleteSelected();
  void EditList();
  void Load();
  void Save();
  QTreeWidgetItem *Root() const;

  TqlxVariablesEditorModel &model_;
  TqlxReport &report_;
  QTreeWidget *tree_ = nullptr;
  QPlainTextEdit *expression_ = nullptr;
  TqlxDataTreeForm *dataTree_ = nullptr;
  // The variable whose expression the box shows; empty for none.
  QString shown_;
  bool updating_ = false;
};

// Edits the report's variables modally; true on OK (the report's variables then changed).
bool ShowVariablesEditor(TqlxReport &report, QWidget *parent);

} // namespace qlx::designer_ui
