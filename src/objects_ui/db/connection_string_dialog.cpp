/*
 * Splits a connection string into one edit per field, shows the rows the chosen provider uses and
 * builds a string again from the edits. Fields reads the widgets afresh at each call, and
 * ConnectionString combines its result with the string the dialog was opened on. Test and the
 * final result both take that path, so what was tested is what OK returns if nothing is edited in
 * between.
 */
#include "objects_ui/db/connection_string_dialog.h"

#include "engine_ui/dialogs/dialog_parts.h"
#include "platform/forms/ui_services.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qlx::objects_ui {

TqlxConnectionStringDialog::TqlxConnectionStringDialog(const QString &connectionString, QWidget *parent)
    : QDialog(parent), original_(connectionString) {
  setObjectName("TqlxConnectionStringDialog");
  setWindowTitle("Connection String");
  const TqlxConnectionFields fields = ConnectionFieldsOf(connectionString);
  provider_ = Named(new QComboBox(this), "ProviderCB");
  provider_->addItems({"SQLite", "PostgreSQL", "ODBC"});
  // The item order above must follow the values of TqlxConnectionProvider: the index is cast from
  // the enum here and back to it in Fields and ShowProviderFields.
  provider_->setCurrentIndex(int(fields.Provider));
  const auto edit = [this](const QString &text, const char *name) {
    return Named(new QLineEdit(text, this), name);
  };
  database_ = edit(fields.Database, "DatabaseE");
  host_ = edit(fields.Host, "HostE");
  port_ = edit(fields.Port, "PortE");
  dsn_ = edit(fields.DataSourceName, "DSNE");
  driver_ = edit(fields.Driver, "DriverE");
  user_ = edit(fields.User, "UserE");
  password_ = edit(fields.Password, "PasswordE");
  password_->setEchoMode(QLineEdit::Password);
  auto *browse = Named(new QToolButton(this), "BrowseB");
  browse->setText("...");
  connect(browse, &QToolButton::clicked, this, [this] {
    const QString file = QFileDialog::getOpenFileName(this, QString(), database_->text());
    // A cancelled file dialog gives an empty name, and the path already there stays.
    if (!file.isEmpty())
      database_->setText(file);
  });
  databaseRow_ = new QWidget(this);
  auto *databaseLine = new QHBoxLayout(databaseRow_);
  databaseLine->setContentsMargins(0, 0, 0, 0);
  databaseLine->addWidget(database_, 1);
  // The layout makes databaseRow_ the parent of the button, which is where ShowProviderFields
  // looks it up by name.
  databaseLine->addWidget(browse);

  form_ = new QFormLayout;
  form_->addRow("Provider:", provider_);
  form_->addRow("Data source name:", dsn_);
  form_->addRow("Driver:", driver_);
  form_->addRow("Server:", host_);
  form_->addRow("Port:", port_);
  form_->addRow("Database:", databaseRow_);
  form_->addRow("User name:", user_);
  form_->addRow("Password:", password_);
  connect(provider_, &QComboBox::currentIndexChanged, this, [this] { ShowProviderFields(); });

  auto *test = Named(new QPushButton("Test", this), "TestB");
  connect(test, &QPushButton::clicked, this, [this] { Test(); });
  auto *buttons = OkCancelRow(*this, "OkB", [this] { accept(); });
  buttons->insertWidget(0, test);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(form_);
  layout->addStretch(1);
  layout->addLayout(buttons);
  // The provider was set before its signal was connected, so the first call is made by hand. It
  // comes before resize so that the height is worked out with the unused rows hidden.
  ShowProviderFields();
  resize(420, sizeHint().height());
}

// Takes only the fields the provider uses. With port 5432 typed for PostgreSQL and the box then
// switched to SQLite, Port comes back empty, but the hidden edit keeps its text and 5432 counts
// again after switching back.
TqlxConnectionFields TqlxConnectionStringDialog::Fields() const {
  TqlxConnectionFields fields;
  fields.Provider = TqlxConnectionProvider(provider_->currentIndex());
  fields.Database = database_->text();
  fields.User = user_->text();
  fields.Password = password_->text();
  if (fields.Provider == TqlxConnectionProvider::PostgreSQL) {
    fields.Host = host_->text();
    fields.Port = port_->text();
  } else if (fields.Provider == TqlxConnectionProvider::ODBC) {
    fields.DataSourceName = dsn_->text();
    fields.Driver = driver_->text();
  }
  return fields;
}

void TqlxConnectionStringDialog::ShowProviderFields() {
  const auto provider = TqlxConnectionProvider(provider_->currentIndex());
  const bool server = provider == TqlxConnectionProvider::PostgreSQL;
  const bool odbc = provider == TqlxConnectionProvider::ODBC;
  form_->setRowVisible(host_, server);
  form_->setRowVisible(port_, server);
  form_->setRowVisible(dsn_, odbc);
  form_->setRowVisible(driver_, odbc);
  // Only a file is looked for on this computer.
  databaseRow_->findChild<QToolButton *>("BrowseB")->setVisible(provider == TqlxConnectionProvider::SQLite);
}

// Tries the string as the edits stand now, before any OK. An empty error text means that the
// connection worked.
void TqlxConnectionStringDialog::Test() {
  const QString error = TestConnectionString(ConnectionString());
  if (error.isEmpty())
    UIServices().MessageBox("Test connection succeeded.", windowTitle(), MB_OK | MB_ICONINFORMATION);
  else
    UIServices().MessageBox(error, windowTitle(), MB_OK | MB_ICONERROR);
}

// An empty result also stands for Cancel, so callers must check for it before they replace their
// own string.
QString EditConnectionString(const QString &connectionString, QWidget *parent) {
  TqlxConnectionStringDialog dialog(connectionString, parent);
  return dialog.exec() == QDialog::Accepted ? dialog.ConnectionString() : QString();
}

} // namespace qlx::objects_ui
