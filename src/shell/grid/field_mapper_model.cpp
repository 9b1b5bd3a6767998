// The paste mapper's rows.
#include "shell/grid/field_mapper_model.h"

// Keeps one chosen source title per target field and shows the pairs as a two-column table.
// targets_ and chosen_ run in parallel; SetTargets keeps them equally long by starting each target
// with an empty choice. The mapping methods and setData fill the choices from sources_, so the
// titles have to be set before them.
TzrFieldMapperModel::TzrFieldMapperModel(QObject *parent) : QAbstractTableModel(parent) {}

void TzrFieldMapperModel::SetSources(const QStringList &titles) { sources_ = titles; }

void TzrFieldMapperModel::SetTargets(const QStringList &names) {
  beginResetModel();
  targets_ = names;
  chosen_ = QStringList(names.size(), QString());
  endResetModel();
}

QStringList TzrFieldMapperModel::PickList() const { return QStringList{QString()} + sources_; }

// Returns the title in the sources' own spelling; of titles that differ only in case the first
// wins.
QString TzrFieldMapperModel::SourceTitle(const QString &text) const {
  for (const QString &title : sources_)
    if (title.compare(text, Qt::CaseInsensitive) == 0)
      return title;
  return {};
}

// Without rows there is no valid index range to announce.
void TzrFieldMapperModel::ChangedAll() {
  if (!chosen_.isEmpty())
    emit dataChanged(index(0, colSource), index(int(chosen_.size()) - 1, colSource));
}

void TzrFieldMapperModel::MapByName() {
  for (qsizetype i = 0; i < targets_.size(); ++i)
    chosen_[i] = SourceTitle(targets_[i]);
  ChangedAll();
}

void TzrFieldMapperModel::MapByOrder() {
  // Past the last title value() gives an empty string, so with three targets and two titles the
  // third row is left without a source.
  for (qsizetype i = 0; i < targets_.size(); ++i)
    chosen_[i] = sources_.value(i);
  ChangedAll();
}

int TzrFieldMapperModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : int(targets_.size());
}

int TzrFieldMapperModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 2; }

// Editing starts from the same text that is displayed.
QVariant TzrFieldMapperModel::data(const QModelIndex &index, int role) const {
  if ((role != Qt::DisplayRole && role != Qt::EditRole) || !index.isValid())
    return {};
  return index.column() == colSource ? chosen_.value(index.row()) : targets_.value(index.row());
}

QVariant TzrFieldMapperModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
    return QAbstractTableModel::headerData(section, orientation, role);
  return section == colSource ? QStringLiteral("Izvor") : QStringLiteral("Odredište");
}

Qt::ItemFlags TzrFieldMapperModel::flags(const QModelIndex &index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  if (index.column() == colSource)
    flags |= Qt::ItemIsEditable;
  return flags;
}

bool TzrFieldMapperModel::setData(const QModelIndex &index, const QVariant &value, int role) {
  if (role != Qt::EditRole || !index.isValid() || index.column() != colSource)
    return false;
  const QString text = value.toString();
  const QString title = SourceTitle(text);
  // SourceTitle returns an empty string both for empty input and for an unknown title. Testing the
  // text as well lets the user clear a row while an unknown title is refused.
  if (!text.isEmpty() && title.isEmpty())
    return false;
  // The sources' spelling is stored, so typing "name" for the title "Name" keeps "Name".
  chosen_[index.row()] = title;
  emit dataChanged(index, index);
  return true;
}
