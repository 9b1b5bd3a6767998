// The table editor's field grid model.
#include "shell_ui/field_rows_model.h"

// Serves the editor's field definitions as an editable grid and turns cell edits into editor
// calls. Existing rows are read from the editor each time; only the row being typed is held here,
// in newRow_. setData changes a copy of a row through WithValue and passes it to ReplaceFieldDef
// or InsertFieldDef. Nothing here listens to the editor, so Refresh has to be called when its rows
// or its selected table change.
TQXFieldRowsModel::TQXFieldRowsModel(TQXTabliceController &editor, QObject *parent)
    : QAbstractTableModel(parent), editor_(editor) {}

void TQXFieldRowsModel::Refresh() {
  beginResetModel();
  // With no table selected, shownTable_ and the typed row are both kept, so coming back to the
  // same table still shows what was typed.
  if (editor_.SelectedTable() != shownTable_ && editor_.SelectedTable()) {
    shownTable_ = editor_.SelectedTable();
    newRow_ = {};
  }
  endResetModel();
}

int TQXFieldRowsModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : int(editor_.FieldRows().size()) + 1;
}

int TQXFieldRowsModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 4; }

QVariant TQXFieldRowsModel::data(const QModelIndex &index, int role) const {
  if (role != Qt::DisplayRole && role != Qt::EditRole)
    return {};
  const auto &rows = editor_.FieldRows();
  // With 3 definitions, rows 0 to 2 come from the editor and row 3 is the one being typed.
  const TQXFieldRow &row = index.row() < int(rows.size()) ? rows[std::size_t(index.row())] : newRow_;
  const bool isNew = index.row() >= int(rows.size());
  switch (index.column()) {
  case colName: return row.Name;
  case colDataType: return row.DataType;
  // Zero in the new row means nothing typed yet and shows blank; an existing definition shows its
  // 0.
  case colPrecision: return isNew && row.Precision == 0 ? QVariant() : QVariant(row.Precision);
  case colSize: return isNew && row.Size == 0 ? QVariant() : QVariant(row.Size);
  default: return {};
  }
}

QVariant TQXFieldRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole)
    return {};
  if (orientation == Qt::Vertical)
    return section < int(editor_.FieldRows().size()) ? QVariant(section + 1) : QVariant("*");
  static const char *const titles[] = {"Name", "DataType", "Precision", "Size"};
  return section >= 0 && section < 4 ? QVariant(titles[section]) : QVariant();
}

Qt::ItemFlags TQXFieldRowsModel::flags(const QModelIndex &index) const {
  return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool TQXFieldRowsModel::WithValue(TQXFieldRow &row, int column, const QString &text) {
  bool ok = true;
  switch (column) {
  case colName: row.Name = text.trimmed(); break;
  case colDataType: row.DataType = text.trimmed(); break;
  // Blank text counts as 0. Text such as "12a" clears ok but still sets the field to 0, so callers
  // pass a copy and drop it on false.
  case colPrecision: row.Precision = text.trimmed().isEmpty() ? 0 : text.toInt(&ok); break;
  case colSize: row.Size = text.trimmed().isEmpty() ? 0 : text.toInt(&ok); break;
  default: return false;
  }
  return ok;
}

bool TQXFieldRowsModel::setData(const QModelIndex &index, const QVariant &value, int role) {
  if (role != Qt::EditRole || !index.isValid())
    return false;
  const auto &rows = editor_.FieldRows();
  if (index.row() < int(rows.size())) {
    TQXFieldRow row = rows[std::size_t(index.row())];
    if (!WithValue(row, index.column(), value.toString()))
      return false;
    // An unchanged cell reports success without a call to the editor.
    if (row == rows[std::size_t(index.row())])
      return true;
    return editor_.ReplaceFieldDef(index.row(), row);
  }
  TQXFieldRow row = newRow_;
  if (!WithValue(row, index.column(), value.toString()))
    return false;
  // Stored before the insert is tried, which is what keeps the typed values after a refusal. A
  // name alone ends at the check below with true; adding the type then leads on to InsertFieldDef.
  newRow_ = row;
  emit dataChanged(index, index);
  if (row.Name.isEmpty() || row.DataType.isEmpty())
    return true;
  if (!editor_.InsertFieldDef(row))
    return false;
  // Cleared by hand because Refresh forgets the row only when another table is selected.
  newRow_ = {};
  Refresh();
  return true;
}
