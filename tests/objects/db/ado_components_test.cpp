// The ADO report objects: report parameters that follow the SQL text, master
// fields through aliases, the login rewrite, pasted and designed objects, and
// a template on an SQLite file printed by qx-report.
#include "objects/db/ado_components.h"
#include "objects/db/db_data_set.h"
#include "platform/db/client_data_set.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "report/data/report_data_sets.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"
#include "support/test_support.h"
#include "support/qt_print.h"

#include <functional>
#include <gtest/gtest.h>

using namespace qlx::test;

namespace {

// Keeps the list's own order and its repeats, so one comparison checks the sequence of parameters
// as well as which ones exist.
QStringList Names(const TqlxParams &params) {
  QStringList names;
  for (int i = 0; i < params.Count(); ++i)
    names.append(params.Items(i)->Name());
  return names;
}

TEST(ADOQueryParams, FollowTheSQLText) {
  TqlxADOQuery query(nullptr);
  query.SQL()->SetText("SELECT * FROM t WHERE a = :P1 OR b = :P1 AND c = :p2");
  EXPECT_EQ(Names(*query.Params()), QStringList({"P1", "P1", "p2"}));
  // Changing this setting rebuilds the list from the text already held; the SQL isn't assigned
  // again. The second P1 goes, and p2 moves up to second place.
  query.SetIgnoreDupParams(true);
  EXPECT_EQ(Names(*query.Params()), QStringList({"P1", "p2"}));

  // Settings stay with a name while other text changes, and go with it.
  query.ParamByName("p2")->SetExpression("1 + 1");
  query.ParamByName("p2")->SetDataType(ftInteger);
  // The new text swaps the order, so the settings of p2 can survive only if they are matched by
  // name and not by position. The lookup as "P2" below also shows that case is ignored.
  query.SQL()->SetText("SELECT * FROM t WHERE c = :p2 AND a = :P1");
  EXPECT_EQ(Names(*query.Params()), QStringList({"p2", "P1"}));
  EXPECT_EQ(query.ParamByName("P2")->Expression(), "1 + 1");
  EXPECT_EQ(query.ParamByName("p2")->DataType(), ftInteger);
  // Two assignments are needed: the first text drops p2 and its settings with it, so the p2
  // created by the second one starts with an empty expression.
  query.SQL()->SetText("SELECT * FROM t WHERE a = :P1");
  query.SQL()->SetText("SELECT * FROM t WHERE c = :p2");
  EXPECT_EQ(query.ParamByName("p2")->Expression(), "");
  // An unknown name raises an exception instead of returning null, so reaching ADD_FAILURE means
  // the lookup wrongly succeeded.
  try {
    query.ParamByName("nope");
    ADD_FAILURE();
  } catch (const Exception &e) {
    EXPECT_EQ(e.Message(), "Parameter \"nope\" not found");
  }
}

TEST(ADOTableMasterFields, TranslatedThroughEachSidesAliases) {
  // Alias lines read "real name=alias". A masterFields pair reads "detail field=master field",
  // both given as aliases. In the second case Region=Area becomes region on the detail side and
  // area on the master side, while CustNo becomes cust and cust_no.
  struct TCase {
    const char *masterAliases, *detailAliases, *masterFields, *platformMaster, *indexFields;
  };
  const TCase cases[] = {
      {"", "", "CustNo=CustNo;Region=Area", "CustNo;Area", "CustNo;Region"},
      {"cust_no=CustNo\narea=Area", "region=Region\ncust=CustNo", "CustNo=CustNo;Region=Area", "cust_no;area",
       "cust;region"},
      {"", "", "", "", ""},
  };
  for (const TCase &c : cases) {
    TqlxADOTable master(nullptr), detail(nullptr);
    master.FieldAliases()->SetText(c.masterAliases);
    detail.FieldAliases()->SetText(c.detailAliases);
    detail.SetMaster(&master);
    detail.SetMasterFields(c.masterFields);
    // The property reads back exactly as it was set; the translated names show only in the
    // platform table's master fields and in the index field names.
    EXPECT_EQ(detail.MasterFields(), c.masterFields);
    EXPECT_EQ(detail.Table()->MasterFields(), c.platformMaster) << c.masterFields;
    EXPECT_EQ(detail.IndexFieldNames(), c.indexFields) << c.masterFields;
    // The link runs through a data source that points at the master's inner platform table, not at
    // the report object.
    EXPECT_EQ(detail.Table()->MasterSource()->DataSet(), master.Table());
  }
}

TEST(ADODatabase, SetLoginKeepsOtherKeys) {
  TqlxADODatabase database(nullptr);
  // With no connection text yet, the keys are appended after a leading semicolon. The password is
  // quoted because it contains the separator; unquoted, "p;w" would end at "p".
  database.SetLogin("ana", "p;w");
  EXPECT_EQ(database.DatabaseName(), ";User ID=ana;Password=\"p;w\"");
  database.SetConnectionText("Provider=X;user id=old;Jet OLEDB:Database Password=db;Mode=Read");
  // The existing user key is matched without regard to case and replaced in place, taking the
  // spelling "User ID". The Jet key merely ends in "Password", so it is a different key and keeps
  // its value; the real Password is added at the end.
  database.SetLogin("bob", "x");
  EXPECT_EQ(database.DatabaseName(), "Provider=X;User ID=bob;Jet OLEDB:Database Password=db;Mode=Read;Password=x");
}

TEST(ADOObjects, DesignedObjectsTakeTheFirstDatabaseAndPastedOnesAUniqueName) {
  TqlxReport report;
  auto *page = new TqlxDataPage(&report);
  page->SetName("Data");
  auto *first = new TqlxADODatabase(page);
  first->SetName("First");
  // A second database makes the choice below a real one: the designed query has to pick the first
  // of two.
  new TqlxADODatabase(page);
  // The unique_ptr is declared after the report, so the query is destroyed before the report and
  // page it was created for.
  std::unique_ptr<TqlxComponent> query(TqlxComponent::CreateForDesign(TqlxADOQuery::StaticClassInfo(), page, 0));
  auto *designed = static_cast<TqlxADOQuery *>(query.get());
  EXPECT_EQ(designed->Database(), first);
  EXPECT_TRUE(designed->IsConnected());
  // Creation for design also registers the query with the report; there is no AddDataSet call for
  // it here.
  EXPECT_NE(report.DataSets().FindByDataSet(designed), nullptr);

  TqlxADOTable lonely(nullptr);
  EXPECT_FALSE(lonely.IsConnected());

  auto *original = new TqlxADOTable(page);
  original->SetName("Customers1");
  original->SetUserName("Customers");
  report.DataSets().AddDataSet(original);
  auto *copy = new TqlxADOTable(page);
  copy->SetName("Customers2");
  // This differs from the original's user name only in case, which still counts as a clash.
  // AfterPaste then falls back on the component name, Customers2, and registers the copy itself.
  copy->SetUserName("customers");
  copy->AfterPaste();
  EXPECT_EQ(copy->UserName(), "Customers2");
  EXPECT_NE(report.DataSets().FindByDataSet(copy), nullptr);
}

// The rows are chosen to tell outcomes apart: the pen at 2.5 falls below the limit of 3, order 12
// belongs to customer 3 while order 13 belongs to customer 2, and Čedo tests text outside ASCII.
const char *const Shop = R"(
CREATE TABLE customer(id INTEGER PRIMARY KEY, name TEXT);
CREATE TABLE orders(no INTEGER, cust INTEGER, item TEXT, amount REAL);
INSERT INTO customer VALUES (1, 'Ana'), (2, 'Bor'), (3, 'Čedo');
INSERT INTO orders VALUES (10, 1, 'pen', 2.5), (11, 1, 'desk', 250), (12, 3, 'cup', 12), (13, 2, 'lamp', 40);
)";

