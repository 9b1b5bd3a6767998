// The bases of database packs: report data sets that own their platform data
// set. TqlxCustomDataset adds a filter and a master link, TqlxCustomTable a
// table name, index and master-detail fields, TqlxCustomQuery SQL text with
// report parameters (TqlxParams of TqlxParamItem) that keep their settings
// while the SQL text changes.
#pragma once

#include "objects/db/db_data_set.h"
#include "platform/rtl/string_lists.h"

#include <memory>

class TqlxParamItem : public TCollectionItem {
  QLX_CLASS_INFO(TqlxParamItem)
public:
  using TCollectionItem::TCollectionItem;
  void Assign(TPersistent *source) override;

  const QString &Name() const { return name_; }
  void SetName(const QString &value) { name_ = value; }
  TFieldType DataType() const { return dataType_; }
  void SetDataType(TFieldType value) { dataType_ = value; }
  // A report expression that gives the value at run time.
  const QString &Expression() const { return expression_; }
  void SetExpression(const QString &value) { expression_ = value; }
  const Variant &Value() const { return value_; }
  void SetValue(const Variant &value) { value_ = value; }

private:
  QString name_;
  TFieldType dataType_ = ftUnknown;
  QString expression_;
  Variant value_;
};

class TqlxParams : public TCollection {
  QLX_CLASS_INFO(TqlxParams)
public:
  explicit TqlxParams(TPersistent *owner);
  TqlxParamItem *Add() { return static_cast<TqlxParamItem *>(TCollection::Add()); }
  TqlxParamItem *Items(int index) const { return static_cast<TqlxParamItem *>(TCollection::Items(index)); }
  // The first item of that name (case-insensitive); -1 / nullptr when none.
  int IndexOf(const QString &name) const;
  TqlxParamItem *Find(const QString &name) const;
  bool IgnoreDupParams() const { return ignoreDupParams_; }
  void SetIgnoreDupParams(bool value) { ignoreDupParams_ = value; }
  // One item per ":name" of sql, in order (a repeated name once with
  // IgnoreDupParams); a name that stays keeps its type, value and expression.
  void UpdateFromSQL(const QString &sql);

private:
  bool ignoreDupParams_ = false;
};

class TqlxCustomDataset : public TqlxDBDataset {
  QLX_CLASS_INFO(TqlxCustomDataset)
public:
  // dataSet: the platform data set the pack made; the object owns it.
  TqlxCustomDataset(TComponent *owner, std::unique_ptr<TDataSet> dataSet);
  ~TqlxCustomDataset() override;

  QString Filter() const;
  void SetFilter(const QString &value);
  bool Filtered() const;
  void SetFiltered(bool value);
  TqlxDBDataset *Master() const { return master_; }
  void SetMaster(TqlxDBDataset *value);

  // The platform data set takes the name too: its errors begin with it.
  void SetName(const QString &newName) override;
  // Registers a data set placed while designing in the report's list.
  void SetParent(TqlxComponent *value) override;
  // Makes a user name that clashes with another data set's unique.
  void AfterPaste() override;
  void AssignUserName(const QString &value) override;

  // The platform data set's Last and FieldByName, for scripts.
  void Last();
  TField *FieldByName(const QString &name);
  bool Active() const;
  void SetActive(bool value);

protected:
  virtual void AssignMasterSource(TDataSource *source) {}
  virtual void AssignMasterFields(const QString &fields) {}
  TDataSource *MasterSource() const { return masterSource_.get(); }
  void Notification(TComponent *component, TOperation operation) override;
  void RefreshDataTree() const;
  // The platform data set, for scripts; raises when there is none.
  TDataSet &CheckedDataSet() const;

private:
  void RegisterInReport();

  std::unique_ptr<TDataSource> masterSource_;
  TqlxDBDataset *master_ = nullptr;
};

class TqlxCustomTable : public TqlxCustomDataset {
  QLX_CLASS_INFO(TqlxCustomTable)
public:
  using TqlxCustomDataset::TqlxCustomDataset;

  const QString &MasterFields() const { return masterFields_; }
  // Pairs "detail=master" separated by ";", in the names the user chose
  // (aliases); the platform gets field names.
  void SetMasterFields(const QString &value);
  virtual QString IndexFieldNames() const { return {}; }
  virtual QString IndexName() const { return {}; }
  virtual QString TableName() const { return {}; }
  virtual void SetIndexFieldNames(const QString &value) {}
  virtual void SetIndexName(const QString &value) {}
  virtual void SetTableName(const QString &value) {}

private:
  QString masterFields_;
};

class TqlxCustomQuery : public TqlxCustomDataset {
  QLX_CLASS_INFO(TqlxCustomQuery)
public:
  TqlxCustomQuery(TComponent *owner, std::unique_ptr<TDataSet> dataSet);
  ~TqlxCustomQuery() override;

  bool IgnoreDupParams() const { return params_->IgnoreDupParams(); }
  void SetIgnoreDupParams(bool value);
  TqlxParams *Params() const { return params_.get(); }
  void SetParams(TqlxParams *value) { params_->Assign(value); }
  virtual TStringList *SQL() const = 0;
  virtual void SetSQL(TStrings *lines) = 0;
  const QString &SQLSchema() const { return sqlSchema_; }
  void SetSQLSchema(const QString &value) { sqlSchema_ = value; }
  // "Parameter "x" not found" when the query has no such parameter.
  TqlxParamItem *ParamByName(const QString &name) const;
  // Copies the report parameters into the platform parameters.
  virtual void ApplyParams() {}
  void DefineProperties(TFiler &filer) override;

protected:
  // Installs the open and SQL-change handlers once the pack's SQL list exists.
  void HookQuery();
  virtual void SQLChanged();

private:
  std::unique_ptr<TqlxParams> params_;
  QString sqlSchema_;
  TDataSetNotifyEvent savedBeforeOpen_;
  TNotifyEvent savedSQLChange_;
};
