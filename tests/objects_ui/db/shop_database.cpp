/*
 * Builds a small SQLite shop by feeding a script to the sqlite3 program, and gives a report a data
 * page and a connection to that shop.
 */
#include "objects_ui/db/shop_database.h"

#include "objects/db/ado_components.h"
#include "report/document/report.h"
#include "report/objects/report_page.h"

namespace qlx::test {

namespace {
// Tests spell out these tables, rows and the index name, so a change here has to be made there
// too.
const char *const Shop = R"(
CREATE TABLE customer(id INTEGER PRIMARY KEY, name TEXT);
CREATE TABLE orders(no INTEGER, cust INTEGER, item TEXT, amount REAL);
CREATE INDEX orders_cust ON orders(cust);
INSERT INTO customer VALUES (1, 'Ana'), (2, 'Bor'), (3, 'Cedo');
INSERT INTO orders VALUES (10, 1, 'pen', 2.5), (11, 1, 'desk', 250), (12, 3, 'cup', 12), (13, 2, 'lamp', 40);
)";
} // namespace

bool TShopDatabase::Create(std::string &why) {
  if (!HaveTool("sqlite3")) {
    why = "the sqlite3 program is not installed";
    return false;
  }
  const ToolResult made = RunTool("sqlite3", {File()}, Shop);
  // Filled on success as well, so only the return value tells the outcome.
  why = made.err;
  return made.exitCode == 0;
}

TqlxDataPage *AddDataPage(TqlxReport &report) {
  auto *page = new TqlxDataPage(&report);
  page->SetName("Data");
  return page;
}

TqlxADODatabase *AddShopDatabase(TqlxDataPage &page, const TShopDatabase &shop) {
  auto *database = new TqlxADODatabase(&page);
  database->SetName("ShopDB");
  database->ApplyLoginPrompt(false);
  database->ApplyDatabaseName(shop.ConnectionString());
  return database;
}

} // namespace qlx::test
