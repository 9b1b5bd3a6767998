// The data-set cursor: opening, navigation over the visible records,
// bookmarks, Locate, the filter and editing.
#include "platform/db/data_set.h"

#include "platform/db/data_source.h"

#include "platform/db/db_errors.h"
#include "platform/db/value_codec.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/string_utils.h"

#include <algorithm>
#include <cstring>

// Implements a cursor over the records that pass the filter. visible_ lists their ids in the order
// RecordIds gives, and position_ is an index into it, or -1 when there is no current record.
// Values are read through FieldCell, which chooses between a probed record, the edit buffer and
// the current record. Edit and Append fill the buffer and change state_; Post hands it to
// InternalPost and Cancel drops it, and navigation is refused until one of them has run. Data
// sources hear of changes through NotifyDataSources and NotifyScrolled, which hold back while
// controls are disabled.
const TClassInfo &TDataSet::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TDataSet, TComponent>("TDataSet").Abstract();
  return info;
}

TDataSet::TDataSet(TComponent *owner)
    : TComponent(owner), formatSettings_(::FormatSettings()), codePage_(SystemCodePage()) {}

TDataSet::~TDataSet() {
  // The sources let go now: the free notification comes after this object is gone.
  const std::vector<TDataSource *> sources = std::move(dataSources_);
  dataSources_.clear();
  for (TDataSource *source : sources)
    source->DataSetGone();
}

void TDataSet::RemoveDataSource(TDataSource *source) { std::erase(dataSources_, source); }

void TDataSet::NotifyDataSources(bool activeChanged) {
  // The kind of event missed is only noted here; EnableControls sends it later, once however many
  // were missed.
  if (ControlsDisabled()) {
    (activeChanged ? missedActiveChange_ : missedDataChange_) = true;
    return;
  }
  // Iterates over a copy because a source may add or remove sources while it handles the event;
  // the lookup skips those removed meanwhile.
  const std::vector<TDataSource *> sources = dataSources_;
  for (TDataSource *source : sources)
    if (std::ranges::find(dataSources_, source) != dataSources_.end())
      source->DataEvent(activeChanged);
}

void TDataSet::EnableControls() {
  // Calls nest: only the one that brings the count to 0 goes on, and a surplus call does nothing.
  if (disableCount_ == 0 || --disableCount_ > 0)
    return;
  const bool activeChanged = missedActiveChange_, dataChanged = missedDataChange_;
  missedActiveChange_ = missedDataChange_ = false;
  // One event is enough, and a change of the active state takes precedence over a change of data.
  if (activeChanged)
    NotifyDataSources(true);
  else if (dataChanged)
    NotifyDataSources(false);
}

void TDataSet::SetActive(bool value) {
  if (value == Active())
    return;
  if (value) {
    if (BeforeOpen)
      BeforeOpen(this);
    InternalOpen();
    // The fields must exist before BuildVisible, since a filter may read the record through them.
    CreateFields();
    ++openGeneration_;
    state_ = dsBrowse;
    try {
      BuildVisible();
    } catch (...) {
      // A filter that fails leaves the data set closed, not half open.
      state_ = dsInactive;
      fields_.Clear();
      visible_.clear();
      InternalClose();
      throw;
    }
    SetPosition(visible_.empty() ? -1 : 0);
    if (AfterOpen)
      AfterOpen(this);
  } else {
    if (BeforeClose)
      BeforeClose(this);
    // Closing during an edit drops the buffer without posting it.
    editBuffer_.clear();
    editRecord_.reset();
    state_ = dsInactive;
    fields_.Clear();
    visible_.clear();
    position_ = -1;
    bof_ = eof_ = true;
    InternalClose();
    if (AfterClose)
      AfterClose(this);
  }
  // Not reached when the value is unchanged or when opening failed.
  NotifyDataSources(true);
}

// Field i comes from definition i, and Edit and Post use the same index for the field, its buffer
// entry and its stored cell.
void TDataSet::CreateFields() {
  fields_.Clear();
  for (int i = 0; i < fieldDefs_.Count(); ++i) {
    const TFieldDef &def = fieldDefs_.Items(i);
    auto field = CreateField(this, def.Name, def.DataType, def.Size, LayoutOf(def));
    field->SetPrecision(def.Precision);
    field->SetRequired(def.Required);
    field->SetReadOnly(def.ReadOnly);
    field->SetVisible(!def.Hidden);
    fields_.Add(std::move(field));
  }
}

