/*
 * Runs a dialog on a query's SQL text. The session supplies the lines the memo starts with, the
 * memo holds the edits, and hiding the dialog hands its lines back to the session together with
 * the outcome. The parameters button writes the unfinished text to the query in between, so the
 * session has to be ended on cancel as well as on OK.
 */
#include "objects_ui/db/sql_editor_form.h"

#include "designer_ui/code/syntax_memo.h"
#include "designer_ui/dialogs/dialog_placement.h"
#include "engine_ui/dialogs/dialog_parts.h"
#include "objects/db/custom_db.h"
#include "objects_ui/db/params_editor_form.h"
#include "report/document/custom_designer.h"

#include <QShortcut>
#include <QToolBar>
#include <QVBoxLayout>

namespace qlx::objects_ui {

TqlxSyntaxMemo *NewSQLMemo(QWidget *parent) {
  auto *memo = new TqlxSyntaxMemo(parent);
  memo->SetSyntaxLanguage("SQL");
  QPalette palette = memo->palette();
  // Areas painted in the window colour then match the text background.
  palette.setColor(QPalette::Window, palette.color(QPalette::Base));
  memo->setPalette(palette);
  memo->setFrameShape(QFrame::Panel);
  return memo;
}

void EditParamsOfLines(TqlxCustomQuery &query, const QStringList &lines, TqlxCustomDesigner *designer,
                       QWidget *parent) {
  // The lines go in first, since the parameter count tested next depends on them. They stay in the
  // query even when the parameters dialog is cancelled or not needed.
  AssignQueryLines(query, lines);
  if (query.Params()->Count() > 0 && EditQueryParams(*query.Params(), designer, parent))
    query.ApplyParams();
}

TqlxSQLEditorForm::TqlxSQLEditorForm(TqlxCustomQuery &query, TqlxCustomDesigner *designer, QWidget *parent)
    : QDialog(parent), query_(query), designer_(designer), session_(query) {
  setObjectName("TqlxSQLEditorForm");
  setWindowTitle(UIText("4900"));
  auto *tools = Named(new QToolBar(this), "ToolBar");
  QAction *params = tools->addAction(UIText("5714"), this, [this] { RunGuarded(*this, [this] { EditParams(); }); });
  params->setObjectName("ParamsB");
  tools->addSeparator();
  tools->addAction(UIText("2"), this, [this] { reject(); })->setObjectName("CancelB");
  tools->addAction(UIText("1"), this, [this] { accept(); })->setObjectName("OkB");
  memo_ = Named(NewSQLMemo(this), "SQLMemo");
  memo_->SetShowGutter(true);
  memo_->SetGutterWidth(20);
  memo_->AssignLines(session_.Lines());
  // Qt tells the main Return key from the keypad's Enter, so each gets its own shortcut.
  for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
    connect(new QShortcut(keys, this), &QShortcut::activated, this, &QDialog::accept);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(tools);
  layout->addWidget(memo_, 1);
  resize(432, 307);
  qlx::designer_ui::KeepDialogPlace(*this, designer ? designer->Report() : nullptr);
}

void TqlxSQLEditorForm::EditParams() { EditParamsOfLines(query_, memo_->Model().Lines(), designer_, this); }

void TqlxSQLEditorForm::hideEvent(QHideEvent *event) {
  // Each way of closing passes through here, and result() must be set by then. The flag keeps a
  // second hide event from ending the session again.
  if (!finished_) {
    finished_ = true;
    session_.Finish(result() == QDialog::Accepted, memo_->Model().Lines());
  }
  QDialog::hideEvent(event);
}

bool EditQuerySQL(TqlxCustomQuery &query, TqlxCustomDesigner *designer, QWidget *parent) {
  TqlxSQLEditorForm dialog(query, designer, parent);
  return dialog.exec() == QDialog::Accepted;
}

} // namespace qlx::objects_ui
