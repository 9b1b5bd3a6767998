/*
 * Runs the connection wizard as a view over a model the caller owns: the model decides which page
 * shows, and the dialog moves values between it and the widgets. Load copies model to widgets and
 * Store copies widgets to model. Actions that need the typed values call Store first, then the
 * model, then Load. The loading_ flag silences the class boxes while Load sets them. Hiding the
 * dialog tells the model once, through Finish, whether it was accepted.
 */
#include "objects_ui/db/connection_wizard_form.h"

#include "designer_ui/code/syntax_memo.h"
#include "designer_ui/dialogs/dialog_placement.h"
#include "engine_ui/dialogs/dialog_parts.h"
#include "objects/db/custom_db.h"
#include "objects_ui/db/sql_editor_form.h"
#include "report/document/custom_designer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace qlx::objects_ui {

namespace {

// Items keep the order of classes, so a box index is also the index the model's Choose methods
// receive.
QComboBox *ClassBox(const std::vector<TqlxWizardClass> &classes, QWidget *parent, const char *name) {
  auto *box = Named(new QComboBox(parent), name);
  for (const TqlxWizardClass &entry : classes)
    box->addItem(entry.Description);
  return box;
}

// These numbers must match the order of the addTab calls in the constructor; a page other than
// Table or Query falls to tab 0, the connection page.
int TabOf(TqlxWizardPage page) { return page == TqlxWizardPage::Table ? 1 : page == TqlxWizardPage::Query ? 2 : 0; }

} // namespace

TqlxConnectionWizardForm::TqlxConnectionWizardForm(TqlxConnectionWizardModel &model, TqlxCustomDesigner *designer,
                                                   QWidget *parent)
    : QDialog(parent), model_(model), designer_(designer) {
  setObjectName("TqlxConnectionWizardForm");
  setWindowTitle(UIText("5700"));
  tabs_ = Named(new QTabWidget(this), "PageControl");
  tabs_->addTab(ConnectionPage(), UIText("5701"));
  tabs_->addTab(TablePage(), UIText("5708"));
  tabs_->addTab(QueryPage(), UIText("5711"));
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(tabs_, 1);
  // When Confirm returns false the dialog stays open, on the page Load has just shown.
  layout->addLayout(OkCancelRow(*this, "OkB", [this] {
    if (Confirm())
      accept();
  }));
  resize(312, 340);
  // Show runs before the first Load so that the widgets start from what it leaves in the model.
  // That Load also clears loading_, which is true from the start, and from then on choices in the
  // class boxes reach the model.
  RunGuarded(*this, [this] { model_.Show(); });
  Load();
  qlx::designer_ui::KeepDialogPlace(*this, designer ? designer->Report() : nullptr);
}

// One handler serves the three class boxes; choose is the model method that takes the new index.
// Load follows because a choice can change other values on show, such as the table names.
void TqlxConnectionWizardForm::FollowChoice(QComboBox *box, void (TqlxConnectionWizardModel::*choose)(int)) {
  connect(box, &QComboBox::currentIndexChanged, this, [this, choose](int index) {
    if (loading_)
      return;
    RunGuarded(*this, [this, choose, index] { std::invoke(choose, model_, index); });
    Load();
  });
}

QWidget *TqlxConnectionWizardForm::ConnectionPage() {
  auto *page = new QWidget;
  connectionType_ = ClassBox(model_.ConnectionTypes(), page, "ConnTypeCB");
  connectionType_->setEnabled(model_.ConnectionTypeEnabled());
  FollowChoice(connectionType_, &TqlxConnectionWizardModel::ChooseConnectionType);
  database_ = Named(new QLineEdit(page), "DatabaseE");
  auto *choose = Named(new QToolButton(page), "ChooseB");
  choose->setText("...");
  connect(choose, &QToolButton::clicked, this, [this] {
    // Store hands the typed values to the model first; without it the Load below would put the
    // model's older ones over them.
    Store();
    RunGuarded(*this, [this] { model_.EditDatabaseName(); });
    Load();
    database_->setFocus();
  });
  auto *loginBox = new QGroupBox(page);
  // Both radio buttons have loginBox as parent, which makes them exclude each other; Store
  // therefore reads only this one.
  promptLogin_ = Named(new QRadioButton(UIText("5706"), loginBox), "PromptRB");
  useLogin_ = Named(new QRadioButton(UIText("5707"), loginBox), "LoginRB");
  login_ = Named(new QLineEdit(loginBox), "LoginE");
  password_ = Named(new QLineEdit(loginBox), "PasswordE");
  password_->setEchoMode(QLineEdit::Password);
  auto *loginGrid = new QGridLayout(loginBox);
  loginGrid->addWidget(promptLogin_, 0, 0, 1, 2);
  loginGrid->addWidget(useLogin_, 1, 0, 1, 2);
  loginGrid->addWidget(new QLabel(UIText("5704"), loginBox), 2, 0);
  loginGrid->addWidget(login_, 2, 1);
  loginGrid->addWidget(new QLabel(UIText("5705"), loginBox), 3, 0);
  loginGrid->addWidget(password_, 3, 1);
  auto *grid = new QGridLayout(page);
  grid->addWidget(new QLabel(UIText("5702"), page), 0, 0, 1, 2);
  grid->addWidget(connectionType_, 1, 0, 1, 2);
  grid->addWidget(new QLabel(UIText("5703"), page), 2, 0, 1, 2);
  grid->addWidget(database_, 3, 0);
  grid->addWidget(choose, 3, 1);
  grid->addWidget(loginBox, 4, 0, 1, 2);
  grid->setRowStretch(5, 1);
  return page;
}