void TDataSet::CheckActive() const {
  if (!Active())
    throw EDatabaseError(QString::fromLatin1(SDataSetClosed));
}

void TDataSet::CheckCanModify() const {
  if (!CanModify())
    throw EDatabaseError(QStringLiteral("%1: Cannot modify a read-only dataset").arg(Name()));
}

// Tests for a closed data set first, so that case gets its own message rather than the one about
// editing.
void TDataSet::CheckBrowse() const {
  CheckActive();
  if (state_ != dsBrowse)
    throw EDatabaseError(QStringLiteral("Dataset is being edited; post or cancel first"));
}

bool TDataSet::Accepts(int recordId) {
  if (!HasFilter())
    return true;
  // A filter text that did not parse is reported here, when a record is first tested against it.
  if (!filterError_.isEmpty())
    throw EDatabaseError(filterError_);
  bool accept = true;
  // The event runs only for records the filter expression let through.
  ReadThrough(recordId, [&] {
    if (filter_)
      accept = filter_->Accepts(*this);
    if (accept && OnFilterRecord)
      OnFilterRecord(this, accept);
  });
  return accept;
}

// Makes FieldCell read the given record while read runs, leaving position_ alone. The previous
// probe is put back even after an exception, so calls can nest.
void TDataSet::ReadThrough(int recordId, const std::function<void()> &read) {
  const std::optional<int> outer = probe_;
  probe_ = recordId;
  try {
    read();
  } catch (...) {
    probe_ = outer;
    throw;
  }
  probe_ = outer;
}

// The position counts from 0 within the visible records, while the message counts from 1.
void TDataSet::PeekRecord(int position, const std::function<void()> &read) {
  CheckActive();
  if (position < 0 || position >= int(visible_.size()))
    throw EDatabaseError(QStringLiteral("Record %1 not found").arg(position + 1));
  ReadThrough(visible_[std::size_t(position)], read);
}

// During an edit this reads the stored record instead of the buffer; during an insert every field
// reads as null, as there is no old record.
void TDataSet::PeekOldRecord(const std::function<void()> &read) {
  if (state_ == dsEdit)
    ReadThrough(*editRecord_, read);
  else if (state_ == dsInsert)
    ReadThrough(kNoRecord, read);
  else
    read();
}

// Leaves position_ as it was, so callers have to set a valid position afterwards.
void TDataSet::BuildVisible() {
  const std::vector<int> &ids = RecordIds();
  if (!HasFilter()) {
    visible_ = ids;
    return;
  }
  // An exception from Accepts leaves the list partly filled, which is why SetActive clears it and
  // SetFiltered builds it again.
  visible_.clear();
  for (int id : ids)
    if (Accepts(id))
      visible_.push_back(id);
}

void TDataSet::RefreshView() {
  // The record is remembered by id, because its position may differ after the rebuild.
  int current = position_ >= 0 && position_ < int(visible_.size()) ? visible_[position_] : -1;
  BuildVisible();
  int position = current >= 0 ? PositionOfRecord(current) : -1;
  // If the record is gone, the cursor stays at its old position or the nearest one left: position
  // 4 in a list now of 3 becomes 2, and an empty list gives -1.
  SetPosition(position >= 0 ? position : std::min<int>(std::max(position_, 0), int(visible_.size()) - 1));
  NotifyDataSources(false);
}

void TDataSet::SetPosition(int position) {
  const int old = position_;
  position_ = visible_.empty() ? -1 : position;
  // Landing on the first record sets bof_, but landing on the last does not set eof_; that takes
  // Last or a Next that cannot move.
  bof_ = position_ <= 0;
  eof_ = visible_.empty();
  if (position_ != old)
    NotifyScrolled();
}

void TDataSet::NotifyScrolled() {
  if (dataSources_.empty() || ControlsDisabled())
    return;
  const std::vector<TDataSource *> sources = dataSources_;
  for (TDataSource *source : sources)
    if (std::ranges::find(dataSources_, source) != dataSources_.end())
      source->Scrolled();
}

