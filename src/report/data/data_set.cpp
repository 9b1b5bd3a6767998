// The abstract report data set, its navigation and user-name rules, and the
// host-driven data set.
#include "report/data/data_set.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "report/data/global_data_sets.h"
#include "report/resources/resources.h"

// Gives report data sets their published properties, row navigation and naming, with host
// callbacks along the way. First puts the row counter at 0, Next advances it and Eof tells a loop
// whether to stop; the three share the counter and an end flag, so a walk starts with First. The
// base holds no rows and its field methods give fixed answers, which the host-driven set replaces
// by asking two value callbacks. Each object is in the process-wide list, which lookups by user
// name search, from construction to destruction.
const TEnumInfo &GetEnumInfo(TqlxRangeBegin) {
  static const TEnumInfo info("TqlxRangeBegin", {"rbFirst", "rbCurrent"});
  return info;
}

const TEnumInfo &GetEnumInfo(TqlxRangeEnd) {
  static const TEnumInfo info("TqlxRangeEnd", {"reLast", "reCurrent", "reCount"});
  return info;
}

const TEnumInfo &GetEnumInfo(TqlxFieldType) {
  static const TEnumInfo info("TqlxFieldType", {"fftNumeric", "fftString", "fftBoolean"});
  return info;
}

// --- TqlxDataSet ------------------------------------------------------------------

const TClassInfo &TqlxDataSet::StaticClassInfo() {
  using T = TqlxDataSet;
  // The defaults declared here equal the initial values of the fields in the header; change both
  // together.
  static const TClassInfo info = TClassBuilder<T, TqlxDialogComponent>("TqlxDataSet")
                                     .Property("Enabled", &T::Enabled, &T::SetEnabled)
                                     .Default(true)
                                     .Property("RangeBegin", &T::RangeBegin, &T::SetRangeBegin)
                                     .Default(rbFirst)
                                     .Property("RangeEnd", &T::RangeEnd, &T::SetRangeEnd)
                                     .Default(reLast)
                                     .Property("RangeEndCount", &T::RangeEndCount, &T::SetRangeEndCount)
                                     .Default(0)
                                     .Property("UserName", &T::UserName, &T::SetUserName)
                                     .Abstract();
  return info;
}

TqlxDataSet::TqlxDataSet(TComponent *owner) : TqlxDialogComponent(owner) { GlobalDataSets().Add(this); }

// The list holds plain pointers, so an object that left without this call would stay there as a
// dangling one.
TqlxDataSet::~TqlxDataSet() { GlobalDataSets().Remove(this); }

void TqlxDataSet::SetName(const QString &newName) {
  const QString oldUserName = userName_;
  // Must come before the base call, while Name() still gives the old name. With component name Q1
  // and user name Q1, a rename to Q2 changes both; a user name Customers differs from Q1 and
  // stays.
  if (!newName.isEmpty() && (userName_.isEmpty() || userName_ == Name()))
    AssignUserName(newName);
  try {
    TqlxDialogComponent::SetName(newName);
  } catch (...) {
    // The old value is put back directly because it may be empty, which AssignUserName would
    // reject.
    userName_ = oldUserName;
    throw;
  }
}

QString TqlxDataSet::FieldDisplayText(const QString &) { return {}; }
int TqlxDataSet::FieldDisplayWidth(const QString &) { return 10; }
TqlxFieldType TqlxDataSet::GetFieldType(const QString &) { return fftNumeric; }
Variant TqlxDataSet::FieldValue(const QString &) { return Variant::Null(); }
int TqlxDataSet::FieldsCount() { return 0; }
bool TqlxDataSet::IsBlobField(const QString &) { return false; }
void TqlxDataSet::GetFieldList(TStrings &list) { list.Clear(); }

void TqlxDataSet::AssignUserName(const QString &value) {
  if (value.trimmed().isEmpty())
    throw Exception(qlxResources().Get("prInvProp"));
  userName_ = value;
}

void TqlxDataSet::Open() {
  if (OnOpen)
    OnOpen(this);
}

void TqlxDataSet::Close() {
  if (OnClose)
    OnClose(this);
}

void TqlxDataSet::First() {
  recNo_ = 0;
  reachedEnd_ = false;
  if (OnFirst)
    OnFirst(this);
}

void TqlxDataSet::Next() {
  reachedEnd_ = false;
  ++recNo_;
  // A counted range stops on its last row. With a count of 3 the rows are 0, 1 and 2; the third
  // Next reaches 3, puts the counter back to 2, sets the flag for Eof and returns without OnNext,
  // so the host is not moved past the range.
  if (rangeEnd_ == reCount && recNo_ >= rangeEndCount_) {
    recNo_ = rangeEndCount_ - 1;
    reachedEnd_ = true;
    return;
  }
  if (OnNext)
    OnNext(this);
}

void TqlxDataSet::Prior() {
  --recNo_;
  if (OnPrior)
    OnPrior(this);
}

bool TqlxDataSet::Eof() {
  // The flag is needed because Next leaves the counter on the last row, below the count. With a
  // count of 0 the first test is already true right after First. Other ranges start from false,
  // and OnCheckEOF has the last word in either case.
  bool eof = rangeEnd_ == reCount && (recNo_ >= rangeEndCount_ || reachedEnd_);
  if (OnCheckEOF)
    OnCheckEOF(this, eof);
  return eof;
}

int TqlxDataSet::RecordCount() {
  return rangeBegin_ == rbFirst && rangeEnd_ == reCount ? rangeEndCount_ : 0;
}

QStringList TqlxDataSet::ListedFieldNames() {
  TStringList list;
  try {
    GetFieldList(list);
  } catch (const std::exception &) {
    // Names gathered before the failure are dropped too, so the caller gets a full list or none.
    // HasField has no such guard and passes the error on.
    return {};
  }
  QStringList names;
  for (int i = 0; i < list.Count(); ++i)
    names << list.Strings(i);
  return names;
}

bool TqlxDataSet::HasField(const QString &fieldName) {
  TStringList list;
  GetFieldList(list);
  return list.IndexOf(fieldName) >= 0;
}

// --- TqlxUserDataSet --------------------------------------------------------------

const TClassInfo &TqlxUserDataSet::StaticClassInfo() {
  using T = TqlxUserDataSet;
  static const TClassInfo info =
      TClassBuilder<T, TqlxDataSet>("TqlxUserDataSet").Property("Fields", &T::Fields, &T::SetFields);
  return info;
}

TqlxUserDataSet::TqlxUserDataSet(TComponent *owner)
    : TqlxDataSet(owner), fields_(std::make_unique<TStringList>()) {}

TqlxUserDataSet::~TqlxUserDataSet() = default;

Variant TqlxUserDataSet::FieldValue(const QString &fieldName) {
  Variant value = Variant::Null();
  if (OnGetValue)
    OnGetValue(fieldName, value);
  // Receives what OnGetValue left in value, so a handler that does not touch it keeps the earlier
  // answer.
  if (OnNewGetValue)
    OnNewGetValue(this, fieldName, value);
  return value;
}

QString TqlxUserDataSet::FieldDisplayText(const QString &fieldName) {
  QString text;
  if (OnGetValue) {
    Variant value = Variant::Null();
    OnGetValue(fieldName, value);
    text = VarToStr(value);
  }
  if (OnNewGetValue) {
    // Starts again from Null, unlike FieldValue: if OnGetValue gives 5 and this handler leaves
    // value alone, FieldValue returns 5 but the text here is that of Null.
    Variant value = Variant::Null();
    OnNewGetValue(this, fieldName, value);
    text = VarToStr(value);
  }
  return text;
}