// A template with a database, a customer table and an order query whose
// parameter follows the table, printed as master and detail.
void BuildShopReport(TqlxReport &report) {
  auto *data = new TqlxDataPage(&report);
  data->SetName("Data");
  auto *database = new TqlxADODatabase(data);
  // No connection text is set here. The driver runs supply it on the command line under this
  // component name, so the two must stay the same.
  database->SetName("ShopDB");
  database->ApplyLoginPrompt(false);
  auto *customers = new TqlxADOTable(data);
  customers->SetName("CustomerTable");
  customers->SetUserName("Customers");
  customers->SetDatabase(database);
  customers->SetTableName("customer");
  // Fixes the customers' order as Ana, Bor, Čedo, which the expected printout relies on.
  customers->SetIndexFieldNames("id");
  auto *orders = new TqlxADOQuery(data);
  orders->SetName("OrderQuery");
  orders->SetUserName("Orders");
  orders->SetDatabase(database);
  // The master makes the query run again, with fresh parameters, at each customer.
  orders->SetMaster(customers);
  // The text must come before the ParamByName calls below, because the parameters are created from
  // it and looking up a missing one throws.
  orders->SQL()->SetText("SELECT item, amount FROM orders WHERE cust = :cust AND amount > :least ORDER BY no");
  // The expression refers to the table by its user name, Customers, not by its component name,
  // CustomerTable.
  orders->ParamByName("cust")->SetExpression("<Customers.\"id\">");
  orders->ParamByName("least")->SetDataType(ftFloat);
  // With this limit, Ana's pen at 2.5 is left out and her desk at 250 stays.
  orders->ParamByName("least")->SetExpression("3");
  report.DataSets().AddDataSet(customers);
  report.DataSets().AddDataSet(orders);

  auto *page = new TqlxReportPage(&report);
  page->SetName("Page1");
  auto *master = new TqlxMasterData(page);
  master->SetName("MasterData1");
  master->SetDataSet(customers);
  master->SetBounds(0, 20, 700, 20);
  auto *name = new TqlxMemoView(master);
  name->SetName("CustomerName");
  name->SetBounds(0, 0, 200, 20);
  // The bracketed part is replaced by the field's value, so the first customer prints as "Customer
  // Ana".
  name->SetText("Customer [Customers.\"name\"]");
  auto *detail = new TqlxDetailData(page);
  detail->SetName("DetailData1");
  detail->SetDataSet(orders);
  detail->SetBounds(0, 60, 700, 20);
  auto *item = new TqlxMemoView(detail);
  item->SetName("OrderItem");
  item->SetBounds(20, 0, 300, 20);
  item->SetText("[Orders.\"item\"] [Orders.\"amount\"]");
}

