// The ADO data sets on an SQLite file made by the sqlite3 program: values and
// types, record counts, Locate, filters, master-detail, table and index names,
// parameters, and columns whose values do not keep to their declared type.
#include "platform/db/ado/ado_data_set.h"
#include "platform/db/db_errors.h"
#include "platform/rtl/string_lists.h"
#include "support/test_support.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace qlx::test;

namespace {

// The shop that SetUp loads before a test. Its odd rows are there on purpose: "note" has no
// declared type and holds an integer, a text, bytes and a null; Bor has no credit and Dina no
// city; Dina also has no orders, so a detail on her is empty. The five amounts differ and are not
// inserted in order, which leaves one right answer to an order by amount. orders_upper is built on
// an expression, not on a column. Expected values such as the order counts 2, 1, 2, 0 depend on
// these rows.
const char *const Schema = R"(
CREATE TABLE customer(id INTEGER PRIMARY KEY, name VARCHAR(20), city TEXT, credit REAL, note);
CREATE TABLE orders(no INTEGER, cust INTEGER, amount REAL, item TEXT);
CREATE INDEX orders_cust ON orders(cust);
CREATE INDEX orders_amount ON orders(amount DESC, no);
CREATE INDEX orders_upper ON orders(upper(item));
CREATE VIEW big AS SELECT * FROM orders WHERE amount > 100;
INSERT INTO customer VALUES (1, 'Ana', 'Zagreb', 1500.5, 7), (2, 'Bor', 'Split', NULL, 'seven'),
  (3, 'Čedo', 'Zagreb', 20, x'00ff'), (4, 'Dina', NULL, 0, NULL);
INSERT INTO orders VALUES (10, 1, 99.5, 'pen'), (11, 1, 250, 'desk'), (12, 3, 12, 'cup'), (13, 2, 101, 'lamp'),
  (14, 3, 7.25, 'ink');
)";

// A real number as the sqlite3 program prints it ("250.0", "7.25").
QString Real(double value) {
  // Format 'g' drops trailing zeros, so 250 gives "250" and needs ".0" added, while 7.25 already
  // has its point. Text with an exponent is left alone, since ".0" after it would not be a number.
  QString text = QString::number(value, 'g', 15);
  return text.contains('.') || text.contains('e') ? text : text + ".0";
}

QStringList Lines(const TStrings &list) {
  QStringList lines;
  for (int i = 0; i < list.Count(); ++i)
    lines.append(list.Get(i));
  return lines;
}

