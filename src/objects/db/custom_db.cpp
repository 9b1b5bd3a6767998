// Report parameters, the master link, and the data-set list and data tree a
// database data set keeps up to date while it is designed.
#include "objects/db/custom_db.h"

#include "platform/db/db_errors.h"
#include "platform/db/sql_params.h"
#include "platform/rtl/binary_property_stream.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/string_utils.h"
#include "report/components/collection_xml.h"
#include "report/data/report_data_sets.h"
#include "report/document/custom_designer.h"
#include "report/document/report.h"

// --- Parameters ---------------------------------------------------------------------------

const TClassInfo &TqlxParamItem::StaticClassInfo() {
  using T = TqlxParamItem;
  // Value has no entry here: it is the result of Expression at run time, and only the name, type
  // and expression are published.
  static const TClassInfo info = TClassBuilder<T, TCollectionItem>("TqlxParamItem")
                                     .Property("Name", &T::Name, &T::SetName)
                                     .Property("DataType", &T::DataType, &T::SetDataType)
                                     .NoDefault()
                                     .Property("Expression", &T::Expression, &T::SetExpression);
  return info;
}

// Copies value_ along with the published settings. UpdateFromSQL depends on this, because it
// carries old parameters over to a new list through Assign.
void TqlxParamItem::Assign(TPersistent *source) {
  auto *other = dynamic_cast<TqlxParamItem *>(source);
  // Any other source type goes to the base class, which decides whether it can be assigned.
  if (!other)
    return TCollectionItem::Assign(source);
  name_ = other->name_;
  dataType_ = other->dataType_;
  expression_ = other->expression_;
  value_ = other->value_;
}

const TClassInfo &TqlxParams::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TqlxParams, TCollection>("TqlxParams");
  return info;
}

TqlxParams::TqlxParams(TPersistent *owner) : TCollection(owner, TqlxParamItem::StaticClassInfo()) {}

int TqlxParams::IndexOf(const QString &name) const {
  for (int i = 0; i < Count(); ++i)
    if (AnsiSameText(Items(i)->Name(), name))
      return i;
  return -1;
}

TqlxParamItem *TqlxParams::Find(const QString &name) const {
  const int index = IndexOf(name);
  return index < 0 ? nullptr : Items(index);
}

// Builds the new list beside the old one and swaps it in at the end. With the names A, B, a and
// duplicates ignored, the result is A and B, since Find ignores case; otherwise it is A, B and a.
// Parameters whose name has left the SQL are dropped with their settings.
void TqlxParams::UpdateFromSQL(const QString &sql) {
  TqlxParams fresh(nullptr);
  fresh.SetIgnoreDupParams(ignoreDupParams_);
  for (const QString &name : SqlParamNames(sql)) {
    if (ignoreDupParams_ && fresh.Find(name))
      continue;
    TqlxParamItem *item = fresh.Add();
    // Find returns the first match, so every repeat of a name starts from the settings of the
    // first old item with that name.
    if (const TqlxParamItem *old = Find(name))
      item->Assign(const_cast<TqlxParamItem *>(old));
    // Assign copied the old spelling as well. Setting the name afterwards makes the SQL's spelling
    // win: an old "id" becomes "ID" when the text now says ":ID", and keeps its type and
    // expression.
    item->SetName(name);
  }
  // Must come after the loop, which still looks up the old items in this collection.
  Assign(&fresh);
}

// --- Data sets -----------------------------------------------------------------------------

const TClassInfo &TqlxCustomDataset::StaticClassInfo() {
  using T = TqlxCustomDataset;
  static const TClassInfo info = TClassBuilder<T, TqlxDBDataset>("TqlxCustomDataset")
                                     .Property("Filter", &T::Filter, &T::SetFilter)
                                     .Property("Filtered", &T::Filtered, &T::SetFiltered)
                                     .Default(false)
                                     .Property("Master", &T::Master, &T::SetMaster)
                                     .Abstract();
  return info;
}

// Takes over the platform data set in two steps: the adapter base gets a plain pointer to work
// with, the component base gets the ownership.
TqlxCustomDataset::TqlxCustomDataset(TComponent *owner, std::unique_ptr<TDataSet> dataSet)
    : TqlxDBDataset(owner), masterSource_(std::make_unique<TDataSource>(nullptr)) {
  // Comes before the move below, after which dataSet.get() would give null.
  SetDataSet(dataSet.get());
  SetComponent(std::move(dataSet));
  // Makes Finalize close the data set after a run, as it belongs to this object and not to the
  // application.
  SetCloseDataSource(true);
  // The base constructor placed the object without this class's SetParent.
  if (Parent() && IsDesigning())
    RegisterInReport();
}

// Unlinks the source from the master's data set, which may live on after this object, before the
// source itself is destroyed.
TqlxCustomDataset::~TqlxCustomDataset() { masterSource_->SetDataSet(nullptr); }

