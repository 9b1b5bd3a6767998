// The grid's table model over a data source.
#include "shell_ui/data_source_model.h"

#include "platform/db/data_source.h"
#include "platform/db/fields.h"
#include "report/resources/message_boxes.h"

// Shows a data set as table rows and writes edits back to it, keeping no copy of the records. When
// editing is allowed, one extra row after the records stands for a new one. Typing there puts the
// data set into insert state, and the record stays pending there until PostPending or
// CancelPending ends it, while an edit of an existing record is posted at once. Moving to another
// record would disturb a pending one, so setData and DeleteRecord call PostPending first.
TQXDataSourceModel::TQXDataSourceModel(TDataSource &source, QObject *parent)
    : QAbstractTableModel(parent), source_(source) {}

void TQXDataSourceModel::Refresh() {
  beginResetModel();
  endResetModel();
}

// Looked up afresh on each call, because the source's data set can be changed or closed between
// calls. Null covers both no data set and a closed one.
TDataSet *TQXDataSourceModel::OpenDataSet() const {
  TDataSet *dataSet = source_.DataSet();
  return dataSet && dataSet->Active() ? dataSet : nullptr;
}

void TQXDataSourceModel::SetEditable(bool value) {
  if (value == editable_)
    return;
  // The switch can add or remove the extra last row, so views must count the rows again.
  beginResetModel();
  editable_ = value;
  endResetModel();
}

bool TQXDataSourceModel::Editable(const TDataSet &dataSet) const { return editable_ && dataSet.CanModify(); }

// Rows count from 0, so with three records the new row is 3, just past the last record.
int TQXDataSourceModel::NewRow() const {
  const TDataSet *dataSet = OpenDataSet();
  return dataSet && Editable(*dataSet) ? dataSet->RecordCount() : -1;
}

bool TQXDataSourceModel::InsertPending() const {
  const TDataSet *dataSet = OpenDataSet();
  return dataSet && Editable(*dataSet) && dataSet->State() == dsInsert;
}

int TQXDataSourceModel::rowCount(const QModelIndex &parent) const {
  const TDataSet *dataSet = OpenDataSet();
  // Table models have no child rows, so a valid parent gives 0. Three records give four rows when
  // editable, otherwise three.
  return parent.isValid() || !dataSet ? 0 : dataSet->RecordCount() + (Editable(*dataSet) ? 1 : 0);
}

int TQXDataSourceModel::columnCount(const QModelIndex &parent) const {
  TDataSet *dataSet = OpenDataSet();
  return parent.isValid() || !dataSet ? 0 : dataSet->Fields().Count();
}

QVariant TQXDataSourceModel::data(const QModelIndex &index, int role) const {
  TDataSet *dataSet = OpenDataSet();
  // Numbers stand right-aligned, so that their digits line up.
  if (role == Qt::TextAlignmentRole && dataSet && index.column() < dataSet->Fields().Count())
    return dynamic_cast<const TNumericField *>(dataSet->Fields()[index.column()])
               ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
               : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
  if ((role != Qt::DisplayRole && role != Qt::EditRole) || !dataSet || index.column() >= dataSet->Fields().Count())
    return {};
  TField *field = dataSet->Fields()[index.column()];
  // An editor gets the field's plain string, which setData later passes to SetAsString; display
  // and blobs use the display text.
  auto text = [&] { return role == Qt::EditRole && !field->IsBlob() ? field->AsString() : field->DisplayText(); };
  if (index.row() == dataSet->RecordCount())
    return InsertPending() ? QVariant(text()) : QVariant(); // the new record's edit buffer
  if (index.row() > dataSet->RecordCount())
    return {};
  QString value;
  // The fields stand on the wanted record only during the callback, so the text must be taken
  // inside it.
  dataSet->PeekRecord(index.row(), [&] { value = text(); });
  return value;
}

QVariant TQXDataSourceModel::headerData(int section, Qt::Orientation orientation, int role) const {
  TDataSet *dataSet = OpenDataSet();
  if (role != Qt::DisplayRole || !dataSet)
    return {};
  if (orientation == Qt::Vertical)
    return section < dataSet->RecordCount() ? QVariant(section + 1) : QVariant("*"); // "*": the row that appends
  return section < dataSet->Fields().Count() ? dataSet->Fields()[section]->DisplayLabel() : QVariant();
}

Qt::ItemFlags TQXDataSourceModel::flags(const QModelIndex &index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  TDataSet *dataSet = OpenDataSet();
  if (dataSet && Editable(*dataSet) && index.column() < dataSet->Fields().Count()) {
    const TField *field = dataSet->Fields()[index.column()];
    if (!field->ReadOnly() && !field->IsBlob())
      flags |= Qt::ItemIsEditable;
  }
  return flags;
}

