// The SQL editor of a query: a code editor with SQL colours, the parameters
// button (the text so far goes to the query, whose parameters then open in
// the parameters dialog), Cancel and OK; Ctrl+Enter confirms, Esc cancels.
// Cancel puts the query's text, parameters and schema back.
#pragma once

#include "designer/dialogs/db/sql_edit_session.h"

#include <QDialog>

class TqlxCustomDesigner;
class TqlxCustomQuery;
class TqlxSyntaxMemo;

namespace qlx::objects_ui {

class TqlxSQLEditorForm : public QDialog {
public:
  TqlxSQLEditorForm(TqlxCustomQuery &query, TqlxCustomDesigner *designer, QWidget *parent);
  TqlxSyntaxMemo *Memo() const { return memo_; }
  // The parameters button.
  void EditParams();

protected:
  void hideEvent(QHideEvent *event) override;

private:
  TqlxCustomQuery &query_;
  TqlxCustomDesigner *designer_;
  TqlxSQLEditSession session_;
  TqlxSyntaxMemo *memo_ = nullptr;
  bool finished_ = false;
};

// True on OK: the query then has the edited text.
bool EditQuerySQL(TqlxCustomQuery &query, TqlxCustomDesigner *designer, QWidget *parent);

// Gives the query lines (its parameters follow them); when it then has
// parameters, runs the parameters dialog on them and applies them on OK.
void EditParamsOfLines(TqlxCustomQuery &query, const QStringList &lines, TqlxCustomDesigner *designer,
                       QWidget *parent);

// The SQL code editor the query dialogs share: SQL colours, window colour.
TqlxSyntaxMemo *NewSQLMemo(QWidget *parent);

} // namespace qlx::objects_ui
