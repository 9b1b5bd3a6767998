// The connection wizard's dialog ("Connection Wizard"): one tab per page, of
// which only the current one shows. The connection page picks the connection
// type, the database (its "..." button opens the connection's own editor) and
// the login; the table page the table class, table name and filter; the query
// page the query class and its SQL text with the parameters button. The
// decisions are TqlxConnectionWizardModel's.
#pragma once

#include "designer/dialogs/db/connection_wizard_model.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class TqlxSyntaxMemo;

namespace qlx::objects_ui {

class TqlxConnectionWizardForm : public QDialog {
public:
  TqlxConnectionWizardForm(TqlxConnectionWizardModel &model, TqlxCustomDesigner *designer, QWidget *parent);
  QTabWidget *Tabs() const { return tabs_; }
  // The OK button: false when the dialog went back to a pending page.
  bool Confirm();

protected:
  void hideEvent(QHideEvent *event) override;

private:
  QWidget *ConnectionPage();
  QWidget *TablePage();
  QWidget *QueryPage();
  // A choice in the class list goes to the model, which the dialog then shows.
  void FollowChoice(QComboBox *box, void (TqlxConnectionWizardModel::*choose)(int));
  // Shows the model's page and values.
  void Load();
  // The widgets' values into the model.
  void Store();

  TqlxConnectionWizardModel &model_;
  TqlxCustomDesigner *designer_;
  QTabWidget *tabs_ = nullptr;
  QComboBox *connectionType_ = nullptr, *tableClass_ = nullptr, *queryClass_ = nullptr, *tableName_ = nullptr;
  QLineEdit *database_ = nullptr, *login_ = nullptr, *password_ = nullptr, *filter_ = nullptr;
  QRadioButton *promptLogin_ = nullptr, *useLogin_ = nullptr;
  QCheckBox *filtered_ = nullptr;
  TqlxSyntaxMemo *sql_ = nullptr;
  // While the widgets are made or show the model, their signals change nothing.
  bool loading_ = true;
  bool finished_ = false;
};

// Shows the dialog on the model's page; true when it closed with OK.
bool RunConnectionWizard(TqlxConnectionWizardModel &model, TqlxCustomDesigner *designer, QWidget *parent);

} // namespace qlx::objects_ui
