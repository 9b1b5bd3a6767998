// The data-set adapter: a platform data set as a report data set.
#include "objects/db/db_data_set.h"

#include "platform/db/db_errors.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_lists.h"
#include "report/document/report.h"
#include "report/resources/resources.h"
#include "report/text/wide_strings.h"

// Lets a report walk through and read a platform data set, given directly or through a data
// source. Initialize settles on the working data set and hooks its open and close events; the
// first access opens it, and First, Next and Eof then move through the chosen range until Finalize
// puts the position and the handlers back. Field names are looked up in a list that pairs each
// name the user sees with its platform field. That list is bound again whenever the data set has
// been reopened, because the old field pointers no longer hold. Removal notices clear the pointers
// before they can dangle.
const TClassInfo &TqlxDBDataset::StaticClassInfo() {
  using T = TqlxDBDataset;
  static const TClassInfo info = TClassBuilder<T, TqlxCustomDBDataSet>("TqlxDBDataset")
                                     .Property("BCDToCurrency", &T::BCDToCurrency, &T::SetBCDToCurrency)
                                     .NoDefault()
                                     .Property("DataSet", &T::DataSet, &T::SetDataSet)
                                     .Stored(&T::IsStoredReference)
                                     .Property("DataSource", &T::DataSource, &T::SetDataSource)
                                     .Stored(&T::IsStoredReference);
  return info;
}

TqlxDBDataset::TqlxDBDataset(TComponent *owner) : TqlxCustomDBDataSet(owner) { ListenToNotifications(); }

// The installed handlers capture this object, so the data set must get its own back first.
TqlxDBDataset::~TqlxDBDataset() { Unhook(); }

// DataSet and DataSource are stored only for an object outside a report.
bool TqlxDBDataset::IsStoredReference() const { return OwnerReport() == nullptr; }

// --- The data set in use -------------------------------------------------------------

TDataSet *TqlxDBDataset::ResolveDataSet() const {
  // SetDataSet and SetDataSource each clear the other's pointer when given a value, so at most one
  // of the two is set.
  if (dataSet_)
    return dataSet_;
  return dataSource_ ? dataSource_->DataSet() : nullptr;
}

void TqlxDBDataset::SetDataSet(TDataSet *value) {
  if (value && dataSource_) {
    RemoveFreeNotification(dataSource_);
    dataSource_ = nullptr;
  }
  if (dataSet_ && dataSet_ != value && dataSet_ != working_)
    RemoveFreeNotification(dataSet_);
  dataSet_ = value;
  if (dataSet_)
    FreeNotification(dataSet_);
  SetWorking(ResolveDataSet());
}

void TqlxDBDataset::SetDataSource(TDataSource *value) {
  if (value && dataSet_) {
    // If the new source serves the same data set, SetWorking returns at once and does not ask for
    // notification again. The existing notification has to survive for that case.
    if (dataSet_ != working_)
      RemoveFreeNotification(dataSet_);
    dataSet_ = nullptr;
  }
  if (dataSource_ && dataSource_ != value)
    RemoveFreeNotification(dataSource_);
  dataSource_ = value;
  if (dataSource_)
    FreeNotification(dataSource_);
  SetWorking(ResolveDataSet());
}

// The one place that switches data sets during normal use. Everything tied to the old one, its
// handlers, field binding and bookmark, is dropped here; setting the same data set again keeps
// them.
void TqlxDBDataset::SetWorking(TDataSet *value) {
  if (value == working_)
    return;
  if (hooked_ && hooked_ != value)
    Unhook();
  working_ = value;
  // No field is bound yet; BoundField compares this number with the data set's own and binds on a
  // mismatch.
  boundGeneration_ = -1;
  bookmark_.clear();
  if (working_)
    FreeNotification(working_);
}

