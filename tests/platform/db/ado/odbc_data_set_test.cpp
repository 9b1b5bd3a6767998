// The ODBC driver through unixODBC and the SQLite ODBC driver, configured in a
// folder of the test's own (ODBCSYSINI): the same rows as the sqlite3 program
// prints, and a connection string rewritten for ODBC that isql accepts too.
#include "platform/db/ado/ado_data_set.h"
#include "platform/db/db_errors.h"
#include "support/test_support.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace qlx::test;

namespace {

const char *const DriverLibrary = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

class ODBCDataSet : public ::testing::Test {
protected:
  void SetUp() override {
    if (!QFile::exists(DriverLibrary) || !HaveTool("sqlite3") || !HaveTool("isql"))
      GTEST_SKIP() << "the SQLite ODBC driver (libsqliteodbc), sqlite3 or isql (unixodbc) is not installed";
    file_ = dir_.File("stock.db");
    ASSERT_EQ(RunTool("sqlite3", {file_},
                      "CREATE TABLE stock(code TEXT, qty INTEGER, price REAL);"
                      "INSERT INTO stock VALUES ('a;b', 3, 1.5), ('Žica', 10, 0.25), (NULL, 0, NULL), ('big', 5000000000, 2.5);"
                      "CREATE INDEX stock_qty ON stock(qty, code);")
                  .exitCode,
              0);
    WriteFile(dir_.File("odbcinst.ini"),
              QStringLiteral("[QlxSQLite3]\nDriver=%1\n").arg(DriverLibrary).toStdString());
    WriteFile(dir_.File("odbc.ini"), QStringLiteral("[Stock]\nDriver=QlxSQLite3\nDatabase=%1\n").arg(file_).toStdString());
    savedSysIni_ = qgetenv("ODBCSYSINI");
    qputenv("ODBCSYSINI", dir_.Path().toUtf8());
  }
  void TearDown() override {
    if (savedSysIni_.isEmpty())
      qunsetenv("ODBCSYSINI");
    else
      qputenv("ODBCSYSINI", savedSysIni_);
  }

  ScratchDir dir_;
  QString file_;
  QByteArray savedSysIni_;
};

TEST_F(ODBCDataSet, RowsMatchTheSqlite3Program) {
  const QString connectionString = "Provider=MSDASQL.1;Persist Security Info=False;Data Source=Stock;User ID=u";
  const TSqlConnectionTarget target = ResolveConnectionString(connectionString);
  ASSERT_EQ(target.kind, sdkODBC);
  // isql takes the rewritten string through SQLDriverConnect as well.
  const ToolResult isql = RunTool("isql", {"-k", target.odbc, "-b", "-d|", "-x0x09"}, "SELECT count(*) FROM stock\n");
  EXPECT_EQ(isql.exitCode, 0) << isql.out << isql.err;
  EXPECT_NE(isql.out.find('4'), std::string::npos) << isql.out;

  TADOConnection connection(nullptr);
  connection.SetConnectionString(connectionString);
  TADOQuery query(nullptr);
  query.SetConnection(&connection);
  query.SQL()->SetText("SELECT code, qty, price FROM stock WHERE qty >= :least ORDER BY qty DESC");
  query.Parameters().ParamByName("least").Value = Variant(0);
  query.Open();
  QStringList rows;
  for (; !query.Eof(); query.Next()) {
    QStringList values;
    for (int i = 0; i < query.Fields().Count(); ++i)
      values.append(query.Fields()[i]->IsNull() ? QString() : query.Fields()[i]->AsString());
    rows.append(values.join('|'));
  }
  const QString expected = QString::fromStdString(
      RunTool("sqlite3", {file_, "SELECT code, qty, price FROM stock ORDER BY qty DESC"}).out);
  EXPECT_EQ(rows, expected.split('\n', Qt::SkipEmptyParts));
  EXPECT_EQ(query.RecordCount(), 4); // the driver says the qty column is 32-bit: the large value widens it
  // This driver calls every parameter long text, which tells nothing.
  query.SQL()->SetText("SELECT code FROM stock WHERE qty >= :least");
  EXPECT_EQ(query.Parameters().ParamByName("least").DataType, ftUnknown);

  TStringList tables;
  connection.GetTableNames(tables);
  ASSERT_EQ(tables.Count(), 1);
  EXPECT_EQ(tables.Get(0), "stock");
  // The driver's statistics give the index's columns.
  TADOTable table(nullptr);
  table.SetConnection(&connection);
  table.SetTableName("stock");
  table.SetIndexName("stock_qty");
  table.Open();
  QStringList quantities;
  for (; !table.Eof(); table.Next())
    quantities.append(table.FieldByName("qty")->AsString());
  EXPECT_EQ(quantities, QStringList({"0", "3", "10", "5000000000"}));

  TADOConnection missing(nullptr);
  missing.SetConnectionString("DSN=NoSuchSource");
  try {
    missing.Open();
    ADD_FAILURE();
  } catch (const EDatabaseError &e) {
    EXPECT_TRUE(e.Message().startsWith("Cannot connect through ODBC")) << e.Message().toStdString();
  }
}

} // namespace
