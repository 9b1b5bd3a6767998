/*
 * Converts a connection string to dialog fields and back, and tries a string out. Reading parses
 * the text for its items and resolves it for the provider kind, which decides the keys to look up.
 * Writing emits the chosen provider's keys first, then copies from the original the items that
 * IsFieldKey does not claim. The two key lists therefore have to agree: a key read into a field
 * but absent from IsFieldKey would be written twice.
 */
#include "designer/dialogs/db/connection_string_model.h"

#include "platform/db/ado/ado_connection.h"
#include "platform/db/connection_string.h"
#include "platform/rtl/exceptions.h"

#include <vector>

namespace {

// The order of keys decides, not the order in the text: with User ID before UID, "UID=a;User ID=b"
// gives b. An item that is present but empty also ends the search.
QString ValueOf(const std::vector<TConnectionStringItem> &items, std::initializer_list<const char *> keys) {
  for (const char *key : keys)
    if (const TConnectionStringItem *item = FindConnectionItem(items, QString::fromLatin1(key)))
      return item->value;
  return {};
}

// Every key a field of the dialog reads, in any provider's spelling.
bool IsFieldKey(const QString &key) {
  for (const char *name : {"Provider", "Data Source", "Database", "Host", "Server", "Port", "Initial Catalog", "DSN",
                           "Driver", "User ID", "UID", "Password", "PWD"})
    if (key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

// The items of text that no field stands for, as text writes them; none when it does not parse.
QStringList OtherItems(const QString &text) {
  QStringList kept;
  try {
    // Slicing text by start and end keeps the item's own quoting. Parsing finishes before the
    // first pass, so a parse error leaves kept empty rather than half filled.
    for (const TConnectionStringItem &item : ParseConnectionString(text))
      if (!IsFieldKey(item.key))
        kept << text.mid(item.start, item.end - item.start).trimmed();
  } catch (const Exception &) {
  }
  return kept;
}

} // namespace

TqlxConnectionFields ConnectionFieldsOf(const QString &text) {
  TqlxConnectionFields fields;
  std::vector<TConnectionStringItem> items;
  TSqlConnectionTarget target;
  // Both calls come before the first assignment to fields, so an exception from either returns
  // untouched defaults.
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

QString ConnectionStringOf(const TqlxConnectionFields &fields, const QString &original) {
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
  // An original of "Provider=PostgreSQL;Port=5432;Timeout=5" adds only its Timeout item. Port is
  // dropped even when the new provider is SQLite, because IsFieldKey covers the keys of all three
  // providers.
  parts << OtherItems(original);
  return parts.join(';');
}

QString TestConnectionString(const QString &text) {
  try {
    TADOConnection connection(nullptr);
    // Without the prompt, the test depends on the credentials in text and does not stop to ask for
    // them.
    connection.SetLoginPrompt(false);
    connection.SetConnectionString(text);
    connection.Open();
    connection.Close();
  } catch (const Exception &e) {
    return e.Message();
  }
  return {};
}