// Runs the data sets against a fresh database file per test and compares them with what the
// sqlite3 program reads from the same file. The data sets are locals of the test bodies, so they
// are gone before connection_ is destroyed.
class SQLiteDataSet : public ::testing::Test {
protected:
  // A skip or a failed assertion here keeps the test body from running, so the tests can rely on
  // the file being there. The connection only gets its string: the tests never open it themselves,
  // the data sets and name lists do so when they need it.
  void SetUp() override {
    if (!HaveTool("sqlite3"))
      GTEST_SKIP() << "the sqlite3 program is not installed";
    file_ = dir_.File("shop.db");
    ASSERT_EQ(RunTool("sqlite3", {file_}, Schema).exitCode, 0);
    connection_.SetConnectionString("Provider=SQLite;Data Source=" + file_);
  }
  // What the sqlite3 program prints for a query, one line per row, "|" between values.
  QStringList Sqlite3(const QString &sql) const {
    // Dropping empty parts removes the piece after the last newline, but also a row that prints as
    // a blank line. A query whose only column can be null or empty would therefore lose rows here;
    // select a second column beside it.
    const ToolResult result = RunTool("sqlite3", {file_, sql});
    return QString::fromStdString(result.out).split('\n', Qt::SkipEmptyParts);
  }
  // Writes the rows in the form Sqlite3() returns, so that the two lists compare directly. It
  // starts from the first record wherever the cursor was and leaves it at the end, so a caller
  // that reads fields afterwards must move first.
  static QStringList Rows(TDataSet &dataSet) {
    QStringList rows;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
      QStringList values;
      for (int i = 0; i < dataSet.Fields().Count(); ++i) {
        TField *field = dataSet.Fields()[i];
        // A null prints as nothing, as in the sqlite3 program: Bor's name, city and credit read
        // "Bor|Split|". Only float fields go through Real(); 250 has to read "250.0" to match.
        values.append(field->IsNull() ? QString() : field->DataType() == ftFloat ? Real(field->AsFloat())
                                                                                 : field->AsString());
      }
      rows.append(values.join('|'));
    }
    return rows;
  }

  // master: the customers; detail: their orders (cust = id, or the first
  // column of the detail's IndexName when keyFields is empty), both open.
  void OpenOrdersOfCustomers(TADOTable &master, TADOTable &detail, TDataSource &source,
                             const QString &keyFields = "cust") {
    master.SetConnection(&connection_);
    master.SetTableName("customer");
    detail.SetConnection(&connection_);
    detail.SetTableName("orders");
    // Setting index fields clears an index name, so the call is skipped when the caller has chosen
    // the link through IndexName, which must be set before this method runs.
    if (!keyFields.isEmpty())
      detail.SetIndexFieldNames(keyFields);
    // The master's "id" is paired with the first field of the detail's order, here "cust".
    detail.SetMasterFields("id");
    source.SetDataSet(&master);
    detail.SetMasterSource(&source);
    // The master opens first, so the detail already has a current customer to take its key from.
    master.Open();
    detail.Open();
  }

  // Members are destroyed in reverse order: the connection goes before the directory that holds
  // its file.
  ScratchDir dir_;
  QString file_;
  TADOConnection connection_{nullptr};
};

TEST_F(SQLiteDataSet, ValuesAndTypesMatchTheDatabase) {
  TADOQuery query(nullptr);
  query.SetConnection(&connection_);
  query.SQL()->SetText("SELECT no, cust, amount, item FROM orders ORDER BY no");
  query.Open();
  EXPECT_EQ(Rows(query), Sqlite3("SELECT no, cust, amount, item FROM orders ORDER BY no"));
  EXPECT_EQ(query.RecordCount(), 5);
  EXPECT_EQ(query.FieldByName("no")->DataType(), ftInteger);
  EXPECT_EQ(query.FieldByName("amount")->DataType(), ftFloat);
  EXPECT_EQ(query.FieldByName("item")->DataType(), ftString);
  // Prior and bookmarks work on the fetched rows.
  query.Last();
  // The bookmark is taken on order 14, Prior moves to 13, and going back to the bookmark must land
  // on 14 again.
  const TBookmark last = query.GetBookmark();
  query.Prior();
  EXPECT_EQ(query.FieldByName("no")->AsInteger(), 13);
  query.GotoBookmark(last);
  EXPECT_EQ(query.FieldByName("no")->AsInteger(), 14);
  // The fetched rows of this query take no new record.
  EXPECT_THROW(query.Append(), EDatabaseError);
}

TEST_F(SQLiteDataSet, ColumnsKeepValuesOfOtherKinds) {
  // "note" declares no type: its first value is an integer, later ones text and bytes.
  TADOTable table(nullptr);
  table.SetConnection(&connection_);
  table.SetTableName("customer");
  table.Open();
  QStringList notes;
  for (table.First(); !table.Eof(); table.Next())
    notes.append(table.FieldByName("note")->IsNull() ? "<null>" : table.FieldByName("note")->AsString());
  // The length 2 is needed because the first byte is zero and would otherwise end the string. Read
  // as text, the bytes become the characters with the same codes, 0x00 and 0xFF.
  EXPECT_EQ(notes, QStringList({"7", "seven", QString::fromLatin1("\x00\xff", 2), "<null>"}));
  EXPECT_EQ(table.FieldByName("name")->DataType(), ftString);
  // The size comes from the declared VARCHAR(20), not from the longest name fetched.
  EXPECT_EQ(table.FieldByName("name")->Size(), 20);
  // The loop above left the cursor at the end. Two steps from the first record reach the third
  // customer, whose name checks that UTF-8 is decoded.
  table.First();
  table.Next();
  table.Next();
  EXPECT_EQ(table.FieldByName("name")->AsString(), QString::fromUtf8("Čedo"));
}

