#include "designer/dialogs/db/connection_string_model.h"

#include "platform/db/ado/ado_connection.h"
#include "platform/db/connection_string.h"
#include "platform/rtl/exceptions.h"

#include <vector>

namespace {

QString ValueOf(const std::vector<TConnectionStringItem> &items, std::initializer_list<const char *> keys) {
  for (const char *key : keys)
    if (const TConnectionStringItem *item = FindConnectionItem(items, QString::fromLatin1(key)))
      return item->value;
  return {};
}

} // namespace

TqlxConnectionFields ConnectionFieldsOf(const QString &text) {
  TqlxConnectionFields fields;
  std::vector<TConnectionStringItem> items;
  TSqlConnectionTarget target;
  try {
    items = ParseConnectionString(text);
    target = ResolveConnectionString(text);
  } catch (const Exception &) {
    return fields;
  }
  fields.User = ValueOf(items, {"User ID", "UID"});
  fields.Password = ValueOf(items, {"Password", "PWD"});
  switch (target.kind) {
  case sdkSQLite:
    fields.Database = ValueOf(items, {"Data Source", "Database"});
    break;
  case sdkPostgreSQL:
    fields.Provider = TqlxConnectionProvider::PostgreSQL;
    fields.Host = ValueOf(items, {"Data Source", "Host", "Server"});
    fields.Port = ValueOf(items, {"Port"});
    fields.Database = ValueOf(items, {"Initial Catalog", "Database"});
    break;
  case sdkODBC:
    fields.Provider = TqlxConnectionProvider::ODBC;
    fields.DataSourceName = ValueOf(items, {"DSN"});
    fields.Driver = ValueOf(items, {"Driver"});
    fields.Database = ValueOf(items, {"Database"});
    break;
  }
  return fields;
}

QString ConnectionStringOf(const TqlxConnectionFields &fields) {
  QStringList parts;
  const auto add = [&parts](const char *key, const QString &value) {
    if (!value.isEmpty())
      parts << QString::fromLatin1(key) + '=' + QuoteConnectionValue(value);
  };
  switch (fields.Provider) {
  case TqlxConnectionProvider::SQLite:
    add("Provider", "SQLite");
    add("Data Source", fields.Database);
    break;
  case TqlxConnectionProvider::PostgreSQL:
    add("Provider", "PostgreSQL");
    add("Data Source", fields.Host);
    add("Port", fields.Port);
    add("Initial Catalog", fields.Database);
    break;
  case TqlxConnectionProvider::ODBC:
    add("Provider", "MSDASQL");
    add("DSN", fields.DataSourceName);
    add("Driver", fields.Driver);
    add("Database", fields.Database);
    break;
  }
  add("User ID", fields.User);
  add("Password", fields.Password);
  return parts.join(';');
}

QString TestConnectionString(const QString &text) {
  try {
    TADOConnection connection(nullptr);
    connection.SetLoginPrompt(false);
    connection.SetConnectionString(text);
    connection.Open();
    connection.Close();
  } catch (const Exception &e) {
    return e.Message();
  }
  return {};
}