QWidget *TqlxConnectionWizardForm::TablePage() {
  auto *page = new QWidget;
  tableClass_ = ClassBox(model_.TableClasses(), page, "TableTypeCB");
  FollowChoice(tableClass_, &TqlxConnectionWizardModel::ChooseTableClass);
  tableName_ = Named(new QComboBox(page), "TableNameCB");
  tableName_->setEditable(true);
  filtered_ = Named(new QCheckBox(UIText("5710"), page), "FilterCB");
  filter_ = Named(new QLineEdit(page), "FilterE");
  auto *grid = new QVBoxLayout(page);
  grid->addWidget(new QLabel(UIText("5702"), page));
  grid->addWidget(tableClass_);
  grid->addWidget(new QLabel(UIText("5709"), page));
  grid->addWidget(tableName_);
  grid->addWidget(filtered_);
  grid->addWidget(filter_);
  grid->addStretch(1);
  return page;
}

QWidget *TqlxConnectionWizardForm::QueryPage() {
  auto *page = new QWidget;
  queryClass_ = ClassBox(model_.QueryClasses(), page, "QueryTypeCB");
  FollowChoice(queryClass_, &TqlxConnectionWizardModel::ChooseQueryClass);
  auto *tools = Named(new QToolBar(page), "QueryToolBar");
  QAction *params = tools->addAction(UIText("5714"), this, [this] {
    // Without a query object the button does nothing. The parameters are edited against the memo's
    // present lines, which need not have been stored in the model yet.
    if (TqlxCustomQuery *query = model_.Query())
      RunGuarded(*this, [&] { EditParamsOfLines(*query, sql_->Model().Lines(), designer_, this); });
  });
  params->setObjectName("ParamsB");
  sql_ = Named(NewSQLMemo(page), "SQLMemo");
  sql_->SetShowGutter(false);
  sql_->setMinimumSize(265, 153);
  auto *grid = new QVBoxLayout(page);
  grid->addWidget(new QLabel(UIText("5702"), page));
  grid->addWidget(queryClass_);
  auto *sqlLine = new QHBoxLayout;
  sqlLine->addWidget(new QLabel(UIText("5712"), page), 1);
  sqlLine->addWidget(tools);
  grid->addLayout(sqlLine);
  grid->addWidget(sql_, 1);
  return page;
}

// Shows the model's page as the only visible tab and refreshes the connection values and class
// boxes. The filter, its check box and the SQL text are not set here: they go one way, from the
// widgets to the model in Store.
void TqlxConnectionWizardForm::Load() {
  loading_ = true;
  const int current = TabOf(model_.Page());
  for (int tab = 0; tab < tabs_->count(); ++tab)
    tabs_->setTabVisible(tab, tab == current);
  tabs_->setCurrentIndex(current);
  connectionType_->setCurrentIndex(model_.ConnectionType());
  database_->setText(model_.DatabaseName);
  promptLogin_->setChecked(model_.PromptLogin);
  useLogin_->setChecked(!model_.PromptLogin);
  login_->setText(model_.Login);
  password_->setText(model_.Password);
  tableClass_->setCurrentIndex(model_.TableClass());
  // Clearing the box also wipes its edit text, so the typed or chosen table name is saved and put
  // back, even if the new list does not contain it.
  const QString tableName = tableName_->currentText();
  tableName_->clear();
  tableName_->addItems(model_.TableNames());
  tableName_->setCurrentText(tableName);
  queryClass_->setCurrentIndex(model_.QueryClass());
  loading_ = false;
}

void TqlxConnectionWizardForm::Store() {
  model_.DatabaseName = database_->text();
  model_.PromptLogin = promptLogin_->isChecked();
  model_.Login = login_->text();
  model_.Password = password_->text();
  model_.TableName = tableName_->currentText();
  model_.Filter = filter_->text();
  model_.Filtered = filtered_->isChecked();
  model_.SQL = sql_->Model().Lines();
}

// Load runs whatever the outcome, since the model may have moved to another page; on false that is
// the page the user goes on with.
bool TqlxConnectionWizardForm::Confirm() {
  Store();
  const bool done = model_.Confirm();
  Load();
  return done;
}

void TqlxConnectionWizardForm::hideEvent(QHideEvent *event) {
  // A dialog can be hidden more than once, but Finish must run a single time. QDialog sets its
  // result before it hides, so result() already tells OK from the other ways out.
  if (!finished_) {
    finished_ = true;
    RunGuarded(*this, [this] { model_.Finish(result() == QDialog::Accepted); });
  }
  QDialog::hideEvent(event);
}

// Closing hides the dialog before exec returns, so the model has had its Finish call by the time
// the caller sees the result.
bool RunConnectionWizard(TqlxConnectionWizardModel &model, TqlxCustomDesigner *designer, QWidget *parent) {
  TqlxConnectionWizardForm dialog(model, designer, parent);
  return dialog.exec() == QDialog::Accepted;
}

} // namespace qlx::objects_ui