int TDataSet::PositionOfRecord(int recordId) const {
  for (std::size_t i = 0; i < visible_.size(); ++i)
    if (visible_[i] == recordId)
      return int(i);
  return -1;
}

void TDataSet::SetFilter(const QString &value) {
  // Parsed into a local first, so when the error is raised the old filter is still in place.
  std::optional<TFilterExpression> filter;
  QString error;
  try {
    if (!value.trimmed().isEmpty())
      filter.emplace(value);
  } catch (const EDatabaseError &e) {
    // A template may hold a filter it never switches on: the error waits for that.
    if (Active() && filtered_)
      throw;
    error = e.Message();
  }
  // Blank text leaves no expression. A postponed error is stored with the text, and Accepts raises
  // it.
  filter_ = std::move(filter);
  filterError_ = error;
  filterText_ = value;
  if (Active() && filtered_) {
    BuildVisible();
    SetPosition(visible_.empty() ? -1 : 0);
    NotifyDataSources(false);
  }
}

void TDataSet::SetFiltered(bool value) {
  const bool old = filtered_;
  filtered_ = value;
  if (Active()) {
    try {
      BuildVisible();
    } catch (...) {
      // The old setting has to be back before the second BuildVisible, which restores the former
      // view; then the error goes on to the caller.
      filtered_ = old;
      BuildVisible();
      throw;
    }
    SetPosition(visible_.empty() ? -1 : 0);
    NotifyDataSources(false);
  }
}

void TDataSet::First() {
  CheckBrowse();
  SetPosition(visible_.empty() ? -1 : 0);
}

void TDataSet::Last() {
  CheckBrowse();
  SetPosition(int(visible_.size()) - 1);
  // Set after SetPosition, which would overwrite both flags. With a single record, bof_ and eof_
  // are both true.
  bof_ = visible_.size() <= 1;
  eof_ = true;
}

void TDataSet::Next() {
  CheckBrowse();
  bof_ = false;
  if (position_ + 1 < int(visible_.size())) {
    ++position_;
    NotifyScrolled();
  } else {
    // The cursor stays on the last record and only the flag changes. Over 3 records from position
    // 0, the third Next sets eof_ with position_ still 2, so a loop until eof_ visits each record
    // once.
    eof_ = true;
  }
}

void TDataSet::Prior() {
  CheckBrowse();
  eof_ = false;
  if (position_ > 0) {
    --position_;
    NotifyScrolled();
  } else {
    bof_ = true;
  }
  // Without records eof_ has to stay true, though it was cleared above.
  if (visible_.empty())
    eof_ = true;
}

// Returns the steps really made, negative when moving back. From position 1 of 3, MoveBy(5) moves
// once, meets the end on the next step and returns 1.
int TDataSet::MoveBy(int distance) {
  int moved = 0;
  for (; distance > 0 && !eof_; --distance) {
    int before = position_;
    Next();
    moved += position_ != before;
  }
  for (; distance < 0 && !bof_; ++distance) {
    int before = position_;
    Prior();
    moved -= position_ != before;
  }
  return moved;
}

// A closed data set counts as empty here, while RecordCount raises for it.
bool TDataSet::IsEmpty() const { return !Active() || visible_.empty(); }

int TDataSet::RecordCount() const {
  CheckActive();
  return int(visible_.size());
}

// Counts from 1, with 0 for no current record. A record being appended takes the number after the
// last visible one.
int TDataSet::RecNo() const {
  if (state_ == dsInsert && !editRecord_)
    return int(visible_.size()) + 1;
  return position_ + 1;
}

void TDataSet::SetRecNo(int value) {
  CheckBrowse();
  // A number out of range is ignored and the cursor stays.
  if (value >= 1 && value <= int(visible_.size()))
    SetPosition(value - 1);
}

// A bookmark holds the raw bytes of the record id, not the position, so it still finds the record
// after the view is sorted or filtered anew.
TBookmark TDataSet::GetBookmark() const {
  if (!Active() || position_ < 0)
    return {};
  std::int32_t id = visible_[position_];
  return TBookmark(reinterpret_cast<const char *>(&id), sizeof id);
}

