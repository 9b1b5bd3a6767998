// The report document: construction and clearing, its published properties and
// binary lists, data-set lookups, the data page, and what the lower layers ask
// of the report (services, prepared pictures).
#include "report/document/report.h"

#include "platform/rtl/binary_property_stream.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/settings_store.h"
#include "platform/rtl/string_lists.h"
#include "platform/rtl/string_utils.h"
#include "report/components/class_kinds.h"
#include "report/components/collection_xml.h"
#include "report/data/data_set.h"
#include "report/data/global_data_sets.h"
#include "report/data/report_data_sets.h"
#include "report/data/report_options.h"
#include "report/data/variables.h"
#include "report/document/custom_designer.h"
#include "report/document/custom_engine.h"
#include "report/document/custom_preview.h"
#include "report/document/custom_preview_pages.h"
#include "report/document/expression_cache.h"
#include "report/document/field_reference.h"
#include "report/resources/progress_form.h"
#include "script/script.h"
#include "report/objects/printers.h"
#include "report/objects/report_page.h"
#include "report/objects/styles.h"
#include "report/resources/app_paths.h"
#include "report/resources/resources.h"
#include "report/text/draw_text.h"

#include <QDir>

// Builds and tears down the report object and answers lookups on the lists it owns. The
// constructor makes every list, option set and the script before calling Clear, which sets the
// template defaults through those members; the destructor detaches windows and frees objects while
// the members still live. DefineProperties streams the data sets, variables and styles that the
// data-set lookups and SetStyles work on. Notification keeps links to data sets and the preview
// from dangling when another component goes. Data sets, the preview and the picture store are
// borrowed pointers, so lookups may return null.
const QString TqlxReport::CurrentVersion = QStringLiteral("4.7.176");

namespace {

// A report is the root of its template. One inside a page would load the
// templates its ParentReport names, with their own nested reports, without end.
[[noreturn]] void RefuseParent(const TqlxComponent &parent) {
  throw EInvalidOperation(QStringLiteral("Cannot place a report inside %1: a report is the root of its template")
                              .arg(parent.Name().isEmpty() ? parent.ClassName() : parent.Name()));
}

// Runs inside the constructor's initializer for the base class, so a refused owner raises before
// any part of the report is built. An owner that is no report object is handed back unchanged.
TComponent *RootOwner(TComponent *owner) {
  if (const TqlxComponent *object = AsReportObject(owner))
    RefuseParent(*object);
  return owner;
}

} // namespace

const TClassInfo &TqlxReport::StaticClassInfo() {
  using T = TqlxReport;
  // Default and NoDefault qualify the property named just before them, so a new property must not
  // be put between the two. The defaults agree with the member initializers in the header
  // (OldStyleProgress false, ShowProgress and StoreInDFM true); change both together, since a
  // value equal to its default can be left out of a stream.
  static const TClassInfo info =
      TClassBuilder<T, TqlxComponent>("TqlxReport")
          .Property("Version", &T::Version, &T::SetVersion)
          .Property("ParentReport", &T::ParentReport, &T::SetParentReport)
          .Property("DataSet", &T::DataSet, &T::SetDataSet)
          .Property("DataSetName", &T::DataSetName, &T::SetDataSetName)
          .Property("DotMatrixReport", &T::DotMatrixReport, &T::SetDotMatrixReport)
          .NoDefault()
          .Property("EngineOptions", &T::GetEngineOptions, &T::SetEngineOptions)
          .Property("IniFile", &T::IniFile, &T::SetIniFile)
          .Property("OldStyleProgress", &T::OldStyleProgress, &T::SetOldStyleProgress)
          .Default(false)
          .Property("PreviewOptions", &T::PreviewOptions, &T::SetPreviewOptions)
          .Property("PrintOptions", &T::PrintOptions, &T::SetPrintOptions)
          .Property("ReportOptions", &T::ReportOptions, &T::SetReportOptions)
          .Property("ScriptLanguage", &T::ScriptLanguage, &T::SetScriptLanguage)
          .Property("ScriptText", &T::ScriptText, &T::SetScriptText)
          .Property("ShowProgress", &T::ShowProgress, &T::SetShowProgress)
          .Default(true)
          .Property("StoreInDFM", &T::StoreInDFM, &T::SetStoreInDFM)
          .Default(true)
          .Event("OnRunDialogs", "TqlxRunDialogsEvent", &T::OnRunDialogs, &T::SetOnRunDialogs)
          .Event("OnStartReport", "TqlxNotifyEvent", &T::OnStartReport, &T::SetOnStartReport)
          .Event("OnStopReport", "TqlxNotifyEvent", &T::OnStopReport, &T::SetOnStopReport)
          .Event("OnReportPrint", "TqlxNotifyEvent", &T::OnReportPrint, &T::SetOnReportPrint);
  return info;
}