TEST(ADOQueryFields, AFailingStatementSaysWhyItHasNoFields) {
  if (!HaveTool("sqlite3"))
    GTEST_SKIP() << "the sqlite3 program is not installed";
  ScratchDir dir;
  // The script is fed to sqlite3, which creates the file. A failure stops the test here, since
  // nothing after it would mean anything without the tables.
  ASSERT_EQ(RunTool("sqlite3", {dir.File("shop.db")}, Shop).exitCode, 0);
  TqlxADODatabase database(nullptr);
  database.SetConnectionText("Provider=SQLite;Data Source=" + dir.File("shop.db"));
  TqlxADOQuery query(nullptr);
  query.SetDatabase(&database);
  query.SetUserName("Orders");
  query.SQL()->SetText("SELECT item FROM nowhere");
  TStringList fields;
  try {
    query.GetFieldList(fields);
    ADD_FAILURE() << "no error";
  } catch (const Exception &e) {
    // The message opens with the query's user name and carries the database's own reason, which
    // names the missing table.
    EXPECT_TRUE(e.Message().startsWith("Cannot list the fields of Orders: ")) << e.Message().toStdString();
    EXPECT_TRUE(e.Message().contains("nowhere")) << e.Message().toStdString();
  }
  EXPECT_EQ(fields.Count(), 0);
  // The same query object is used again, so this also checks that an earlier failure doesn't
  // prevent listing fields once the text is valid.
  query.SQL()->SetText("SELECT item, amount FROM orders");
  EXPECT_EQ(query.ListedFieldNames(), QStringList({"item", "amount"}));
}

