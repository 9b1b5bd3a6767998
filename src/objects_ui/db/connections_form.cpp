/*
 * Lists the stored connections and lets the user add, edit, delete and test them.
 * TqlxConnEditorForm works on the rows of its model and rebuilds the list through Fill after each
 * change, while TqlxConnectionItemEdit edits a copy of one connection. List rows follow the
 * model's order, so the current item's position is the model's row number. Changes are written by
 * the model's Save, which only CloseSaving calls.
 */
#include "objects_ui/db/connections_form.h"

#include "designer_ui/dialogs/dialog_placement.h"
#include "engine_ui/dialogs/dialog_parts.h"
#include "objects_ui/db/connection_string_dialog.h"
#include "platform/forms/ui_services.h"
#include "report/resources/resources.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qlx::objects_ui {

TqlxConnectionItemEdit::TqlxConnectionItemEdit(QWidget *parent) : QDialog(parent) {
  setObjectName("TqlxConnectionItemEdit");
  setWindowTitle(UIText("5800"));
  name_ = Named(new QLineEdit(this), "NameE");
  connection_ = Named(new QLineEdit(this), "ConnE");
  auto *choose = Named(new QToolButton(this), "ConnB");
  choose->setText("...");
  connect(choose, &QToolButton::clicked, this, [this] {
    const QString text = EditConnectionString(connection_->text(), this);
    // An empty string means that the connection string dialog was cancelled, so the present text
    // is kept.
    if (!text.isEmpty())
      connection_->setText(text);
  });
  auto *scope = new QGroupBox("Connection type", this);
  system_ = Named(new QRadioButton("System connection", scope), "SystemRB");
  user_ = Named(new QRadioButton("User connection", scope), "UserRB");
  system_->setChecked(true);
  auto *scopeLayout = new QVBoxLayout(scope);
  scopeLayout->addWidget(system_);
  scopeLayout->addWidget(user_);
  auto *grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Connection name", this), 0, 0, 1, 2);
  grid->addWidget(name_, 1, 0, 1, 2);
  grid->addWidget(new QLabel("Connection string", this), 2, 0, 1, 2);
  grid->addWidget(connection_, 3, 0);
  grid->addWidget(choose, 3, 1);
  grid->addWidget(scope, 4, 0, 1, 2);
  grid->addLayout(OkCancelRow(*this, "OkB", [this] { accept(); }), 5, 0, 1, 2);
  resize(400, sizeHint().height());
}

TqlxStoredConnection TqlxConnectionItemEdit::Connection() const {
  // The two buttons exclude each other and one is checked from the start, so System not being
  // checked means User.
  return {name_->text(), system_->isChecked() ? TqlxConnectionScope::System : TqlxConnectionScope::User,
          connection_->text()};
}

void TqlxConnectionItemEdit::SetConnection(const TqlxStoredConnection &connection) {
  name_->setText(connection.Name);
  connection_->setText(connection.ConnectionString);
  // Qt does not let the checked button of an exclusive pair be switched off directly. For a user
  // connection this line therefore changes nothing, and it is the next one, checking user_, that
  // clears system_.
  system_->setChecked(connection.Scope == TqlxConnectionScope::System);
  user_->setChecked(connection.Scope == TqlxConnectionScope::User);
}

TqlxConnEditorForm::TqlxConnEditorForm(TqlxReport *report, QWidget *parent) : QDialog(parent) {
  setObjectName("TqlxConnEditorForm");
  setWindowTitle(UIText("5800"));
  list_ = Named(new QTreeWidget(this), "ConnLV");
  list_->setHeaderLabels({qlxResources().Get("cpName"), "Type", "Database"});
  list_->setRootIsDecorated(false);
  list_->setColumnWidth(0, 260);
  list_->setColumnWidth(1, 100);
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { EditSelected(); });
  // Makes a button that runs one of the form's methods through RunGuarded, so each command in the
  // column is wrapped the same way.
  const auto button = [this](const QString &caption, const char *name, void (TqlxConnEditorForm::*run)()) {
    auto *b = Named(new QPushButton(caption, this), name);
    connect(b, &QPushButton::clicked, this, [this, run] { RunGuarded(*this, [this, run] { (this->*run)(); }); });
    return b;
  };
  QPushButton *close = button(qlxResources().Get("clClose"), "CloseB", &TqlxConnEditorForm::CloseSaving);
  // Enter presses Close, and so saves, unless another button has the focus.
  close->setDefault(true);
  auto *buttons = new QVBoxLayout;
  buttons->addWidget(button(UIText("5801"), "NewB", &TqlxConnEditorForm::New));
  buttons->addWidget(button(UIText("5802"), "DeleteB", &TqlxConnEditorForm::DeleteSelected));
  buttons->addWidget(button(UIText("132"), "EditB", &TqlxConnEditorForm::EditSelected));
  buttons->addWidget(button("Test", "TestB", &TqlxConnEditorForm::TestSelected));
  buttons->addStretch(1);
  buttons->addWidget(close);
  auto *layout = new QHBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  resize(614, 241);
  Fill(-1);
  qlx::designer_ui::KeepDialogPlace(*this, report);
}

