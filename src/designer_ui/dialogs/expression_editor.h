// TqlxExprEditorForm: the expression editor. One report expression in the box
// at the bottom, the data tree above it; a double click on a tree item or an
// item dropped from the tree goes into the box at its selection.
#pragma once

#include <QDialog>
#include <optional>

class QPlainTextEdit;
class TqlxReport;

namespace qlx::designer_ui {

class TqlxDataTreeForm;

class TqlxExprEditorForm : public QDialog {
public:
  TqlxExprEditorForm(TqlxReport *report, QWidget *parent);
  QPlainTextEdit *ExprMemo() const { return exprMemo_; }
  TqlxDataTreeForm *DataTree() const { return dataTree_; }
  // The data tree's insert text for its selected item into the box.
  void InsertFromDataTree();

private:
  void InsertText(const QString &text);

  TqlxReport *report_;
  TqlxDataTreeForm *dataTree_ = nullptr;
  QPlainTextEdit *exprMemo_ = nullptr;
};

// Edits expression over the report's data tree; the box's text after OK,
// nothing after Cancel.
std::optional<QString> AskExpression(TqlxReport *report, const QString &expression, QWidget *parent);

} // namespace qlx::designer_ui