void TqlxDBDataset::Notification(TComponent *component, TOperation operation) {
  TqlxCustomDBDataSet::Notification(component, operation);
  if (operation != opRemove)
    return;
  if (component == hooked_)
    hooked_ = nullptr; // its handlers go with it
  // Remembered before the pointer is cleared, because the test further down still needs to know
  // that the source was the one to go.
  const bool sourceGone = component == dataSource_;
  if (sourceGone)
    dataSource_ = nullptr;
  else if (component == dataSet_)
    dataSet_ = nullptr;
  // The next Initialize resolves the data set again.
  if (component == working_ || (sourceGone && working_)) {
    working_ = nullptr;
    // The list holds pointers to platform fields, which must not outlive the link to their data
    // set.
    Fields().Clear();
    boundGeneration_ = -1;
    initialized_ = false;
    bookmark_.clear();
  }
}

// --- Hooks ------------------------------------------------------------------------------

void TqlxDBDataset::Hook() {
  // Hooked already (Initialize twice without Finalize): the saved handlers are
  // the platform's own, the installed ones ours; saving again would lose them.
  if (hooked_ == working_)
    return;
  // Gives a previously hooked data set its handlers back before the saved ones are overwritten.
  Unhook();
  hooked_ = working_;
  // working_ is not null here: Initialize raises before it calls Hook without a data set.
  savedAfterOpen_ = hooked_->AfterOpen;
  savedBeforeClose_ = hooked_->BeforeClose;
  hooked_->AfterOpen = [this](TDataSet *sender) { DataSetAfterOpen(sender); };
  hooked_->BeforeClose = [this](TDataSet *sender) { DataSetBeforeClose(sender); };
}

void TqlxDBDataset::Unhook() {
  if (!hooked_)
    return;
  hooked_->AfterOpen = std::move(savedAfterOpen_);
  hooked_->BeforeClose = std::move(savedBeforeClose_);
  // A moved-from handler has no guaranteed content, so both are emptied explicitly.
  savedAfterOpen_ = nullptr;
  savedBeforeClose_ = nullptr;
  hooked_ = nullptr;
}

// Serves as the event handler and as a direct call with a null sender. A direct call only binds
// the fields and does not run the application's handler, as no open has taken place.
void TqlxDBDataset::DataSetAfterOpen(TDataSet *sender) {
  TStringList &fields = Fields();
  GetFieldList(fields);
  // With the alias line "CustNo=Customer" the list holds "Customer", and the object beside it is
  // the platform field CustNo. A name the data set lacks gets a null pointer but stays listed.
  for (int i = 0; i < fields.Count(); ++i)
    fields.PutObject(i, working_ ? working_->FindField(AliasToFieldName(fields.Get(i))) : nullptr);
  boundGeneration_ = working_ ? working_->OpenGeneration() : -1;
  if (sender && savedAfterOpen_)
    savedAfterOpen_(sender);
}

// Like DataSetAfterOpen, it takes a null sender for direct calls. The application's handler runs
// before the run state is reset.
void TqlxDBDataset::DataSetBeforeClose(TDataSet *sender) {
  if (sender && savedBeforeClose_)
    savedBeforeClose_(sender);
  bookmark_.clear();
  // The next access through OpenIfNeeded opens the data set again.
  initialized_ = false;
}

// --- Run ------------------------------------------------------------------------------------

void TqlxDBDataset::Initialize() {
  // A data source may have been pointed at another data set since the last run.
  SetWorking(ResolveDataSet());
  if (!working_)
    throw Exception(qlxResources().FormatText("dbNotConn", {TVarRec(Name())}));
  Hook();
  endOfRange_ = false;
  initialized_ = false;
}

void TqlxDBDataset::Finalize() {
  if (!working_)
    return;
  // Must come before Close, which clears the bookmark. It returns the application's cursor to the
  // record it was on before the run.
  if (!bookmark_.isEmpty()) {
    if (working_->Active() && working_->BookmarkValid(bookmark_))
      working_->GotoBookmark(bookmark_);
    bookmark_.clear();
  }
  if (CloseDataSource())
    Close();
  // Comes after Close, so that closing still passes through the installed handler and the
  // application's own.
  Unhook();
  initialized_ = false;
}

