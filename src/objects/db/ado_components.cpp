// The ADO pack, its connection object and its table and query objects.
#include "objects/db/ado_components.h"

#include "platform/db/connection_string.h"
#include "platform/rtl/property_metadata.h"
#include "report/document/report.h"
#include "report/resources/resources.h"

#include <QFileInfo>

namespace {

// The pack built last and not yet destroyed, or nullptr while there is none. Each pack keeps the
// one it displaced, so nested packs behave like a stack.
TqlxADOComponents *currentPack = nullptr;

// The report's first ADO database in depth-first object order.
TqlxADODatabase *FirstDatabase(TqlxComponent *object) {
  TqlxComponent *report = object->OwnerReport();
  // An object that does not sit in a report yet has nothing to search, so it starts without a
  // database.
  if (!report)
    return nullptr;
  for (TqlxComponent *child : report->AllObjects())
    if (auto *database = dynamic_cast<TqlxADODatabase *>(child))
      return database;
  return nullptr;
}

} // namespace

// Points the data set at a connection in order of preference: the given database's own, else the
// default of the current pack, else none. The default is read once, at the time of the call, so a
// default that changes later reaches the data set only when Set runs again.
template <typename TPlatform> void TqlxADOLink<TPlatform>::Set(TqlxADODatabase *value) {
  database_ = value;
  TADOConnection *connection = value ? value->Connection() : nullptr;
  if (!value && TqlxADOComponents::Current())
    connection = TqlxADOComponents::Current()->DefaultDatabase();
  dataSet_.SetConnection(connection);
}

// --- Pack ---------------------------------------------------------------------------------

const TClassInfo &TqlxADOComponents::StaticClassInfo() {
  using T = TqlxADOComponents;
  static const TClassInfo info = TClassBuilder<T, TqlxDBComponents>("TqlxADOComponents")
                                     .Property("DefaultDatabase", &T::DefaultDatabase, &T::SetDefaultDatabase);
  return info;
}

// Becomes the current pack at once; the displaced one is kept so that the destructor can bring it
// back.
TqlxADOComponents::TqlxADOComponents(TComponent *owner) : TqlxDBComponents(owner), previous_(currentPack) {
  currentPack = this;
  ListenToNotifications();
}

TqlxADOComponents::~TqlxADOComponents() {
  // A pack that is no longer current leaves the pointer alone, since a newer pack holds it.
  if (currentPack == this)
    currentPack = previous_;
}

TqlxADOComponents *TqlxADOComponents::Current() { return currentPack; }

// Data sets already linked keep the connection they have; they take the new default when their
// SetDatabase next runs, at the latest in PrepareForReport.
void TqlxADOComponents::SetDefaultDatabase(TADOConnection *value) {
  // Setting the same connection again must not drop the notification that clears the pointer
  // below.
  if (defaultDatabase_ && defaultDatabase_ != value)
    RemoveFreeNotification(defaultDatabase_);
  defaultDatabase_ = value;
  if (value)
    FreeNotification(value);
}

void TqlxADOComponents::Notification(TComponent *component, TOperation operation) {
  TqlxDBComponents::Notification(component, operation);
  // Without this the pack would go on handing out a connection that has been destroyed.
  if (operation == opRemove && component == defaultDatabase_)
    defaultDatabase_ = nullptr;
}

// --- Database -------------------------------------------------------------------------------

const TClassInfo &TqlxADODatabase::StaticClassInfo() {
  using T = TqlxADODatabase;
  static const TClassInfo info = TClassBuilder<T, TqlxCustomDatabase>("TqlxADODatabase")
                                     .Property("DatabaseName", &T::DatabaseName, &T::SetDatabaseNameProperty)
                                     .Property("LoginPrompt", &T::LoginPrompt, &T::SetLoginPromptProperty)
                                     .Default(true)
                                     .Property("Connected", &T::Connected, &T::SetConnectedProperty)
                                     .Default(false);
  return info;
}

TqlxADODatabase::TqlxADODatabase(TComponent *owner) : TqlxCustomDatabase(owner) {
  auto connection = std::make_unique<TADOConnection>(nullptr);
  // The report hears of every connect and disconnect.
  connection->BeforeConnect = [this](TADOConnection *) {
    // FireBeforeConnect needs a variable to work on; its value is not read afterwards, so a
    // handler cannot cancel the connect through it here.
    bool connected = true;
    FireBeforeConnect(connected);
  };
  connection->AfterDisconnect = [this](TADOConnection *) { FireAfterDisconnect(); };
  SetComponent(std::move(connection));
}