bool TDataSet::BookmarkValid(const TBookmark &bookmark) const {
  // The size is tested before memcpy reads that many bytes.
  if (bookmark.size() != sizeof(std::int32_t) || !Active())
    return false;
  std::int32_t id;
  std::memcpy(&id, bookmark.data(), sizeof id);
  // A record the filter hides makes its bookmark invalid until it is visible again.
  return PositionOfRecord(id) >= 0;
}

void TDataSet::GotoBookmark(const TBookmark &bookmark) {
  CheckBrowse();
  if (!BookmarkValid(bookmark))
    throw EDatabaseError(QStringLiteral("Record not found"));
  std::int32_t id;
  std::memcpy(&id, bookmark.data(), sizeof id);
  SetPosition(PositionOfRecord(id));
}

// Orders bookmarks by position in the view. One that matches no visible record counts as -1, so it
// comes before those that do, and two such are equal.
int TDataSet::CompareBookmarks(const TBookmark &a, const TBookmark &b) const {
  auto position = [this](const TBookmark &bookmark) {
    if (bookmark.size() != sizeof(std::int32_t))
      return -1;
    std::int32_t id;
    std::memcpy(&id, bookmark.data(), sizeof id);
    return PositionOfRecord(id);
  };
  int pa = position(a), pb = position(b);
  return pa < pb ? -1 : pa > pb ? 1 : 0;
}