void TqlxDBDataset::Open() {
  if (initialized_)
    return;
  // Set before the platform opens: an event handler that reads a field meanwhile calls
  // OpenIfNeeded, which would otherwise start a second open.
  initialized_ = true;
  if (!working_)
    return;
  working_->Open();
  // A data set that was already open fires no AfterOpen, so the fields are bound here in any case.
  DataSetAfterOpen(nullptr);
  // Only a range that begins or ends at the current record needs the position; other ranges keep
  // an empty bookmark and leave Finalize nothing to restore.
  bookmark_ = RangeBegin() == rbCurrent || RangeEnd() == reCurrent ? working_->GetBookmark() : TBookmark();
  TqlxCustomDBDataSet::Open();
}

void TqlxDBDataset::OpenIfNeeded() {
  if (!initialized_)
    Open();
}

void TqlxDBDataset::Close() {
  TqlxCustomDBDataSet::Close();
  // Resets the state even if the platform data set is already closed and fires no event. If it is
  // open, closing it runs the handler again, this time with a sender.
  DataSetBeforeClose(nullptr);
  if (working_)
    working_->Close();
}

void TqlxDBDataset::First() {
  OpenIfNeeded();
  if (IsDataSetActive()) {
    // A range that begins at the current record restarts at the bookmark; without a valid one it
    // starts at the first record.
    if (RangeBegin() == rbCurrent && working_->BookmarkValid(bookmark_))
      working_->GotoBookmark(bookmark_);
    else
      working_->First();
  }
  endOfRange_ = false;
  TqlxCustomDBDataSet::First();
}

void TqlxDBDataset::Next() {
  OpenIfNeeded();
  endOfRange_ = false;
  if (!IsDataSetActive())
    return;
  // The bookmarked record is the last of the range and is itself included. If it is the fifth,
  // Next from the fourth moves to it; Next from there only sets endOfRange_, and Eof turns true
  // without a move.
  if (RangeEnd() == reCurrent && working_->CompareBookmarks(working_->GetBookmark(), bookmark_) == 0) {
    endOfRange_ = true;
    return;
  }
  working_->Next();
  TqlxCustomDBDataSet::Next();
}

void TqlxDBDataset::Prior() {
  OpenIfNeeded();
  if (IsDataSetActive())
    working_->Prior();
  TqlxCustomDBDataSet::Prior();
}

// A data set that is not active counts as finished, so a loop over it ends at once.
bool TqlxDBDataset::Eof() {
  OpenIfNeeded();
  return TqlxCustomDBDataSet::Eof() || !IsDataSetActive() || working_->Eof() || endOfRange_;
}

int TqlxDBDataset::RecordCount() {
  OpenIfNeeded();
  return IsDataSetActive() ? working_->RecordCount() : 0;
}

// Locate and IsEmpty work on the data set as it stands and do not open it, unlike the methods
// around them.
bool TqlxDBDataset::Locate(const QString &keyFields, const Variant &keyValues, TLocateOptions options) {
  return working_ && working_->Locate(keyFields, keyValues, options);
}

bool TqlxDBDataset::IsEmpty() { return !working_ || working_->IsEmpty(); }

// --- Fields ---------------------------------------------------------------------------------

void TqlxDBDataset::GetFieldList(TStrings &list) {
  list.Clear();
  TStringList *aliases = FieldAliases();
  // Once there are aliases, they alone decide the list. From "CustNo=Customer", "-City=Town" and
  // "Zip=" only Customer is listed: a leading minus hides a line, and so does an empty alias.
  if (aliases->Count() > 0) {
    for (int i = 0; i < aliases->Count(); ++i) {
      const QString line = aliases->Get(i);
      const qsizetype eq = line.indexOf('=');
      const QString alias = eq < 0 ? QString() : line.mid(eq + 1);
      if (!line.startsWith('-') && !alias.isEmpty())
        list.Add(alias);
    }
    return;
  }
  // While designing the data set is not yet working: its fields come from the platform's definitions.
  TDataSet *dataSet = working_ ? working_ : ResolveDataSet();
  if (!dataSet)
    return;
  try {
    // A closed data set has no live fields to rely on, so its definitions are brought up to date
    // and listed instead.
    if (!dataSet->Active())
      dataSet->FieldDefs().Update();
    if (dataSet->Active()) {
      for (int i = 0; i < dataSet->Fields().Count(); ++i)
        list.Add(dataSet->Fields()[i]->FieldName());
    } else {
      for (int i = 0; i < dataSet->FieldDefs().Count(); ++i)
        list.Add(dataSet->FieldDefs().Items(i).Name);
    }
    for (int i = 0; i < dataSet->AggFields().Count(); ++i)
      list.Add(dataSet->AggFields()[i]->FieldName());
  } catch (const Exception &e) {
    // A statement that fails must not look like a data set without fields.
    list.Clear();
    throw EDatabaseError(QStringLiteral("Cannot list the fields of %1: %2").arg(UserName(), e.Message()));
  }
}