QString TqlxADODatabase::ClassDescription() const { return qlxResources().Get("obADODB"); }

// While the object is loading, the wish is only noted in connectAfterLoad_, because other
// properties, such as the connection string, may still be unread. PrepareForReport carries it out.
void TqlxADODatabase::ApplyConnected(bool value) {
  if (IsLoading()) {
    connectAfterLoad_ = value;
    return;
  }
  FireBeforeConnect(value);
  // Database files named relative to the template are looked for next to it.
  if (auto *report = dynamic_cast<TqlxReport *>(OwnerReport()); report && !report->FileName().isEmpty())
    Connection()->SetBaseFolder(QFileInfo(report->FileName()).absolutePath());
  // The base folder must be set before this call, as opening the connection is what uses the file
  // names.
  Connection()->SetConnected(value);
}

void TqlxADODatabase::ApplyDatabaseName(const QString &value) { Connection()->SetConnectionString(value); }

// Only rewrites the connection string with the login merged into it; it does not connect by
// itself.
void TqlxADODatabase::SetLogin(const QString &login, const QString &password) {
  ApplyDatabaseName(ConnectionStringWithLogin(DatabaseName(), login, password));
}

void TqlxADODatabase::PrepareForReport() {
  if (auto *report = dynamic_cast<TqlxReport *>(OwnerReport()); report && !report->FileName().isEmpty())
    Connection()->SetBaseFolder(QFileInfo(report->FileName()).absolutePath());
  if (connectAfterLoad_) {
    // Cleared before the call, so the postponed connect happens once, and so that ApplyConnected
    // can set it again if the object is still loading.
    connectAfterLoad_ = false;
    ApplyConnected(true);
  }
}

// --- Table ------------------------------------------------------------------------------------

const TClassInfo &TqlxADOTable::StaticClassInfo() {
  using T = TqlxADOTable;
  static const TClassInfo info =
      TClassBuilder<T, TqlxCustomTable>("TqlxADOTable").Property("Database", &T::Database, &T::SetDatabase);
  return info;
}

TqlxADOTable::TqlxADOTable(TComponent *owner)
    : TqlxCustomTable(owner, std::make_unique<TADOTable>(nullptr)), link_(*Table()) {
  ListenToNotifications();
  AssignMasterSource(MasterSource());
  // Even with nullptr the call matters: it links the table to the current pack's default
  // connection.
  SetDatabase(IsDesigning() ? FirstDatabase(this) : nullptr);
}

QString TqlxADOTable::ClassDescription() const { return qlxResources().Get("obADOTb"); }

void TqlxADOTable::SetDatabase(TqlxADODatabase *value) {
  // The old database has to be released before link_.Set overwrites the pointer to it.
  if (Database() && Database() != value)
    RemoveFreeNotification(Database());
  link_.Set(value);
  if (value)
    FreeNotification(value);
}

void TqlxADOTable::PrepareForReport() {
  TqlxCustomTable::PrepareForReport();
  // Setting the same database again is not idle: it fetches the connection anew, and so picks up a
  // pack default set after the table was created.
  SetDatabase(Database());
}

void TqlxADOTable::Notification(TComponent *component, TOperation operation) {
  TqlxCustomTable::Notification(component, operation);
  if (operation == opRemove)
    link_.Removed(component);
}

// --- Query ------------------------------------------------------------------------------------

const TClassInfo &TqlxADOQuery::StaticClassInfo() {
  using T = TqlxADOQuery;
  static const TClassInfo info = TClassBuilder<T, TqlxCustomQuery>("TqlxADOQuery")
                                     .Property("CommandTimeout", &T::CommandTimeout, &T::SetCommandTimeout)
                                     .NoDefault()
                                     .Property("Database", &T::Database, &T::SetDatabase)
                                     .Property("LockType", &T::LockType, &T::SetLockType)
                                     .NoDefault();
  return info;
}