// A column without a declared type (or of NUMERIC affinity) takes the kind of
// its first value, not of its first row: leading nulls leave it no text column.
TEST_F(SQLiteDataSet, AColumnWithoutTypeTakesTheKindOfItsFirstValue) {
  // NUMERIC affinity stores 10 and 100 as integers and 9.5 as a real, so "amount" meets an integer
  // first and must still end as a float column. The first row is null in the three columns under
  // test.
  ASSERT_EQ(RunTool("sqlite3", {file_},
                    "CREATE TABLE prices(id INTEGER, amount NUMERIC, picture, label);"
                    "INSERT INTO prices VALUES (1, NULL, NULL, NULL), (2, 10, x'01', 'b'), (3, 9.5, NULL, 'a'),"
                    " (4, 100, NULL, NULL);")
                .exitCode,
            0);
  // The CASE expression is null for id 1 and an integer from id 2 on. The plain NULL never yields
  // a value, so the column falls back to text.
  const struct {
    const char *column;
    TFieldType type;
  } cases[] = {{"amount", ftFloat},
               {"picture", ftBlob},
               {"label", ftString},
               {"CASE WHEN id > 1 THEN id END", ftInteger},
               {"NULL", ftString}};
  for (const auto &c : cases) {
    TADOQuery query(nullptr);
    query.SetConnection(&connection_);
    query.SQL()->SetText(QStringLiteral("SELECT id, %1 AS v FROM prices ORDER BY id").arg(c.column));
    query.Open();
    EXPECT_EQ(query.FieldByName("v")->DataType(), c.type) << c.column;
  }
  // So the amounts order as numbers.
  TADOQuery query(nullptr);
  query.SetConnection(&connection_);
  query.SQL()->SetText("SELECT id, amount FROM prices ORDER BY id");
  query.SetIndexFieldNames("amount");
  query.Open();
  // Ordered as text, 10 and 100 would both come before 9.5. The null comes first, as SQLite orders
  // it.
  EXPECT_EQ(Rows(query), QStringList({"1|", "3|9.5", "2|10.0", "4|100.0"}));
}

TEST_F(SQLiteDataSet, LongTextWidensItsColumn) {
  const QString longText(70000, QChar(0x17E)); // 140,000 bytes of UTF-8
  // The SQL goes in RunTool's third argument, as in SetUp, and not among the program's arguments:
  // Linux limits a single argument to 128 KiB, less than this text. SQLite does not enforce the 20
  // of VARCHAR(20), so the row is stored whole.
  ASSERT_EQ(RunTool("sqlite3", {file_}, "INSERT INTO customer(id, name) VALUES (5, '" + longText.toStdString() + "');")
                .exitCode,
            0);
  TADOQuery query(nullptr);
  query.SetConnection(&connection_);
  query.SQL()->SetText("SELECT name FROM customer ORDER BY id");
  query.Open();
  query.Last();
  EXPECT_EQ(query.FieldByName("name")->AsString(), longText);
  // Back to a row fetched before the long one: widening the column must not disturb the short
  // values already held.
  query.First();
  EXPECT_EQ(query.FieldByName("name")->AsString(), "Ana");
}

TEST_F(SQLiteDataSet, ALargeIntegerWidensItsColumn) {
  // An INTEGER column is fetched 32-bit until a value needs more; the values before it keep theirs.
  ASSERT_EQ(RunTool("sqlite3", {file_}, "INSERT INTO orders(no) VALUES (5000000000), (-3000000000), (-2147483648);")
                .exitCode,
            0);
  TADOQuery query(nullptr);
  query.SetConnection(&connection_);
  // Ordering by rowid keeps the order of insertion, so the small numbers 10 to 14 are fetched
  // before 5000000000 passes the 32-bit limit of 2147483647. Ordering by "no" would put
  // -3000000000 first and leave no earlier values to check. -2147483648 is the lowest number that
  // still fits 32 bits.
  query.SQL()->SetText("SELECT no FROM orders ORDER BY rowid");
  query.Open();
  EXPECT_EQ(query.FieldByName("no")->DataType(), ftLargeint);
  EXPECT_EQ(Rows(query), Sqlite3("SELECT no FROM orders ORDER BY rowid"));
}

