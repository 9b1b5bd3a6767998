// TADOConnection: a database connection named by a connection string. The
// driver is chosen from the string (ResolveConnectionString) when the
// connection opens; data sets open it on demand and close with it.
#pragma once

#include "platform/db/ado/sql_driver.h"
#include "platform/rtl/classes.h"

#include <functional>
#include <memory>
#include <vector>

class TCustomADODataSet;
class TStrings;

class TADOConnection : public TComponent {
  QLX_CLASS_INFO(TADOConnection)
public:
  explicit TADOConnection(TComponent *owner);
  ~TADOConnection() override;

  const QString &ConnectionString() const { return connectionString_; }
  // A new string closes an open connection.
  void SetConnectionString(const QString &value);
  bool LoginPrompt() const { return loginPrompt_; }
  void SetLoginPrompt(bool value) { loginPrompt_ = value; }
  // Where relative database file names are looked for.
  const QString &BaseFolder() const { return baseFolder_; }
  void SetBaseFolder(const QString &value) { baseFolder_ = value; }

  bool Connected() const { return driver_ != nullptr; }
  // BeforeConnect, then the driver connects; closing closes the data sets first, then AfterDisconnect.
  void SetConnected(bool value);
  void Open() { SetConnected(true); }
  void Close() { SetConnected(false); }

  // The open driver, connecting first when needed.
  TSqlDriver &Driver();
  // Runs a statement that returns no rows; the number of rows it changed.
  int Execute(const QString &sql);
  void GetTableNames(TStrings &list);
  void GetIndexNames(const QString &table, TStrings &list);

  std::function<void(TADOConnection *)> BeforeConnect, AfterConnect, AfterDisconnect;

private:
  friend class TCustomADODataSet;
  void Attach(TCustomADODataSet *dataSet) { dataSets_.push_back(dataSet); }
  void Detach(TCustomADODataSet *dataSet) { std::erase(dataSets_, dataSet); }

  QString connectionString_;
  QString baseFolder_;
  bool loginPrompt_ = true;
  std::unique_ptr<TSqlDriver> driver_;
  std::vector<TCustomADODataSet *> dataSets_;
};
