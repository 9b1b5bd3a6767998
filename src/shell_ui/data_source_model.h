// TQXDataSourceModel: the records of the data set a data source names, as a
// table for a grid view: one column per field (headed by its display label),
// one row per record in the data set's current order. It reads through the
// source every time (without moving the data set's cursor), so a table freed
// behind it shows as empty.
//
// Made editable (and when the data set can be modified), a changed cell of a record is posted to it at once, and a
// last row takes a new record: the first value typed there appends one, which
// stays unposted (the data set in insert state, the row showing its values)
// until PostPending, so a table whose BeforePost wants the whole row gets it.
// A value or a post the data set refuses is shown in an error box; a refused
// record keeps its old values, a refused new row stays as typed.
#pragma once

#include <QAbstractTableModel>
#include <functional>

class TDataSet;
class TDataSource;

class TQXDataSourceModel : public QAbstractTableModel {
public:
  TQXDataSourceModel(TDataSource &source, QObject *parent = nullptr);

  // Tells the views that the source or its data set changed.
  void Refresh();
  void SetEditable(bool value);
  // Deletes the record of that row, after posting a new one; false when
  // there is none or the new one was refused.
  bool DeleteRecord(int row);

  // The last row, where a new record is typed; -1 when not editable.
  int NewRow() const;
  // A new record is being typed in the last row.
  bool InsertPending() const;
  // Posts the new record; true when nothing was pending or it posted, false
  // (error shown, the row kept as typed) when the data set refused it.
  bool PostPending();
  // Drops the new record typed so far.
  void CancelPending();
  // A record was posted (a new one, or a changed cell); row is where it
  // stands now, which under a sort index need not be where it was typed.
  std::function<void(int row)> OnRecordPosted;

  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;
  bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
  // The source's data set while it is open, else nullptr.
  TDataSet *OpenDataSet() const;
  bool Editable(const TDataSet &dataSet) const;
  void TellPosted(TDataSet &dataSet);
  bool SetNewRowValue(TDataSet &dataSet, int column, const QString &text);

  TDataSource &source_;
  bool editable_ = false;
};
