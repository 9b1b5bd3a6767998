// Fetching the rows of queries and tables, parameters and master links.
#include "platform/db/ado/ado_data_set.h"

#include "platform/db/client_index.h"
#include "platform/db/db_errors.h"
#include "platform/db/sql_params.h"
#include "platform/rtl/property_metadata.h"

#include <QRegularExpression>
#include <numeric>

namespace {

// A master value against a detail value: numbers by value (integers as
// integers: past 2^53 neighbours share a double), anything else by text.
bool SameKey(const Variant &a, const Variant &b) {
  if (VarIsOrdinal(a) && VarIsOrdinal(b))
    return a.ToInt64() == b.ToInt64();
  if (VarIsNumeric(a) && VarIsNumeric(b))
    return a.ToDouble() == b.ToDouble();
  // This comparison is case-sensitive, so "Ab" does not link to "ab".
  return a.ToString() == b.ToString();
}

struct TSortKey {
  QString name;
  bool descending = false;
};

// "a;[b c] DESC,d ASC": the fields with their directions.
std::vector<TSortKey> ParseSortKeys(const QString &names) {
  static const QRegularExpression separators(QStringLiteral("[;,]"));
  std::vector<TSortKey> keys;
  for (QString entry : names.split(separators, Qt::SkipEmptyParts)) {
    entry = entry.trimmed();
    TSortKey key;
    QString rest;
    // Brackets mark where the name ends: "[b c] DESC" gives the name "b c" and the rest "DESC".
    if (entry.startsWith('[') && entry.contains(']')) {
      key.name = entry.mid(1, entry.indexOf(']') - 1).trimmed();
      rest = entry.mid(entry.indexOf(']') + 1).trimmed();
    } else {
      // Without brackets the last word counts as a direction only if it is ASC or DESC: "d ASC"
      // gives "d", while "Item No" stays whole. A lone "DESC" has no blank before it and is taken
      // as a field name.
      const int blank = entry.lastIndexOf(' ');
      const QString last = blank > 0 ? entry.mid(blank + 1) : QString();
      const bool directed =
          last.compare("ASC", Qt::CaseInsensitive) == 0 || last.compare("DESC", Qt::CaseInsensitive) == 0;
      key.name = directed ? entry.left(blank).trimmed() : entry;
      rest = directed ? last : QString();
    }
    key.descending = rest.compare("DESC", Qt::CaseInsensitive) == 0;
    // An entry of blanks only, as in "a; ;b", is dropped here.
    if (!key.name.isEmpty())
      keys.push_back(key);
  }
  return keys;
}

QStringList SplitFieldNames(const QString &names) {
  QStringList list;
  for (const TSortKey &key : ParseSortKeys(names))
    list.append(key.name);
  return list;
}

} // namespace

const TEnumInfo &GetEnumInfo(TADOLockType) {
  static const TEnumInfo info("TADOLockType",
                              {"ltUnspecified", "ltReadOnly", "ltPessimistic", "ltOptimistic", "ltBatchOptimistic"});
  return info;
}

// --- Parameters -------------------------------------------------------------------------

TParameter &TParameters::Add(const QString &name) {
  // Each parameter is allocated on its own, so references handed out earlier stay valid as the
  // list grows. Duplicate names are accepted; FindParam then returns the first.
  items_.push_back(std::make_unique<TParameter>());
  items_.back()->Name = name;
  return *items_.back();
}

TParameter *TParameters::FindParam(const QString &name) const {
  for (const auto &item : items_)
    if (item->Name.compare(name, Qt::CaseInsensitive) == 0)
      return item.get();
  return nullptr;
}

TParameter &TParameters::ParamByName(const QString &name) const {
  if (TParameter *param = FindParam(name))
    return *param;
  throw EDatabaseError(QStringLiteral("Parameter \"%1\" not found").arg(name));
}

void TParameters::ParseSQL(const QString &sql) {
  // Built aside because FindParam still searches the old items_. When the new list replaces it,
  // the old parameters are destroyed, and pointers or references to them end there.
  std::vector<std::unique_ptr<TParameter>> items;
  for (const QString &name : SqlParamNames(sql)) {
    auto item = std::make_unique<TParameter>();
    item->Name = name;
    // Copies the type, attributes and value, and also the old spelling of the name: an existing
    // "ID" stays "ID" when the text now says ":id". If a name occurs twice, both new parameters
    // copy the first old one.
    if (const TParameter *old = FindParam(name))
      *item = *old;
    items.push_back(std::move(item));
  }
  items_ = std::move(items);
}

