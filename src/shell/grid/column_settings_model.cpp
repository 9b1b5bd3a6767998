// The column settings' entries.
#include "shell/grid/column_settings_model.h"

#include "platform/db/data_set.h"
#include "shell/grid/zr_grid.h"

#include <algorithm>

// Holds a working copy of a grid's columns that a list view can check and reorder. Fill rebuilds
// it from the grid's shown columns and remaining fields, the editing methods change entries and
// set the changed flag, and Apply turns the checked entries back into column lines. Nothing here
// writes to the grid.
TzrColumnSettingsModel::TzrColumnSettingsModel(QObject *parent) : QAbstractListModel(parent) {}

void TzrColumnSettingsModel::Fill(const TzrGrid &grid) {
  beginResetModel();
  entries_.clear();
  // The shown columns go in first, because the loop over the fields below looks them up to avoid
  // listing a field twice.
  for (const QString &text : grid.ShownColumns()) {
    const TzrColumnLine line = TzrColumnLine::Parse(text);
    entries_.push_back({line.ShownTitle(), true, line.WidthOr(15), line.FieldName, text, line.ReadOnly});
  }
  if (TDataSet *dataSet = grid.DataSet())
    for (int i = 0; i < dataSet->Fields().Count(); ++i) {
      const TField *field = dataSet->Fields()[i];
      const bool listed = std::ranges::any_of(entries_, [&](const auto &e) { return e.FieldName == field->FieldName(); });
      // Working from the field objects, a hidden field is a column that can be shown again.
      if ((!field->Visible() && !grid.UseTFields()) || listed)
        continue;
      // A field that is not shown yet is offered at 15 characters at most: a display width of 40
      // becomes 15, one of 8 stays 8.
      const int width = std::min(field->DisplayWidth(), 15);
      const QString label = field->DisplayLabel();
      // The caption has its "~" blanked for display, but the line keeps the label as written so
      // that Apply can give the line break back.
      entries_.push_back({QString(label).replace('~', ' '), false, width, field->FieldName(),
                          field->FieldName() + '\t' + QString::number(width) + '\t' + label, field->ReadOnly()});
    }
  changed_ = false;
  endResetModel();
}

int TzrColumnSettingsModel::VisibleCount() const {
  return int(std::ranges::count_if(entries_, [](const auto &e) { return e.Checked; }));
}

void TzrColumnSettingsModel::SetChecked(int row, bool value) {
  if (row < 0 || row >= rowCount())
    return;
  entries_[std::size_t(row)].Checked = value;
  changed_ = true;
  emit dataChanged(index(row), index(row), {Qt::CheckStateRole});
}

void TzrColumnSettingsModel::SetAllChecked(bool value) {
  for (auto &entry : entries_)
    entry.Checked = value;
  changed_ = true;
  // An empty model has no first and last index to report.
  if (!entries_.empty())
    emit dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
}

void TzrColumnSettingsModel::SetWidth(int row, int width) {
  if (row < 0 || row >= rowCount())
    return;
  entries_[std::size_t(row)].Width = width;
  changed_ = true;
  emit dataChanged(index(row), index(row), {WidthRole});
}

void TzrColumnSettingsModel::MoveTo(int row, int to) {
  if (row == to || row < 0 || to < 0 || row >= rowCount() || to >= rowCount())
    return;
  // moveRows expects the row to insert before, counted while the entry is still in place. Moving
  // row 1 to position 3 therefore passes 4, while moving row 3 up to 1 passes 1.
  moveRows({}, row, 1, {}, to > row ? to + 1 : to);
}

bool TzrColumnSettingsModel::moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                                      const QModelIndex &destinationParent, int destinationChild) {
  // beginMoveRows must come before the entries change. It also refuses a destination equal to the
  // source row or the one after it, since such a move would change nothing.
  if (count != 1 || sourceRow < 0 || sourceRow >= rowCount() || destinationChild < 0 ||
      destinationChild > rowCount() ||
      !beginMoveRows(sourceParent, sourceRow, sourceRow, destinationParent, destinationChild))
    return false;
  TzrColumnEntry entry = entries_[std::size_t(sourceRow)];
  entries_.erase(entries_.begin() + sourceRow);
  // Erasing the entry has shifted those below it up by one: source 1 with destination 4 is
  // inserted at 3.
  const int to = destinationChild > sourceRow ? destinationChild - 1 : destinationChild;
  entries_.insert(entries_.begin() + to, std::move(entry));
  changed_ = true;
  endMoveRows();
  return true;
}

QStringList TzrColumnSettingsModel::Apply() const {
  QStringList lines;
  for (const TzrColumnEntry &entry : entries_) {
    if (!entry.Checked)
      continue;
    // Starting from the kept line preserves the title with its "~" and the group name; width and
    // read-only mark are taken from the entry.
    TzrColumnLine line = TzrColumnLine::Parse(entry.Line);
    line.Width = QString::number(entry.Width);
    line.ReadOnly = entry.ReadOnly;
    lines << line.Text();
  }
  return lines;
}

// A row of -1 gives 0, and a row past the end counts the whole list.
int TzrColumnSettingsModel::CheckedUpTo(int row) const {
  int count = 0;
  for (int i = 0; i <= row && i < rowCount(); ++i)
    count += entries_[std::size_t(i)].Checked;
  return count;
}

int TzrColumnSettingsModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : int(entries_.size());
}

QVariant TzrColumnSettingsModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= rowCount())
    return {};
  const TzrColumnEntry &entry = entries_[std::size_t(index.row())];
  switch (role) {
  case Qt::DisplayRole: return entry.Caption;
  case Qt::CheckStateRole: return entry.Checked ? Qt::Checked : Qt::Unchecked;
  case WidthRole: return entry.Width;
  case FieldNameRole: return entry.FieldName;
  default: return {};
  }
}

bool TzrColumnSettingsModel::setData(const QModelIndex &index, const QVariant &value, int role) {
  if (!index.isValid() || role != Qt::CheckStateRole)
    return false;
  // The partially checked state counts as unchecked.
  SetChecked(index.row(), value.toInt() == Qt::Checked);
  return true;
}

Qt::ItemFlags TzrColumnSettingsModel::flags(const QModelIndex &index) const {
  Qt::ItemFlags flags = QAbstractListModel::flags(index) | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled;
  // The invalid index stands for the space between the rows, so a drop lands between entries and
  // not on one.
  if (!index.isValid())
    flags |= Qt::ItemIsDropEnabled;
  return flags;
}
