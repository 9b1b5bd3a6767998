// TQXFieldRowsModel: the table editor's field grid: one row per field
// definition of the selected table (Name, DataType, Precision, Size) and a
// last, empty row for a new one. A changed cell posts its row at once; the new
// row is posted once it has a name and a type, and stays as typed when the
// editor refuses it.
#pragma once

#include "shell/tablice_controller.h"

#include <QAbstractTableModel>

class TQXFieldRowsModel : public QAbstractTableModel {
public:
  enum TColumn { colName, colDataType, colPrecision, colSize };

  TQXFieldRowsModel(TQXTabliceController &editor, QObject *parent = nullptr);

  // Shows the editor's rows again; a new table selected forgets the new row.
  void Refresh();

  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;
  bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
  // The row with the column set from text; false when a number column gets no number.
  static bool WithValue(TQXFieldRow &row, int column, const QString &text);

  TQXTabliceController &editor_;
  TQXFieldRow newRow_;
  TqlxTablica *shownTable_ = nullptr;
};