// A parameter whose expression is a lone decimal field gets every digit; a
// sum of it is a double like any other.
TEST(ADOQueryParams, ALoneDecimalFieldKeepsEveryDigit) {
  if (!HaveTool("sqlite3"))
    GTEST_SKIP() << "the sqlite3 program is not installed";
  ScratchDir dir;
  ASSERT_EQ(RunTool("sqlite3", {dir.File("empty.db")}, "CREATE TABLE t(x);").exitCode, 0);
  TClientDataSet keys(nullptr);
  // Ten decimals out of a precision of 30 leave 20 digits before the point, exactly what the value
  // below fills. A double holds only about 15 to 17 significant digits, so any detour through one
  // would show.
  keys.FieldDefs().Add("Big", ftFMTBcd, 10).Precision = 30;
  keys.CreateDataSet();
  keys.Append();
  keys.FieldByName("Big")->SetAsString("12345678901234567890.1234567891");
  keys.Post();
  TqlxReport report;
  TqlxDBDataset adapter(nullptr);
  adapter.SetDataSet(&keys);
  adapter.SetUserName("Keys");
  report.DataSets().AddDataSet(&adapter);
  auto *data = new TqlxDataPage(&report);
  auto *database = new TqlxADODatabase(data);
  database->SetConnectionText("Provider=SQLite;Data Source=" + dir.File("empty.db"));
  auto *query = new TqlxADOQuery(data);
  query->SetName("Echo");
  query->SetDatabase(database);
  // The cast returns the bound value as text, so the result shows the form in which it reached
  // SQLite.
  query->SQL()->SetText("SELECT CAST(:key AS TEXT) AS v");
  ASSERT_TRUE(report.CompileScript()) << report.Errors().Text().toStdString();
  const struct {
    const char *expression, *printed;
  } cases[] = {
      {"<Keys.\"Big\">", "12345678901234567890.1234567891"},
      {"Keys.\"Big\"", "12345678901234567890.1234567891"},
      {"<Keys.\"Big\"> * 1", "1.23456789012346e+19"},
  };
  for (const auto &c : cases) {
    query->ParamByName("key")->SetExpression(c.expression);
    // The expression is evaluated on opening, so the query is closed after each case to let the
    // next expression take effect.
    query->Query()->Open();
    EXPECT_EQ(query->Query()->FieldByName("v")->AsString(), c.printed) << c.expression;
    query->Query()->Close();
  }
}

// Among several data sets, the error of the one that cannot open begins with
// its name: a table, the detail query that runs again at each master record.
TEST(ADOTemplate, ADataSetThatCannotOpenIsNamedInTheError) {
  if (!HaveTool("sqlite3"))
    GTEST_SKIP() << "the sqlite3 program is not installed";
  ScratchDir dir;
  ASSERT_EQ(RunTool("sqlite3", {dir.File("shop.db")}, Shop).exitCode, 0);
  // Each case spoils one thing in an otherwise working template; the error is the piece of text
  // expected somewhere in the driver's error output.
  const struct {
    const char *fault;
    std::function<void(TqlxReport &)> make;
    const char *error;
  } cases[] = {
      {"missing table",
       [](TqlxReport &r) { static_cast<TqlxADOTable *>(r.FindObject("CustomerTable"))->SetTableName("nowhere"); },
       "CustomerTable: Cannot prepare the statement: no such table: nowhere"},
      {"no table name",
       [](TqlxReport &r) { static_cast<TqlxADOTable *>(r.FindObject("CustomerTable"))->SetTableName(""); },
       "CustomerTable: Missing TableName property"},
      {"broken detail statement",
       [](TqlxReport &r) {
         // Both parameters remain in the new text and so keep their settings, leaving the misspelt
         // table as the only fault.
         static_cast<TqlxADOQuery *>(r.FindObject("OrderQuery"))
             ->SQL()
             ->SetText("SELECT item, amount FROM orderz WHERE cust = :cust AND amount > :least");
       },
       "OrderQuery: Cannot prepare the statement: no such table: orderz"},
      {"parameter value of the wrong kind",
       [](TqlxReport &r) {
         // The expression yields the string many, which can't become the float that this parameter
         // is declared as. The expected text stops after the parameter's name, leaving the wording
         // of the conversion error open.
         static_cast<TqlxADOQuery *>(r.FindObject("OrderQuery"))->ParamByName("least")->SetExpression("'many'");
       },
       "OrderQuery: Parameter \"least\": "},
  };
  const QString connection = "Provider=SQLite;Data Source=" + dir.File("shop.db");
  for (const auto &c : cases) {
    const QString file = dir.File("shop.qx3");
    {
      TqlxReport report;
      BuildShopReport(report);
      c.make(report);
      report.SaveToFile(file);
    }
    // The driver is a separate process that sees only the saved file and these arguments, so the
    // change made to the template must survive saving.
    const ToolResult dump = RunTool(ReportDriverPath(), {file, "--connection", "ShopDB=" + connection, "--dump"});
    EXPECT_NE(dump.exitCode, 0) << c.fault;
    EXPECT_NE(dump.err.find(c.error), std::string::npos) << c.fault << ": " << dump.err;
  }
}

