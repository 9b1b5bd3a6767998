// The connection-string dialog's decisions: a string taken apart into the
// fields of its provider and put together again with every value quoted, and
// the test that opens a connection on it.
#pragma once

#include <QString>

enum class TqlxConnectionProvider { SQLite, PostgreSQL, ODBC };

struct TqlxConnectionFields {
  TqlxConnectionProvider Provider = TqlxConnectionProvider::SQLite;
  // SQLite: the database file; PostgreSQL: the database; ODBC: the driver's database.
  QString Database;
  QString Host, Port;
  QString DataSourceName, Driver;
  QString User, Password;
  bool operator==(const TqlxConnectionFields &) const = default;
};

// The fields of text; a string of a provider without a driver here, or one
// that does not parse, gives the empty fields of SQLite.
TqlxConnectionFields ConnectionFieldsOf(const QString &text);
// The string of the fields: the provider's keys, empty values left out, then
// the keys of original that no field stands for (a time-out, an option of the
// driver) as original writes them, so editing a string does not lose them.
QString ConnectionStringOf(const TqlxConnectionFields &fields, const QString &original = QString());
// Opens and closes a connection on text; the error's message, or empty when
// it connected.
QString TestConnectionString(const QString &text);