// Rebuilds the list in model order and makes row selected current; -1 selects none. The other
// methods rely on that order when they turn the current item into a row number.
void TqlxConnEditorForm::Fill(int selected) {
  list_->clear();
  for (const TqlxStoredConnection &row : model_.Rows())
    new QTreeWidgetItem(list_, {row.Name, ConnectionScopeName(row.Scope), TqlxConnectionsModel::Kind()});
  if (selected >= 0)
    list_->setCurrentItem(list_->topLevelItem(selected));
}

// Writes to connection only on OK; after Cancel the caller's value is unchanged and the result is
// false.
bool TqlxConnEditorForm::EditItem(TqlxStoredConnection &connection) {
  TqlxConnectionItemEdit dialog(this);
  dialog.SetConnection(connection);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  connection = dialog.Connection();
  return true;
}

void TqlxConnEditorForm::New() {
  TqlxStoredConnection connection{QString(), TqlxConnectionScope::System, QString()};
  // Add gives the number of the new row, which Fill then makes current. A cancelled dialog adds
  // nothing.
  if (EditItem(connection))
    Fill(model_.Add(connection));
}

void TqlxConnEditorForm::EditSelected() {
  const int row = list_->currentItem() ? list_->indexOfTopLevelItem(list_->currentItem()) : -1;
  if (row < 0)
    return;
  // A copy is edited, so Cancel leaves the model's row as it was. On OK it goes back to the same
  // place: an edited row 2 is still row 2 and is selected again.
  TqlxStoredConnection connection = model_.Rows()[size_t(row)];
  if (!EditItem(connection))
    return;
  model_.Replace(row, connection);
  Fill(row);
}

void TqlxConnEditorForm::DeleteSelected() {
  const int row = list_->currentItem() ? list_->indexOfTopLevelItem(list_->currentItem()) : -1;
  // The row test must come first: with no current item row is -1, and DeleteQuestion is then not
  // called. Any answer but Yes keeps the connection.
  if (row < 0 ||
      UIServices().MessageBox(model_.DeleteQuestion(row), windowTitle(), MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  model_.Delete(row);
  Fill(-1);
}

void TqlxConnEditorForm::TestSelected() {
  const int row = list_->currentItem() ? list_->indexOfTopLevelItem(list_->currentItem()) : -1;
  if (row < 0)
    return;
  // The string comes from the model's row, so an edit made in this dialog can be tested before it
  // is saved.
  const QString error = TestConnectionString(model_.Rows()[size_t(row)].ConnectionString);
  UIServices().MessageBox(error.isEmpty() ? QStringLiteral("Test connection succeeded.") : error, windowTitle(),
                          MB_OK | (error.isEmpty() ? MB_ICONINFORMATION : MB_ICONERROR));
}

void TqlxConnEditorForm::CloseSaving() {
  list_->setCurrentItem(nullptr);
  // Save comes before accept, so if it throws, the dialog is not accepted.
  model_.Save();
  accept();
}

// Esc saves as Close does; only the title bar's close button leaves without saving.
void TqlxConnEditorForm::keyPressEvent(QKeyEvent *event) {
  // QDialog's own handling of Esc would reject the dialog, so the key must not be passed on.
  if (event->key() == Qt::Key_Escape) {
    RunGuarded(*this, [this] { CloseSaving(); });
    return;
  }
  QDialog::keyPressEvent(event);
}

// CloseSaving is the form's one way to accept, so true means that Save has run; the title bar's
// close button gives false.
bool ShowConnectionsEditor(TqlxReport &report, QWidget *parent) {
  TqlxConnEditorForm dialog(&report, parent);
  return dialog.exec() == QDialog::Accepted;
}

} // namespace qlx::objects_ui
