// Connection strings: the drivers that strings of templates map to, values
// that could break out of their key, and the login rewrite.
#include "platform/db/connection_string.h"
#include "platform/db/db_errors.h"

#include <gtest/gtest.h>

namespace {

// Feeds connection strings to the parser and compares the parts it resolves: driver kind,
// database, host, port, login, timeout and the string meant for ODBC. Other tests go the opposite
// way, quoting a value or rewriting the login and then parsing the result, so that writing and
// reading must agree. Errors are compared by their full text, which makes the wording part of what
// is tested.
TEST(ConnectionString, ProvidersMapToDrivers) {
  struct TCase {
    const char *text;
    TSqlDriverKind kind;
    const char *database, *host, *port, *user, *password, *odbc;
  };
  // A provider that passes through to ODBC does not settle the kind: the SQLite ODBC driver
  // resolves to sdkSQLite, while the PostgreSQL one stays sdkODBC. For ODBC the keys are
  // translated, so User ID, Password and Data Source become UID, PWD and DSN, and Persist Security
  // Info is dropped. A string that begins with DSN or Driver passes unchanged.
  const TCase cases[] = {
      {"Provider=SQLite;Data Source=/data/sales.db", sdkSQLite, "/data/sales.db", "", "", "", "", ""},
      {"Provider=MSDASQL.1;Driver={SQLite3 ODBC Driver};Database=/data/a.db", sdkSQLite, "/data/a.db", "", "", "", "", ""},
      {"Provider=PostgreSQL OLE DB Provider;Data Source=db.local;Port=5433;Initial Catalog=sales;User ID=ana;"
       "Password=\"p;w\"",
       sdkPostgreSQL, "sales", "db.local", "5433", "ana", "p;w", ""},
      {"Provider=MSDASQL.1;Persist Security Info=False;User ID=ana;Password=s3;Data Source=Sales", sdkODBC, "", "",
       "", "ana", "s3", "UID=ana;PWD=s3;DSN=Sales"},
      {"DSN=Sales;UID=bob;PWD={a;b}", sdkODBC, "", "", "", "bob", "a;b", "DSN=Sales;UID=bob;PWD={a;b}"},
      {"Driver={PostgreSQL Unicode};Server=h;Database=d", sdkODBC, "", "", "", "", "", "Driver={PostgreSQL Unicode};Server=h;Database=d"},
      {"Provider=MSDASQL;Extended Properties=\"DSN=X;UID=u\"", sdkODBC, "", "", "", "u", "", "DSN=X;UID=u"},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.text);
    const TSqlConnectionTarget target = ResolveConnectionString(QString::fromUtf8(c.text));
    EXPECT_EQ(target.kind, c.kind);
    EXPECT_EQ(target.database, c.database);
    EXPECT_EQ(target.host, c.host);
    EXPECT_EQ(target.port, c.port);
    EXPECT_EQ(target.user, c.user);
    EXPECT_EQ(target.password, c.password);
    EXPECT_EQ(target.odbc, c.odbc);
  }
}

TEST(ConnectionString, ConnectTimeoutInSeconds) {
  // Without the key the timeout is 15, while an explicit 0 stays 0 and does not fall back to that
  // default. The key matches in any case, blanks around the number are ignored, and a value inside
  // Extended Properties counts too.
  const std::pair<const char *, int> cases[] = {
      {"Provider=PostgreSQL;Host=h", 15},
      {"Provider=PostgreSQL;Host=h;connect timeout= 3 ", 3},
      {"Provider=PostgreSQL;Host=h;Connect Timeout=0", 0},
      {"Provider=MSDASQL;Extended Properties=\"DSN=X;Connect Timeout=4\"", 4},
  };
  for (const auto &[text, seconds] : cases)
    EXPECT_EQ(ResolveConnectionString(QString::fromUtf8(text)).connectTimeout, seconds) << text;
}

