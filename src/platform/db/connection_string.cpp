// Parsing, quoting and mapping connection strings.
#include "platform/db/connection_string.h"

#include "platform/db/db_errors.h"
#include "platform/rtl/windows_paths.h"

namespace {

// Splits connection strings into items and turns them into what a driver needs to connect.
// ParseConnectionString walks the text once, and ReadValue takes over after each "=", moving the
// shared index past the value. Items keep their place in the text, which lets
// ConnectionStringWithLogin replace one and leave the rest as written. ResolveConnectionString
// chooses the driver by provider name and, for ODBC, merges a nested string into the items before
// OdbcString writes them out again. Lookups by key take the first item that matches.
bool SameAscii(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The value that starts at i (after the "="), unquoted; i ends after it.
QString ReadValue(const QString &text, int &i, const QString &key) {
  const int n = int(text.size());
  // Blanks are skipped first so that a quote or brace after them still counts as an opening one.
  while (i < n && text[i].isSpace() && text[i] != ';')
    ++i;
  if (i < n && (text[i] == '"' || text[i] == '\'' || text[i] == '{')) {
    const QChar close = text[i] == '{' ? QChar('}') : text[i];
    QString value;
    for (++i; i < n; ++i) {
      if (text[i] != close) {
        value += text[i];
        continue;
      }
      // A doubled closing character stands for one: {a}}b} reads as a}b.
      if (i + 1 < n && text[i + 1] == close) {
        value += close;
        ++i;
        continue;
      }
      ++i;
      // Text between the closing quote and the next ";" stays part of the value.
      const int end = int(text.indexOf(';', i));
      const int stop = end < 0 ? n : end;
      // For example, "ab" cd; gives abcd.
      value += text.mid(i, stop - i).trimmed();
      i = stop;
      return value;
    }
    throw EDatabaseError(QStringLiteral("The connection string's value of \"%1\" is not closed").arg(key));
  }
  // An unquoted value runs to the next ";", so it may hold "=" as it is.
  const int end = int(text.indexOf(';', i));
  const int stop = end < 0 ? n : end;
  QString value = text.mid(i, stop - i).trimmed();
  i = stop;
  return value;
}

// The order of keys sets the preference, not the order of the items. An item that is present but
// empty still wins over later keys.
QString Value(const std::vector<TConnectionStringItem> &items, std::initializer_list<const char *> keys) {
  for (const char *key : keys)
    if (const TConnectionStringItem *item = FindConnectionItem(items, QString::fromLatin1(key)))
      return item->value;
  return QString();
}

// The ODBC string of the items: ADO's names for the login and data source
// become ODBC's, every value braced when it needs it.
QString OdbcString(const std::vector<TConnectionStringItem> &items) {
  QStringList parts;
  for (const TConnectionStringItem &item : items) {
    QString key = item.key;
    // These keys are left out of the ODBC string; the content of the extended properties has
    // already been merged into the items by ResolveConnectionString.
    if (SameAscii(key, "Provider") || SameAscii(key, "Extended Properties") || SameAscii(key, "Persist Security Info"))
      continue;
    if (SameAscii(key, "User ID"))
      key = QStringLiteral("UID");
    else if (SameAscii(key, "Password"))
      key = QStringLiteral("PWD");
    else if (SameAscii(key, "Data Source"))
      key = QStringLiteral("DSN");
    // Parsing took the braces off the driver name, so they are put back even around a plain one.
    const bool driver = SameAscii(key, "Driver");
    parts.append(key + '=' + (driver ? '{' + QString(item.value).replace('}', "}}") + '}' : BraceOdbcValue(item.value)));
  }
  return parts.join(';');
}

// "Data Source" does not count, so a string with only that key and no provider is refused by
// ResolveConnectionString.
bool IsOdbc(const std::vector<TConnectionStringItem> &items) {
  return FindConnectionItem(items, "DSN") || FindConnectionItem(items, "Driver") ||
         FindConnectionItem(items, "FILEDSN");
}

// The "Connect Timeout" of the items in seconds, else the default.
int ConnectTimeout(const std::vector<TConnectionStringItem> &items) {
  const TConnectionStringItem *item = FindConnectionItem(items, "Connect Timeout");
  if (!item)
    return TSqlConnectionTarget().connectTimeout;
  bool ok = false;
  const int seconds = item->value.trimmed().toInt(&ok);
  // 0 passes, while an empty value, a word or -1 raises.
  if (!ok || seconds < 0)
    throw EDatabaseError(
        QStringLiteral("The connection string's \"Connect Timeout\" is not a number of seconds: %1").arg(item->value));
  return seconds;
}

} // namespace

std::vector<TConnectionStringItem> ParseConnectionString(const QString &text) {
  std::vector<TConnectionStringItem> items;
  const int n = int(text.size());
  int i = 0;
  while (i < n) {
    while (i < n && (text[i] == ';' || text[i].isSpace()))
      ++i;
    if (i >= n)
      break;
    TConnectionStringItem item;
    item.start = i;
    // "==" in a key stands for "=".
    QString key;
    // The key ends at a single "=": a==b=c has the key a=b and the value c.
    while (i < n && text[i] != ';') {
      if (text[i] == '=') {
        if (i + 1 < n && text[i + 1] == '=') {
          key += '=';
          i += 2;
          continue;
        }
        break;
      }
      key += text[i++];
    }
    item.key = key.trimmed();
    // A key without "=" still becomes an item, with an empty value.
    if (i < n && text[i] == '=') {
      ++i;
      item.value = ReadValue(text, i, item.key);
    }
    // The end leaves out the ";". In "A=1; B=2" the items span 0 to 3 and 5 to 8.
    item.end = i;
    // An item without a key, such as "=x", is read past but not kept.
    if (!item.key.isEmpty())
      items.push_back(std::move(item));
  }
  return items;
}

const TConnectionStringItem *FindConnectionItem(const std::vector<TConnectionStringItem> &items, const QString &key) {
  for (const TConnectionStringItem &item : items)
    if (SameAscii(item.key, key))
      return &item;
  return nullptr;
}

QString QuoteConnectionValue(const QString &value) {
  // Blanks at either end need quotes because ReadValue trims them, and a leading "{" would be
  // taken for an opening brace.
  const bool plain = !value.contains(';') && !value.contains('"') && !value.contains('\'') &&
                     !value.startsWith('{') && value.trimmed() == value;
  if (plain)
    return value;
  if (value.contains('"') && !value.contains('\''))
    return '\'' + value + '\'';
  // With both kinds of quote inside, a"b'c becomes "a""b'c".
  return '"' + QString(value).replace('"', "\"\"") + '"';
}

QString BraceOdbcValue(const QString &value) {
  const bool plain = !value.contains(';') && !value.contains('{') && !value.contains('}') &&
                     !value.contains('=') && !value.startsWith('"') && !value.startsWith('\'') &&
                     value.trimmed() == value;
  // For example, a}b becomes {a}}b}.
  return plain ? value : '{' + QString(value).replace('}', "}}") + '}';
}

QString ConnectionStringWithLogin(const QString &text, const QString &user, const QString &password) {
  QString result = text;
  for (const auto &[key, value] : {std::pair{QStringLiteral("User ID"), user}, {QStringLiteral("Password"), password}}) {
    const QString item = key + '=' + QuoteConnectionValue(value);
    // Parsed again for each key, since replacing the user shifts the positions of the items after
    // it.
    const std::vector<TConnectionStringItem> items = ParseConnectionString(result);
    if (const TConnectionStringItem *found = FindConnectionItem(items, key))
      result.replace(found->start, found->end - found->start, item);
    else
      result += ';' + item;
  }
  return result;
}

TSqlConnectionTarget ResolveConnectionString(const QString &text, const QString &baseFolder) {
  if (text.trimmed().isEmpty())
    throw EDatabaseError(QStringLiteral("The connection string is empty"));
  std::vector<TConnectionStringItem> items = ParseConnectionString(text);
  const QString provider = Value(items, {"Provider"});
  TSqlConnectionTarget target;
  // Called again once the extended properties are merged, as the login may stand there.
  auto login = [&] {
    target.user = Value(items, {"User ID", "UID"});
    target.password = Value(items, {"Password", "PWD"});
  };
  login();
  target.connectTimeout = ConnectTimeout(items);

  auto sqliteFile = [&](const QString &file) {
    target.kind = sdkSQLite;
    // ":memory:" is SQLite's name for a database in memory, not a path to map.
    target.database = file == ":memory:" ? file : MapWindowsPath(file, baseFolder);
    return target;
  };
  // The provider is matched by prefix, so a name with something after it is accepted too.
  if (provider.startsWith("SQLite", Qt::CaseInsensitive))
    return sqliteFile(Value(items, {"Data Source", "Database"}));
  if (provider.startsWith("PostgreSQL", Qt::CaseInsensitive)) {
    target.kind = sdkPostgreSQL;
    target.host = Value(items, {"Data Source", "Host", "Server"});
    target.port = Value(items, {"Port"});
    target.database = Value(items, {"Initial Catalog", "Database"});
    return target;
  }
  if (provider.isEmpty() || provider.startsWith("MSDASQL", Qt::CaseInsensitive)) {
    // MSDASQL keeps the ODBC string in its extended properties.
    if (const TConnectionStringItem *extended = FindConnectionItem(items, "Extended Properties"))
      for (TConnectionStringItem &item : ParseConnectionString(extended->value))
        if (!FindConnectionItem(items, item.key))
          items.push_back(std::move(item));
    // The merge above adds only keys the outer string lacks, so outer values win; login and
    // timeout are read again to take in the added ones.
    login();
    target.connectTimeout = ConnectTimeout(items);
    // A named provider here is MSDASQL and means ODBC by itself; without one, the items must show
    // it.
    if (!provider.isEmpty() || IsOdbc(items)) {
      const QString driver = Value(items, {"Driver"});
      const QString database = Value(items, {"Database"});
      // A SQLite driver with a database file is opened directly, without ODBC. When only a DSN is
      // given there is no file to open, so it goes on to ODBC.
      if (driver.contains("SQLite", Qt::CaseInsensitive) && !database.isEmpty())
        return sqliteFile(database);
      target.kind = sdkODBC;
      target.odbc = OdbcString(items);
      return target;
    }
    throw EDatabaseError(QStringLiteral("The connection string names no provider"));
  }
  throw EDatabaseError(QStringLiteral("The provider \"%1\" is not available on this platform").arg(provider));
}
