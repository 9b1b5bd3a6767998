// The ADO pack: TqlxADOComponents names a default connection for tables and
// queries without a database object; TqlxADODatabase (a connection string),
// TqlxADOTable and TqlxADOQuery are the report objects a template keeps on its
// data page.
#pragma once

#include "objects/db/custom_db.h"
#include "platform/db/ado/ado_data_set.h"
#include "report/data/db_data_set.h"

class TqlxADOComponents : public TqlxDBComponents {
  QLX_CLASS_INFO(TqlxADOComponents)
public:
  // The new pack becomes the current one; the one it replaced returns when it goes.
  explicit TqlxADOComponents(TComponent *owner);
  ~TqlxADOComponents() override;
  QString ComponentsDescription() const override { return QStringLiteral("ADO"); }
  static TqlxADOComponents *Current();

  TADOConnection *DefaultDatabase() const { return defaultDatabase_; }
  void SetDefaultDatabase(TADOConnection *value);

protected:
  void Notification(TComponent *component, TOperation operation) override;

private:
  TADOConnection *defaultDatabase_ = nullptr;
  TqlxADOComponents *previous_ = nullptr;
};

class TqlxADODatabase : public TqlxCustomDatabase {
  QLX_CLASS_INFO(TqlxADODatabase)
public:
  explicit TqlxADODatabase(TComponent *owner);
  QString ClassDescription() const override;
  TADOConnection *Connection() const { return static_cast<TADOConnection *>(Component()); }

  void ApplyConnected(bool value) override;
  void ApplyDatabaseName(const QString &value) override;
  void ApplyLoginPrompt(bool value) override { Connection()->SetLoginPrompt(value); }
  bool Connected() const override { return Connection()->Connected() || connectAfterLoad_; }
  QString DatabaseName() const override { return Connection()->ConnectionString(); }
  bool LoginPrompt() const override { return Connection()->LoginPrompt(); }
  QString GetConnectionText() const override { return DatabaseName(); }
  void SetConnectionText(const QString &value) override { ApplyDatabaseName(value); }
  // Replaces the whole "User ID" and "Password" keys of the connection string.
  void SetLogin(const QString &login, const QString &password) override;
  // Connects when the template asked for it while it was loading.
  void PrepareForReport() override;

private:
  void SetConnectedProperty(bool value) { ApplyConnected(value); }
  void SetDatabaseNameProperty(const QString &value) { ApplyDatabaseName(value); }
  void SetLoginPromptProperty(bool value) { ApplyLoginPrompt(value); }
  bool connectAfterLoad_ = false;
};

// The Database property and the default connection that tables and queries share.
template <typename TPlatform> class TqlxADOLink {
public:
  explicit TqlxADOLink(TPlatform &dataSet) : dataSet_(dataSet) {}
  // The object's connection, or the current pack's default connection for nil.
  void Set(TqlxADODatabase *value);
  TqlxADODatabase *Get() const { return database_; }
  bool Connected() const { return dataSet_.Connection() != nullptr; }
  void Removed(TComponent *component) {
    if (component == database_)
      Set(nullptr);
  }

private:
  TPlatform &dataSet_;
  TqlxADODatabase *database_ = nullptr;
};

class TqlxADOTable : public TqlxCustomTable {
  QLX_CLASS_INFO(TqlxADOTable)
public:
  // Inserted by the designer, it takes the report's first ADO database.
  explicit TqlxADOTable(TComponent *owner);
  QString ClassDescription() const override;
  TADOTable *Table() const { return static_cast<TADOTable *>(DataSet()); }

  TqlxADODatabase *Database() const { return link_.Get(); }
  void SetDatabase(TqlxADODatabase *value);
  // Whether the platform table has a connection.
  bool IsConnected() const { return link_.Connected(); }
  QString IndexFieldNames() const override { return Table()->IndexFieldNames(); }
  QString IndexName() const override { return Table()->IndexName(); }
  QString TableName() const override { return Table()->TableName(); }
  void SetIndexFieldNames(const QString &value) override { Table()->SetIndexFieldNames(value); }
  void SetIndexName(const QString &value) override { Table()->SetIndexName(value); }
  void SetTableName(const QString &value) override { Table()->SetTableName(value); }
  void PrepareForReport() override;

protected:
  void AssignMasterSource(TDataSource *source) override { Table()->SetMasterSource(source); }
  void AssignMasterFields(const QString &fields) override { Table()->SetMasterFields(fields); }
  void Notification(TComponent *component, TOperation operation) override;

private:
  TqlxADOLink<TADOTable> link_;
};

class TqlxADOQuery : public TqlxCustomQuery {
  QLX_CLASS_INFO(TqlxADOQuery)
public:
  explicit TqlxADOQuery(TComponent *owner);
  ~TqlxADOQuery() override;
  QString ClassDescription() const override;
  TADOQuery *Query() const { return static_cast<TADOQuery *>(DataSet()); }

  TqlxADODatabase *Database() const { return link_.Get(); }
  void SetDatabase(TqlxADODatabase *value);
  bool IsConnected() const { return link_.Connected(); }
  int CommandTimeout() const { return Query()->CommandTimeout(); }
  void SetCommandTimeout(int value) { Query()->SetCommandTimeout(value); }
  TADOLockType LockType() const { return Query()->LockType(); }
  void SetLockType(TADOLockType value) { Query()->SetLockType(value); }
  TStringList *SQL() const override { return sql_.get(); }
  void SetSQL(TStrings *lines) override { sql_->Assign(lines); }

  // Evaluates the parameters' expressions (not while loading or designing) and
  // hands type and value to the platform query.
  void ApplyParams() override;
  // Runs the SQL after applying the parameters; the rows it changed.
  int ExecSQL();
  void PrepareForReport() override;

protected:
  void SQLChanged() override;
  void AssignMasterSource(TDataSource *source) override { Query()->SetDataSource(source); }
  void Notification(TComponent *component, TOperation operation) override;

private:
  std::unique_ptr<TStringList> sql_;
  TqlxADOLink<TADOQuery> link_;
};
