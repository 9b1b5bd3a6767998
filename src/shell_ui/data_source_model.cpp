// The grid's table model over a data source.
#include "shell_ui/data_source_model.h"

#include "platform/db/data_source.h"
#include "platform/db/fields.h"
#include "report/resources/message_boxes.h"

TQXDataSourceModel::TQXDataSourceModel(TDataSource &source, QObject *parent)
    : QAbstractTableModel(parent), source_(source) {}

void TQXDataSourceModel::Refresh() {
  beginResetModel();
  endResetModel();
}

TDataSet *TQXDataSourceModel::OpenDataSet() const {
  TDataSet *dataSet = source_.DataSet();
  return dataSet && dataSet->Active() ? dataSet : nullptr;
}

void TQXDataSourceModel::SetEditable(bool value) {
  beginResetModel();
  editable_ = value;
  endResetModel();
}

int TQXDataSourceModel::rowCount(const QModelIndex &parent) const {
  const TDataSet *dataSet = OpenDataSet();
  return parent.isValid() || !dataSet ? 0 : dataSet->RecordCount() + (editable_ ? 1 : 0);
}

int TQXDataSourceModel::columnCount(const QModelIndex &parent) const {
  TDataSet *dataSet = OpenDataSet();
  return parent.isValid() || !dataSet ? 0 : dataSet->Fields().Count();
}

QVariant TQXDataSourceModel::data(const QModelIndex &index, int role) const {
  TDataSet *dataSet = OpenDataSet();
  if ((role != Qt::DisplayRole && role != Qt::EditRole) || !dataSet || index.row() >= dataSet->RecordCount() ||
      index.column() >= dataSet->Fields().Count())
    return {};
  // Reading a cell moves the cursor as a grid of the platform does; it only
  // moves when the row changes, so a row's cells cost one move.
  if (dataSet->RecNo() != index.row() + 1)
    dataSet->SetRecNo(index.row() + 1);
  TField *field = dataSet->Fields()[index.column()];
  return role == Qt::EditRole && !field->IsBlob() ? field->AsString() : field->DisplayText();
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
  if (editable_ && dataSet && index.column() < dataSet->Fields().Count()) {
    const TField *field = dataSet->Fields()[index.column()];
    if (!field->ReadOnly() && !field->IsBlob())
      flags |= Qt::ItemIsEditable;
  }
  return flags;
}

bool TQXDataSourceModel::setData(const QModelIndex &index, const QVariant &value, int role) {
  TDataSet *dataSet = OpenDataSet();
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) || index.row() > dataSet->RecordCount())
    return false;
  const bool appending = index.row() == dataSet->RecordCount();
  try {
    if (appending) {
      dataSet->Append();
    } else {
      dataSet->SetRecNo(index.row() + 1);
      dataSet->Edit();
    }
    dataSet->Fields()[index.column()]->SetAsString(value.toString());
    dataSet->Post();
  } catch (const std::exception &e) {
    if (dataSet->State() != dsBrowse)
      dataSet->Cancel();
    ShowErrorBox(QString::fromUtf8(e.what()));
    return false;
  }
  if (appending)
    Refresh();
  else
    emit dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(columnCount() - 1));
  return true;
}

bool TQXDataSourceModel::DeleteRecord(int row) {
  TDataSet *dataSet = OpenDataSet();
  if (!dataSet || row < 0 || row >= dataSet->RecordCount())
    return false;
  try {
    dataSet->SetRecNo(row + 1);
    dataSet->Delete();
  } catch (const std::exception &e) {
    ShowErrorBox(QString::fromUtf8(e.what()));
  }
  Refresh();
  return true;
}