TEST(ADOTemplate, PrintsTheDatabaseRowsThroughTheDriver) {
  if (!HaveTool("sqlite3"))
    GTEST_SKIP() << "the sqlite3 program is not installed";
  ScratchDir dir;
  ASSERT_EQ(RunTool("sqlite3", {dir.File("shop.db")}, Shop).exitCode, 0);
  const QString file = dir.File("shop.qx3");
  {
    TqlxReport report;
    BuildShopReport(report);
    report.SaveToFile(file);
  }
  const QString connection = "Provider=SQLite;Data Source=" + dir.File("shop.db");
  const ToolResult dump = RunTool(ReportDriverPath(), {file, "--connection", "ShopDB=" + connection, "--errors", "--dump"});
  ASSERT_EQ(dump.exitCode, 0) << dump.err;
  const QString text = QString::fromStdString(dump.out);
  // Each customer with its orders above 3, in the database's order.
  QStringList lines;
  // Matches are collected in dump order. "pen" is searched for although it must not print, so a
  // failing limit would add an entry and break the comparison, as would an extra or missing
  // customer.
  for (const QString &line : text.split('\n'))
    for (const char *value : {"Customer", "desk 250", "lamp 40", "cup 12", "pen"})
      if (line.contains(QString::fromUtf8(value)))
        lines.append(QString::fromUtf8(value));
  // Lamp comes before cup although its order number is higher, because the details follow their
  // customers: Bor is 2 and Čedo is 3.
  EXPECT_EQ(lines, QStringList({"Customer", "desk 250", "Customer", "lamp 40", "Customer", "cup 12"}))
      << dump.out;

  const QString pdf = dir.File("shop.pdf");
  const ToolResult exported = RunTool(ReportDriverPath(), {file, "--connection", "ShopDB=" + connection, "--export", "pdf", pdf});
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  // Skipping returns from the test, so the checks from here on run only where pdftotext is
  // installed; the dump and the export have been checked by then.
  if (!HaveTool("pdftotext"))
    GTEST_SKIP() << "pdftotext is not installed";
  // The dash makes pdftotext write to standard output, where RunTool picks it up.
  const QString pdfText = QString::fromStdString(RunTool("pdftotext", {pdf, "-"}).out);
  for (const char *value : {"Customer Ana", "desk 250", "Customer Čedo", "cup 12"})
    EXPECT_TRUE(pdfText.contains(QString::fromUtf8(value))) << value;

  // A template whose connection names a provider without a driver here says so.
  const ToolResult foreign = RunTool(ReportDriverPath(), {file, "--connection", "ShopDB=Provider=Microsoft.Jet.OLEDB.4.0", "--dump"});
  // The same template printed correctly above, so the failure comes from the connection given on
  // the command line, and the message must quote the provider's name.
  EXPECT_NE(foreign.exitCode, 0);
  EXPECT_NE(foreign.err.find("\"Microsoft.Jet.OLEDB.4.0\" is not available on this platform"), std::string::npos)
      << foreign.err << foreign.out;
}

} // namespace