TEST(ConnectionString, ErrorsNameWhatIsMissing) {
  const std::pair<const char *, const char *> cases[] = {
      {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=c:\\a.mdb",
       "The provider \"Microsoft.Jet.OLEDB.4.0\" is not available on this platform"},
      {"  ", "The connection string is empty"},
      {"Data Source=x", "The connection string names no provider"},
      {"Provider=SQLite;Data Source=\"unclosed", "The connection string's value of \"Data Source\" is not closed"},
      {"Provider=PostgreSQL;Host=h;Connect Timeout=soon",
       "The connection string's \"Connect Timeout\" is not a number of seconds: soon"},
  };
  for (const auto &[text, message] : cases) {
    // Returning normally is a failure as well. Without ADD_FAILURE a string that was wrongly
    // accepted would pass unnoticed, because the message is compared only in the handler.
    try {
      ResolveConnectionString(QString::fromUtf8(text));
      ADD_FAILURE() << text;
    } catch (const EDatabaseError &e) {
      EXPECT_EQ(e.Message(), message);
    }
  }
}

TEST(ConnectionString, HostileValuesStayInTheirKey) {
  // Each value holds something the syntax could misread. Unquoted, "a;Password=x" would end early
  // and start a second Password item; the blanks around "spaced" and the empty value must survive
  // too.
  const QString values[] = {"a;Password=x", "\"quoted\"", "it's", "both \" and '", "{braced}", "a=b", " spaced ",
                            "}};DSN=evil", ""};
  for (const QString &value : values) {
    SCOPED_TRACE(value.toStdString());
    const QString text = "Provider=PostgreSQL;Host=h;Password=" + QuoteConnectionValue(value) + ";User ID=u";
    const auto items = ParseConnectionString(text);
    // Provider, Host, Password and User ID make four; a fifth item would mean that part of the
    // value was read as a key of its own.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(FindConnectionItem(items, "Password")->value, value);
    EXPECT_EQ(FindConnectionItem(items, "User ID")->value, "u");
    EXPECT_EQ(FindConnectionItem(items, "Host")->value, "h");
    // The same value through ODBC braces.
    const QString odbc = "DSN=d;PWD=" + BraceOdbcValue(value) + ";UID=u";
    const auto odbcItems = ParseConnectionString(odbc);
    ASSERT_EQ(odbcItems.size(), 3u);
    EXPECT_EQ(FindConnectionItem(odbcItems, "PWD")->value, value);
    // Resolving must hand the braced value on exactly as written, not unwrap it and write it back
    // in another form.
    EXPECT_EQ(ResolveConnectionString(odbc).odbc, odbc);
  }
}

TEST(ConnectionString, LoginRewrite) {
  // A key that exists keeps its position and is rewritten in the standard spelling, so "user
  // id=old" becomes "User ID=new" ahead of Data Source. A missing key is appended after a
  // semicolon, which is why an empty string gives a result that starts with one.
  const std::tuple<const char *, const char *, const char *, const char *> cases[] = {
      {"", "u", "p", ";User ID=u;Password=p"},
      {"Provider=X;user id=old;Data Source=d", "new", "p",
       "Provider=X;User ID=new;Data Source=d;Password=p"},
      // Only the whole key: a database password is not the login's.
      {"Provider=X;Jet OLEDB:Database Password=db;Password=old", "u", "new",
       "Provider=X;Jet OLEDB:Database Password=db;Password=new;User ID=u"},
      {"Provider=X;PASSWORD = \"a;b\";Mode=Read", "u", "x;y", "Provider=X;Password=\"x;y\";Mode=Read;User ID=u"},
  };
  for (const auto &[text, user, password, expected] : cases) {
    const QString result = ConnectionStringWithLogin(QString::fromUtf8(text), user, password);
    EXPECT_EQ(result, expected) << text;
    const auto items = ParseConnectionString(result);
    EXPECT_EQ(FindConnectionItem(items, "Password")->value, password);
    EXPECT_EQ(FindConnectionItem(items, "User ID")->value, user);
  }
}

} // namespace