TEST_F(SQLiteDataSet, FloatsReadAsTextKeepTheirDigits) {
  // 0.1 has no exact binary value: its text is the shortest that reads back, as sqlite3 prints it.
  const struct {
    // In the first case SQLite sorts numbers before text, so 0.1 arrives as a float and 'x' then
    // turns the column to text. In the second the column stays float and the filter reads its
    // text: "0.1" ends in ".1" and passes, "2.2" does not. With 17 digits, 0.10000000000000001
    // would fail the filter.
    const char *sql, *filter;
  } cases[] = {
      {"SELECT v FROM (SELECT 0.1 AS v UNION ALL SELECT 'x') ORDER BY 1", ""}, // the column turns text
      {"SELECT v FROM (SELECT 0.1 AS v UNION ALL SELECT 2.2) ORDER BY 1", "v LIKE '%.1'"},
  };
  for (const auto &c : cases) {
    TADOQuery query(nullptr);
    query.SetConnection(&connection_);
    query.SQL()->SetText(c.sql);
    query.SetFilter(c.filter);
    // Switched on for both cases; an empty filter lets the rows through.
    query.SetFiltered(true);
    query.Open();
    // Where there is a filter, the sqlite3 program applies the same condition as a WHERE around
    // the query.
    EXPECT_EQ(Rows(query), Sqlite3(*c.filter ? QStringLiteral("SELECT * FROM (%1) WHERE %2").arg(c.sql, c.filter)
                                              : QString::fromUtf8(c.sql)))
        << c.sql;
  }
}

TEST_F(SQLiteDataSet, LocateAndFilters) {
  TADOTable table(nullptr);
  table.SetConnection(&connection_);
  table.SetTableName("orders");
  table.SetIndexFieldNames("amount");
  table.Open();
  EXPECT_EQ(table.FieldByName("no")->AsInteger(), 14); // ordered by amount
  // The stored item is "desk", so only the case-insensitive option finds it.
  ASSERT_TRUE(table.Locate("item", Variant(QStringLiteral("DESK")), TLocateOptions{loCaseInsensitive}));
  EXPECT_EQ(table.FieldByName("no")->AsInteger(), 11);

  // Each pair is a filter and the SQL condition that must select the same rows. They differ in the
  // last one: "=" in a filter ignores case, while SQLite needs NOCASE for that.
  const std::pair<const char *, const char *> filters[] = {
      {"amount > 100", "amount > 100"},
      {"cust = 3 OR item LIKE 'l%'", "cust = 3 OR item LIKE 'l%'"},
      {"NOT (cust = 1) AND amount >= 12", "NOT (cust = 1) AND amount >= 12"},
      {"item = 'PEN'", "item = 'pen' COLLATE NOCASE"},
  };
  // Filtering is on before the first filter is set, so each SetFilter below takes effect on the
  // open table at once.
  table.SetFiltered(true);
  for (const auto &[filter, where] : filters) {
    table.SetFilter(filter);
    EXPECT_EQ(Rows(table), Sqlite3(QStringLiteral("SELECT * FROM orders WHERE %1 ORDER BY amount").arg(where))) << filter;
    // The record count covers just the rows that pass the filter.
    EXPECT_EQ(table.RecordCount(), Sqlite3(QStringLiteral("SELECT * FROM orders WHERE %1").arg(where)).size());
  }
  // While filtering is on, a filter that cannot be parsed is refused at once and the one before it
  // stays in force.
  EXPECT_THROW(table.SetFilter("amount >"), EDatabaseError);
  EXPECT_EQ(table.Filter(), "item = 'PEN'");
  // A filter that is not in use waits with its error until it is switched on.
  table.SetFiltered(false);
  table.SetFilter("amount >");
  // The failed switch leaves filtering off, so the five orders remain visible.
  EXPECT_THROW(table.SetFiltered(true), EDatabaseError);
  EXPECT_FALSE(table.Filtered());
  EXPECT_EQ(table.RecordCount(), 5);
  table.Close();
  // On a closed table the switch is accepted even with the broken filter; the error then comes
  // from Open, which must leave the table closed.
  table.SetFiltered(true);
  EXPECT_THROW(table.Open(), EDatabaseError);
  EXPECT_FALSE(table.Active());
}

