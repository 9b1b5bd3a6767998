// The ADO data sets: TCustomADODataSet fetches the rows of a command through
// its connection into a record store (read-only; Prior, bookmarks, Locate,
// RecordCount and filters work on the fetched rows) and orders them by its
// IndexFieldNames, TADOQuery runs SQL with ":name" parameters, TADOTable reads
// a table; both follow a master data set (the table by MasterFields and the
// head of IndexFieldNames, the query by parameters named like the master's
// fields).
#pragma once

#include "platform/db/ado/ado_connection.h"
#include "platform/db/data_source.h"
#include "platform/rtl/string_lists.h"

#include <functional>
#include <memory>
#include <vector>

enum TADOLockType { ltUnspecified, ltReadOnly, ltPessimistic, ltOptimistic, ltBatchOptimistic };
const TEnumInfo &GetEnumInfo(TADOLockType);
enum TParameterAttribute { paSigned, paNullable, paLong };
using TParameterAttributes = TSet<TParameterAttribute>;

struct TParameter {
  QString Name;
  TFieldType DataType = ftUnknown;
  TParameterAttributes Attributes;
  Variant Value;
};

class TParameters {
public:
  int Count() const { return int(items_.size()); }
  TParameter &Items(int index) { return *items_[index]; }
  const TParameter &Items(int index) const { return *items_[index]; }
  TParameter &Add(const QString &name);
  void Clear() { items_.clear(); }
  // The first of that name (case-insensitive); nullptr when none.
  TParameter *FindParam(const QString &name) const;
  // EDatabaseError "Parameter \"x\" not found" when none.
  TParameter &ParamByName(const QString &name) const;
  // One parameter per ":name" reference of sql, in order; values of names
  // that stay are kept.
  void ParseSQL(const QString &sql);

private:
  std::vector<std::unique_ptr<TParameter>> items_;
};

class TCustomADODataSet : public TDataSet {
  QLX_CLASS_INFO(TCustomADODataSet)
public:
  explicit TCustomADODataSet(TComponent *owner);
  ~TCustomADODataSet() override;

  TADOConnection *Connection() const { return connection_; }
  void SetConnection(TADOConnection *value);
  int CommandTimeout() const { return commandTimeout_; }
  void SetCommandTimeout(int value) { commandTimeout_ = value; }
  TADOLockType LockType() const { return lockType_; }
  void SetLockType(TADOLockType value) { lockType_ = value; }

  TDataSource *MasterSource() const { return masterLink_.DataSource(); }
  void SetMasterSource(TDataSource *value) { masterLink_.SetDataSource(value); }

  // The order of the fetched rows: fields separated by ";" or ",", each name
  // bare or in brackets and optionally followed by ASC or DESC ("cust;[Item
  // No] DESC"). Strings compare without regard to case, nulls come first
  // ascending, equal keys keep the fetched order. Changed while open, the rows
  // are ordered again; a field the rows lack, or a BLOB field, raises
  // EDatabaseError and keeps the order there was.
  const QString &IndexFieldNames() const { return indexFieldNames_; }
  virtual void SetIndexFieldNames(const QString &value);
  // The fields (";"-separated) of this data set that follow a master: empty
  // for none.
  virtual QString LinkFields() const { return {}; }

protected:
  // The statement to run and its parameters.
  virtual QString CommandSql() const = 0;
  virtual std::vector<TSqlParamValue> CommandParams() const { return {}; }
  // The master changed record: a table shows other rows, a query runs again.
  virtual void MasterChanged() = 0;
  // Chooses the fetched rows to show when the data set opens.
  virtual void LinkRows() { LinkRows({}, {}); }
  // The order of the rows, written as IndexFieldNames is.
  virtual QString OrderText() const { return indexFieldNames_; }
  // The fetched rows whose detail fields equal the master's current values
  // (all of them without a link), in the order of IndexFieldNames.
  void LinkRows(const QStringList &detailFields, const QStringList &masterFields);
  void ShowLinkedRows(const QStringList &detailFields, const QStringList &masterFields);
  void Requery();
  // The statement changed: the field definitions are read again when asked for.
  void ForgetFieldDefs();

