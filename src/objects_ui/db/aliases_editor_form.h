// The aliases dialog ("Edit Aliases"): a database data set's user name and
// its fields, each under the name templates use and shown or hidden; Reset
// lists every field under its own name, Update (F5) adds the fields the data
// set gained and keeps the names given. The decisions are TqlxFieldAliasesModel's.
#pragma once

#include "designer/dialogs/db/field_aliases_model.h"

#include <QDialog>

class QLineEdit;
class QTreeWidget;
class TqlxReport;

namespace qlx::objects_ui {

class TqlxAliasesEditorForm : public QDialog {
public:
  TqlxAliasesEditorForm(TqlxCustomDBDataSet &dataSet, TqlxReport *report, QWidget *parent);
  QTreeWidget *List() const { return list_; }
  void Reset();
  void Update();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void Fill();
  void Confirm();

  TqlxFieldAliasesModel model_;
  QLineEdit *alias_ = nullptr;
  QTreeWidget *list_ = nullptr;
  bool filling_ = false;
};

// True on OK: the data set then has the user name and aliases of the dialog.
bool EditFieldAliases(TqlxCustomDBDataSet &dataSet, TqlxReport *report, QWidget *parent);

} // namespace qlx::objects_ui