TqlxReport::TqlxReport(TComponent *owner)
    : TqlxComponent(RootOwner(owner)), errors_(std::make_unique<TStringList>()),
      dataSets_(std::make_unique<TqlxReportDataSets>(this)),
      enabledDataSets_(std::make_unique<TqlxReportDataSets>(this)), variables_(std::make_unique<TqlxVariables>()),
      styles_(std::make_unique<TqlxStyles>(this)), drawText_(std::make_unique<TqlxDrawText>()), engineOptions_(std::make_unique<TqlxEngineOptions>()),
      previewOptions_(std::make_unique<TqlxPreviewOptions>()), printOptions_(std::make_unique<TqlxPrintOptions>()),
      reportOptions_(std::make_unique<TqlxReportOptions>(this)), scriptText_(std::make_unique<TStringList>()),
      iniFile_(QStringLiteral("\\Software\\Brennick")) {
  script_ = std::make_unique<TvnScript>(nullptr);
  // The cache takes a reference to the script, so the script has to exist first.
  expressionCache_ = std::make_unique<TqlxExpressionCache>(*script_);
  // A string list drops duplicates only while it is sorted, so the two settings belong together.
  // An error met on every page then takes one line, and the lines stand in sort order, not in the
  // order they were raised.
  errors_->SetSorted(true);
  errors_->SetDuplicates(dupIgnore);
  // Comes after the initializers, so the lists that Notification walks already exist.
  ListenToNotifications();
  script_->SetNationalIdentChars(true);
  script_->AddRTTI();
  CreateRunMachinery();
  // Last, because it dereferences the lists and option objects made above.
  Clear();
}

TqlxReport::~TqlxReport() {
  // Windows that outlive the report must not call it any more.
  if (previewForm_)
    previewForm_->ForgetReport();
  if (designer_)
    designer_->Setup(nullptr, designer_->EditingPreparedPage());
  SetPreview(nullptr);
  // The objects go while the report's own lists still exist.
  parentReport_.clear();
  // Qualified with the base class: this class's Clear would also reset the options, script text
  // and parent template, which is pointless here.
  TqlxComponent::Clear();
  // Destroying the owned components here, not in the base destructor, matters: by then the
  // data-set lists and other members that Notification uses would be gone.
  Destroying();
  DestroyComponents();
}

// Resets what belongs to the template. IniFile, the two progress flags, StoreInDFM, the file name
// and the host's callbacks are not touched here and keep their values.
void TqlxReport::Clear() {
  TqlxComponent::Clear();
  dataSets_->Clear();
  enabledDataSets_->Clear();
  variables_->Clear();
  styles_->Clear();
  engineOptions_->Clear();
  previewOptions_->Clear();
  printOptions_->Clear();
  reportOptions_->Clear();
  SetDataSet(nullptr);
  SetDataSetName(QString());
  dotMatrixReport_ = false;
  // Follows the base Clear, so the marks on inherited objects are still in place while that
  // decides what to keep.
  SetParentReport(QString());
  scriptLanguage_ = QStringLiteral("PascalScript");
  scriptText_->Clear();
  for (const char *line : {"begin", "", "end."})
    scriptText_->Add(QString::fromLatin1(line));
  // The order matters, as these names are also reached by index: "Date" is 0, "Page#" is 3 and
  // "CopyName#" is 8. Append new names at the end.
  systemVariables_ = {"Date", "Time", "Page", "Page#", "TotalPages", "TotalPages#", "Line", "Line#", "CopyName#"};
  onRunDialogs_.clear();
  onStartReport_.clear();
  onStopReport_.clear();
  onReportPrint_.clear();
}

void TqlxReport::SetParent(TqlxComponent *value) {
  // Null is accepted and does nothing, as a root has no parent to leave.
  if (value)
    RefuseParent(*value);
}

