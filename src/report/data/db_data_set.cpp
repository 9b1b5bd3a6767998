// Bases of the database data sets, connections and component packs.
#include "report/data/db_data_set.h"

#include "platform/rtl/property_metadata.h"
#include "platform/rtl/string_utils.h"
#include "report/data/report_hooks.h"

namespace {

// Splits "field=alias" at its first "=".
std::pair<QString, QString> AliasLine(const QString &line) {
  // Only the first "=" splits, so "a=b=c" gives field "a" and alias "b=c". A line without "=" is
  // all field, with an empty alias.
  int eq = line.indexOf('=');
  return eq < 0 ? std::pair{line, QString()} : std::pair{line.left(eq), line.mid(eq + 1)};
}

} // namespace

const TClassInfo &TqlxCustomDBDataSet::StaticClassInfo() {
  using T = TqlxCustomDBDataSet;
  // OpenDataSource is published here although its value is kept in TqlxDataSet, where it starts as
  // true like the default given here.
  static const TClassInfo info = TClassBuilder<T, TqlxDataSet>("TqlxCustomDBDataSet")
                                     .Property("CloseDataSource", &T::CloseDataSource, &T::SetCloseDataSource)
                                     .NoDefault()
                                     .Property("FieldAliases", &T::FieldAliases, &T::SetFieldAliases)
                                     .Property("OpenDataSource", &T::OpenDataSource, &T::SetOpenDataSource)
                                     .Default(true)
                                     .Abstract();
  return info;
}

TqlxCustomDBDataSet::TqlxCustomDBDataSet(TComponent *owner)
    : TqlxDataSet(owner), fields_(std::make_unique<TStringList>()), fieldAliases_(std::make_unique<TStringList>()) {
  // Duplicates are ignored only in a sorted list, so the sorting must stay for the next setting to
  // work.
  fields_->SetSorted(true);
  fields_->SetDuplicates(dupIgnore);
}

TqlxCustomDBDataSet::~TqlxCustomDBDataSet() = default;

int TqlxCustomDBDataSet::FieldsCount() {
  TStringList list;
  // Counts a fresh listing from the virtual GetFieldList, not the stored fields, so the number
  // agrees with what callers can list. Each call pays for a listing and passes on its errors.
  GetFieldList(list);
  return list.Count();
}

QString TqlxCustomDBDataSet::AliasToFieldName(const QString &alias) const {
  for (int i = 0; i < fieldAliases_->Count(); ++i) {
    auto [field, name] = AliasLine(fieldAliases_->Get(i));
    // With the line "CUST_NO=Customer", the alias "customer" gives CUST_NO. When two lines share
    // an alias, the earlier one wins.
    if (AnsiSameText(name, alias))
      return field;
  }
  return alias;
}

QString TqlxCustomDBDataSet::FieldNameToAlias(const QString &fieldName) const {
  for (int i = 0; i < fieldAliases_->Count(); ++i) {
    auto [field, name] = AliasLine(fieldAliases_->Get(i));
    // The reverse lookup, also ignoring case: "cust_no" gives "Customer" for the same line.
    if (AnsiSameText(field, fieldName))
      return name;
  }
  return fieldName;
}

const TClassInfo &TqlxCustomDatabase::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TqlxCustomDatabase, TqlxDialogComponent>("TqlxCustomDatabase").Abstract();
  return info;
}

void TqlxCustomDatabase::FireBeforeConnect(bool &connected) {
  IqlxReportHooks *hooks = ReportHooks(this);
  // Both the hooks and the handler may be absent; connected then keeps the value the caller passed
  // in.
  if (hooks && hooks->OnBeforeConnect())
    hooks->OnBeforeConnect()(this, connected);
}

void TqlxCustomDatabase::FireAfterDisconnect() {
  IqlxReportHooks *hooks = ReportHooks(this);
  if (hooks && hooks->OnAfterDisconnect())
    hooks->OnAfterDisconnect()(this);
}

const TClassInfo &TqlxDBComponents::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TqlxDBComponents, TComponent>("TqlxDBComponents");
  return info;
}