TEST_F(SQLiteDataSet, DetailTableFollowsItsMaster) {
  TADOTable master(nullptr), detail(nullptr);
  TDataSource source(nullptr);
  OpenOrdersOfCustomers(master, detail, source);
  // Nothing refreshes the detail by hand: moving the master alone must change its rows. The last
  // customer has no orders, so both lists are empty there.
  for (master.First(); !master.Eof(); master.Next()) {
    const QString id = master.FieldByName("id")->AsString();
    QStringList orders;
    for (detail.First(); !detail.Eof(); detail.Next())
      orders.append(detail.FieldByName("no")->AsString());
    // The detail's own order is by its link field, so the numbers are sorted before comparing.
    // Sorting them as text works because they all have two digits.
    orders.sort();
    EXPECT_EQ(orders, Sqlite3("SELECT no FROM orders WHERE cust = " + id + " ORDER BY no")) << id.toStdString();
  }
}

TEST_F(SQLiteDataSet, ADetailFollowsAMasterKeyPast2To53) {
  // 2^53 and 2^53 + 1 are one double: only an integer comparison tells their orders apart.
  ASSERT_EQ(RunTool("sqlite3", {file_},
                    "INSERT INTO customer(id, name) VALUES (9007199254740992, 'Even'), (9007199254740993, 'Odd');"
                    "INSERT INTO orders(no, cust) VALUES (20, 9007199254740992), (21, 9007199254740993), "
                    "(22, 9007199254740993);")
                .exitCode,
            0);
  TADOTable master(nullptr), detail(nullptr);
  TDataSource source(nullptr);
  OpenOrdersOfCustomers(master, detail, source);
  QStringList seen;
  for (master.First(); !master.Eof(); master.Next()) {
    QStringList orders;
    for (detail.First(); !detail.Eof(); detail.Next())
      orders.append(detail.FieldByName("no")->AsString());
    seen.append(master.FieldByName("name")->AsString() + ": " + orders.join(' '));
  }
  // The two new ids are the largest, so their customers come last. Compared as doubles, both keys
  // would be 9007199254740992 and both customers would list 20, 21 and 22.
  EXPECT_EQ(seen.mid(seen.size() - 2), QStringList({"Even: 20", "Odd: 21 22"}));
}

// The fetched rows ordered by IndexFieldNames as a grid's sort text writes
// them, against the sqlite3 program's ORDER BY; a detail keeps its master link
// at the head of the order.
TEST_F(SQLiteDataSet, OrdersTheFetchedRowsByIndexFieldNames) {
  TADOQuery query(nullptr);
  query.SetConnection(&connection_);
  query.SQL()->SetText("SELECT name, city, credit FROM customer");
  // Both Zagreb customers tie on city, so the second field decides: Ana with 1500.5 comes before
  // Čedo with 20.
  query.SetIndexFieldNames("[city] ASC,[credit] DESC");
  query.Open();
  EXPECT_EQ(Rows(query), Sqlite3("SELECT name, city, credit FROM customer ORDER BY city, credit DESC"));
  // A new order applies to the open query without opening it again.
  query.SetIndexFieldNames("credit");
  EXPECT_EQ(Rows(query), Sqlite3("SELECT name, city, credit FROM customer ORDER BY credit"));
  // An unknown field is refused as a whole: the earlier order by credit stays, both as the
  // property's text and in the rows.
  EXPECT_THROW(query.SetIndexFieldNames("[credit] ASC,[nope] DESC"), EDatabaseError);
  EXPECT_EQ(query.IndexFieldNames(), "credit");
  EXPECT_EQ(Rows(query), Sqlite3("SELECT name, city, credit FROM customer ORDER BY credit"));

  TADOTable master(nullptr), detail(nullptr);
  TDataSource source(nullptr);
  OpenOrdersOfCustomers(master, detail, source);
  EXPECT_EQ(detail.LinkFields(), "cust");
  // "cust" has to stay first, since it is the field the master link uses; "item" then orders the
  // rows within one customer.
  detail.SetIndexFieldNames("cust,[item] DESC");
  master.First();
  EXPECT_EQ(Rows(detail), Sqlite3("SELECT * FROM orders WHERE cust = 1 ORDER BY item DESC"));
  // A record found by Locate is a move the detail follows.
  ASSERT_TRUE(master.Locate("id", Variant(3), {}));
  EXPECT_EQ(Rows(detail), Sqlite3("SELECT * FROM orders WHERE cust = 3 ORDER BY item DESC"));
}

