// The connection wizard on a real SQLite shop: a table wizard in a template
// without a connection goes to the connection page first and comes back with
// it linked; the table it makes prints its filtered rows through qx-report.
// Cancel frees what the page made, and an existing connection is edited in place.
#include "designer/dialogs/db/connection_wizard_model.h"
#include "objects/db/ado_components.h"
#include "objects_ui/db/db_wizards.h"
#include "objects_ui/db/shop_database.h"
#include "platform/forms/ui_services.h"
#include "report/data/report_data_sets.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"
#include "support/test_support.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

using namespace qlx::test;

namespace {

// The wizards made in the tests work on this report, so it has to outlive them. The data page is
// made with the report as its parent, and the pointer here only refers to it.
struct ConnectionWizard : testing::Test {
  TScopedHeadlessUI ui;
  TShopDatabase shop;
  TqlxReport report;
  TqlxDataPage *data = nullptr;

  void SetUp() override {
    std::string why;
    // A skip in SetUp also skips the test's body, so no test runs with the data page still null.
    if (!shop.Create(why))
      GTEST_SKIP() << why;
    data = AddDataPage(report);
  }
  QStringList DataPageObjects() const {
    QStringList names;
    for (TqlxComponent *object : data->Objects())
      names << object->ClassInfo()->ClassName() + ":" + object->Name();
    return names;
  }
  // The connection page of a wizard that had to make one, filled in.
  void FillConnectionPage(TqlxConnectionWizardModel &wizard) {
    // An ASSERT here leaves only this helper, and the calling test goes on.
    ASSERT_EQ(wizard.Page(), TqlxWizardPage::Connection);
    ASSERT_NE(wizard.Connection(), nullptr);
    EXPECT_TRUE(wizard.ConnectionTypeEnabled());
    wizard.DatabaseName = shop.ConnectionString();
    // With no prompt the login is stored in the connection string. The semicolon in the password
    // forces quoting there, which gives Password="se;cret".
    wizard.PromptLogin = false;
    wizard.Login = "reader";
    wizard.Password = "se;cret";
  }
};

TEST_F(ConnectionWizard, TableWizardMakesTheConnectionFirstAndTheTablePrints) {
  TqlxConnectionWizardModel wizard(report, nullptr, TqlxWizardPage::Table);
  wizard.Show();
  FillConnectionPage(wizard);
  // OK on the connection page goes back to the table, now linked.
  EXPECT_FALSE(wizard.Confirm());
  ASSERT_EQ(wizard.Page(), TqlxWizardPage::Table);
  ASSERT_NE(wizard.Table(), nullptr);
  // TableClass is an index into TableClasses, so the two are read together.
  EXPECT_EQ(wizard.TableClasses()[size_t(wizard.TableClass())].Class, &TqlxADOTable::StaticClassInfo());
  // These names are read from the database file, so the list also proves that the new connection
  // opens with the string given.
  EXPECT_EQ(wizard.TableNames(), QStringList({"customer", "orders"}));
  auto *database = dynamic_cast<TqlxADODatabase *>(data->Objects().at(0));
  ASSERT_NE(database, nullptr);
  EXPECT_FALSE(database->Name().isEmpty());
  EXPECT_FALSE(database->LoginPrompt());
  EXPECT_TRUE(database->DatabaseName().contains("Password=\"se;cret\"")) << database->DatabaseName().toStdString();
  EXPECT_EQ(static_cast<TqlxADOTable *>(wizard.Table())->Database(), database);

  wizard.TableName = "orders";
  // Of the four orders this drops only the pen at 2.5. The desk at 250, the cup at 12 and the lamp
  // at 40 remain.
  wizard.Filter = "amount > 10";
  wizard.Filtered = true;
  EXPECT_TRUE(wizard.Confirm());
  // Finish(true) hands over the table and leaves it on the data page, which then holds two
  // objects, the connection and the table.
  auto *table = dynamic_cast<TqlxADOTable *>(wizard.Finish(true));
  ASSERT_NE(table, nullptr);
  EXPECT_FALSE(table->Name().isEmpty());
  EXPECT_EQ(data->Objects().size(), 2u);
  EXPECT_EQ(table->Left(), 130);
  EXPECT_NE(report.DataSets().FindByDataSet(table), nullptr) << "the designed table is one of the report's data sets";

  // The template prints the table's filtered rows.
  auto *page = new TqlxReportPage(&report);
  page->SetName("Page1");
  auto *band = new TqlxMasterData(page);
  band->SetName("MasterData1");
  band->SetDataSet(table);
  band->SetBounds(0, 20, 700, 20);
  auto *memo = new TqlxMemoView(band);
  memo->SetName("Item");
  memo->SetBounds(0, 0, 300, 20);
  // Expressions name the data set by its user name, not by its object name.
  memo->SetText("[" + table->UserName() + ".\"item\"] costs [" + table->UserName() + ".\"amount\"]");
  const QString file = shop.Dir().File("wizard.qx3");
  report.SaveToFile(file);
  // A separate program loads the saved file, so the connection string, the table name and the
  // filter must all have been stored in it.
  const ToolResult dump = RunTool(qlx::test::ReportDriverPath(), {file, "--errors", "--dump"});
  ASSERT_EQ(dump.exitCode, 0) << dump.err;
  QStringList items;
  for (const QString &line : QString::fromStdString(dump.out).split('\n'))
    if (line.contains(" costs "))
      items << line.section(" costs ", 0, 0).section('"', -1).trimmed();
  EXPECT_EQ(items, QStringList({"desk", "cup", "lamp"})) << dump.out;
}

TEST_F(ConnectionWizard, CancelFreesWhatThePageMadeButKeepsANewConnection) {
  {
    // The wizard lives in its own block so that the count after it also covers what its destructor
    // does.
    TqlxConnectionWizardModel wizard(report, nullptr, TqlxWizardPage::Query);
    wizard.Show();
    FillConnectionPage(wizard);
    EXPECT_FALSE(wizard.Confirm());
    ASSERT_NE(wizard.Query(), nullptr);
    // Another class frees the query made for the first; "(Not assigned)" makes none.
    wizard.ChooseQueryClass(0);
    EXPECT_EQ(wizard.Query(), nullptr);
    EXPECT_EQ(data->Objects().size(), 1u);
    // Makes a query again, so that Finish(false) has one to free.
    wizard.ChooseQueryClass(1);
    wizard.SQL = {"SELECT * FROM orders"};
    EXPECT_EQ(wizard.Finish(false), nullptr);
  }
  ASSERT_EQ(data->Objects().size(), 1u) << "the connection stays";
  const QString connectionName = data->Objects()[0]->Name();

  {
    // A new connection cancelled is gone.
    TqlxConnectionWizardModel wizard(report, nullptr, TqlxWizardPage::Connection);
    wizard.Show();
    // Show makes the new connection at once, next to the one kept from before. Finish is not
    // called in this block, so the wizard's destruction alone has to remove it.
    EXPECT_EQ(data->Objects().size(), 2u);
  }
  EXPECT_EQ(data->Objects().size(), 1u);

  // A query wizard with a connection at hand goes straight to its page.
  TqlxConnectionWizardModel wizard(report, nullptr, TqlxWizardPage::Query);
  wizard.Show();
  ASSERT_EQ(wizard.Page(), TqlxWizardPage::Query);
  // The parameter stands in the second line. The query must build its parameter list from the
  // whole text to reach a count of 1.
  wizard.SQL = {"SELECT item FROM orders", "WHERE cust = :cust"};
  EXPECT_TRUE(wizard.Confirm());
  auto *query = dynamic_cast<TqlxADOQuery *>(wizard.Finish(true));
  ASSERT_NE(query, nullptr);
  // The test never picks a connection, so the wizard has linked the one it found on the data page.
  EXPECT_EQ(query->Database()->Name(), connectionName);
  EXPECT_EQ(query->Params()->Count(), 1);
}

TEST_F(ConnectionWizard, AnExistingConnectionIsEditedInPlace) {
  TqlxADODatabase *database = AddShopDatabase(*data, shop);
  TqlxConnectionWizardModel wizard(report, nullptr, TqlxWizardPage::Connection, database);
  wizard.Show();
  EXPECT_FALSE(wizard.ConnectionTypeEnabled());
  // Connection gives only a connection the wizard made itself, and stays null for one passed in.
  EXPECT_EQ(wizard.Connection(), nullptr);
  EXPECT_EQ(wizard.DatabaseName, shop.ConnectionString());
  EXPECT_EQ(wizard.ConnectionTypes()[size_t(wizard.ConnectionType())].Class, &TqlxADODatabase::StaticClassInfo());
  wizard.ChooseConnectionType(0);
  EXPECT_EQ(data->Objects().size(), 1u) << "the type of an existing connection stays";
  wizard.DatabaseName = "Provider=SQLite;Data Source=other.db";
  EXPECT_TRUE(wizard.Confirm());
  // Confirm has already written the new string into the connection. Finish(false) returns null
  // here but does not take that back.
  EXPECT_EQ(wizard.Finish(false), nullptr);
  EXPECT_EQ(database->Name(), "ShopDB");
  EXPECT_EQ(database->DatabaseName(), "Provider=SQLite;Data Source=other.db");
  EXPECT_EQ(data->Objects().size(), 1u);
}

// The wizards are built without a designer, which is enough to read their descriptions but not to
// run them.
TEST_F(ConnectionWizard, TheWizardsAreRegisteredWithTheirTexts) {
  using namespace qlx::objects_ui;
  TqlxDBConnWizard connection(nullptr);
  TqlxDBTableWizard table(nullptr);
  TqlxDBQueryWizard query(nullptr);
  EXPECT_EQ(connection.WizardDescription(), "New Connection Wizard");
  EXPECT_EQ(table.WizardDescription(), "New Table Wizard");
  EXPECT_EQ(query.WizardDescription(), "New Query Wizard");
  EXPECT_FALSE(table.Execute()) << "no designer, no report";
}

} // namespace
