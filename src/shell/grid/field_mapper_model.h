// TzrFieldMapperModel: the paste mapper's table — one row per target field,
// column 0 the pasted column ("Izvor") chosen for it, column 1 the field
// ("Odredište", read-only). A source must be empty or one of the pasted
// titles (ignoring case); rows are never added or removed by the view.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>

class TzrFieldMapperModel : public QAbstractTableModel {
public:
  enum { colSource, colDestination };

  explicit TzrFieldMapperModel(QObject *parent = nullptr);

  void SetSources(const QStringList &titles);
  void SetTargets(const QStringList &names);
  const QStringList &Sources() const { return sources_; }
  // The pick list: an empty entry, then the titles.
  QStringList PickList() const;
  // Each row's source, as the title is written among the sources.
  QStringList Chosen() const { return chosen_; }

  // Each row takes the title equal to its field's name, or none.
  void MapByName();
  // Row i takes title i, or none when there are fewer titles.
  void MapByOrder();

  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;
  // False (the view beeps) for a title that is none of the sources.
  bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
  // The source title equal to text ignoring case; empty when none.
  QString SourceTitle(const QString &text) const;
  void ChangedAll();

  QStringList sources_, targets_, chosen_;
};
