// Bases of the database components: TqlxCustomDBDataSet (a data set over a
// table, with field aliases), TqlxCustomDatabase (a connection) and
// TqlxDBComponents (a pack of database components).
#pragma once

#include "report/data/data_set.h"

#include <QString>
#include <memory>

class TqlxCustomDBDataSet : public TqlxDataSet {
  QLX_CLASS_INFO(TqlxCustomDBDataSet)
public:
  explicit TqlxCustomDBDataSet(TComponent *owner);
  ~TqlxCustomDBDataSet() override;

  // The number of names GetFieldList gives.
  int FieldsCount() override;
  // The field of the first "field=alias" line whose alias is alias
  // (case-insensitive); alias itself when none.
  QString AliasToFieldName(const QString &alias) const;
  // The alias of the first line whose field is fieldName; fieldName itself when none.
  QString FieldNameToAlias(const QString &fieldName) const;

  bool CloseDataSource() const { return closeDataSource_; }
  void SetCloseDataSource(bool value) { closeDataSource_ = value; }
  // Lines "field=alias"; a field beginning with "-" is left out of the field list.
  TStringList *FieldAliases() const { return fieldAliases_.get(); }
  void SetFieldAliases(TStringList *value) { fieldAliases_->Assign(value); }
  // The field names with their field objects, sorted, without duplicates.
  TStringList &Fields() { return *fields_; }

private:
  std::unique_ptr<TStringList> fields_;
  std::unique_ptr<TStringList> fieldAliases_;
  bool closeDataSource_ = false;
};

class TqlxCustomDatabase : public TqlxDialogComponent {
  QLX_CLASS_INFO(TqlxCustomDatabase)
public:
  using TqlxDialogComponent::TqlxDialogComponent;

  virtual void ApplyConnected(bool value) {}
  virtual void ApplyDatabaseName(const QString &value) {}
  virtual void ApplyLoginPrompt(bool value) {}
  virtual bool Connected() const { return false; }
  virtual QString DatabaseName() const { return {}; }
  virtual bool LoginPrompt() const { return false; }
  virtual QString GetConnectionText() const { return {}; }
  virtual void SetConnectionText(const QString &value) {}
  virtual void SetLogin(const QString &login, const QString &password) {}

  // The report's OnBeforeConnect may change connected.
  void FireBeforeConnect(bool &connected);
  void FireAfterDisconnect();
};

class TqlxDBComponents : public TComponent {
  QLX_CLASS_INFO(TqlxDBComponents)
public:
  using TComponent::TComponent;
  // The pack's name for lists of packs.
  virtual QString ComponentsDescription() const { return {}; }
};