// Has three outcomes: not listed; listed with a null field, when an alias has no field behind it
// or the data set is inactive; or a usable field. Callers report only the first as an error.
TField *TqlxDBDataset::BoundField(const QString &name, bool &listed) {
  // Reopening replaces the platform's fields, so pointers from an earlier open must be renewed
  // before one is returned.
  if (IsDataSetActive() && boundGeneration_ != working_->OpenGeneration())
    DataSetAfterOpen(nullptr);
  const int index = Fields().IndexOf(name);
  listed = index >= 0;
  return listed && IsDataSetActive() ? static_cast<TField *>(Fields().GetObject(index)) : nullptr;
}

QString TqlxDBDataset::FieldReference(const QString &name) const { return UserName() + ".\"" + name + "\""; }

void TqlxDBDataset::AddFieldNotFound(const QString &name) {
  const QString message = qlxResources().Get("dbFldNotFound") + " " + FieldReference(name);
  // The running report comes first, so the message lands in the error list of the report being
  // built. Without either report it is dropped.
  TComponent *owner = RunningReport() ? RunningReport() : OwnerReport();
  if (auto *report = dynamic_cast<TqlxReport *>(owner))
    report->Errors().Add(report->CurrentObjectName() + ": " + message);
}

QString TqlxDBDataset::FieldDisplayText(const QString &fieldName) {
  OpenIfNeeded();
  // Without open data the text is the reference itself, such as Orders."Total".
  if (!IsDataSetActive())
    return FieldReference(fieldName);
  // With no list to check against, the platform looks the name up and raises its own error for an
  // unknown one.
  if (Fields().Count() == 0)
    return working_->FieldByName(fieldName)->DisplayText();
  bool listed = false;
  TField *field = BoundField(fieldName, listed);
  if (!listed) {
    AddFieldNotFound(fieldName);
    return qlxResources().Get("dbFldNotFound") + " " + FieldReference(fieldName);
  }
  if (!field)
    return {}; // an alias of a field the data set does not have
  return field->DataType() == ftWideString ? field->AsString() : field->DisplayText();
}

// An unknown name is logged and gives Null, so the report goes on. Null also stands for an empty
// field and for an alias without a field.
Variant TqlxDBDataset::FieldValue(const QString &fieldName) {
  OpenIfNeeded();
  bool listed = false;
  TField *field = BoundField(fieldName, listed);
  if (!listed) {
    AddFieldNotFound(fieldName);
    return Variant::Null();
  }
  if (!field || field->IsNull())
    return Variant::Null();
  switch (field->DataType()) {
  case ftFMTBcd:
    return bcdToCurrency_ ? Variant::FromCurrency(field->AsCurrency().scaled) : Variant(field->AsFloat());
  case ftLargeint: return Variant(field->AsLargeInt());
  case ftTimeStamp: return Variant::FromDate(field->AsDateTime());
  default: return field->AsVariant();
  }
}

// False means that the type has no special text or there is no value; text is then left as it was.
bool TqlxDBDataset::FieldValueText(const QString &fieldName, QString &text) {
  OpenIfNeeded();
  bool listed = false;
  TField *field = BoundField(fieldName, listed);
  if (!field || field->IsNull())
    return false;
  switch (field->DataType()) {
  case ftBCD:
  case ftFMTBcd:
  case ftTime: text = field->AsString(); return true;
  default: return false;
  }
}