QString TqlxReport::ClassDescription() const { return qlxResources().Get("obReport"); }

void TqlxReport::DefineProperties(TFiler &filer) {
  TqlxComponent::DefineProperties(filer);
  // Positions are stored as whole numbers and only when not zero after truncation: 12.7 is written
  // as 12, while 0.6 becomes 0 and is left out.
  filer.DefineProperty(
      "Left", [this](TReader &reader) { SetLeft(reader.ReadInteger()); },
      [this](TWriter &writer) { writer.WriteInteger(Int64(Left())); }, Int64(Left()) != 0);
  filer.DefineProperty(
      "Top", [this](TReader &reader) { SetTop(reader.ReadInteger()); },
      [this](TWriter &writer) { writer.WriteInteger(Int64(Top())); }, Int64(Top()) != 0);
  // The lambdas below copy the list pointer, so they do not depend on this local array. The
  // closing true writes a list even when it is empty.
  const std::pair<const char *, TCollection *> lists[] = {
      {"Datasets", dataSets_.get()}, {"Variables", variables_.get()}, {"Style", styles_.get()}};
  for (const auto &[name, list] : lists)
    filer.DefineProperty(
        name, [this, list](TReader &reader) { ReadCollectionXML(list, reader, this); },
        [this, list](TWriter &writer) { WriteCollectionXML(list, writer, this); }, true);
}

// The data-set lists are walked from the end because Delete shifts later entries down: with three
// entries, deleting 1 moves 2 into its place, and 2 has already been checked.
void TqlxReport::Notification(TComponent *component, TOperation operation) {
  TqlxComponent::Notification(component, operation);
  if (operation != opRemove)
    return;
  dataSet_.Removed(component);
  if (component == preview_) {
    // The form is dropped with its preview, so neither pointer is used after the component is
    // gone.
    preview_ = nullptr;
    previewForm_ = nullptr;
  }
  // By pointer: an owned component is already partly destroyed when its owner
  // hears of it, so its class can no longer be asked.
  for (TqlxReportDataSets *list : {dataSets_.get(), enabledDataSets_.get()})
    for (int i = list->Count() - 1; i >= 0; --i)
      if (TqlxDataSet *dataSet = list->Items(i)->DataSet(); dataSet && static_cast<TComponent *>(dataSet) == component)
        list->Delete(i);
}

// --- Option and list setters ------------------------------------------------------------

void TqlxReport::SetEngineOptions(TqlxEngineOptions *value) { engineOptions_->Assign(value); }
void TqlxReport::SetPreviewOptions(TqlxPreviewOptions *value) { previewOptions_->Assign(value); }
void TqlxReport::SetPrintOptions(TqlxPrintOptions *value) { printOptions_->Assign(value); }
void TqlxReport::SetReportOptions(TqlxReportOptions *value) { reportOptions_->Assign(value); }
void TqlxReport::SetScriptText(TStringList *value) { scriptText_->Assign(value); }

// --- Data sets ------------------------------------------------------------------------------

TqlxDataSet *TqlxReport::GetDataset(const QString &alias) const {
  // Null means either that no entry has the alias or that the entry has no data set connected;
  // callers cannot tell which.
  TqlxDataSetItem *item = dataSets_->FindByName(alias);
  return item ? item->DataSet() : nullptr;
}

void TqlxReport::GetDataSetAndField(const QString &text, TqlxDataSet *&dataSet, QString &fieldName) const {
  dataSet = nullptr;
  fieldName.clear();
  const qsizetype at = DataFieldDot(text);
  if (at < 0)
    return;
  dataSet = GetDataset(text.left(at));
  // Skips the dot and opening quote and leaves out the closing quote. For Orders."Total" the
  // length is 14 and the dot is at 6, so 5 characters from position 8 give Total. The field name
  // is filled in even when the alias is unknown and dataSet stays null.
  fieldName = text.mid(at + 2, text.size() - at - 3);
}

QString TqlxReport::DataSetUserName(TqlxDataSet *dataSet) const {
  if (!dataSet)
    return QString();
  // Only data sets listed in this report show their own name; others get a message text, which is
  // for display and not a name to look up.
  if (dataSets_->FindByDataSet(dataSet))
    return dataSet->UserName();
  return qlxResources().Get("clDSNotIncl");
}