// The check for Component() covers a name set before the constructor has handed over the platform
// data set.
void TqlxCustomDataset::SetName(const QString &newName) {
  TqlxDBDataset::SetName(newName);
  if (Component())
    Component()->SetNameOf(*this);
}

// The getters here and Active answer with an empty or false value when there is no data set, so
// properties can be read at any time. The setters go through CheckedDataSet and raise instead, so
// that a setting is not lost silently.
QString TqlxCustomDataset::Filter() const { return ResolveDataSet() ? ResolveDataSet()->Filter() : QString(); }
void TqlxCustomDataset::SetFilter(const QString &value) { CheckedDataSet().SetFilter(value); }
bool TqlxCustomDataset::Filtered() const { return ResolveDataSet() && ResolveDataSet()->Filtered(); }
void TqlxCustomDataset::SetFiltered(bool value) { CheckedDataSet().SetFiltered(value); }

// The link runs through masterSource_: the platform detail follows whatever data set this source
// points to. A null value unlinks it.
void TqlxCustomDataset::SetMaster(TqlxDBDataset *value) {
  if (master_ && master_ != value)
    RemoveFreeNotification(master_);
  master_ = value;
  if (master_)
    FreeNotification(master_);
  masterSource_->SetDataSet(master_ ? master_->ResolveDataSet() : nullptr);
  // Field names of a link read before the master was known are translated now.
  if (auto *table = dynamic_cast<TqlxCustomTable *>(this))
    table->SetMasterFields(table->MasterFields());
}

void TqlxCustomDataset::Notification(TComponent *component, TOperation operation) {
  TqlxDBDataset::Notification(component, operation);
  // Clears the pointer directly. SetMaster would call RemoveFreeNotification on a component that
  // is already being destroyed.
  if (operation == opRemove && component == master_) {
    master_ = nullptr;
    masterSource_->SetDataSet(nullptr);
  }
}

TDataSet &TqlxCustomDataset::CheckedDataSet() const {
  TDataSet *dataSet = ResolveDataSet();
  if (!dataSet)
    throw Exception(QStringLiteral("%1 has no data set").arg(Name()));
  return *dataSet;
}

// Does nothing outside a report or when the report has no designer, so callers need not check for
// either.
void TqlxCustomDataset::RefreshDataTree() const {
  auto *report = dynamic_cast<TqlxReport *>(OwnerReport());
  if (report && report->Designer())
    report->Designer()->RefreshDataTree();
}

// The constructor, SetParent and AfterPaste can each get here for the same object; the lookup
// keeps it from being listed twice.
void TqlxCustomDataset::RegisterInReport() {
  auto *report = dynamic_cast<TqlxReport *>(OwnerReport());
  if (report && !report->DataSets().FindByDataSet(this))
    report->DataSets().AddDataSet(this);
}

// Only a new entry in the report's list refreshes the tree. Moving a data set that is already
// listed, or removing it with a null parent, leaves both as they are.
void TqlxCustomDataset::SetParent(TqlxComponent *value) {
  TqlxDBDataset::SetParent(value);
  auto *report = dynamic_cast<TqlxReport *>(OwnerReport());
  if (value && report && IsDesigning() && !report->DataSets().FindByDataSet(this)) {
    RegisterInReport();
    RefreshDataTree();
  }
}

void TqlxCustomDataset::AssignUserName(const QString &value) {
  TqlxDBDataset::AssignUserName(value);
  RefreshDataTree();
}

void TqlxCustomDataset::AfterPaste() {
  auto *report = dynamic_cast<TqlxReport *>(OwnerReport());
  if (!report)
    return;
  RegisterInReport();
  // Compares without case and skips this object, which RegisterInReport has already put in the
  // list.
  auto taken = [&](const QString &name) {
    TqlxReportDataSets &list = report->DataSets();
    for (int i = 0; i < list.Count(); ++i)
      if (TqlxDataSet *other = list.Items(i)->DataSet(); other && other != this && AnsiSameText(other->UserName(), name))
        return true;
    return false;
  };
  // If "Orders" is taken and the component is named Query2, the candidates are Query2, Query21,
  // Query22 and so on until one is free.
  if (taken(UserName())) {
    // The component name first; a number after it while that is taken too.
    const QString stem = Name().isEmpty() ? UserName() : Name();
    QString name = stem;
    for (int n = 1; taken(name); ++n)
      name = stem + QString::number(n);
    // Calls the base version by name to bypass this class's override, so the tree is refreshed
    // once, at the end.
    TqlxDataSet::AssignUserName(name);
  }
  RefreshDataTree();
}

void TqlxCustomDataset::Last() { CheckedDataSet().Last(); }
TField *TqlxCustomDataset::FieldByName(const QString &name) { return CheckedDataSet().FieldByName(name); }
bool TqlxCustomDataset::Active() const { return ResolveDataSet() && ResolveDataSet()->Active(); }
void TqlxCustomDataset::SetActive(bool value) { CheckedDataSet().SetActive(value); }

// --- Tables ---------------------------------------------------------------------------------

