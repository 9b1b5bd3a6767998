// Connection strings of the form key=value;key="quoted; value";key={braced}:
// parsing with each item's place in the text, quoting values so that no
// character in them can start another key, the login rewrite, and the mapping
// of a string to the driver that serves it on this platform.
#pragma once

#include <QString>
#include <vector>

struct TConnectionStringItem {
  QString key;   // trimmed, as written
  QString value; // unquoted
  int start = 0; // the item's text in the string: key, "=" and value
  int end = 0;
};

// Raises EDatabaseError for a value whose quote or brace is not closed.
std::vector<TConnectionStringItem> ParseConnectionString(const QString &text);
// The first item whose key equals key without regard to ASCII case; nullptr when none.
const TConnectionStringItem *FindConnectionItem(const std::vector<TConnectionStringItem> &items, const QString &key);
// value as it stands when it needs no quotes, else in double quotes (doubled
// inside), or in single quotes when it holds double quotes only.
QString QuoteConnectionValue(const QString &value);
// value in ODBC braces when it holds anything a connection string parses ("}" doubled).
QString BraceOdbcValue(const QString &value);

// The string with the values of its whole "User ID" and "Password" keys
// replaced (the keys written in that spelling), each appended after a ";"
// when the string has none.
QString ConnectionStringWithLogin(const QString &text, const QString &user, const QString &password);

enum TSqlDriverKind { sdkSQLite, sdkPostgreSQL, sdkODBC };

// What a driver needs to connect; only the fields of its kind are set.
struct TSqlConnectionTarget {
  TSqlDriverKind kind = sdkSQLite;
  QString database; // SQLite file, PostgreSQL database
  QString host, port, user, password;
  QString odbc; // the ODBC driver's own connection string
  // Seconds a server may take to accept the connection ("Connect Timeout",
  // 15 unless the string says otherwise; 0 waits for ever): a host that takes
  // the connection and never answers must not hold the program up.
  int connectTimeout = 15;
};

// The driver for a connection string; relative and Windows database paths are
// taken from baseFolder. Raises EDatabaseError for an empty string and for a
// provider no driver on this platform serves, naming it.
TSqlConnectionTarget ResolveConnectionString(const QString &text, const QString &baseFolder = QString());
