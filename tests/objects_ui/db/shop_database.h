// A small SQLite shop (customers and their orders) in a scratch folder, and a
// template's data page with a connection to it.
#pragma once

#include "support/test_support.h"

#include <QString>

class TqlxADODatabase;
class TqlxDataPage;
class TqlxReport;

namespace qlx::test {

class TShopDatabase {
public:
  // False (with the reason) when the sqlite3 program is missing.
  bool Create(std::string &why);
  QString File() const { return dir_.File("shop.db"); }
  QString ConnectionString() const { return "Provider=SQLite;Data Source=" + File(); }
  const ScratchDir &Dir() const { return dir_; }

private:
  ScratchDir dir_;
};

// The report's data page "Data".
TqlxDataPage *AddDataPage(TqlxReport &report);
// A database "ShopDB" on the data page, connected to the shop without a login prompt.
TqlxADODatabase *AddShopDatabase(TqlxDataPage &page, const TShopDatabase &shop);

} // namespace qlx::test
