// TzrColumnSettingsModel: the entries of the column settings dialog — one per
// column line of a grid (checked) and one per further visible field of its
// data set (unchecked, at the end) — with their order, check marks, widths
// and read-only marks; Apply gives the column lines back.
#pragma once

#include <QAbstractListModel>
#include <QStringList>

class TzrGrid;

struct TzrColumnEntry {
  QString Caption; // the title, "~" as blanks
  bool Checked = false;
  int Width = 15; // characters
  QString FieldName;
  QString Line;
  bool ReadOnly = false;
};

class TzrColumnSettingsModel : public QAbstractListModel {
public:
  enum { WidthRole = Qt::UserRole, FieldNameRole };

  explicit TzrColumnSettingsModel(QObject *parent = nullptr);

  void Fill(const TzrGrid &grid);
  const std::vector<TzrColumnEntry> &Entries() const { return entries_; }
  int VisibleCount() const;
  bool Changed() const { return changed_; }
  void MarkChanged() { changed_ = true; }

  void SetChecked(int row, bool value);
  void SetAllChecked(bool value);
  // A row of -1 (no entry selected) changes nothing.
  void SetWidth(int row, int width);
  // Moves the entry at row so that it lands at position to (0..count-1).
  void MoveTo(int row, int to);
  // The column lines of the checked entries, in order, with their widths and
  // read-only marks ("T" or "F").
  QStringList Apply() const;
  // Checked entries from the top down to and including row.
  int CheckedUpTo(int row) const;

  int rowCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;
  Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
  bool moveRows(const QModelIndex &sourceParent, int sourceRow, int count, const QModelIndex &destinationParent,
                int destinationChild) override;

private:
  std::vector<TzrColumnEntry> entries_;
  bool changed_ = false;
};