bool TQXDataSourceModel::SetNewRowValue(TDataSet &dataSet, int column, const QString &text) {
  // Nothing typed into an empty last row begins no record.
  if (dataSet.State() != dsInsert && text.isEmpty())
    return false;
  // Noted before Append changes the state. The error path needs it to tell a record begun by this
  // call from one that already holds values; the latter stays pending when a further value is
  // refused.
  const bool begins = dataSet.State() != dsInsert;
  try {
    if (begins)
      dataSet.Append();
    dataSet.Fields()[column]->SetAsString(text);
  } catch (const std::exception &e) {
    // A refused first value begins no record: leaving the row would post an empty one.
    if (begins && dataSet.State() == dsInsert)
      dataSet.Cancel();
    ShowErrorBox(e);
    return false;
  }
  // The pending record is not in RecordCount, so the count is still the new row's index.
  const int row = dataSet.RecordCount();
  emit dataChanged(index(row, 0), index(row, columnCount() - 1));
  return true;
}

bool TQXDataSourceModel::setData(const QModelIndex &index, const QVariant &value, int role) {
  TDataSet *dataSet = OpenDataSet();
  // The flags test also guards the pointer: without an open data set no cell is editable, so the
  // row comparison is not reached.
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) || index.row() > dataSet->RecordCount())
    return false;
  if (index.row() == dataSet->RecordCount())
    return SetNewRowValue(*dataSet, index.column(), value.toString());
  // Another record is edited: the new one is finished first.
  if (!PostPending())
    return false;
  try {
    // Record numbers start at 1 and rows at 0.
    dataSet->SetRecNo(index.row() + 1);
    dataSet->Edit();
    dataSet->Fields()[index.column()]->SetAsString(value.toString());
    dataSet->Post();
  } catch (const std::exception &e) {
    // Leaves no record half edited; if the move itself failed, there may be nothing to cancel.
    if (dataSet->State() != dsBrowse)
      dataSet->Cancel();
    ShowErrorBox(e);
    return false;
  }
  // A sort index may have moved the record.
  emit dataChanged(this->index(0, 0), this->index(rowCount() - 1, columnCount() - 1));
  TellPosted(*dataSet);
  return true;
}

bool TQXDataSourceModel::PostPending() {
  TDataSet *dataSet = OpenDataSet();
  if (!dataSet || dataSet->State() == dsBrowse)
    return true;
  // Taken before posting, to compare with the count afterwards. With three records it is 3; a
  // posted insert makes the count 4, and the new empty row is announced at index 4.
  const int newRow = dataSet->RecordCount();
  try {
    dataSet->Post();
  } catch (const std::exception &e) {
    // The record is not cancelled here, so callers must stop when this returns false.
    ShowErrorBox(e);
    return false;
  }
  // The posted record takes its place among the records (the last row, or
  // where a sort index puts it) and a new empty last row follows; rows are
  // only added, so open editors and the current row stay where they are.
  if (OpenDataSet() != dataSet || dataSet->RecordCount() != newRow + 1) {
    // The rows did not simply grow by one, or posting led to another data set or a closed one, so
    // the views start over.
    Refresh();
  } else {
    beginInsertRows({}, newRow + 1, newRow + 1);
    endInsertRows();
    emit dataChanged(index(0, 0), index(newRow, columnCount() - 1));
  }
  // Checked again, since the signals above may have run code that changed the data set.
  if (OpenDataSet() == dataSet)
    TellPosted(*dataSet);
  return true;
}

void TQXDataSourceModel::TellPosted(TDataSet &dataSet) {
  // The handler receives a row counted from 0, and is not called when there is no current record.
  if (OnRecordPosted && dataSet.RecNo() > 0)
    OnRecordPosted(dataSet.RecNo() - 1);
}

void TQXDataSourceModel::CancelPending() {
  TDataSet *dataSet = OpenDataSet();
  if (!dataSet || dataSet->State() == dsBrowse)
    return;
  dataSet->Cancel();
  // After the cancel this is the empty last row again, so its cells are repainted blank.
  const int row = dataSet->RecordCount();
  emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

bool TQXDataSourceModel::DeleteRecord(int row) {
  TDataSet *dataSet = OpenDataSet();
  // The extra last row equals RecordCount and is turned away here, as it holds no stored record.
  if (!dataSet || row < 0 || row >= dataSet->RecordCount())
    return false;
  if (!PostPending())
    return false;
  try {
    dataSet->SetRecNo(row + 1);
    dataSet->Delete();
  } catch (const std::exception &e) {
    ShowErrorBox(e);
  }
  Refresh();
  return true;
}