  // Runs step; a database error it raises begins with this data set's name
  // (when it has one), so that a report of several queries says which failed.
  void NamingErrors(const std::function<void()> &step) const;

private:
  void AddFieldDefs(const std::vector<TFieldDef> &columns);

protected:

  void InternalOpen() override;
  void InternalClose() override;
  // The fetched rows are a copy: edits would never reach the database.
  bool CanModify() const override { return false; }
  const std::vector<int> &RecordIds() const override { return ids_; }
  const char *RecordCell(int recordId, int fieldIndex) const override {
    return result_.records.Cell(recordId, fieldIndex);
  }
  int InternalPost(std::optional<int>, const std::vector<std::optional<std::string>> &) override { return -1; }
  void InternalDelete(int) override {}
  TFieldLayout LayoutOf(const TFieldDef &def) const override;
  void Notification(TComponent *component, TOperation operation) override;

private:
  class TMasterLink : public TDataLink {
  public:
    explicit TMasterLink(TCustomADODataSet &owner) : owner_(owner) {}

  protected:
    void ActiveChanged() override { owner_.MasterMoved(); }
    void DataSetChanged() override { owner_.MasterMoved(); }
    void DataSetScrolled() override { owner_.MasterMoved(); }

  private:
    TCustomADODataSet &owner_;
  };
  void MasterMoved();
  void OrderRows();

  TADOConnection *connection_ = nullptr;
  QString indexFieldNames_;
  int commandTimeout_ = 30;
  TADOLockType lockType_ = ltOptimistic;
  TSqlResult result_;
  std::vector<int> ids_;
  TMasterLink masterLink_{*this};
};

class TADOQuery : public TCustomADODataSet {
  QLX_CLASS_INFO(TADOQuery)
public:
  explicit TADOQuery(TComponent *owner);
  ~TADOQuery() override;

  // Changing the text closes the query and parses its parameters again; on
  // an open connection, parameters of unknown type take the types the server
  // gives them.
  TStringList *SQL() const { return sql_.get(); }
  void SetSQL(TStrings *value) { sql_->Assign(value); }
  TParameters &Parameters() { return parameters_; }
  bool ParamCheck() const { return paramCheck_; }
  void SetParamCheck(bool value) { paramCheck_ = value; }
  // The master whose fields fill parameters of the same names.
  TDataSource *DataSource() const { return MasterSource(); }
  void SetDataSource(TDataSource *value) { SetMasterSource(value); }

  // Runs the statement (BeforeOpen applies parameters as for an open); the rows it changed.
  int ExecSQL();

protected:
  QString CommandSql() const override { return sql_->Text(); }
  std::vector<TSqlParamValue> CommandParams() const override;
  void MasterChanged() override;

private:
  void DescribeParameters();

  std::unique_ptr<TStringList> sql_;
  TParameters parameters_;
  bool paramCheck_ = true;
};

class TADOTable : public TCustomADODataSet {
  QLX_CLASS_INFO(TADOTable)
public:
  using TCustomADODataSet::TCustomADODataSet;

  const QString &TableName() const { return tableName_; }
  void SetTableName(const QString &value);
  // An index of the table whose columns order the rows and make the detail
  // side of a master link; naming one clears IndexFieldNames.
  const QString &IndexName() const { return indexName_; }
  void SetIndexName(const QString &value);
  // Naming some clears IndexName.
  void SetIndexFieldNames(const QString &value) override;
  // Master fields matched in order with the head of the order's fields.
  const QString &MasterFields() const { return masterFields_; }
  void SetMasterFields(const QString &value);
  void GetIndexNames(TStrings &list);
  // The head of the order's fields, one field per master field.
  QString LinkFields() const override;

protected:
  QString CommandSql() const override;
  void LinkRows() override;
  void MasterChanged() override;
  // IndexFieldNames, or else the columns of IndexName.
  QString OrderText() const override;

private:
  QStringList KeyFields() const;

  QString tableName_, indexName_, masterFields_;
  // IndexName's columns, read from the server when the statement was made.
  mutable QString indexOrder_;
};