// --- Data sets -------------------------------------------------------------------------

const TClassInfo &TCustomADODataSet::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TCustomADODataSet, TDataSet>("TCustomADODataSet").Abstract();
  return info;
}

TCustomADODataSet::TCustomADODataSet(TComponent *owner) : TDataSet(owner) {
  // Text values come from the drivers as UTF-8.
  SetCodePage(65001);
  ListenToNotifications();
  // A closed data set learns its columns from the statement run so that it returns no row.
  FieldDefs().OnUpdate = [this] {
    // An open data set already has its definitions from InternalOpen, and without a connection
    // there is nothing to ask.
    if (!connection_ || Active())
      return;
    // The statement becomes a subquery, where a closing semicolon would be a syntax error. The
    // loop also removes repeated ones: "SELECT a FROM t; ;" becomes "SELECT a FROM t".
    QString statement = CommandSql().trimmed();
    while (statement.endsWith(';'))
      statement = statement.chopped(1).trimmed();
    // The line break ends a comment the statement may close with.
    const QString sql = QStringLiteral("SELECT * FROM (%1\n) AS qlx_columns WHERE 1 = 0").arg(statement);
    // Driver() connects if the connection is closed, so merely asking for the columns can open it.
    AddFieldDefs(connection_->Driver().Execute(sql, CommandParams()).columns);
  };
}

// Adds one definition per column in the same order, so a definition's index is also the column's
// index in result_. LinkRows and OrderRows rely on this.
void TCustomADODataSet::AddFieldDefs(const std::vector<TFieldDef> &columns) {
  TFieldDefs &defs = FieldDefs();
  defs.Clear();
  for (const TFieldDef &column : columns) {
    // A query may name two columns alike; the second gets a number as the platform does.
    QString name = column.Name;
    // Counts up until the name is free: three columns called id become id, id_1 and id_2.
    for (int n = 1; defs.IndexOf(name) >= 0; ++n)
      name = QStringLiteral("%1_%2").arg(column.Name).arg(n);
    TFieldDef &def = defs.Add(name, column.DataType, column.Size);
    def.Precision = column.Precision;
  }
  defs.SetUpdated(true);
}

void TCustomADODataSet::ForgetFieldDefs() {
  FieldDefs().Clear();
  FieldDefs().SetUpdated(false);
}

TCustomADODataSet::~TCustomADODataSet() {
  // The handlers are cleared so that none runs on a half-destroyed object. Close has to happen
  // here, while this class's InternalClose can still be reached; in the base destructor the
  // virtual call would no longer find it.
  BeforeClose = nullptr;
  AfterClose = nullptr;
  Close();
  masterLink_.SetDataSource(nullptr);
  SetConnection(nullptr);
}

void TCustomADODataSet::SetConnection(TADOConnection *value) {
  if (value == connection_)
    return;
  // The rows and definitions belong to the old connection's database, so both go before the
  // pointer changes.
  Close();
  ForgetFieldDefs();
  if (connection_) {
    connection_->Detach(this);
    RemoveFreeNotification(connection_);
  }
  connection_ = value;
  if (connection_) {
    connection_->Attach(this);
    FreeNotification(connection_);
  }
}

void TCustomADODataSet::Notification(TComponent *component, TOperation operation) {
  TDataSet::Notification(component, operation);
  // Only the pointer is dropped, with no Detach: the component is going away, and its list of data
  // sets may already be gone.
  if (operation == opRemove && component == connection_)
    connection_ = nullptr;
}

void TCustomADODataSet::InternalOpen() {
  if (!connection_)
    throw EDatabaseError(QStringLiteral("%1: Missing Connection or ConnectionString").arg(Name()));
  NamingErrors([this] {
    // CommandSql has to run before LinkRows: for a table it also reads the index columns that
    // LinkRows orders and links by. The definitions come in between because field names are looked
    // up in them.
    result_ = connection_->Driver().Execute(CommandSql(), CommandParams());
    AddFieldDefs(result_.columns);
    LinkRows();
  });
}

