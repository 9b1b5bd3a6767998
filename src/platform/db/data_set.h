// TDataSet: a table opened as a cursor over its records. Navigation (first,
// next, prior, last, record number), bookmarks, Locate, a record filter, the
// browse/edit/insert states with Post and Cancel, the fields of the current
// record, and the open/close events. Descendants supply the records.
#pragma once

#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/filter_expression.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/format_settings.h"

#include <QByteArray>
#include <functional>
#include <optional>
#include <string>
#include <vector>

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };
enum TLocateOption { loCaseInsensitive, loPartialKey };
using TLocateOptions = TSet<TLocateOption>;
// Identifies a record while the data set stays open; empty for none.
using TBookmark = QByteArray;

class TDataSource;

using TDataSetNotifyEvent = std::function<void(TDataSet *dataSet)>;
using TFilterRecordEvent = std::function<void(TDataSet *dataSet, bool &accept)>;

class TDataSet : public TComponent {
  QLX_CLASS_INFO(TDataSet)
public:
  explicit TDataSet(TComponent *owner);
  ~TDataSet() override;

  bool Active() const { return state_ != dsInactive; }
  void SetActive(bool value);
  // BeforeOpen, the records and fields, the first record, AfterOpen.
  void Open() { SetActive(true); }
  // BeforeClose, fields freed, AfterClose; an edit in progress is cancelled.
  void Close() { SetActive(false); }
  TDataSetState State() const { return state_; }
  // Counts the opens: field objects from an earlier open are gone once it changed.
  int OpenGeneration() const { return openGeneration_; }

  void First();
  void Next();
  void Prior();
  void Last();
  int MoveBy(int distance);
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  bool IsEmpty() const;
  // Records visible through the filter.
  int RecordCount() const;
  // 1-based position of the current record; 0 when there is none.
  int RecNo() const;
  void SetRecNo(int value);

  // Finds the first record whose key fields (names separated by ";") equal
  // keyValues (a single value, or an array with one value per field) and makes
  // it current; the cursor stays put when none does.
  bool Locate(const QString &keyFields, const Variant &keyValues, TLocateOptions options);
  TBookmark GetBookmark() const;
  void GotoBookmark(const TBookmark &bookmark);
  bool BookmarkValid(const TBookmark &bookmark) const;
  // Negative, 0 or positive by position; empty bookmarks sort first.
  int CompareBookmarks(const TBookmark &a, const TBookmark &b) const;

  // Filter and OnFilterRecord decide which records are visible while Filtered
  // is set; a record must pass both.
  bool Filtered() const { return filtered_; }
  void SetFiltered(bool value);
  TFilterRecordEvent OnFilterRecord;
  const QString &Filter() const { return filterText_; }
  // Text that is no filter raises EDatabaseError, at once (leaving the filter
  // as it was) while the filter is in use, else when it is switched on.
  void SetFilter(const QString &value);

  void Append();
  void Edit();
  void Post();
  void Cancel();
  // BeforeDelete may raise to keep the record.
  void Delete();

  // Runs read while the fields show the visible record at position (from 0)
  // instead of the current one, also while a record is being edited; the
  // cursor stays where it is. EDatabaseError for a position out of range.
  void PeekRecord(int position, const std::function<void()> &read);

  TFields &Fields() { return fields_; }
  TFieldDefs &FieldDefs() { return fieldDefs_; }
  const TFieldDefs &FieldDefs() const { return fieldDefs_; }
  // Aggregate fields are not kept by this layer; the list stays empty.
  TFields &AggFields() { return aggFields_; }
  TField *FindField(const QString &fieldName) const { return fields_.FindField(fieldName); }
  // EDatabaseError "Field 'x' not found" when there is none.
  TField *FieldByName(const QString &fieldName) const;

  // The settings every field's text conversion uses.
  const TFormatSettings &FormatSettings() const { return formatSettings_; }
  void SetFormatSettings(const TFormatSettings &value) { formatSettings_ = value; }
  // Code page of ANSI (non-wide) string values.
  int CodePage() const { return codePage_; }
  void SetCodePage(int value) { codePage_ = value; }

  // While disabled, data sources hear nothing; the last EnableControls tells
  // them what they missed.
  void DisableControls() { ++disableCount_; }
  void EnableControls();
  bool ControlsDisabled() const { return disableCount_ > 0; }

  TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose, BeforePost, AfterPost, BeforeDelete;

  // The current record's value bytes of a field (the edit buffer while
  // editing); nullptr for null or when there is no current record.
  const char *FieldCell(int fieldIndex) const;
  void SetFieldCell(int fieldIndex, std::optional<std::string> bytes);
  // False for a data set whose records cannot be edited, appended or deleted.
  virtual bool CanModify() const { return true; }

  // Runs read while the fields show the record as it was before the edit in
  // progress: all null while inserting, the current record in browse state.
  void PeekOldRecord(const std::function<void()> &read);

protected:
  // Makes the field definitions and the records ready.
  virtual void InternalOpen() = 0;
  virtual void InternalClose() = 0;
  // The records in display order, by a stable record id.
  virtual const std::vector<int> &RecordIds() const = 0;
  virtual const char *RecordCell(int recordId, int fieldIndex) const = 0;
  // Stores an edited or appended record; returns its record id.
  virtual int InternalPost(std::optional<int> recordId, const std::vector<std::optional<std::string>> &values) = 0;
  virtual void InternalDelete(int recordId) = 0;
  // The packet layout of a field defined by def.
  virtual TFieldLayout LayoutOf(const TFieldDef &def) const = 0;

  // Rebuilds the visible records after the descendant changed its records.
  void RefreshView();
  void CheckActive() const;

private:
  friend class TDataSource;
  void AddDataSource(TDataSource *source) { dataSources_.push_back(source); }
  void RemoveDataSource(TDataSource *source);
  // Tells the data sources that the data set opened or closed, or that its records changed.
  void NotifyDataSources(bool activeChanged);
  // Tells them that another record became current.
  void NotifyScrolled();

  void CreateFields();
  bool HasFilter() const { return filtered_ && (OnFilterRecord || filter_ || !filterError_.isEmpty()); }
  void BuildVisible();
  bool Accepts(int recordId);
  void SetPosition(int position);
  int PositionOfRecord(int recordId) const;
  void CheckBrowse() const;
  void CheckCanModify() const;

  TDataSetState state_ = dsInactive;
  int openGeneration_ = 0;
  TFields fields_;
  TFields aggFields_;
  TFieldDefs fieldDefs_;
  TFormatSettings formatSettings_;
  int codePage_;
  std::vector<int> visible_; // record ids visible through the filter
  int position_ = -1;        // index into visible_, -1 for none
  bool bof_ = true;
  bool eof_ = true;
  bool filtered_ = false;
  QString filterText_, filterError_;
  std::optional<TFilterExpression> filter_;
  int disableCount_ = 0;
  bool missedActiveChange_ = false, missedDataChange_ = false;
  std::vector<TDataSource *> dataSources_;
  // Runs read while the fields show the record of that id (kNoRecord: all null).
  void ReadThrough(int recordId, const std::function<void()> &read);
  static constexpr int kNoRecord = -1;
  std::optional<int> probe_; // the record the fields read instead of the current one
  std::vector<std::optional<std::string>> editBuffer_;
  std::optional<int> editRecord_; // record being edited; none while inserting
};