TEST_F(SQLiteDataSet, QueryParametersAndMasterFields) {
  TADOQuery query(nullptr);
  query.SetConnection(&connection_);
  // The ':x' inside quotes is a string literal and not a parameter, hence the count of 1 below.
  query.SQL()->SetText("SELECT no FROM orders WHERE cust = :cust AND item <> ':x' ORDER BY no");
  ASSERT_EQ(query.Parameters().Count(), 1);
  // Parameters are found by name without regard to case.
  query.Parameters().ParamByName("CUST").Value = Variant(3);
  query.Open();
  EXPECT_EQ(Rows(query), QStringList({"12", "14"}));
  EXPECT_THROW(query.Parameters().ParamByName("nope"), EDatabaseError);

  // Without a value of its own the parameter takes the master's field of its name.
  TADOQuery detail(nullptr);
  TADOTable master(nullptr);
  TDataSource source(nullptr);
  master.SetConnection(&connection_);
  master.SetTableName("customer");
  source.SetDataSet(&master);
  detail.SetConnection(&connection_);
  detail.SQL()->SetText("SELECT count(*) AS n FROM orders WHERE cust = :id");
  detail.SetDataSource(&source);
  master.Open();
  detail.Open();
  QStringList counts;
  // The count is computed by the SQL itself, so a right answer for each customer shows that the
  // query ran again with the new id after each move.
  for (master.First(); !master.Eof(); master.Next())
    counts.append(detail.FieldByName("n")->AsString());
  EXPECT_EQ(counts, QStringList({"2", "1", "2", "0"}));
}