bool TDataSet::Locate(const QString &keyFields, const Variant &keyValues, TLocateOptions options) {
  CheckBrowse();
  std::vector<TField *> keys;
  for (const QString &name : keyFields.split(';', Qt::SkipEmptyParts))
    keys.push_back(FieldByName(name.trimmed()));
  if (keys.empty())
    return false;
  std::vector<Variant> values;
  // A single value serves a single key; with several keys it is refused by the size test below.
  if (keyValues.IsArray()) {
    for (int i = 0; i < int(keys.size()); ++i)
      values.push_back(VarArrayGet(keyValues, {i}));
  } else {
    values.push_back(keyValues);
  }
  if (values.size() != keys.size())
    throw EDatabaseError(QStringLiteral("Locate needs one value per key field"));
  const Qt::CaseSensitivity caseSensitivity =
      options.Contains(loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
  auto matches = [&](std::size_t k) {
    TField *field = keys[k];
    const Variant &wanted = values[k];
    // Null asks for a null field; any other value never matches one.
    if (wanted.IsNull() || wanted.IsEmpty())
      return field->IsNull();
    if (field->IsNull())
      return false;
    if (IsStringType(field->DataType()) || field->DataType() == ftMemo || field->DataType() == ftWideMemo) {
      QString text = field->AsString(), key = wanted.ToString();
      return options.Contains(loPartialKey) ? text.startsWith(key, caseSensitivity)
                                            : text.compare(key, caseSensitivity) == 0;
    }
    return VarCompareValue(field->AsVariant(), wanted) == vrEqual;
  };
  const int saved = position_;
  for (std::size_t i = 0; i < visible_.size(); ++i) {
    // position_ is set directly so that the fields read each candidate without the data sources
    // hearing of it.
    position_ = int(i);
    bool all = true;
    for (std::size_t k = 0; k < keys.size() && all; ++k)
      all = matches(k);
    if (all) {
      // From where the cursor stood, so that its data sources hear of the move.
      position_ = saved;
      SetPosition(int(i));
      return true;
    }
  }
  position_ = saved;
  return false;
}

TField *TDataSet::FieldByName(const QString &fieldName) const {
  TField *field = FindField(fieldName);
  if (!field)
    throw EDatabaseError(QString::fromLatin1(SFieldNotFound).arg(fieldName));
  return field;
}

const char *TDataSet::FieldCell(int fieldIndex) const {
  // A record read through a probe wins over the edit buffer: a filter or a
  // grid reading other records while one is edited sees those records.
  if (probe_)
    return *probe_ == kNoRecord ? nullptr : RecordCell(*probe_, fieldIndex);
  if (state_ == dsEdit || state_ == dsInsert) {
    const std::optional<std::string> &value = editBuffer_[fieldIndex];
    // The pointer leads into the edit buffer, so it holds only until that cell is written or the
    // edit ends.
    return value ? value->data() : nullptr;
  }
  if (position_ < 0 || position_ >= int(visible_.size()))
    return nullptr;
  return RecordCell(visible_[position_], fieldIndex);
}

// nullopt stores a null, which is distinct from an empty string.
void TDataSet::SetFieldCell(int fieldIndex, std::optional<std::string> bytes) {
  if (state_ != dsEdit && state_ != dsInsert)
    throw EDatabaseError(QString::fromLatin1(SNotEditing));
  editBuffer_[fieldIndex] = std::move(bytes);
}

// Nothing is stored until Post. position_ is left alone, so after Cancel the cursor is where it
// was.
void TDataSet::Append() {
  CheckBrowse();
  CheckCanModify();
  editBuffer_.assign(std::size_t(fields_.Count()), std::nullopt);
  // An empty editRecord_ is what tells Post to append rather than change a record.
  editRecord_.reset();
  state_ = dsInsert;
}

void TDataSet::Edit() {
  CheckBrowse();
  CheckCanModify();
  if (position_ < 0)
    throw EDatabaseError(QStringLiteral("Cannot edit: the dataset is empty"));
  editBuffer_.clear();
  const int id = visible_[position_];
  for (int i = 0; i < fields_.Count(); ++i) {
    const char *cell = RecordCell(id, i);
    if (!cell) {
      editBuffer_.emplace_back(std::nullopt);
      continue;
    }
    // The cell is copied, so the stored record keeps its old value until Post and PeekOldRecord
    // can still read it.
    editBuffer_.emplace_back(std::string(cell, CellLength(fields_[i]->Layout(), cell)));
  }
  editRecord_ = id;
  state_ = dsEdit;
}

void TDataSet::Post() {
  if (state_ != dsEdit && state_ != dsInsert)
    throw EDatabaseError(QString::fromLatin1(SNotEditing));
  // Checked before BeforePost runs, so that handler cannot supply a missing required value.
  // Auto-increment fields may be empty.
  for (int i = 0; i < fields_.Count(); ++i)
    if (fields_[i]->Required() && !editBuffer_[i] && fields_[i]->DataType() != ftAutoInc)
      throw EDatabaseError(QStringLiteral("Field '%1' must have a value").arg(fields_[i]->FieldName()));
  if (BeforePost)
    BeforePost(this);
  const bool appending = !editRecord_;
  // If this raises, the state and the buffer are untouched and the edit can be corrected or
  // cancelled. The lines after it run only once the record is stored.
  const int id = InternalPost(editRecord_, editBuffer_);
  editBuffer_.clear();
  editRecord_.reset();
  state_ = dsBrowse;
  // A record appended at the end of an unfiltered view needs no rebuild, which
  // keeps appending many records linear.
  const std::vector<int> &ids = RecordIds();
  // ids.back() is compared because an order on key fields may place the new record elsewhere, and
  // the size shows that the view lacked just this one.
  const bool atEnd = appending && !filtered_ && ids.size() == visible_.size() + 1 && ids.back() == id;
  if (atEnd)
    visible_.push_back(id);
  else
    BuildVisible();
  int position = atEnd ? int(visible_.size()) - 1 : PositionOfRecord(id);
  // A posted record that the filter hides has no position, so the cursor stays near where it was.
  SetPosition(position >= 0 ? position : std::min<int>(std::max(position_, 0), int(visible_.size()) - 1));
  if (AfterPost)
    AfterPost(this);
  NotifyDataSources(false);
}

void TDataSet::Cancel() {
  if (state_ != dsEdit && state_ != dsInsert)
    return;
  editBuffer_.clear();
  editRecord_.reset();
  state_ = dsBrowse;
}

void TDataSet::Delete() {
  CheckBrowse();
  CheckCanModify();
  if (position_ < 0)
    throw EDatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
  if (BeforeDelete)
    BeforeDelete(this);
  InternalDelete(visible_[position_]);
  int position = position_;
  BuildVisible();
  // The next record moves up into the freed position. Deleting at 1 of 3 stays at 1, deleting at 2
  // goes to 1, and deleting the only record gives -1.
  SetPosition(std::min<int>(position, int(visible_.size()) - 1));
  // Needed even when position_ keeps its number, as SetPosition then reports nothing although the
  // record under it is another.
  NotifyDataSources(false);
}
