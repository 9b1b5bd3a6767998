// Opening and closing connections.
#include "platform/db/ado/ado_connection.h"

#include "platform/db/ado/ado_data_set.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/string_lists.h"

const TClassInfo &TADOConnection::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TADOConnection, TComponent>("TADOConnection");
  return info;
}

TADOConnection::TADOConnection(TComponent *owner) : TComponent(owner) {}

TADOConnection::~TADOConnection() {
  // Cleared first so that closing does not call a handler with a connection that is being
  // destroyed.
  AfterDisconnect = nullptr;
  Close();
  // Iterates over a copy, because SetConnection(nullptr) calls Detach, which erases from
  // dataSets_.
  for (TCustomADODataSet *dataSet : std::vector(dataSets_))
    dataSet->SetConnection(nullptr);
}

void TADOConnection::SetConnectionString(const QString &value) {
  if (value == connectionString_)
    return;
  Close();
  connectionString_ = value;
}

void TADOConnection::SetConnected(bool value) {
  if (value == Connected())
    return;
  if (value) {
    if (BeforeConnect)
      BeforeConnect(this);
    // BeforeConnect has already run, so it may still set the string; if connecting throws, driver_
    // stays null and Connected() stays false.
    driver_ = ConnectSqlDriver(ResolveConnectionString(connectionString_, baseFolder_));
    if (AfterConnect)
      AfterConnect(this);
    return;
  }
  for (TCustomADODataSet *dataSet : std::vector(dataSets_))
    dataSet->Close();
  // Dropped only after the data sets have closed, and before AfterDisconnect, which therefore sees
  // Connected() as false.
  driver_.reset();
  if (AfterDisconnect)
    AfterDisconnect(this);
}

TSqlDriver &TADOConnection::Driver() {
  Open();
  return *driver_;
}

int TADOConnection::Execute(const QString &sql) {
  TSqlDriver &driver = Driver();
  driver.Execute(sql, {});
  return driver.RowsAffected();
}

void TADOConnection::GetTableNames(TStrings &list) {
  // Fetched before the list is cleared, so an error leaves the caller's list as it was.
  const QStringList names = Driver().TableNames();
  list.Clear();
  for (const QString &name : names)
    list.Add(name);
}

void TADOConnection::GetIndexNames(const QString &table, TStrings &list) {
  const QStringList names = Driver().IndexNames(table);
  list.Clear();
  for (const QString &name : names)
    list.Add(name);
}