void TCustomADODataSet::NamingErrors(const std::function<void()> &step) const {
  try {
    step();
  } catch (const EDatabaseError &e) {
    const QString prefix = Name() + QStringLiteral(": ");
    // A message that already begins with the name, such as the one for a missing TableName, is
    // rethrown unchanged so that the name is not doubled.
    if (Name().isEmpty() || e.Message().startsWith(prefix))
      throw;
    throw EDatabaseError(prefix + e.Message());
  }
}

void TCustomADODataSet::InternalClose() {
  // The ids are row numbers in result_, so the two are emptied together.
  result_ = TSqlResult();
  ids_.clear();
}

TFieldLayout TCustomADODataSet::LayoutOf(const TFieldDef &def) const {
  return PacketTypeOf(def.DataType, def.Size, def.Precision).layout;
}

void TCustomADODataSet::MasterMoved() {
  // The link's three events all end here. They are ignored unless this data set is open and
  // browsing, so a change of the master does not open a closed one.
  if (Active() && State() == dsBrowse && MasterSource() && MasterSource()->DataSet())
    MasterChanged();
}

void TCustomADODataSet::Requery() {
  if (!Active())
    return;
  // Closing and opening runs the statement again, with parameters collected afresh; a closed data
  // set stays closed.
  Close();
  Open();
}

void TCustomADODataSet::ShowLinkedRows(const QStringList &detailFields, const QStringList &masterFields) {
  // Chooses again among the rows already fetched, without running the statement. The cursor then
  // goes to the first row, since the former one may no longer be shown.
  LinkRows(detailFields, masterFields);
  RefreshView();
  First();
}

void TCustomADODataSet::LinkRows(const QStringList &detailFields, const QStringList &masterFields) {
  TDataSet *master = MasterSource() ? MasterSource()->DataSet() : nullptr;
  // Starts again from every fetched row, so a new master value can bring back rows that the
  // previous one hid.
  ids_.resize(std::size_t(result_.records.Count()));
  std::iota(ids_.begin(), ids_.end(), 0);
  // Surplus fields on either side are ignored: three detail fields against one master field make
  // one pair.
  const int pairs = int(std::min(detailFields.size(), masterFields.size()));
  if (master && pairs > 0) {
    std::vector<std::pair<int, Variant>> keys; // detail column, master value
    // With a link set up but the master closed or empty, no row matches and the detail shows none.
    // Without a link, the block is skipped and all rows stay.
    const bool masterHasRow = master->Active() && !master->IsEmpty();
    for (int i = 0; i < pairs && masterHasRow; ++i) {
      TField *masterField = master->FieldByName(masterFields[i]);
      keys.emplace_back(FieldDefs().IndexOf(detailFields[i]), masterField->AsVariant());
      if (keys.back().first < 0)
        throw EDatabaseError(QString::fromLatin1(SFieldNotFound).arg(detailFields[i]));
    }
    std::vector<int> linked;
    for (int id : ids_) {
      bool match = masterHasRow;
      for (const auto &[column, value] : keys) {
        const char *cell = RecordCell(id, column);
        // A null on either side matches nothing, not even another null. With a master value of 7
        // and detail cells 7, null, 8, 7, the rows kept are 0 and 3.
        match = cell && !value.IsNull() &&
                SameKey(SqlCellValue(result_.columns[column], LayoutOf(result_.columns[column]), cell), value);
        if (!match)
          break;
      }
      if (match)
        linked.push_back(id);
    }
    ids_ = std::move(linked);
  }
  OrderRows();
}

void TCustomADODataSet::OrderRows() {
  std::vector<TIndexKeyField> keys;
  for (const TSortKey &key : ParseSortKeys(OrderText())) {
    const int index = FieldDefs().IndexOf(key.name);
    if (index < 0)
      throw EDatabaseError(QString::fromLatin1(SFieldNotFound).arg(key.name));
    const TFieldDef &def = FieldDefs().Items(index);
    if (IsBlobType(def.DataType))
      throw EDatabaseError(QStringLiteral("Field '%1' cannot be used in an index").arg(def.Name));
    keys.push_back({index, def.DataType, LayoutOf(def), key.descending});
  }
  // Without keys the rows keep the order in which they were fetched.
  if (keys.empty())
    return;
  TRecordOrder order(std::move(keys), true, CodePage());
  order.Build(ids_, [this](int id, int field) { return RecordCell(id, field); });
  ids_ = order.Ids();
}

