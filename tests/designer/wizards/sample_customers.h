// The sample tables the report wizard's tests choose from, as the shell makes
// them: the "Customers" packet (sorted by City) and a one-field "Zones" table,
// each wrapped by the data-set adapter, and a user data set the wizard passes
// over. Folder() holds no "wizstyle.xml", so the built-in styles apply.
#pragma once

#include "objects/db/db_data_set.h"
#include "platform/db/client_data_set.h"
#include "report/data/data_set.h"
#include "support/test_support.h"

#include <memory>

namespace qlx::test {

struct TSampleCustomers {
  ScratchDir dir;
  std::unique_ptr<TClientDataSet> table = std::make_unique<TClientDataSet>(nullptr);
  std::unique_ptr<TClientDataSet> zoneTable = std::make_unique<TClientDataSet>(nullptr);
  std::unique_ptr<TqlxDBDataset> customers = std::make_unique<TqlxDBDataset>(nullptr);
  std::unique_ptr<TqlxDBDataset> zones = std::make_unique<TqlxDBDataset>(nullptr);
  std::unique_ptr<TqlxUserDataSet> user = std::make_unique<TqlxUserDataSet>(nullptr);

  TSampleCustomers() {
    table->LoadFromFile(PacketFile());
    zoneTable->FieldDefs().Add("Zone", ftString, 4);
    zoneTable->CreateDataSet();
    // Listed in the opposite order of their names.
    zones->SetDataSet(zoneTable.get());
    zones->SetUserName("Zones");
    customers->SetDataSet(table.get());
    customers->SetUserName("Customers");
    user->SetUserName("Aaa");
  }
  static QString PacketFile() { return FixturePath("designer/customers.xml"); }
  const QString &Folder() const { return dir.Path(); }
};

} // namespace qlx::test
