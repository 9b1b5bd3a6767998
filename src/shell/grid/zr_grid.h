// TzrGrid: what the shell's data grid adds to a plain grid, without a widget —
// sorting by several fields through the data set's own index (so reports that
// walk the table see the same order), the column lines that say which fields
// the grid shows, their layout storage, and the items of the top-left menu.
// The widget (shell_ui/grid) shows it and passes title clicks and menu
// choices in.
#pragma once

#include "platform/db/data_source.h"
#include "shell/grid/column_lines.h"
#include "shell/grid/form_storage.h"
#include "shell/grid/grid_options.h"

#include <QString>
#include <QStringList>
#include <functional>

class TCustomIniFile;
class TClientDataSet;

struct TzrSortConstants {
  QString AscString = QStringLiteral("ASC");
  QString DescString = QStringLiteral("DESC");
  QString ListSeparator = QStringLiteral(",");
};

enum TzrSortDirection { sdToggle, sdAscending, sdDescending };

// Where the grid keeps its column layout by itself: an ini file and its
// section, used while Enabled.
struct TzrIniAttributes {
  bool Enabled = false;
  QString FileName;
  QString SectionName;
};

// One item of the top-left menu; items without an action do nothing.
struct TzrCornerItem {
  enum TAction { None, SelectAll, SelectNone, Copy, Paste } action = None;
  QString caption;
  bool operator==(const TzrCornerItem &) const = default;
};

class TzrGrid : private TDataLink {
public:
  // The index the grid's sort builds on a client data set.
  static constexpr const char *SortIndexName = "ZeroltIndex";
  static constexpr int MaxSortFields = 8;

  TzrGrid();
  ~TzrGrid() override;
  TzrGrid(const TzrGrid &) = delete;
  TzrGrid &operator=(const TzrGrid &) = delete;

  using TDataLink::DataSource;
  using TDataLink::DataSet;
  void SetDataSource(TDataSource *value) { TDataLink::SetDataSource(value); }

  // Title clicks sort.
  bool SortActive() const { return sortActive_; }
  void SetSortActive(bool value) { sortActive_ = value; }
  TzrSortConstants SortConstants;
  TzrGridOptions Options = DefaultGridOptions;
  // The grid's group field follows the first sort field.
  bool AutoGrouping() const { return autoGrouping_; }
  void SetAutoGrouping(bool value);
  // The grid shows its records grouped by this field: a group starts at each
  // record whose value differs from the one before.
  const QString &GroupField() const { return groupField_; }
  // The record at that position (from 0) starts a group: the first record,
  // or one whose group field reads otherwise than the record before it (as
  // the sort compares, without regard to case). False without a group field.
  bool IsGroupStart(int recordIndex) const;

  // Called with the sort text before a sort is applied; Handled skips it.
  std::function<void(const QString &sortText, bool &handled)> BeforeSort;
  std::function<void()> AfterSort;

  int SortFieldCount() const { return int(sortFields_.size()); }
  // Empty beyond the count.
  QString SortField(int index) const;
  QString SortDirection(int index) const;
  // "[A] ASC,[B] DESC".
  QString SortText() const;
  // A data field of the data set that is no BLOB and at most 1000 long.
  bool IsSortable(const QString &fieldName) const;
  // Puts the field at the head of the sort (or turns its direction) and
  // applies it; a sort the data set refuses removes the field again and
  // raises. Ignored while SortActive is off or the field is not sortable.
  void ToggleSort(const QString &fieldName, TzrSortDirection direction);
  // Builds the data set's index over the first eight sort fields (the rest
  // are dropped); with no sort field the records are in natural order. An
  // ADO data set gets the sort text as its index field names, after the
  // fields that link it to its master.
  void ApplySort();
  void RemoveSortField(const QString &fieldName);

  enum TTitleAction { taNothing, taSorted, taColumnSettings };
  // A click on the title of fieldName: Ctrl alone asks for the column
  // settings; otherwise sorts, in browse state only.
  TTitleAction TitleButtonClicked(const QString &fieldName, bool ctrlOnly);

  // The column lines the grid shows unless UseTFields; OnColumnsChanged
  // tells the widget.
  const QStringList &Columns() const { return columns_; }
  // With UseTFields the lines also set the fields: those named are visible
  // at the lines' widths, the others hidden.
  void SetColumns(const QStringList &lines);
  // The grid shows the data set's field objects (each visible one, in field
  // order, at its display width and label) instead of its column lines.
  bool UseTFields() const { return useTFields_; }
  void SetUseTFields(bool value);
  // The lines of the columns shown: Columns, or with UseTFields one line per
  // visible field.
  QStringList ShownColumns() const;
  std::function<void()> OnColumnsChanged;
  // One line per visible field: width min(display width, 20), display label, "F".
  void DefaultLayout();
  void LoadLayout(TCustomIniFile &storage, const QString &section);
  void SaveLayout(TCustomIniFile &storage, const QString &section) const;

  // The grid's name; a grid without one keeps no layout in a form storage.
  QString Name;
  TzrIniAttributes IniAttributes;
  // With UseIniStorage the layout is kept in IniStorage (in the section of
  // IniAttributes), loaded and saved whenever the storage restores or saves.
  TFormStorage *IniStorage() const { return storageLink_.Storage(); }
  void SetIniStorage(TFormStorage *value) { storageLink_.SetStorage(value); }
  bool UseIniStorage() const { return useIniStorage_; }
  void SetUseIniStorage(bool value) { useIniStorage_ = value; }
  void LoadFromAppStorage();
  void SaveToAppStorage() const;
  // When the grid's window is first made and when it goes, with IniAttributes
  // enabled: the layout from and to IniStorage (UseIniStorage) or the ini
  // file, which is read only when it has the section.
  void RestoreLayout();
  void StoreLayout() const;

  // The top-left menu's items as the data set stands; empty without a data
  // set; ColumnSettingsFirst when the grid has no column lines yet.
  std::vector<TzrCornerItem> CornerMenuItems() const;
  bool NeedsColumnsFirst() const { return columns_.isEmpty(); }
  // Records of the data set; a filtered one is counted by walking it.
  int RecordCount() const;

  // The data set opened, closed or is another one. When its fields are not
  // those of the last open, the columns became its default ones first.
  std::function<void()> OnActiveChanged;
  // The data set's records changed.
  std::function<void()> OnDataChanged;

private:
  void ActiveChanged() override;
  void DataSetChanged() override;
  TClientDataSet *ClientDataSet() const;
  int SortIndex(const QString &fieldName) const;

  bool sortActive_ = true;
  bool useIniStorage_ = false;
  TFormStorageLink storageLink_;
  bool autoGrouping_ = false;
  bool useTFields_ = false;
  QString groupField_;
  QStringList sortFields_, sortDirections_;
  QStringList columns_;
  QStringList openFields_; // field names of the last open
};