bool TqlxDBDataset::FieldDecimalText(const QString &fieldName, QString &text) {
  OpenIfNeeded();
  bool listed = false;
  TField *field = BoundField(fieldName, listed);
  if (!field || !field->HasDecimalText())
    return false;
  text = field->AsDecimalText();
  return true;
}

// Tries the live field first, then the definition, then falls back to 10. A closed string field
// defined with size 30 gives 30; an integer gives 10.
int TqlxDBDataset::FieldDisplayWidth(const QString &fieldName) {
  if (!working_)
    return 10;
  const QString name = AliasToFieldName(fieldName);
  if (TField *field = working_->Active() ? working_->FindField(name) : nullptr)
    return field->DisplayWidth();
  // The width is only a layout hint, so a failed update is passed over and the lookup uses the
  // definitions already there.
  try {
    working_->FieldDefs().Update();
  } catch (const Exception &) {
  }
  const int index = working_->FieldDefs().IndexOf(name);
  if (index < 0)
    return 10;
  const TFieldDef &def = working_->FieldDefs().Items(index);
  switch (def.DataType) {
  case ftString: case ftWideString: case ftFixedChar: case ftFixedWideChar: return def.Size;
  case ftDateTime: return 20;
  case ftLargeint: return 15;
  default: return 10;
  }
}

TqlxFieldType TqlxDBDataset::GetFieldType(const QString &fieldName) {
  if (!working_)
    return fftNumeric;
  const QString name = AliasToFieldName(fieldName);
  TFieldType type = ftUnknown;
  // Uses the definitions as they are, without updating them. A name found in neither place stays
  // ftUnknown and is reported as numeric, as are dates.
  if (TField *field = working_->Active() ? working_->FindField(name) : nullptr)
    type = field->DataType();
  else if (const int index = working_->FieldDefs().IndexOf(name); index >= 0)
    type = working_->FieldDefs().Items(index).DataType;
  switch (type) {
  case ftString: case ftFixedChar: case ftGuid: case ftWideString: case ftFixedWideChar: case ftMemo:
  case ftFmtMemo: case ftWideMemo: return fftString;
  case ftBoolean: return fftBoolean;
  default: return fftNumeric;
  }
}

bool TqlxDBDataset::IsBlobField(const QString &fieldName) {
  OpenIfNeeded();
  bool listed = false;
  TField *field = BoundField(fieldName, listed);
  return field && field->IsBlob();
}

void TqlxDBDataset::CopyBlobTo(const QString &fieldName, TStream &target) {
  OpenIfNeeded();
  bool listed = false;
  TField *field = BoundField(fieldName, listed);
  // An unknown name raises, while a listed field that is missing or not a blob leaves the target
  // untouched.
  if (!listed)
    throw EStringListError(QStringLiteral("List index out of bounds (-1)"));
  if (!field || !field->IsBlob())
    return;
  field->SaveToStream(target);
  // Saving leaves the position at the end; the caller reads from the start.
  target.SetPosition(0);
}

void TqlxDBDataset::CopyBlobTo(const QString &fieldName, TqlxWideStrings &target) {
  OpenIfNeeded();
  bool listed = false;
  TField *field = BoundField(fieldName, listed);
  if (!listed)
    throw EStringListError(QStringLiteral("List index out of bounds (-1)"));
  if (!field || !field->IsBlob())
    return;
  TMemoryStream stream;
  field->SaveToStream(stream);
  stream.SetPosition(0);
  // Wide memos hold UTF-16, which the byte-based list below would misread, so they are loaded
  // straight into the target.
  if (field->DataType() == ftWideMemo) {
    LoadUTF16Text(target, stream);
    return;
  }
  TStringList lines;
  // A memo's text is in its data set's code page, as the field reads it
  // (a packet made under another code page keeps its letters).
  if (field->DataType() == ftMemo || field->DataType() == ftFmtMemo)
    lines.SetText(field->AsString());
  else
    lines.LoadFromStream(stream);
  target.Assign(lines);
}
