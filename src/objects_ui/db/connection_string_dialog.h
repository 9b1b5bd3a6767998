// The connection-string dialog: the provider (SQLite, PostgreSQL or ODBC), the
// fields it takes and a Test button that opens a connection on the string.
// The decisions are the connection-string model's.
#pragma once

#include "designer/dialogs/db/connection_string_model.h"

#include <QDialog>

class QComboBox;
class QFormLayout;
class QLineEdit;

namespace qlx::objects_ui {

class TqlxConnectionStringDialog : public QDialog {
public:
  TqlxConnectionStringDialog(const QString &connectionString, QWidget *parent);
  QString ConnectionString() const { return ConnectionStringOf(Fields(), original_); }
  TqlxConnectionFields Fields() const;
  QComboBox *ProviderBox() const { return provider_; }
  // The Test button: a message says whether the string connects.
  void Test();

private:
  void ShowProviderFields();

  QString original_;
  QComboBox *provider_ = nullptr;
  QFormLayout *form_ = nullptr;
  QLineEdit *database_ = nullptr, *host_ = nullptr, *port_ = nullptr, *dsn_ = nullptr, *driver_ = nullptr,
            *user_ = nullptr, *password_ = nullptr;
  QWidget *databaseRow_ = nullptr;
};

// The edited string, empty when cancelled.
QString EditConnectionString(const QString &connectionString, QWidget *parent);

} // namespace qlx::objects_ui