void TqlxReport::GetDataSetList(TStrings &list, bool skipUserDataSets) const {
  list.Clear();
  // Entries without a connected data set are skipped, so positions in list need not match those in
  // DataSets: if the second of three is unconnected, the third lands at index 1. The attached
  // objects are borrowed pointers.
  for (int i = 0; i < dataSets_->Count(); ++i) {
    TqlxDataSet *dataSet = dataSets_->Items(i)->DataSet();
    if (dataSet && !(skipUserDataSets && dynamic_cast<TqlxUserDataSet *>(dataSet)))
      list.AddObject(dataSet->UserName(), dataSet);
  }
}

void TqlxReport::GetEnabledDataSetList(TStrings &list) const {
  // With this option on, the report's own enabled list is not consulted at all.
  if (engineOptions_->AllDataSetsVisible()) {
    ListGlobalDataSets(list);
    return;
  }
  list.Clear();
  for (int i = 0; i < enabledDataSets_->Count(); ++i)
    if (TqlxDataSet *dataSet = enabledDataSets_->Items(i)->DataSet())
      list.AddObject(dataSet->UserName(), dataSet);
}

// --- Data page --------------------------------------------------------------------------------

void TqlxReport::EnsureDataPage() {
  for (TqlxComponent *object : AllObjects())
    if (dynamic_cast<TqlxDataPage *>(object))
      return;
  // Collected before anything is moved, so that changing parents does not disturb the walk over
  // the object tree.
  std::vector<TqlxComponent *> dialogComponents;
  for (TqlxComponent *object : AllObjects())
    if (qlx::IsKindOf(object, qlx::DialogComponentKind))
      dialogComponents.push_back(object);

  // Passing the report makes the page its child, which MoveChild below relies on.
  auto *dataPage = new TqlxDataPage(this);
  if (FindObject("Data"))
    dataPage->MakeUniqueName();
  else
    dataPage->SetName("Data");
  // The data page comes first: the other pages move behind it, in their order.
  MoveChild(dataPage, 0);
  // Lays the components out in one row that does not wrap, 64 apart: 60, 124, 188 and so on.
  double left = 60;
  for (TqlxComponent *object : dialogComponents) {
    object->SetParent(dataPage);
    object->SetTop(20);
    object->SetLeft(left);
    left += 64;
  }
}

// --- Services, hooks, pictures ------------------------------------------------------------------

bool TqlxReport::ThreadSafeMode() const { return engineOptions_->ThreadSafeMode(); }

TPersistent *TqlxReport::GetAncestor(const QString &name) {
  if (!parentCopy_)
    return nullptr;
  // The report's own name stands for the root of the parent copy, so it is checked before the
  // search among the copy's objects. Case is ignored. The result belongs to the copy and lasts
  // only as long as it does.
  if (SameText(name, Name()))
    return parentCopy_.get();
  return parentCopy_->FindObject(name);
}

void TqlxReport::CachePicture(TqlxPictureView *picture) {
  // The store is set only through SetPreparedPictures and is not owned, so a picture arriving
  // without one is an error and is not silently lost.
  if (!preparedPictures_)
    throw Exception("No prepared pages are being built to keep the picture");
  preparedPictures_->CachePicture(picture);
}

QString TqlxReport::ApplicationFolder() const {
  // The current path comes without a closing separator, so one is added and callers can append a
  // relative path directly: /work/forms becomes /work/forms/.
  if (ComponentState().Contains(csDesigning))
    return QDir::currentPath() + "/";
  return GetAppPath();
}

// Each call opens a new store owned by the caller, so a changed IniFile takes effect from the next
// call.
std::unique_ptr<TCustomIniFile> TqlxReport::OpenSettingsStore() const { return OpenSettings(iniFile_); }

void TqlxReport::SelectPrinter() {
  TqlxPrinters &printers = SharedPrinters();
  const int index = printers.IndexOf(printOptions_->Printer());
  // An unknown printer name gives a negative index and leaves the current printer selected.
  if (index >= 0)
    printers.SetPrinterIndex(index);
}

void TqlxReport::SetStyles(TqlxStyles *value) {
  if (!value) {
    styles_->Clear();
    return;
  }
  styles_->Assign(value);
  // Has to follow Assign, so that the copied styles are the ones applied. The null case above
  // returns without applying anything.
  styles_->Apply();
}