void TCustomADODataSet::SetIndexFieldNames(const QString &value) {
  if (value == indexFieldNames_)
    return;
  const QString before = indexFieldNames_;
  indexFieldNames_ = value;
  if (!Active())
    return;
  try {
    // Runs the virtual LinkRows, because a table's key fields also decide which rows are linked,
    // not just their order.
    LinkRows();
  } catch (...) {
    indexFieldNames_ = before;
    // The failed attempt has already reset ids_, so the rows are linked again under the old order
    // before the error goes on.
    LinkRows();
    throw;
  }
  RefreshView();
  First();
}

// --- Queries ---------------------------------------------------------------------------

const TClassInfo &TADOQuery::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TADOQuery, TCustomADODataSet>("TADOQuery");
  return info;
}

TADOQuery::TADOQuery(TComponent *owner) : TCustomADODataSet(owner), sql_(std::make_unique<TStringList>()) {
  sql_->SetOnChange([this](TObject *) {
    // Any edit of the text makes the rows and column definitions stale, even with paramCheck_ off;
    // only the parameters are then left as they are.
    Close();
    ForgetFieldDefs();
    if (paramCheck_) {
      parameters_.ParseSQL(sql_->Text());
      DescribeParameters();
    }
  });
}

void TADOQuery::DescribeParameters() {
  // Only an open connection is asked: editing the text must not connect.
  if (!Connection() || !Connection()->Connected() || parameters_.Count() == 0)
    return;
  std::vector<TFieldType> types;
  try {
    types = Connection()->Driver().ParamTypes(sql_->Text());
  } catch (const EDatabaseError &) {
    return; // text that does not prepare (yet) has parameters of no known type
  }
  // The types are matched to parameters by position, so a differing count would give them to the
  // wrong ones.
  if (int(types.size()) != parameters_.Count())
    return;
  // Only unknown types are filled in; a type set earlier is kept.
  for (int i = 0; i < parameters_.Count(); ++i)
    if (parameters_.Items(i).DataType == ftUnknown)
      parameters_.Items(i).DataType = types[std::size_t(i)];
}

// The handler uses parameters_, which is destroyed before sql_, so it is removed while both still
// exist.
TADOQuery::~TADOQuery() { sql_->SetOnChange(nullptr); }

std::vector<TSqlParamValue> TADOQuery::CommandParams() const {
  const std::vector<TSqlParamRef> refs = ScanSqlParams(sql_->Text());
  TDataSet *master = MasterSource() ? MasterSource()->DataSet() : nullptr;
  std::vector<TSqlParamValue> values;
  // Parameters made by ParseSQL stand in order for the references; otherwise by name.
  const bool positional = parameters_.Count() == int(refs.size());
  for (int i = 0; i < int(refs.size()); ++i) {
    const TParameter *param = positional && parameters_.Items(i).Name.compare(refs[i].name, Qt::CaseInsensitive) == 0
                                  ? &parameters_.Items(i)
                                  : parameters_.FindParam(refs[i].name);
    if (!param) {
      // A master field of the parameter's name fills it.
      if (TField *field = master && master->Active() ? master->FindField(refs[i].name) : nullptr) {
        values.push_back({field->DataType(), SqlFieldParamValue(*field)});
        continue;
      }
      throw EDatabaseError(QStringLiteral("Parameter \"%1\" not found").arg(refs[i].name));
    }
    // Works on a copy, so the master's value is not stored in the parameter and the next run reads
    // the master again.
    TParameter effective = *param;
    // A value assigned to the parameter takes precedence over the master's field; the declared
    // DataType applies in either case.
    if (master && master->Active() && effective.Value.IsEmpty())
      if (TField *field = master->FindField(refs[i].name))
        effective.Value = SqlFieldParamValue(*field);
    values.push_back({effective.DataType, SqlTypedParamValue(effective.Name, effective.DataType, effective.Value)});
  }
  return values;
}

