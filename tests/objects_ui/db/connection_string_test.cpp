// The connection-string dialog's fields: each provider's string put together
// with hostile values and taken apart again unchanged, strings of other
// providers, and the Test on a real SQLite file.
#include "designer/dialogs/db/connection_string_model.h"
#include "objects_ui/db/connection_string_dialog.h"
#include "objects_ui/db/shop_database.h"
#include "platform/forms/ui_services.h"
#include "support/qt_print.h"

#include <QComboBox>
#include <gtest/gtest.h>

using namespace qlx::test;

namespace {

using Provider = TqlxConnectionProvider;

// Each case goes from fields to text and back. The text itself is compared only where the case
// spells one out, so the hostile cases check only that nothing is lost on the way.
TEST(ConnectionStringFields, RoundTripEveryProviderWithHostileValues) {
  // Holds the separator, the equals sign, both kinds of quote, braces and a space, so a value
  // written without proper quoting would break up when read back.
  const QString hostile = "a;b=\"c\" {d}' e";
  struct Case {
    TqlxConnectionFields fields;
    QString text;
  } cases[] = {
      {{Provider::SQLite, "/data/shop.db", "", "", "", "", "", ""}, "Provider=SQLite;Data Source=/data/shop.db"},
      {{Provider::PostgreSQL, "shop", "/run/pg", "5433", "", "", "me", hostile}, ""},
      {{Provider::ODBC, "", "", "", "Stock DSN", "", "me", "pw"}, "Provider=MSDASQL;DSN=Stock DSN;User ID=me;Password=pw"},
      {{Provider::ODBC, "/data/x.mdb", "", "", "", "{weird} driver;", hostile, ""}, ""},
  };
  for (const Case &c : cases) {
    const QString text = ConnectionStringOf(c.fields);
    if (!c.text.isEmpty()) {
      EXPECT_EQ(text, c.text);
    }
    EXPECT_EQ(ConnectionFieldsOf(text), c.fields) << text.toStdString();
  }
  // Strings written by hand or by other programs.
  EXPECT_EQ(ConnectionFieldsOf("Provider=PostgreSQL.1;Host=db;Database=shop").Host, "db");
  // There is no Provider key here, so the driver's name alone has to lead to SQLite.
  EXPECT_EQ(ConnectionFieldsOf("Driver={SQLite3 ODBC Driver};Database=/d/x.db").Provider, Provider::SQLite);
  EXPECT_EQ(ConnectionFieldsOf("DSN=stock;UID=u;PWD=p").User, "u");
  // A provider without a driver here, or text that does not parse, starts empty.
  EXPECT_EQ(ConnectionFieldsOf("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=c:\\x.mdb"), TqlxConnectionFields());
  // The quote is never closed, so the whole text fails to parse and even the valid Provider before
  // it is dropped.
  EXPECT_EQ(ConnectionFieldsOf("Provider=SQLite;Data Source=\"open"), TqlxConnectionFields());
}

// Given the original string, the keys that have a field are written anew from the fields and the
// others follow unchanged. Host=h comes back as Data Source=h and the old password is replaced,
// while Application Name keeps its quotes. An original that does not parse adds nothing.
TEST(ConnectionStringFields, KeysWithoutAFieldSurviveAnEdit) {
  struct Case {
    const char *original;
    TqlxConnectionFields fields;
    const char *text;
  } cases[] = {
      {"Provider=SQLite;Data Source=a.db;Connect Timeout=5", {Provider::SQLite, "b.db", "", "", "", "", "", ""},
       "Provider=SQLite;Data Source=b.db;Connect Timeout=5"},
      {"Provider=PostgreSQL;Host=h;Application Name=\"x;y\";Password=old",
       {Provider::PostgreSQL, "shop", "h", "", "", "", "me", "new"},
       "Provider=PostgreSQL;Data Source=h;Initial Catalog=shop;User ID=me;Password=new;Application Name=\"x;y\""},
      {"Provider=SQLite;Data Source=\"open", {Provider::SQLite, "c.db", "", "", "", "", "", ""},
       "Provider=SQLite;Data Source=c.db"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ConnectionStringOf(c.fields, c.original), c.text) << c.original;
}

TEST(ConnectionStringFields, TestConnectsOrSaysWhy) {
  TScopedHeadlessUI ui;
  TShopDatabase shop;
  std::string why;
  if (!shop.Create(why))
    GTEST_SKIP() << why;
  EXPECT_EQ(TestConnectionString(shop.ConnectionString()), "");
  // An empty result means success. SQLite by default creates a missing file, so this holds only if
  // the test refuses to do that.
  EXPECT_FALSE(TestConnectionString("Provider=SQLite;Data Source=" + shop.Dir().File("none.db")).isEmpty());
  EXPECT_TRUE(TestConnectionString("Provider=Foo").contains("\"Foo\" is not available on this platform"));

  // The dialog shows the string's provider and gives it back as edited.
  qlx::objects_ui::TqlxConnectionStringDialog dialog(shop.ConnectionString(), nullptr);
  EXPECT_EQ(dialog.ProviderBox()->currentText(), "SQLite");
  EXPECT_EQ(dialog.ConnectionString(), shop.ConnectionString());
  // The timeout has no field in the dialog, so it must be carried over from the original string.
  qlx::objects_ui::TqlxConnectionStringDialog timed(shop.ConnectionString() + ";Connect Timeout=7", nullptr);
  EXPECT_EQ(timed.ConnectionString(), shop.ConnectionString() + ";Connect Timeout=7");
  dialog.Test();
  // Exactly one message also proves that building the two dialogs showed none.
  ASSERT_EQ(ui->messages.size(), 1u);
  EXPECT_EQ(ui->messages[0].text, "Test connection succeeded.");
}

} // namespace
