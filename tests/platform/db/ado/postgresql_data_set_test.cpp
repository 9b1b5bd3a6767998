// The PostgreSQL driver against a real server: the one QLX_PGHOST names (a
// socket folder, user qlx, as CI starts it), else a throw-away server made
// with initdb and pg_ctl in a temporary folder. Rows, types and parameters are
// compared with what psql -At prints.
#include "platform/db/ado/ado_data_set.h"
#include "platform/db/db_errors.h"
#include "platform/rtl/format_settings.h"
#include "support/test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace qlx::test;

namespace {

// The server binaries of the installed PostgreSQL, newest first; empty when none.
QString ServerBinaries() {
  QDir root("/usr/lib/postgresql");
  QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
  // A version folder without initdb does not count, since a server cannot be created from it.
  for (const QString &version : versions)
    if (QFile::exists(root.filePath(version + "/bin/initdb")))
      return root.filePath(version + "/bin");
  return QString();
}

// The constructor never reports failure by throwing. Either Socket is set and the server can be
// used, or Socket is empty and Why tells the reason, which the fixture shows when it skips. Only a
// server started here is stopped here.
class TThrowAwayServer {
public:
  TThrowAwayServer() {
    // A server named from outside is not ours to stop: stop_ stays empty, and no temporary folder
    // is made.
    if (const QByteArray host = qgetenv("QLX_PGHOST"); !host.isEmpty()) {
      socket_ = QString::fromUtf8(host);
      return;
    }
    const QString bin = ServerBinaries();
    if (bin.isEmpty() || !HaveTool("psql")) {
      why_ = "the PostgreSQL server (postgresql) or psql is not installed and QLX_PGHOST is not set";
      return;
    }
    folder_ = std::make_unique<QTemporaryDir>();
    const QString path = folder_->path();
    // initdb refuses root: the server runs as the postgres user, which must reach the folder.
    const bool root = geteuid() == 0;
    // QTemporaryDir creates a folder only its owner can enter. When the tests run as root, initdb
    // and the server run as postgres and have to create the data folder, the log and the socket in
    // it.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    // The lambda captures by value because stop_ keeps a copy of it and calls it long after the
    // constructor's locals are gone.
    auto run = [root, bin](const QString &program, const QStringList &arguments) {
      return root ? RunTool("runuser", QStringList{"-u", "postgres", "--", bin + "/" + program} + arguments)
                  : RunTool(bin + "/" + program, arguments);
    };
    // The superuser is qlx, the name every connection below uses, and trust lets it in without a
    // password. UTF8 lets names such as 'Čedo' be stored whatever the locale.
    ToolResult init = run("initdb", {"-U", "qlx", "--auth=trust", "-E", "UTF8", "-D", path + "/data"});
    if (init.exitCode != 0) {
      why_ = "initdb failed: " + init.err;
      return;
    }
    data_ = path + "/data";
    // With -w pg_ctl returns only once the server is ready, so the first psql call does not race
    // it. An empty listen_addresses turns TCP off and -k puts the socket in the temporary folder,
    // so a server already running on this host is not in the way.
    ToolResult start = run("pg_ctl", {"-w", "-D", data_, "-l", path + "/server.log", "-o",
                                       "-c listen_addresses='' -k " + path, "start"});
    if (start.exitCode != 0) {
      why_ = "pg_ctl could not start the server: " + start.err + start.out;
      return;
    }
    // Set only after a successful start, so the destructor never tries to stop a server that did
    // not come up. Fast mode ends open sessions instead of waiting for them, and -w waits until
    // the server is down.
    stop_ = [run, data = data_] { run("pg_ctl", {"-m", "fast", "-w", "-D", data, "stop"}); };
    socket_ = path;
  }
  // The body runs before the members are destroyed, so the server has stopped before folder_
  // removes the data folder under it.
  ~TThrowAwayServer() {
    if (stop_)
      stop_();
  }
  const QString &Socket() const { return socket_; }
  const std::string &Why() const { return why_; }

private:
  std::unique_ptr<QTemporaryDir> folder_;
  // socket_ is the folder holding the server's socket, or whatever QLX_PGHOST gave. It serves as
  // the host for psql and as the Data Source of connections. data_ stays empty for a server not
  // started here.
  QString data_, socket_;
  std::string why_;
  std::function<void()> stop_;
};

// PostgreSQL's ODBC driver (odbc-postgresql), where it is installed.
const QString OdbcDriver = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so");

// A TCP port on this host that takes connections and never answers them, as a
// stalled server or a firewall that swallows the replies does.
class TSilentServer {
public:
  // The address leaves the port at 0, so the system picks a free one at bind, and getsockname then
  // tells which. Nothing calls accept: the kernel completes the handshake for a listening socket,
  // so a client gets connected and then waits for a reply. If a step fails, port_ stays 0, which
  // the test checks first.
  TSilentServer() {
    socket_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (socket_ < 0 || bind(socket_, reinterpret_cast<sockaddr *>(&address), length) != 0 || listen(socket_, 8) != 0 ||
        getsockname(socket_, reinterpret_cast<sockaddr *>(&address), &length) != 0)
      return;
    port_ = ntohs(address.sin_port);
  }
  ~TSilentServer() {
    if (socket_ >= 0)
      close(socket_);
  }
  int Port() const { return port_; }

private:
  // -1 means there is no socket to close, and port 0 means the server is not listening.
  int socket_ = -1, port_ = 0;
};

TEST(PostgreSQLConnection, AServerThatNeverAnswersTimesOut) {
  TSilentServer silent;
  ASSERT_NE(silent.Port(), 0);
  const QString port = QString::number(silent.Port());
  // The native and the ODBC route are both tried. An empty string stands for the ODBC one when its
  // driver is not installed.
  const QString targets[] = {
      "Provider=PostgreSQL OLE DB Provider;Data Source=127.0.0.1;Port=" + port + ";User ID=qlx;Connect Timeout=2",
      QFile::exists(OdbcDriver)
          ? "Driver=" + OdbcDriver + ";Servername=127.0.0.1;Port=" + port + ";Username=qlx;Connect Timeout=2"
          : QString(),
  };
  for (const QString &target : targets) {
    if (target.isEmpty())
      continue; // no ODBC driver for PostgreSQL here
    SCOPED_TRACE(target.toStdString());
    TADOConnection connection(nullptr);
    connection.SetConnectionString(target);
    try {
      connection.Open();
      ADD_FAILURE() << "connected to a server that never answers";
    } catch (const EDatabaseError &e) {
      // A client library that cannot be loaded raises the same exception class, so the message
      // decides. GTEST_SKIP returns from the whole test, not just from this round of the loop.
      if (e.Message().contains("client library") || e.Message().contains("ODBC library"))
        GTEST_SKIP() << e.Message().toStdString();
      EXPECT_TRUE(e.Message().contains("timeout", Qt::CaseInsensitive) ||
                  e.Message().contains("timed out", Qt::CaseInsensitive))
          << e.Message().toStdString();
    }
    // A failed Open must not leave the connection marked as open.
    EXPECT_FALSE(connection.Connected());
  }
}

// One server serves the whole suite, while each test gets a new database with the same three-row
// item table. Tests may therefore add tables and indexes without disturbing each other.
class PostgreSQLDataSet : public ::testing::Test {
protected:
  static void SetUpTestSuite() { server_ = new TThrowAwayServer(); }
  static void TearDownTestSuite() {
    // The destructor stops the server, so this must wait until the last test has dropped its
    // connection.
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    // An empty socket means no server could be had. A skip in SetUp also keeps the test's body
    // from running.
    if (server_->Socket().isEmpty())
      GTEST_SKIP() << server_->Why();
    // Each test has a database of its own: the test shards share one server.
    database_ = QString("qlx_%1").arg(testing::UnitTest::GetInstance()->current_test_info()->name()).toLower();
    // Both statements run from the postgres database, since a database cannot be dropped by a
    // session connected to it. They are separate calls because psql sends one -c text as a single
    // transaction, in which CREATE DATABASE is refused. The drop clears what an earlier run may
    // have left on a shared server.
    ASSERT_EQ(Psql("DROP DATABASE IF EXISTS " + database_, "postgres").exitCode, 0);
    ASSERT_EQ(Psql("CREATE DATABASE " + database_, "postgres").exitCode, 0);
    // Row 1 has a value in every column, row 2 is mostly NULL, and row 3 has a small price, a
    // fraction of a second and empty bytes. Several tests count on these ids and prices.
    ASSERT_EQ(Psql("DROP TABLE IF EXISTS item; CREATE TABLE item(id int4 PRIMARY KEY, name varchar(20), price "
                   "numeric(10,2), born date, seen timestamp, ok bool, big int8, data bytea);"
                   "INSERT INTO item VALUES (1, 'Ana;\"x\"', 12.50, '2024-05-01', '2024-05-01 13:45:10', true, "
                   "9000000000, '\\x00ff'), (2, 'Čedo', NULL, NULL, NULL, false, -1, NULL), "
                   "(3, 'Bor', 0.05, '1999-12-31', '2000-01-01 00:00:00.25', NULL, 0, '');")
                  .exitCode,
              0);
    // This only sets the string. The connection opens when a test first needs it, and one test
    // checks that it is still closed.
    connection_.SetConnectionString("Provider=PostgreSQL OLE DB Provider;Data Source=" + server_->Socket() +
                                    ";Initial Catalog=" + database_ + ";User ID=qlx");
  }
  // Runs sql in the test's database, or in database.
  ToolResult Psql(const QString &sql, const QString &database = {}) const {
    // -At prints bare rows without headings or padding, and NULL as an empty text, which is how
    // the tests write a NULL field as well.
    return RunTool("psql", {"-h", server_->Socket(), "-U", "qlx", "-d", database.isEmpty() ? database_ : database,
                            "-At", "-F", "|", "-v", "ON_ERROR_STOP=1", "-c", sql});
  }