TEST_F(SQLiteDataSet, ParametersAreBoundAsTheirDeclaredType) {
  // SQLite keeps dates as text; a date parameter must compare with them as such.
  struct TCase {
    TFieldType type;
    Variant value;
    const char *bound;
  };
  // A date number counts days from 1899-12-30: 45353 is 2024-03-02, and the fraction is the time,
  // .5 being noon and .75 being 18:00. A ftDate parameter drops the fraction of 45353.25. Without
  // a declared type the same number is bound as a real. The decimal is bound as text because its
  // 20 digits are more than a double can hold.
  const TCase cases[] = {
      {ftDate, Variant(45353.0), "text 2024-03-02"},
      {ftDateTime, Variant(45353.5), "text 2024-03-02 12:00:00"},
      {ftTime, Variant(0.75), "text 18:00:00"},
      {ftDate, Variant::FromDate(45353.25), "text 2024-03-02"},
      {ftDate, Variant(QStringLiteral("2024-03-02")), "text 2024-03-02"},
      {ftDateTime, Variant(QStringLiteral("2024-03-02T12:00")), "text 2024-03-02 12:00:00"},
      {ftInteger, Variant(QStringLiteral("42")), "integer 42"},
      {ftFloat, Variant(7), "real 7.0"},
      {ftString, Variant(7), "text 7"},
      {ftBoolean, Variant(QStringLiteral("True")), "integer 1"},
      {ftUnknown, Variant(45353.0), "real 45353.0"},
      {ftFMTBcd, Variant(QStringLiteral("12.345678901234567890")), "text 12.345678901234567890"},
      {ftDate, Variant::Null(), "null "},
  };
  TADOQuery query(nullptr);
  query.SetConnection(&connection_);
  // The subquery lets one parameter be read twice, once for its storage class and once for its
  // value. A null gives "null " with the space still at the end, because ifnull turns the value
  // into an empty text.
  query.SQL()->SetText("SELECT typeof(v) || ' ' || ifnull(v, '') AS bound FROM (SELECT :p AS v)");
  for (const TCase &c : cases) {
    // The query is closed before its parameter changes, so that each Open binds the new type and
    // value.
    query.Close();
    query.Parameters().ParamByName("p").DataType = c.type;
    query.Parameters().ParamByName("p").Value = c.value;
    query.Open();
    EXPECT_EQ(query.FieldByName("bound")->AsString(), QString::fromUtf8(c.bound));
  }
  // The day itself passes ">=" against a date column of text.
  query.Close();
  // The comparison is between texts, so the bound value must be the bare day. "2024-03-02
  // 00:00:00" is longer and therefore greater than "2024-03-02", and the count would be 0.
  query.SQL()->SetText("SELECT count(*) AS n FROM (SELECT '2024-03-02' AS day) WHERE day >= :since");
  query.Parameters().ParamByName("since").DataType = ftDate;
  query.Parameters().ParamByName("since").Value = Variant(45353.0);
  query.Open();
  EXPECT_EQ(query.FieldByName("n")->AsString(), "1");

  query.Close();
  query.SQL()->SetText("SELECT :p AS v");
  query.Parameters().ParamByName("p").DataType = ftInteger;
  // "abc" cannot become an integer. The error must name the parameter it belongs to, and the query
  // must stay closed.
  query.Parameters().ParamByName("p").Value = Variant(QStringLiteral("abc"));
  try {
    query.Open();
    ADD_FAILURE() << "no error";
  } catch (const EDatabaseError &e) {
    EXPECT_TRUE(e.Message().startsWith("Parameter \"p\": ")) << e.Message().toStdString();
  }
  EXPECT_FALSE(query.Active());
}

TEST_F(SQLiteDataSet, TableAndIndexNames) {
  TStringList tables, indexes;
  connection_.GetTableNames(tables);
  // The program prints names in padded columns, several to a line, so the lines are joined and
  // split again at spaces. This works only for names without spaces. The view "big" is expected
  // among the tables.
  EXPECT_EQ(Lines(tables), Sqlite3(".tables").join(' ').split(' ', Qt::SkipEmptyParts));
  connection_.GetIndexNames("orders", indexes);
  EXPECT_EQ(Lines(indexes), Sqlite3(".indexes orders").join(' ').split(' ', Qt::SkipEmptyParts));
}

TEST_F(SQLiteDataSet, IndexNameOrdersTheRowsAndLinksTheDetail) {
  TADOTable table(nullptr);
  table.SetConnection(&connection_);
  table.SetTableName("orders");
  table.SetIndexFieldNames("no");
  // Index fields and index name exclude each other, and the last one set wins. The test checks it
  // in both directions, the second time on an open table.
  table.SetIndexName("orders_amount");
  EXPECT_EQ(table.IndexFieldNames(), "") << "an index name replaces the index fields";
  table.Open();
  QStringList numbers;
  for (table.First(); !table.Eof(); table.Next())
    numbers.append(table.FieldByName("no")->AsString());
  // The index's columns in their order and direction.
  EXPECT_EQ(numbers, Sqlite3("SELECT no FROM orders ORDER BY amount DESC, no"));
  table.SetIndexFieldNames("item");
  EXPECT_EQ(table.IndexName(), "");
  EXPECT_TRUE(table.Active());
  table.Close();
  // orders_upper exists but is built on upper(item), so it offers no column to order by; "nowhere"
  // does not exist. Setting either name is accepted on a closed table, and the error, with the
  // index's name in it, comes from Open.
  for (const char *index : {"orders_upper", "nowhere"}) {
    table.SetIndexName(index);
    try {
      table.Open();
      ADD_FAILURE() << index;
    } catch (const EDatabaseError &e) {
      EXPECT_TRUE(e.Message().contains(index)) << e.Message().toStdString();
    }
  }

  // The index's columns are the detail side of a master link.
  TADOTable master(nullptr), detail(nullptr);
  TDataSource source(nullptr);
  // Set before the helper runs, which leaves it in place because of the empty key fields. The link
  // field is then "cust", the index's only column, and customer 3 has the orders 12 and 14.
  detail.SetIndexName("orders_cust");
  OpenOrdersOfCustomers(master, detail, source, "");
  master.Locate("id", Variant(3), {});
  EXPECT_EQ(detail.RecordCount(), 2);
}