// The parameters take the master's new values.
void TADOQuery::MasterChanged() { Requery(); }

int TADOQuery::ExecSQL() {
  if (!Connection())
    throw EDatabaseError(QStringLiteral("%1: Missing Connection or ConnectionString").arg(Name()));
  // Called before CommandParams collects the values, so what the handler sets is used in this run.
  if (BeforeOpen)
    BeforeOpen(this);
  int affected = 0;
  NamingErrors([this, &affected] {
    TSqlDriver &driver = Connection()->Driver();
    driver.Execute(CommandSql(), CommandParams());
    affected = driver.RowsAffected();
  });
  return affected;
}

// --- Tables ----------------------------------------------------------------------------

const TClassInfo &TADOTable::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TADOTable, TCustomADODataSet>("TADOTable");
  return info;
}

void TADOTable::SetTableName(const QString &value) {
  if (value == tableName_)
    return;
  // The rows and definitions describe the old table.
  Close();
  ForgetFieldDefs();
  tableName_ = value;
}

void TADOTable::SetIndexName(const QString &value) {
  if (value == indexName_)
    return;
  indexName_ = value;
  // OrderText and CommandSql both prefer IndexFieldNames, so the new index would have no effect
  // while that is set.
  if (!value.isEmpty())
    TCustomADODataSet::SetIndexFieldNames(QString());
  // The index's columns are only read in CommandSql, so an open table has to run its statement
  // again.
  Requery();
}

void TADOTable::SetIndexFieldNames(const QString &value) {
  if (!value.isEmpty())
    indexName_.clear();
  TCustomADODataSet::SetIndexFieldNames(value);
}

// indexOrder_ is empty until CommandSql has run, so before then an index name alone gives no order
// and no key fields.
QString TADOTable::OrderText() const { return IndexFieldNames().isEmpty() ? indexOrder_ : IndexFieldNames(); }

QStringList TADOTable::KeyFields() const { return SplitFieldNames(OrderText()); }

void TADOTable::SetMasterFields(const QString &value) {
  // While closed, only the text is stored; LinkRows applies it on opening.
  masterFields_ = value;
  if (Active())
    ShowLinkedRows(KeyFields(), SplitFieldNames(masterFields_));
}

QString TADOTable::CommandSql() const {
  if (tableName_.trimmed().isEmpty())
    throw EDatabaseError(QStringLiteral("%1: Missing TableName property").arg(Name()));
  // Needs a connection: InternalOpen and the OnUpdate handler both check for one before calling
  // this.
  TSqlDriver &driver = Connection()->Driver();
  QStringList indexKeys;
  if (IndexFieldNames().isEmpty() && !indexName_.isEmpty())
    for (const TSqlIndexColumn &column : driver.IndexColumns(tableName_, indexName_))
      indexKeys.append('[' + column.Name + ']' + (column.Descending ? QStringLiteral(" DESC") : QString()));
  // Written in the form ParseSortKeys reads: columns a and "b c" descending give "[a];[b c] DESC".
  // It is assigned even when empty, which clears the order of an earlier index.
  indexOrder_ = indexKeys.join(';');
  // The rows are ordered once fetched, as every driver compares alike.
  return QStringLiteral("SELECT * FROM ") + driver.QuoteTableName(tableName_);
}

void TADOTable::LinkRows() { TCustomADODataSet::LinkRows(KeyFields(), SplitFieldNames(masterFields_)); }

// The fetched rows already cover every master record, so unlike a query the table does not run its
// statement again.
void TADOTable::MasterChanged() { ShowLinkedRows(KeyFields(), SplitFieldNames(masterFields_)); }

QString TADOTable::LinkFields() const {
  const QStringList detail = KeyFields();
  // With order fields a, b and c and two master fields this gives "a;b", the same pairs that
  // LinkRows compares.
  return detail.mid(0, SplitFieldNames(masterFields_).size()).join(';');
}

void TADOTable::GetIndexNames(TStrings &list) {
  if (!Connection())
    throw EDatabaseError(QStringLiteral("%1: Missing Connection or ConnectionString").arg(Name()));
  Connection()->GetIndexNames(tableName_, list);
}