  static TThrowAwayServer *server_;
  // The name is in lower case because the server folds unquoted names in CREATE DATABASE, while
  // the connection string must give the name as it was stored.
  QString database_;
  TADOConnection connection_{nullptr};
};

TThrowAwayServer *PostgreSQLDataSet::server_ = nullptr;

TEST_F(PostgreSQLDataSet, ValuesTypesAndParameters) {
  TADOQuery query(nullptr);
  query.SetConnection(&connection_);
  query.SQL()->SetText("SELECT id, name, price, born, ok, big FROM item WHERE id >= :low AND name <> :skip ORDER BY id");
  query.Parameters().ParamByName("low").Value = Variant(1);
  query.Parameters().ParamByName("skip").Value = Variant(QStringLiteral("x'; DROP TABLE item; --"));
  query.Open();
  EXPECT_EQ(query.RecordCount(), 3);
  const std::pair<const char *, TFieldType> types[] = {{"id", ftInteger}, {"name", ftString}, {"price", ftFMTBcd},
                                                       {"born", ftDate},  {"ok", ftBoolean}, {"big", ftLargeint}};
  for (const auto &[name, type] : types)
    EXPECT_EQ(query.FieldByName(name)->DataType(), type) << name;
  QStringList rows;
  for (; !query.Eof(); query.Next()) {
    // The date is compared as a day number counted from 1899-12-30: 2024-05-01 is 45413. The
    // expected query subtracts that same date on the server.
    TField *born = query.FieldByName("born");
    rows.append(QStringList{query.FieldByName("id")->AsString(), query.FieldByName("name")->AsString(),
                            query.FieldByName("price")->IsNull() ? QString() : query.FieldByName("price")->AsString(),
                            born->IsNull() ? QString() : born->AsDateTime() > 0 ? QString::number(int(born->AsFloat())) : "",
                            query.FieldByName("big")->AsString()}
                    .join('|'));
  }
  const QStringList expected =
      QString::fromStdString(
          Psql("SELECT id, name, to_char(price, 'FM99990.00'), born - date '1899-12-30', big FROM item ORDER BY id").out)
          .split('\n', Qt::SkipEmptyParts);
  // The loop below indexes both lists with one counter, so a difference in length has to end the
  // test here.
  ASSERT_EQ(rows.size(), expected.size());
  for (int i = 0; i < rows.size(); ++i) {
    // Decimal texts compare by value.
    QStringList ours = rows[i].split('|'), theirs = expected[i].split('|');
    EXPECT_EQ(ours.size(), theirs.size());
    // Column 2 is the price: ours may be 12.5 or 12,5 where psql prints 12.50, so it is compared
    // as a number. A NULL price is empty and is compared as text like the other columns.
    for (int c = 0; c < ours.size() && c < theirs.size(); ++c)
      if (c == 2 && !ours[c].isEmpty())
        EXPECT_DOUBLE_EQ(ours[c].replace(',', '.').toDouble(), theirs[c].toDouble()) << rows[i].toStdString();
      else
        EXPECT_EQ(ours[c], theirs[c]) << rows[i].toStdString();
  }
  // The hostile parameter was a value: the table is still there.
  EXPECT_EQ(Psql("SELECT count(*) FROM item").out, "3\n");
}

TEST_F(PostgreSQLDataSet, AFloatParameterMatchesTheDecimalItWasWrittenAs) {
  // A master's decimal reaches a detail's parameter as a float: 0.05 must not be sent as 0.050000000000000003.
  TADOConnection odbc(nullptr);
  odbc.SetConnectionString("Driver=" + OdbcDriver + ";Servername=" + server_->Socket() + ";Database=" + database_ +
                           ";Username=qlx");
  std::vector<TADOConnection *> connections{&connection_};
  if (QFile::exists(OdbcDriver))
    connections.push_back(&odbc);
  // 0.05 is the price of row 3 and 12.5 that of row 1. No row costs 0.1, so a filter that lets
  // everything through would show.
  const std::pair<double, const char *> cases[] = {{0.05, "3"}, {12.5, "1"}, {0.1, ""}};
  for (TADOConnection *connection : connections)
    for (const auto &[value, ids] : cases) {
      TADOQuery query(nullptr);
      query.SetConnection(connection);
      query.SQL()->SetText("SELECT id FROM item WHERE price = :price");
      query.Parameters().ParamByName("price").Value = Variant(value);
      query.Open();
      QStringList found;
      for (; !query.Eof(); query.Next())
        found.append(query.FieldByName("id")->AsString());
      EXPECT_EQ(found.join(' '), QString(ids)) << value << " through " << connection->ConnectionString().toStdString();
    }
}

TEST_F(PostgreSQLDataSet, ADetailTakesEveryDigitOfAMastersDecimal) {
  // Keys past a double's 15 digits: a detail whose parameter came through a double finds no row.
  ASSERT_EQ(Psql("CREATE TABLE amount(v numeric(30,10), w numeric(12,6));"
                 "INSERT INTO amount VALUES (12345678901234567890.0123456789, 1.000001), "
                 "(-0.0000000001, 123456.123457), (NULL, NULL);")
                .exitCode,
            0);
  // A parameter declared a float takes the digits as a number, whatever the decimal separator.
  const struct {
    // The column's name is also the parameter's name, which is how the detail finds the master's
    // field. v needs up to 30 digits, w no more than 12.
    const char *column;
    TFieldType type;
    char separator;
  } cases[] = {{"v", ftUnknown, '.'}, {"w", ftUnknown, '.'}, {"w", ftFloat, ','}};
  // The separator is a setting shared by the whole process, so it is kept here and put back after
  // the loop for the tests that follow.
  const QChar separator = FormatSettings().DecimalSeparator;
  for (const auto &c : cases) {
    FormatSettings().DecimalSeparator = QChar(c.separator);
    TADOQuery master(nullptr), detail(nullptr);
    TDataSource source(nullptr);
    master.SetConnection(&connection_);
    master.SQL()->SetText(QString("SELECT %1 FROM amount ORDER BY %1").arg(c.column));
    source.SetDataSet(&master);
    detail.SetConnection(&connection_);
    detail.SQL()->SetText(QString("SELECT count(*) AS n FROM amount WHERE %1 = :%1").arg(c.column));
    // Whatever type the parameter got when the text was set, the case's own type replaces it
    // before the detail opens.
    detail.Parameters().Items(0).DataType = c.type;
    detail.SetDataSource(&source);
    // The master opens first, so the detail has a current row to take its parameter from.
    master.Open();
    detail.Open();
    QStringList counts;
    // Each step of the master must run the detail again, as nothing here reopens it. NULL sorts
    // last and equals nothing, so the counts are 1, 1 and 0.
    for (; !master.Eof(); master.Next())
      counts.append(detail.FieldByName("n")->AsString());
    EXPECT_EQ(counts, QStringList({"1", "1", "0"})) << c.column << " " << c.type;
  }
  FormatSettings().DecimalSeparator = separator;
}

TEST_F(PostgreSQLDataSet, NumericWithoutPrecisionKeepsEveryDigit) {
  // Declared without precision, the server sends each value with its own digits.
  const QString longest = "1" + QString(69, '0') + ".5";
  // The long number has 70 digits before the point and one after it. In the first case
  // 9007199254740993 is 2^53 + 1, which a double cannot hold, and 1.50 comes back as 1.5 because
  // the field is a number.
  const struct {
    QString values;
    TFieldType type;
    QStringList texts;
  } cases[] = {
      {"12345678901234567890.123, -0.000000000000000000001, 9007199254740993, 1.50, NULL",
       ftFMTBcd,
       {"12345678901234567890.123", "-0.000000000000000000001", "9007199254740993", "1.5", ""}},
      // More digits than a decimal holds, or no number at all: the column is text, with every digit.
      {"12345678901234567890.123, " + longest + ", 'NaN'", ftString, {"12345678901234567890.123", longest, "NaN"}},
  };
  for (const auto &c : cases) {
    TADOQuery query(nullptr);
    query.SetConnection(&connection_);
    // WITH ORDINALITY numbers the array's elements, so ordering by n returns them in the order
    // they were listed.
    query.SQL()->SetText("SELECT v::numeric AS v FROM unnest(ARRAY[" + c.values + "]::numeric[]) WITH ORDINALITY AS t(v, n) ORDER BY n");
    query.Open();
    EXPECT_EQ(query.FieldByName("v")->DataType(), c.type) << c.values.toStdString();
    QStringList texts;
    for (; !query.Eof(); query.Next())
      texts.append(query.FieldByName("v")->AsString().replace(',', '.'));
    EXPECT_EQ(texts, c.texts);
  }
}

// The types are listed by position, so a name used twice in the SQL appears twice.
std::vector<TFieldType> ParameterTypesOf(TADOQuery &query) {
  std::vector<TFieldType> types;
  for (int i = 0; i < query.Parameters().Count(); ++i)
    types.push_back(query.Parameters().Items(i).DataType);
  return types;
}

// :low occurs twice, once against an integer column and once against a numeric one, so the
// statement has four parameters but only three names.
const char *const TypedParametersSql =
    "SELECT id FROM item WHERE id >= :low AND name <> :skip AND born < :day AND price = :low";

TEST_F(PostgreSQLDataSet, ParametersOfUnknownTypeTakeTheServersTypes) {
  const auto typesOf = ParameterTypesOf;
  const QString sql = TypedParametersSql;
  TADOQuery query(nullptr);
  query.SetConnection(&connection_);
  // A closed connection is not opened to ask.
  query.SQL()->SetText(sql);
  EXPECT_EQ(typesOf(query), std::vector<TFieldType>(4, ftUnknown));
  EXPECT_FALSE(connection_.Connected());

  connection_.Open();
  // This is :skip, which the server would describe from a varchar column. The choice has to
  // survive the new SQL text set next.
  query.Parameters().Items(1).DataType = ftMemo; // a type already chosen stays
  // The added space makes this a different text with the same meaning, so the parameters are
  // worked out again, now over an open connection.
  query.SQL()->SetText(sql + " ");
  // Each reference is described on its own: the second :low compares with a numeric column.
  EXPECT_EQ(typesOf(query), (std::vector<TFieldType>{ftInteger, ftMemo, ftDate, ftFMTBcd}));

  // Text the server cannot prepare leaves the types unknown, and says nothing until opened.
  query.SQL()->SetText("SELECT id FROM nowhere WHERE id = :id");
  EXPECT_EQ(typesOf(query), std::vector<TFieldType>{ftUnknown});
}

TEST_F(PostgreSQLDataSet, ParametersThroughODBCTakeTheDriversTypes) {
  if (!QFile::exists(OdbcDriver))
    GTEST_SKIP() << "the PostgreSQL ODBC driver (odbc-postgresql) is not installed";
  TADOConnection odbc(nullptr);
  odbc.SetConnectionString("Driver=" + OdbcDriver + ";Servername=" + server_->Socket() +
                           ";Database=" + database_ + ";Username=qlx");
  // The connection must be open before the SQL is set, because a closed one is not opened just to
  // ask for types.
  odbc.Open();
  TADOQuery query(nullptr);
  query.SetConnection(&odbc);
  query.SQL()->SetText(TypedParametersSql);
  // The driver gives the text column's parameter no length: long text, which says too little.
  EXPECT_EQ(ParameterTypesOf(query), (std::vector<TFieldType>{ftInteger, ftUnknown, ftDate, ftFMTBcd}));
  query.SQL()->SetText("SELECT id FROM nowhere WHERE id = :id");
  EXPECT_EQ(ParameterTypesOf(query), std::vector<TFieldType>{ftUnknown});
}

TEST_F(PostgreSQLDataSet, TablesBytesAndErrors) {
  TStringList tables;
  connection_.GetTableNames(tables);
  EXPECT_GE(tables.IndexOf("item"), 0);
  TStringList indexes;
  connection_.GetIndexNames("item", indexes);
  // The only index is the one the server made for the primary key.
  EXPECT_EQ(indexes.Count(), 1);

  TADOTable table(nullptr);
  table.SetConnection(&connection_);
  table.SetTableName("item");
  // Ordering by id makes row 1 the current record, and its data column holds the two bytes checked
  // below.
  table.SetIndexFieldNames("id");
  table.Open();
  EXPECT_EQ(table.FieldByName("data")->DataType(), ftBlob);
  // The length is given because the first byte is zero: built from the literal alone, the string
  // would be empty.
  EXPECT_EQ(table.FieldByName("data")->AsBytes(), std::string("\x00\xff", 2));

  TADOQuery bad(nullptr);
  bad.SetConnection(&connection_);
  bad.SQL()->SetText("SELECT * FROM nowhere");
  try {
    bad.Open();
    ADD_FAILURE();
  } catch (const EDatabaseError &e) {
    EXPECT_TRUE(e.Message().contains("nowhere")) << e.Message().toStdString();
  }
}

TEST_F(PostgreSQLDataSet, IndexNameOrdersTheRows) {
  // The first index mixes a descending and an ascending column. The second is built on an
  // expression, so there is no column to order by.
  ASSERT_EQ(Psql("CREATE INDEX item_name ON item(name DESC, id); CREATE INDEX item_lower ON item(lower(name));")
                .exitCode,
            0);
  TADOTable table(nullptr);
  table.SetConnection(&connection_);
  table.SetTableName("item");
  table.SetIndexName("item_name");
  table.Open();
  QStringList ids;
  for (table.First(); !table.Eof(); table.Next())
    ids.append(table.FieldByName("id")->AsString());
  // The server's own ORDER BY gives the expected order, so the test does not depend on how the
  // collation places 'Čedo'. The newline added at the end matches psql's output.
  EXPECT_EQ(ids.join('\n') + '\n', QString::fromStdString(Psql("SELECT id FROM item ORDER BY name DESC, id").out));
  table.Close();
  table.SetIndexName("item_lower");
  // An index on lower(name) cannot be turned into a list of fields, so opening must fail instead
  // of returning rows in some other order.
  EXPECT_THROW(table.Open(), EDatabaseError);
}

} // namespace