// The names the table list offers open as they are listed, a full stop in a
// name included; a schema written before the name still counts.
TEST_F(SQLiteDataSet, EveryListedTableOpens) {
  ASSERT_EQ(RunTool("sqlite3", {file_, "CREATE TABLE \"order.lines\"(no INTEGER); INSERT INTO \"order.lines\" VALUES (5);"})
                .exitCode,
            0);
  TStringList tables;
  connection_.GetTableNames(tables);
  QStringList names = Lines(tables);
  ASSERT_TRUE(names.contains("order.lines"));
  // Here the full stop separates a schema from a table, while in "order.lines" it belongs to the
  // name; both must open.
  names << "main.customer";
  for (const QString &name : names) {
    TADOTable table(nullptr);
    table.SetConnection(&connection_);
    table.SetTableName(name);
    // The error is caught for each name, so one table that fails to open does not hide the others.
    try {
      table.Open();
    } catch (const Exception &e) {
      ADD_FAILURE() << name.toStdString() << ": " << e.Message().toStdString();
    }
    EXPECT_TRUE(table.Active()) << name.toStdString();
  }
}

TEST_F(SQLiteDataSet, AClosedTableKnowsItsColumnsWithoutFetching) {
  TADOTable table(nullptr);
  table.SetConnection(&connection_);
  table.SetTableName("orders");
  // Update reads the column definitions alone; the table must still be closed afterwards.
  table.FieldDefs().Update();
  ASSERT_EQ(table.FieldDefs().Count(), 4);
  EXPECT_EQ(table.FieldDefs().Items(3).Name, "item");
  EXPECT_FALSE(table.Active());
  table.SetTableName("customer");
  // After a change of table name, Update must replace the four old definitions with the five of
  // the new table.
  table.FieldDefs().Update();
  EXPECT_EQ(table.FieldDefs().Count(), 5);
  TADOQuery query(nullptr);
  query.SetConnection(&connection_);
  // The parameter has no value, and the statement ends in a line comment and a semicolon. Any text
  // put after the statement on the same line as the comment would be swallowed by it.
  query.SQL()->SetText("SELECT no, amount * 2 AS twice FROM orders WHERE cust = :c -- last line\n;");
  query.FieldDefs().Update();
  ASSERT_EQ(query.FieldDefs().Count(), 2);
  EXPECT_EQ(query.FieldDefs().Items(1).Name, "twice");
}

TEST_F(SQLiteDataSet, ErrorsSayWhatFailed) {
  TADOQuery query(nullptr);
  query.SetConnection(&connection_);
  query.SQL()->SetText("SELECT * FROM nowhere");
  try {
    query.Open();
    ADD_FAILURE();
  } catch (const EDatabaseError &e) {
    EXPECT_TRUE(e.Message().contains("no such table: nowhere")) << e.Message().toStdString();
  }
  EXPECT_FALSE(query.Active());
  TADOConnection missing(nullptr);
  // SQLite by default creates a database file that is missing. Opening must fail instead and leave
  // no empty file behind.
  missing.SetConnectionString("Provider=SQLite;Data Source=" + dir_.File("absent.db"));
  EXPECT_THROW(missing.Open(), EDatabaseError);
  EXPECT_FALSE(QFile::exists(dir_.File("absent.db")));
}

} // namespace