TqlxADOQuery::TqlxADOQuery(TComponent *owner)
    : TqlxCustomQuery(owner, std::make_unique<TADOQuery>(nullptr)), sql_(std::make_unique<TStringList>()),
      link_(*Query()) {
  ListenToNotifications();
  Query()->SetLockType(ltReadOnly);
  AssignMasterSource(MasterSource());
  HookQuery();
  SetDatabase(IsDesigning() ? FirstDatabase(this) : nullptr);
}

// Detaches the handler while the list still exists, so no change to it can call into a
// half-destroyed query.
TqlxADOQuery::~TqlxADOQuery() { sql_->SetOnChange(nullptr); }

QString TqlxADOQuery::ClassDescription() const { return qlxResources().Get("obADOQ"); }

void TqlxADOQuery::SetDatabase(TqlxADODatabase *value) {
  if (Database() && Database() != value)
    RemoveFreeNotification(Database());
  link_.Set(value);
  if (value)
    FreeNotification(value);
}

void TqlxADOQuery::Notification(TComponent *component, TOperation operation) {
  TqlxCustomQuery::Notification(component, operation);
  if (operation == opRemove)
    link_.Removed(component);
}

void TqlxADOQuery::SQLChanged() {
  Query()->SQL()->Assign(sql_.get());
  TqlxCustomQuery::SQLChanged();
  // A report parameter of unknown type takes the type the platform found.
  TParameters &platform = Query()->Parameters();
  // Fills gaps only: an item already typed ftString stays so even if the platform found ftInteger,
  // and a parameter with no report item of that name is skipped.
  for (int i = 0; i < platform.Count(); ++i)
    if (TqlxParamItem *item = Params()->Find(platform.Items(i).Name);
        item && item->DataType() == ftUnknown && platform.Items(i).DataType != ftUnknown)
      item->SetDataType(platform.Items(i).DataType);
}

namespace {

// What a parameter's expression gives the query: a lone decimal field every
// digit of it, which the double that Calc makes of it would round (a key past
// 15 digits would find no rows); otherwise the value itself.
Variant ParamValueOf(TqlxReport &report, const QString &expression, const Variant &value) {
  if (!VarIsFloat(value))
    return value;
  QString name = expression.trimmed();
  // A field written as <A."B"> becomes A."B"; a bare <> is too short and stays as it is.
  if (name.size() > 2 && name.front() == u'<' && name.back() == u'>')
    name = name.mid(1, name.size() - 2);
  TqlxDataSet *dataSet = nullptr;
  QString field;
  report.GetDataSetAndField(name, dataSet, field);
  QString digits;
  auto *adapter = dynamic_cast<TqlxDBDataset *>(dataSet);
  // As a double, 12345678901234567 would turn into 12345678901234568; passed as text it keeps its
  // last digit. Anything that is not a field of such a data set falls back to the value.
  return adapter && adapter->FieldDecimalText(field, digits) ? Variant(digits) : value;
}

} // namespace

void TqlxADOQuery::ApplyParams() {
  auto *report = dynamic_cast<TqlxReport *>(OwnerReport());
  TParameters &platform = Query()->Parameters();
  for (int i = 0; i < platform.Count(); ++i) {
    TParameter &param = platform.Items(i);
    TqlxParamItem *item = Params()->Find(param.Name);
    // A platform parameter the report does not know keeps its type and value.
    if (!item)
      continue;
    param.DataType = item->DataType();
    param.Attributes = TParameterAttributes{paNullable};
    // Expressions are evaluated only in a running report; in the designer, while loading, or with
    // a blank expression, the stored value is used instead.
    if (report && !item->Expression().trimmed().isEmpty() && !IsLoading() && !IsDesigning()) {
      report->SetCurrentObjectName(Name());
      item->SetValue(report->Calc(item->Expression()));
      // The report's item keeps the calculated value, while the platform parameter may get the
      // exact digits instead.
      param.Value = ParamValueOf(*report, item->Expression(), item->Value());
      continue;
    }
    param.Value = item->Value();
  }
}

int TqlxADOQuery::ExecSQL() { return Query()->ExecSQL(); }

void TqlxADOQuery::PrepareForReport() {
  TqlxCustomQuery::PrepareForReport();
  // The connection is renewed first, so that SQLChanged assigns the text and looks up parameter
  // types on the one the report will use.
  SetDatabase(Database());
  // The change processing brings the platform query up to date.
  SQLChanged();
}
