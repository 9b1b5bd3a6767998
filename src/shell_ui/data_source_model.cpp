// The grid's table model over a data source.
#include "shell_ui/data_source_model.h"

#include "platform/db/data_source.h"
#include "platform/db/fields.h"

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

int TQXDataSourceModel::rowCount(const QModelIndex &parent) const {
  const TDataSet *dataSet = OpenDataSet();
  return parent.isValid() || !dataSet ? 0 : dataSet->RecordCount();
}

int TQXDataSourceModel::columnCount(const QModelIndex &parent) const {
  TDataSet *dataSet = OpenDataSet();
  return parent.isValid() || !dataSet ? 0 : dataSet->Fields().Count();
}

QVariant TQXDataSourceModel::data(const QModelIndex &index, int role) const {
  TDataSet *dataSet = OpenDataSet();
  if (role != Qt::DisplayRole || !dataSet || index.row() >= dataSet->RecordCount() ||
      index.column() >= dataSet->Fields().Count())
    return {};
  // Reading a cell moves the cursor as a grid of the platform does; it only
  // moves when the row changes, so a row's cells cost one move.
  if (dataSet->RecNo() != index.row() + 1)
    dataSet->SetRecNo(index.row() + 1);
  return dataSet->Fields()[index.column()]->DisplayText();
}

QVariant TQXDataSourceModel::headerData(int section, Qt::Orientation orientation, int role) const {
  TDataSet *dataSet = OpenDataSet();
  if (role != Qt::DisplayRole || !dataSet)
    return {};
  if (orientation == Qt::Vertical)
    return section + 1;
  return section < dataSet->Fields().Count() ? dataSet->Fields()[section]->DisplayLabel() : QVariant();
}