const TClassInfo &TqlxCustomTable::StaticClassInfo() {
  using T = TqlxCustomTable;
  static const TClassInfo info = TClassBuilder<T, TqlxCustomDataset>("TqlxCustomTable")
                                     .Property("MasterFields", &T::MasterFields, &T::SetMasterFields)
                                     .Property("TableName", &T::TableName, &T::SetTableName)
                                     .Property("IndexName", &T::IndexName, &T::SetIndexName)
                                     .Property("IndexFieldNames", &T::IndexFieldNames, &T::SetIndexFieldNames)
                                     .Abstract();
  return info;
}

// Keeps the user's text and hands the platform two parallel lists matched by position. If Client
// is an alias of ClientNo here and Id an alias of CustNo in the master, "Client=Id" gives the
// master fields "CustNo" and the index fields "ClientNo".
void TqlxCustomTable::SetMasterFields(const QString &value) {
  // The untranslated text is stored because SetMaster runs it through this method again once the
  // master's aliases are known.
  masterFields_ = value;
  QStringList masterNames, detailNames;
  for (const QString &pair : value.split(';', Qt::SkipEmptyParts)) {
    const qsizetype equals = pair.indexOf('=');
    const QString detail = equals < 0 ? pair : pair.left(equals);
    const QString master = equals < 0 ? QString() : pair.mid(equals + 1);
    masterNames.append(Master() ? Master()->AliasToFieldName(master) : master);
    detailNames.append(AliasToFieldName(detail));
  }
  AssignMasterFields(masterNames.join(';'));
  SetIndexFieldNames(detailNames.join(';'));
}

// --- Queries ---------------------------------------------------------------------------------

const TClassInfo &TqlxCustomQuery::StaticClassInfo() {
  using T = TqlxCustomQuery;
  // Params is published but not stored as a property; DefineProperties writes the collection under
  // "Parameters" instead.
  static const TClassInfo info = TClassBuilder<T, TqlxCustomDataset>("TqlxCustomQuery")
                                     .Property("IgnoreDupParams", &T::IgnoreDupParams, &T::SetIgnoreDupParams)
                                     .NoDefault()
                                     .Property("Params", &T::Params, &T::SetParams)
                                     .Stored(false)
                                     .Property("SQL", &T::SQL, &T::SetSQL)
                                     .Property("SQLSchema", &T::SQLSchema, &T::SetSQLSchema)
                                     .Abstract();
  return info;
}

TqlxCustomQuery::TqlxCustomQuery(TComponent *owner, std::unique_ptr<TDataSet> dataSet)
    : TqlxCustomDataset(owner, std::move(dataSet)), params_(std::make_unique<TqlxParams>(this)) {}

// The installed handler captures this object, so it must be gone before the object is. The base
// class still owns the platform data set at this point.
TqlxCustomQuery::~TqlxCustomQuery() {
  if (TDataSet *dataSet = ResolveDataSet())
    dataSet->BeforeOpen = std::move(savedBeforeOpen_);
}

// Called once, from the pack's own constructor: SQL() is pure virtual here and needs the finished
// list. A second call would save the handler installed below as the previous one, and opening
// would then call itself without end.
void TqlxCustomQuery::HookQuery() {
  TDataSet &dataSet = CheckedDataSet();
  savedBeforeOpen_ = dataSet.BeforeOpen;
  // Parameters are applied before the earlier handler runs, so that handler and the open itself
  // see the current values.
  dataSet.BeforeOpen = [this](TDataSet *sender) {
    ApplyParams();
    if (savedBeforeOpen_)
      savedBeforeOpen_(sender);
  };
  savedSQLChange_ = SQL()->OnChange();
  SQL()->SetOnChange([this](TObject *) { SQLChanged(); });
}

// Runs on each change of the SQL list and brings the parameter list in line with the new text.
void TqlxCustomQuery::SQLChanged() {
  if (savedSQLChange_)
    savedSQLChange_(SQL());
  params_->UpdateFromSQL(SQL()->Text());
}

void TqlxCustomQuery::SetIgnoreDupParams(bool value) {
  // The flag must be set first, since UpdateFromSQL reads it to decide whether repeated names are
  // merged or listed one by one.
  params_->SetIgnoreDupParams(value);
  params_->UpdateFromSQL(SQL()->Text());
}

TqlxParamItem *TqlxCustomQuery::ParamByName(const QString &name) const {
  if (TqlxParamItem *item = params_->Find(name))
    return item;
  throw Exception(QStringLiteral("Parameter \"%1\" not found").arg(name));
}

void TqlxCustomQuery::DefineProperties(TFiler &filer) {
  TqlxCustomDataset::DefineProperties(filer);
  filer.DefineProperty(
      "Parameters",
      [this](TReader &reader) {
        // Fills the existing collection, so pointers handed out by Params() stay valid.
        // ApplyParams then passes what was read on to the platform query.
        ReadCollectionXML(params_.get(), reader, this);
        ApplyParams();
      },
      [this](TWriter &writer) { WriteCollectionXML(params_.get(), writer, this); }, true);
}
