// TQXDataSourceModel: the records of the data set a data source names, as a
// table for a grid view: one column per field (headed by its display label),
// one row per record in the data set's current order. It reads through the
// source every time, so a table freed behind it shows as empty. Made
// editable, a cell's new text is posted to its record at once and a last,
// empty row appends a record; a value the field refuses is shown in an error
// box and the record keeps its old value.
#pragma once

#include <QAbstractTableModel>

class TDataSet;
class TDataSource;

class TQXDataSourceModel : public QAbstractTableModel {
public:
  TQXDataSourceModel(TDataSource &source, QObject *parent = nullptr);

  // Tells the views that the source or its data set changed.
  void Refresh();
  void SetEditable(bool value);
  // Deletes the record of that row; false when there is none.
  bool DeleteRecord(int row);

  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;
  bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
  // The source's data set while it is open, else nullptr.
  TDataSet *OpenDataSet() const;

  TDataSource &source_;
  bool editable_ = false;
};
