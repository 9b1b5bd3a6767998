// The shell grid's sort, column lines, layout storage and top-left menu.
#include "shell/grid/zr_grid.h"

#include "platform/db/ado/ado_data_set.h"
#include "platform/db/client_data_set.h"
#include "platform/rtl/ini_files.h"

#include <algorithm>

// Keeps a grid's sort, column lines and stored layout in step with its data set. A title click
// reaches ToggleSort, which edits the parallel lists of sort fields and directions, and ApplySort
// turns them into index settings of the data set. Column changes go through SetColumns, which also
// updates the fields when useTFields_ is set and then notifies the view. Layouts travel between
// the column lines and either the form's storage, through the link wired in this constructor, or
// an ini file of the grid's own.
TzrGrid::TzrGrid() {
  storageLink_.OnLoad = [this] { LoadFromAppStorage(); };
  storageLink_.OnSave = [this] { SaveToAppStorage(); };
}

TzrGrid::~TzrGrid() = default;

TClientDataSet *TzrGrid::ClientDataSet() const { return dynamic_cast<TClientDataSet *>(DataSet()); }

int TzrGrid::SortIndex(const QString &fieldName) const {
  for (int i = 0; i < sortFields_.size(); ++i)
    if (sortFields_[i].compare(fieldName, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

QString TzrGrid::SortField(int index) const { return sortFields_.value(index); }

QString TzrGrid::SortDirection(int index) const { return sortDirections_.value(index); }

// Pairs the two lists by position, so both must always have the same length.
QString TzrGrid::SortText() const {
  QStringList parts;
  for (int i = 0; i < sortFields_.size(); ++i)
    parts << "[" + sortFields_[i] + "] " + sortDirections_[i];
  return parts.join(SortConstants.ListSeparator);
}

// A missing data set, an unknown field, a blob or a Size above 1000 makes the answer false.
bool TzrGrid::IsSortable(const QString &fieldName) const {
  TDataSet *dataSet = DataSet();
  const TField *field = dataSet ? dataSet->FindField(fieldName) : nullptr;
  return field && !field->IsBlob() && field->Size() <= 1000;
}

// Grouping follows the leading sort field; switching it off, or having no sort, leaves no group
// field.
void TzrGrid::SetAutoGrouping(bool value) {
  autoGrouping_ = value;
  groupField_ = value && !sortFields_.isEmpty() ? sortFields_.first() : QString();
}

bool TzrGrid::IsGroupStart(int recordIndex) const {
  TDataSet *dataSet = DataSet();
  const TField *field =
      dataSet && dataSet->Active() && !groupField_.isEmpty() ? dataSet->FindField(groupField_) : nullptr;
  if (!field || recordIndex < 0 || recordIndex >= dataSet->RecordCount())
    return false;
  if (recordIndex == 0)
    return true;
  // The same field object serves both records, so each value is copied out inside its own
  // callback. Case is ignored: the values Oslo, oslo, Rome start groups at records 0 and 2.
  QString previous, current;
  dataSet->PeekRecord(recordIndex - 1, [&] { previous = field->AsString(); });
  dataSet->PeekRecord(recordIndex, [&] { current = field->AsString(); });
  return previous.compare(current, Qt::CaseInsensitive) != 0;
}

// Makes the field the leading sort field and keeps the others behind it as lesser keys: with a
// sort by A and B, toggling B gives B, A. Both lists are changed in the same way so that their
// positions keep matching.
void TzrGrid::ToggleSort(const QString &fieldName, TzrSortDirection direction) {
  if (!sortActive_ || !DataSet() || !IsSortable(fieldName))
    return;
  // sdToggle counts as ascending here; only a field that already leads the sort has its direction
  // flipped, in the last branch.
  const QString named = direction == sdDescending ? SortConstants.DescString : SortConstants.AscString;
  const int at = SortIndex(fieldName);
  if (at < 0) {
    // The name is stored as the data set spells it, whatever case the caller used.
    sortFields_.prepend(DataSet()->FindField(fieldName)->FieldName());
    sortDirections_.prepend(named);
  } else if (at > 0) {
    sortFields_.move(at, 0);
    sortDirections_.move(at, 0);
    sortDirections_[0] = named;
  } else if (direction != sdToggle) {
    sortDirections_[0] = named;
  } else {
    sortDirections_[0] =
        sortDirections_[0] == SortConstants.AscString ? SortConstants.DescString : SortConstants.AscString;
  }
  try {
    ApplySort();
  } catch (...) {
    // The refused field leaves the sort and the remaining ones are applied again before the error
    // goes on to the caller.
    RemoveSortField(fieldName);
    throw;
  }
}

void TzrGrid::ApplySort() {
  // ToggleSort puts the latest choice in front, so trimming from the end drops the fields chosen
  // longest ago.
  while (sortFields_.size() > MaxSortFields) {
    sortFields_.removeLast();
    sortDirections_.removeLast();
  }
  // An ADO data set is sorted by its index field names, which keep the fields
  // that follow its master at their head.
  auto *ado = dynamic_cast<TCustomADODataSet *>(DataSet());
  QString sortText = ado ? ado->LinkFields() : QString();
  if (!sortFields_.isEmpty())
    sortText += (sortText.isEmpty() ? QString() : SortConstants.ListSeparator) + SortText();
  bool handled = false;
  // A handler that sets handled replaces the sorting below; the grouping and AfterSort still
  // follow.
  if (BeforeSort)
    BeforeSort(sortText, handled);
  if (!handled) {
    if (ado) {
      ado->SetIndexFieldNames(sortText);
    } else if (TClientDataSet *cds = ClientDataSet(); cds && cds->Active()) {
      // The index is rebuilt under one fixed name. It is deselected first because it may be the
      // one in use, then deleted if present, since the same name is added again below.
      cds->SetIndexName(QString());
      if (std::ranges::any_of(cds->IndexDefs(), [](const TIndexDef &def) { return def.Name == SortIndexName; }))
        cds->DeleteIndex(SortIndexName);
      // No sort field leaves the natural order rather than an index over nothing.
      if (!sortFields_.isEmpty()) {
        // AddIndex takes all the fields and, separately, those among them that run downwards: Name
        // descending and City ascending give "Name;City" and "Name".
        QStringList descending;
        for (int i = 0; i < sortFields_.size(); ++i)
          if (sortDirections_[i] == SortConstants.DescString)
            descending << sortFields_[i];
        cds->AddIndex(SortIndexName, sortFields_.join(';'), TIndexOptions{ixCaseInsensitive}, descending.join(';'));
        cds->SetIndexName(SortIndexName);
      }
      // Shows the top of the new order instead of staying on the former record.
      cds->First();
    } else if (cds) {
      // A closed client data set gets no index yet; ActiveChanged calls ApplySort again once it
      // opens.
      cds->SetIndexName(QString());
    }
  }
  if (autoGrouping_ && !sortFields_.isEmpty())
    groupField_ = sortFields_.first();
  if (AfterSort)
    AfterSort();
}

// The data set is sorted anew by what remains; a name that is not in the sort changes nothing.
void TzrGrid::RemoveSortField(const QString &fieldName) {
  const int at = SortIndex(fieldName);
  if (at < 0)
    return;
  sortFields_.removeAt(at);
  sortDirections_.removeAt(at);
  ApplySort();
}

TzrGrid::TTitleAction TzrGrid::TitleButtonClicked(const QString &fieldName, bool ctrlOnly) {
  if (ctrlOnly)
    return taColumnSettings;
  // Sorting waits for the browse state, so a click while a record is being edited or inserted does
  // nothing.
  TDataSet *dataSet = DataSet();
  if (!sortActive_ || !dataSet || dataSet->State() != dsBrowse)
    return taNothing;
  ToggleSort(fieldName, sdToggle);
  return taSorted;
}

void TzrGrid::ActiveChanged() {
  // The sort survives closing: a reopened client data set is sorted again.
  if (TClientDataSet *cds = ClientDataSet()) {
    if (cds->Active()) {
      // A sort field the new structure lacks leaves the sort.
      for (int i = sortFields_.size() - 1; i >= 0; --i)
        if (!IsSortable(sortFields_[i])) {
          // Walking from the end keeps the positions still to be visited valid after a removal.
          sortFields_.removeAt(i);
          sortDirections_.removeAt(i);
        }
      ApplySort();
    } else {
      cds->SetIndexName(QString());
    }
  }
  if (TDataSet *dataSet = DataSet(); dataSet && dataSet->Active()) {
    QStringList names;
    for (int i = 0; i < dataSet->Fields().Count(); ++i)
      names << dataSet->Fields()[i]->FieldName();
    // The default layout is set only when the field names or their order differ from the last
    // opening, so reopening the same structure keeps the user's columns.
    if (names != openFields_) {
      openFields_ = names;
      DefaultLayout();
    }
  }
  if (OnActiveChanged)
    OnActiveChanged();
}

void TzrGrid::DataSetChanged() {
  if (OnDataChanged)
    OnDataChanged();
}

void TzrGrid::SetColumns(const QStringList &lines) {
  columns_ = lines;
  if (TDataSet *dataSet = DataSet(); useTFields_ && dataSet) {
    // All fields are hidden first, so that just those named by a line end up visible. Lines naming
    // a field the data set lacks are passed over, and a line without a readable width keeps the
    // field's own.
    for (int i = 0; i < dataSet->Fields().Count(); ++i)
      dataSet->Fields()[i]->SetVisible(false);
    for (const QString &text : lines) {
      const TzrColumnLine line = TzrColumnLine::Parse(text);
      if (TField *field = dataSet->FindField(line.FieldName)) {
        field->SetVisible(true);
        field->SetDisplayWidth(line.WidthOr(field->DisplayWidth()));
      }
    }
  }
  if (OnColumnsChanged)
    OnColumnsChanged();
}

void TzrGrid::SetUseTFields(bool value) {
  useTFields_ = value;
  if (OnColumnsChanged)
    OnColumnsChanged();
}

// With useTFields_ the lines are built afresh from the visible fields, in field order, and
// columns_ is not consulted.
QStringList TzrGrid::ShownColumns() const {
  if (!useTFields_)
    return columns_;
  QStringList lines;
  if (TDataSet *dataSet = DataSet())
    for (int i = 0; i < dataSet->Fields().Count(); ++i) {
      const TField *field = dataSet->Fields()[i];
      if (field->Visible())
        lines << TzrColumnLine{field->FieldName(), QString::number(field->DisplayWidth()), field->DisplayLabel(),
                               field->ReadOnly(), {}}
                     .Text();
    }
  return lines;
}

// Lists the visible fields in field order with widths capped at 20: a display width of 50 becomes
// 20, one of 8 stays 8. No column is marked read-only.
void TzrGrid::DefaultLayout() {
  QStringList lines;
  if (TDataSet *dataSet = DataSet())
    for (int i = 0; i < dataSet->Fields().Count(); ++i) {
      const TField *field = dataSet->Fields()[i];
      if (field->Visible())
        lines << TzrColumnLine{field->FieldName(), QString::number(std::min(field->DisplayWidth(), 20)),
                               field->DisplayLabel(), false, {}}
                     .Text();
    }
  SetColumns(lines);
}

void TzrGrid::SaveLayout(TCustomIniFile &storage, const QString &section) const {
  for (int i = 0; i < columns_.size(); ++i) {
    const TzrColumnLine line = TzrColumnLine::Parse(columns_[i]);
    // The value is the 1-based place and the width, so a third column 12 characters wide is stored
    // as "3,12".
    storage.WriteString(section, line.FieldName, QStringLiteral("%1,%2").arg(i + 1).arg(line.Width));
  }
  if (TDataSet *dataSet = DataSet())
    for (int i = 0; i < dataSet->Fields().Count(); ++i) {
      const TField *field = dataSet->Fields()[i];
      const bool listed = std::ranges::any_of(
          columns_, [&](const QString &l) { return TzrColumnLine::Parse(l).FieldName == field->FieldName(); });
      // A visible field without a column is stored with width 0. LoadLayout leaves such a column
      // out; without the entry it would take the field for a new one and show it.
      if (field->Visible() && !listed)
        storage.WriteString(section, field->FieldName(), "0,0");
    }
}

// Works in three steps: gather the present columns and the visible fields without one, give each
// its stored place and width, then sort by place and hand the lines to SetColumns. Titles are not
// stored and come from the field labels.
void TzrGrid::LoadLayout(TCustomIniFile &storage, const QString &section) {
  TDataSet *dataSet = DataSet();
  std::vector<TzrColumnLine> lines;
  for (const QString &text : columns_) {
    TzrColumnLine line = TzrColumnLine::Parse(text);
    const TField *field = dataSet ? dataSet->FindField(line.FieldName) : nullptr;
    // Columns whose field is missing or hidden are dropped before any stored value is read.
    if (!field || !field->Visible())
      continue;
    line.Title = field->DisplayLabel();
    lines.push_back(line);
  }
  if (dataSet)
    for (int i = 0; i < dataSet->Fields().Count(); ++i) {
      const TField *field = dataSet->Fields()[i];
      const bool listed =
          std::ranges::any_of(lines, [&](const TzrColumnLine &l) { return l.FieldName == field->FieldName(); });
      // Fields without a column are candidates too, so a stored layout can bring back a column
      // that is not shown now.
      if (field->Visible() && !listed)
        lines.push_back({field->FieldName(), QString::number(field->DisplayWidth()), field->DisplayLabel(),
                         field->ReadOnly(), {}});
    }
  // Stored columns take their stored places; the others follow in their
  // present order. Orders compare as numbers, so any count of unstored
  // columns keeps its order.
  struct Placed {
    int order;
    QString text;
  };
  std::vector<Placed> placed;
  // Columns without a stored entry count up from 900, which puts them behind stored places below
  // that number.
  int next = 900;
  for (std::size_t a = 0; a < lines.size(); ++a) {
    TzrColumnLine &line = lines[a];
    const QString stored = storage.ReadString(section, line.FieldName, QString());
    int order;
    if (stored.isEmpty()) {
      order = next++;
    } else {
      bool ok = false;
      // "3,12" gives place 3 here and width 12 below.
      order = stored.section(',', 0, 0).trimmed().toInt(&ok);
      // An unreadable place falls back to the column's present position.
      if (!ok)
        order = int(a);
      const int width = stored.section(',', 1, 1).trimmed().toInt(&ok);
      // An unreadable width keeps the present one, or 15 when that is no number either; a width of
      // 0 is the mark of a column left out on saving.
      const int kept = ok ? width : line.WidthOr(15);
      if (kept == 0)
        continue;
      line.Width = QString::number(kept);
    }
    placed.push_back({order, line.Text()});
  }
  // The sort has to be stable so that columns with equal places keep their present sequence.
  std::ranges::stable_sort(placed, {}, &Placed::order);
  QStringList result;
  for (const Placed &p : placed)
    result << p.text;
  SetColumns(result);
}

// A grid without a Name, or whose link has no storage behind it, takes no part.
void TzrGrid::LoadFromAppStorage() {
  if (!Name.isEmpty() && IniStorage() && IniStorage()->AppStorage())
    LoadLayout(*IniStorage()->AppStorage(), IniAttributes.SectionName);
}

void TzrGrid::SaveToAppStorage() const {
  if (!Name.isEmpty() && IniStorage() && IniStorage()->AppStorage())
    SaveLayout(*IniStorage()->AppStorage(), IniAttributes.SectionName);
}

void TzrGrid::RestoreLayout() {
  if (useIniStorage_) {
    LoadFromAppStorage();
    return;
  }
  if (IniAttributes.FileName.isEmpty())
    return;
  TIniFile ini(IniAttributes.FileName);
  // Without a stored section the present columns stay as they are.
  if (!ini.SectionExists(IniAttributes.SectionName))
    return;
  LoadLayout(ini, IniAttributes.SectionName);
  // A stored layout that leaves out every column would show an empty grid, so the default columns
  // are set instead.
  if (columns_.isEmpty() && DataSet())
    DefaultLayout();
}

// Writes to the same place RestoreLayout reads from, chosen by useIniStorage_; without a file name
// nothing is stored.
void TzrGrid::StoreLayout() const {
  if (useIniStorage_) {
    SaveToAppStorage();
    return;
  }
  if (IniAttributes.FileName.isEmpty())
    return;
  TIniFile ini(IniAttributes.FileName);
  SaveLayout(ini, IniAttributes.SectionName);
}

int TzrGrid::RecordCount() const {
  TDataSet *dataSet = DataSet();
  return dataSet && dataSet->Active() ? dataSet->RecordCount() : 0;
}

// The menu depends on the state of the data: no data set gives no entries, and a closed one gives
// a single line of information. Entries with None carry text and no command.
std::vector<TzrCornerItem> TzrGrid::CornerMenuItems() const {
  TDataSet *dataSet = DataSet();
  if (!dataSet)
    return {};
  if (!dataSet->Active())
    return {{TzrCornerItem::None, QStringLiteral("Podaci nisu aktivni")}};
  std::vector<TzrCornerItem> items{{TzrCornerItem::None, QStringLiteral("Broj zapisa: %1").arg(RecordCount())}};
  // The selection entries need both the multi-select option and at least one record.
  if (Options.Contains(dgMultiSelect) && !dataSet->IsEmpty()) {
    items.push_back({TzrCornerItem::SelectAll, QStringLiteral("Odaberi Sve")});
    items.push_back({TzrCornerItem::SelectNone, QStringLiteral("Poništi Odabir")});
  }
  items.push_back({TzrCornerItem::Copy, QStringLiteral("Snimi u Clipboard")});
  // Pasting is offered only when the data set can be modified.
  if (dataSet->CanModify())
    items.push_back({TzrCornerItem::Paste, QStringLiteral("Očitaj iz Clipboarda")});
  return items;
}
