// TqlxDataSet, the abstract report data set: one row at a time, fields by
// name, navigation within a range, and the user name by which templates refer
// to it; and TqlxUserDataSet, whose fields and values come from the host.
// Every data set lives in the live data-set list from construction to
// destruction.
#pragma once

#include "platform/rtl/string_lists.h"
#include "platform/rtl/variant.h"
#include "report/data/dialog_component.h"

#include <QString>
#include <functional>
#include <memory>

class TStream;
class TqlxWideStrings;

enum TqlxRangeBegin { rbFirst, rbCurrent };
enum TqlxRangeEnd { reLast, reCurrent, reCount };
enum TqlxFieldType { fftNumeric, fftString, fftBoolean };
const TEnumInfo &GetEnumInfo(TqlxRangeBegin);
const TEnumInfo &GetEnumInfo(TqlxRangeEnd);
const TEnumInfo &GetEnumInfo(TqlxFieldType);

class TqlxDataSet;
// Host callbacks, never written to templates.
using TqlxDataSetNotifyEvent = std::function<void(TqlxDataSet *sender)>;
using TqlxCheckEOFEvent = std::function<void(TqlxDataSet *sender, bool &eof)>;

class TqlxDataSet : public TqlxDialogComponent {
  QLX_CLASS_INFO(TqlxDataSet)
public:
  explicit TqlxDataSet(TComponent *owner);
  ~TqlxDataSet() override;

  // Renames the user name too while it follows the component name; a refused
  // component name leaves both names as they were.
  void SetName(const QString &newName) override;

  virtual QString FieldDisplayText(const QString &fieldName);
  virtual int FieldDisplayWidth(const QString &fieldName);
  virtual TqlxFieldType GetFieldType(const QString &fieldName);
  virtual Variant FieldValue(const QString &fieldName);
  // The text of the field's value where the value, a variant, cannot carry it:
  // the digits of a decimal field beyond a double's, the time of day of a time
  // field at midnight (a date variant of the day count 0 reads as a date).
  // False when the value's own text is the field's.
  virtual bool FieldValueText(const QString &fieldName, QString &text) { return false; }
  // Stores value as it is; a blank value raises "Invalid property value".
  virtual void AssignUserName(const QString &value);
  virtual void Initialize() {}
  virtual void Finalize() {}
  virtual void Open();
  virtual void Close();
  // Navigation: descendants call these after their own work.
  virtual void First();
  virtual void Next();
  virtual void Prior();
  virtual bool Eof();
  virtual int FieldsCount();
  virtual bool IsBlobField(const QString &fieldName);
  // RangeEndCount for a counted range from the first row; 0 (unknown) otherwise.
  virtual int RecordCount();
  virtual void CopyBlobTo(const QString &fieldName, TStream &target) {}
  virtual void CopyBlobTo(const QString &fieldName, TqlxWideStrings &target) {}
  // The field names; the base clears the list. May raise when the data set
  // cannot tell them (a statement that fails).
  virtual void GetFieldList(TStrings &list);
  // The names GetFieldList gives, for a designer's choice lists: none when
  // listing fails (the data tree shows why).
  QStringList ListedFieldNames();
  // Whether GetFieldList names the field (case-insensitive).
  bool HasField(const QString &fieldName);

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value) { enabled_ = value; }
  TqlxRangeBegin RangeBegin() const { return rangeBegin_; }
  void SetRangeBegin(TqlxRangeBegin value) { rangeBegin_ = value; }
  TqlxRangeEnd RangeEnd() const { return rangeEnd_; }
  void SetRangeEnd(TqlxRangeEnd value) { rangeEnd_ = value; }
  int RangeEndCount() const { return rangeEndCount_; }
  void SetRangeEndCount(int value) { rangeEndCount_ = value; }
  const QString &UserName() const { return userName_; }
  void SetUserName(const QString &value) { AssignUserName(value); }
  bool OpenDataSource() const { return openDataSource_; }
  void SetOpenDataSource(bool value) { openDataSource_ = value; }

  int RecNo() const { return recNo_; }
  void SetRecNo(int value) { recNo_ = value; }
  // The report that runs the data set (set before every run); nullptr for none.
  TComponent *RunningReport() const { return runningReport_; }
  void SetRunningReport(TComponent *report) { runningReport_ = report; }

  TqlxCheckEOFEvent OnCheckEOF;
  TqlxDataSetNotifyEvent OnFirst, OnNext, OnPrior, OnOpen, OnClose;

private:
  bool enabled_ = true;
  TqlxRangeBegin rangeBegin_ = rbFirst;
  TqlxRangeEnd rangeEnd_ = reLast;
  int rangeEndCount_ = 0;
  QString userName_;
  bool openDataSource_ = true;
  int recNo_ = 0;
  bool reachedEnd_ = false;
  TComponent *runningReport_ = nullptr;
};

using TqlxGetValueEvent = std::function<void(const QString &varName, Variant &value)>;
using TqlxNewGetValueEvent = std::function<void(TqlxDataSet *sender, const QString &varName, Variant &value)>;

class TqlxUserDataSet : public TqlxDataSet {
  QLX_CLASS_INFO(TqlxUserDataSet)
public:
  explicit TqlxUserDataSet(TComponent *owner);
  ~TqlxUserDataSet() override;

  // The value the host gives: OnGetValue, then OnNewGetValue, from Null.
  Variant FieldValue(const QString &fieldName) override;
  // The text of the value of the last callback that is assigned.
  QString FieldDisplayText(const QString &fieldName) override;
  int FieldsCount() override { return fields_->Count(); }
  void GetFieldList(TStrings &list) override { list.Assign(*fields_); }

  TStringList *Fields() const { return fields_.get(); }
  void SetFields(TStringList *value) { fields_->Assign(value); }

  TqlxGetValueEvent OnGetValue;
  TqlxNewGetValueEvent OnNewGetValue;

private:
  std::unique_ptr<TStringList> fields_;
};
