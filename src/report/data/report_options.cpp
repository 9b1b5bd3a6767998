// The engine, preview, print and report option objects.
#include "report/data/report_options.h"

#include "platform/rtl/date_time.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/settings_store.h"
#include "report/components/component.h"
#include "report/components/report_services.h"
#include "report/data/model_globals.h"
#include "report/data/report_errors.h"
#include "report/data/report_hooks.h"
#include "report/data/stored_connections.h"
#include "report/resources/password_form.h"
#include "report/resources/resources.h"

// Publishes the properties of the engine, preview, print and report option objects and implements
// their copying and resetting. Assign takes values only from an object of its own kind, and Clear
// brings back starting values, in the engine and preview options for a few fields only. The report
// options do more: they ask for the template's password, remember the one accepted, and pass
// stored connection texts to the host when a connection name is set. Failures of the password
// check go through ReportErrorList and so follow the report's silent mode.
const TEnumInfo &GetEnumInfo(TqlxSilentMode) {
  static const TEnumInfo info("TqlxSilentMode", {"simMessageBoxes", "simSilent", "simReThrow"});
  return info;
}

const TEnumInfo &GetEnumInfo(TqlxPreviewButton) {
  // The names must stand in the order of the enum's values, because a name is tied to its value by
  // position alone. The argument of GetEnumInfo serves only to choose the overload, and the table
  // is built once, on the first call.
  static const TEnumInfo info("TqlxPreviewButton",
                              {"pbPrint", "pbLoad", "pbSave", "pbExport", "pbZoom", "pbFind", "pbOutline",
                               "pbPageSetup", "pbTools", "pbEdit", "pbNavigator", "pbExportQuick", "pbNoClose",
                               "pbNoFullScreen", "pbNoEmail"},
                              "TqlxPreviewButtons");
  return info;
}

const TEnumInfo &GetEnumInfo(TqlxZoomMode) {
  static const TEnumInfo info("TqlxZoomMode", {"zmDefault", "zmWholePage", "zmPageWidth", "zmManyPages"});
  return info;
}

const TEnumInfo &GetEnumInfo(TqlxPrintMode) {
  static const TEnumInfo info("TqlxPrintMode", {"pmDefault", "pmSplit", "pmJoin", "pmScale"});
  return info;
}

const TEnumInfo &GetEnumInfo(TqlxPrintPages) {
  static const TEnumInfo info("TqlxPrintPages", {"ppAll", "ppOdd", "ppEven"});
  return info;
}

TqlxPreviewButtons DefaultPreviewButtons() {
  // Sets one bit for each button up to and including pbExportQuick. That one is number 11 in the
  // list of names, so the mask is (1 << 12) - 1 = 4095, bits 0 to 11; pbNoClose, pbNoFullScreen
  // and pbNoEmail, bits 12 to 14, stay off. A button inserted before pbExportQuick would be on by
  // default, one added after it off.
  return TqlxPreviewButtons::FromMask((1u << (pbExportQuick + 1)) - 1);
}

// --- TqlxEngineOptions ---------------------------------------------------------

const TClassInfo &TqlxEngineOptions::StaticClassInfo() {
  using T = TqlxEngineOptions;
  // Default belongs to the Property line just before it, so a new property must not be put between
  // the two. TempDir states no default.
  static const TClassInfo info = TClassBuilder<T, TPersistent>("TqlxEngineOptions")
                                     .Property("ConvertNulls", &T::ConvertNulls, &T::SetConvertNulls)
                                     .Default(true)
                                     .Property("DoublePass", &T::DoublePass, &T::SetDoublePass)
                                     .Default(false)
                                     .Property("MaxMemSize", &T::MaxMemSize, &T::SetMaxMemSize)
                                     .Default(10)
                                     .Property("PrintIfEmpty", &T::PrintIfEmpty, &T::SetPrintIfEmpty)
                                     .Default(true)
                                     .Property("SilentMode", &T::SilentMode, &T::SetSilentMode)
                                     .Default(false)
                                     .Property("NewSilentMode", &T::NewSilentMode, &T::SetNewSilentMode)
                                     .Default(simMessageBoxes)
                                     .Property("TempDir", &T::TempDir, &T::SetTempDir)
                                     .Property("UseFileCache", &T::UseFileCache, &T::SetUseFileCache)
                                     .Default(false);
  return info;
}

void TqlxEngineOptions::Assign(TPersistent *source) {
  auto *other = dynamic_cast<TqlxEngineOptions *>(source);
  // A source of another class, or nullptr, changes nothing and raises nothing; the other three
  // Assign methods here do the same.
  if (!other)
    return;
  convertNulls_ = other->convertNulls_;
  doublePass_ = other->doublePass_;
  maxMemSize_ = other->maxMemSize_;
  printIfEmpty_ = other->printIfEmpty_;
  newSilentMode_ = other->newSilentMode_;
  tempDir_ = other->tempDir_;
  useFileCache_ = other->useFileCache_;
}

void TqlxEngineOptions::Clear() {
  // Resets only these two. The memory limit, silent mode, temporary directory, file cache and
  // PrintIfEmpty keep their values through a Clear. Both values repeat the defaults in the
  // property table and have to change together with them.
  convertNulls_ = true;
  doublePass_ = false;
}

// --- TqlxPreviewOptions --------------------------------------------------------

const TClassInfo &TqlxPreviewOptions::StaticClassInfo() {
  using T = TqlxPreviewOptions;
  static const TClassInfo info =
      TClassBuilder<T, TPersistent>("TqlxPreviewOptions")
          .Property("AllowEdit", &T::AllowEdit, &T::SetAllowEdit)
          .Default(true)
          .Property("Buttons", &T::Buttons, &T::SetButtons)
          .Property("DoubleBuffered", &T::DoubleBuffered, &T::SetDoubleBuffered)
          .Default(true)
          .Property("Maximized", &T::Maximized, &T::SetMaximized)
          .Default(true)
          .Property("MDIChild", &T::MDIChild, &T::SetMDIChild)
          .Default(false)
          .Property("Modal", &T::Modal, &T::SetModal)
          .Default(true)
          .Property("OutlineExpand", &T::OutlineExpand, &T::SetOutlineExpand)
          .Default(true)
          .Property("OutlineVisible", &T::OutlineVisible, &T::SetOutlineVisible)
          .Default(false)
          .Property("OutlineWidth", &T::OutlineWidth, &T::SetOutlineWidth)
          .Default(120)
          .Property("PagesInCache", &T::PagesInCache, &T::SetPagesInCache)
          .Default(50)
          .Property("ThumbnailVisible", &T::ThumbnailVisible, &T::SetThumbnailVisible)
          .Default(false)
          .Property("ShowCaptions", &T::ShowCaptions, &T::SetShowCaptions)
          .Default(false)
          .Property("Zoom", &T::Zoom, &T::SetZoom)
          .Property("ZoomMode", &T::ZoomMode, &T::SetZoomMode)
          .Default(zmDefault)
          .Property("PictureCacheInFile", &T::PictureCacheInFile, &T::SetPictureCacheInFile)
          .Default(false);
  return info;
}

void TqlxPreviewOptions::Assign(TPersistent *source) {
  auto *other = dynamic_cast<TqlxPreviewOptions *>(source);
  if (!other)
    return;
  allowEdit_ = other->allowEdit_;
  buttons_ = other->buttons_;
  doubleBuffered_ = other->doubleBuffered_;
  maximized_ = other->maximized_;
  mdiChild_ = other->mdiChild_;
  modal_ = other->modal_;
  outlineExpand_ = other->outlineExpand_;
  outlineVisible_ = other->outlineVisible_;
  outlineWidth_ = other->outlineWidth_;
  pagesInCache_ = other->pagesInCache_;
  thumbnailVisible_ = other->thumbnailVisible_;
  showCaptions_ = other->showCaptions_;
  zoom_ = other->zoom_;
  zoomMode_ = other->zoomMode_;
  pictureCacheInFile_ = other->pictureCacheInFile_;
  // Copied although it is not in the property table: it travels from object to object by Assign,
  // not as a published property.
  rtlPreview_ = other->rtlPreview_;
}

void TqlxPreviewOptions::Clear() {
  // Only the outline, page cache and thumbnail settings go back to their defaults. Buttons, zoom,
  // window state and the rest stay as they were set.
  outlineExpand_ = true;
  outlineVisible_ = false;
  outlineWidth_ = 120;
  pagesInCache_ = 50;
  thumbnailVisible_ = false;
}

// --- TqlxPrintOptions ----------------------------------------------------------

const TClassInfo &TqlxPrintOptions::StaticClassInfo() {
  using T = TqlxPrintOptions;
  static const TClassInfo info = TClassBuilder<T, TPersistent>("TqlxPrintOptions")
                                     .Property("Copies", &T::Copies, &T::SetCopies)
                                     .Default(1)
                                     .Property("Collate", &T::Collate, &T::SetCollate)
                                     .Default(true)
                                     .Property("PageNumbers", &T::PageNumbers, &T::SetPageNumbers)
                                     .Property("Printer", &T::Printer, &T::SetPrinter)
                                     .Property("PrintMode", &T::PrintMode, &T::SetPrintMode)
                                     .Default(pmDefault)
                                     .Property("PrintOnSheet", &T::PrintOnSheet, &T::SetPrintOnSheet)
                                     .Default(0)
                                     .Property("PrintPages", &T::PrintPages, &T::SetPrintPages)
                                     .Default(ppAll)
                                     .Property("Reverse", &T::Reverse, &T::SetReverse)
                                     .Default(false)
                                     .Property("ShowDialog", &T::ShowDialog, &T::SetShowDialog)
                                     .Default(true)
                                     .Property("SwapPageSize", &T::SwapPageSize, &T::SetSwapPageSize)
                                     .Default(false);
  return info;
}

// The starting values come from Clear, so a new object and a cleared one agree on them. As Clear
// asks the resources for a text, they are needed as soon as print options are created.
TqlxPrintOptions::TqlxPrintOptions() { Clear(); }

void TqlxPrintOptions::Assign(TPersistent *source) {
  auto *other = dynamic_cast<TqlxPrintOptions *>(source);
  if (!other)
    return;
  copies_ = other->copies_;
  collate_ = other->collate_;
  pageNumbers_ = other->pageNumbers_;
  printer_ = other->printer_;
  printMode_ = other->printMode_;
  printOnSheet_ = other->printOnSheet_;
  printPages_ = other->printPages_;
  reverse_ = other->reverse_;
  showDialog_ = other->showDialog_;
}

void TqlxPrintOptions::Clear() {
  copies_ = 1;
  collate_ = true;
  pageNumbers_.clear();
  // Holds the text the resources give at this moment, not the key, so a later change of the
  // resources does not reach a printer name already set.
  printer_ = qlxResources().Get("prDefault");
  printMode_ = pmDefault;
  printOnSheet_ = 0;
  printPages_ = ppAll;
  reverse_ = false;
  showDialog_ = true;
}

// --- TqlxReportOptions ---------------------------------------------------------

const TClassInfo &TqlxReportOptions::StaticClassInfo() {
  using T = TqlxReportOptions;
  // TypeName, like Default, applies to the Property line before it; it publishes CreateDate and
  // LastChange as TDateTime.
  static const TClassInfo info = TClassBuilder<T, TPersistent>("TqlxReportOptions")
                                     .Property("Author", &T::Author, &T::SetAuthor)
                                     .Property("Compressed", &T::Compressed, &T::SetCompressed)
                                     .Default(false)
                                     .Property("ConnectionName", &T::ConnectionName, &T::SetConnectionName)
                                     .Property("CreateDate", &T::CreateDate, &T::SetCreateDate)
                                     .TypeName("TDateTime")
                                     .Property("Description", &T::Description, &T::SetDescription)
                                     .Property("InitString", &T::InitString, &T::SetInitString)
                                     .Property("Name", &T::Name, &T::SetName)
                                     .Property("LastChange", &T::LastChange, &T::SetLastChange)
                                     .TypeName("TDateTime")
                                     .Property("Password", &T::Password, &T::SetPassword)
                                     .Property("Picture", &T::Picture, &T::SetPicture)
                                     .Property("VersionBuild", &T::VersionBuild, &T::SetVersionBuild)
                                     .Property("VersionMajor", &T::VersionMajor, &T::SetVersionMajor)
                                     .Property("VersionMinor", &T::VersionMinor, &T::SetVersionMinor)
                                     .Property("VersionRelease", &T::VersionRelease, &T::SetVersionRelease);
  return info;
}

TqlxReportOptions::TqlxReportOptions(TqlxComponent *report)
    : report_(report), description_(std::make_unique<TStringList>()), picture_(std::make_unique<TPicture>()) {
  // One call of Now() serves both dates, so a new report has exactly equal creation and change
  // times; two calls could differ.
  createDate_ = lastChange_ = Now();
}

TqlxReportOptions::~TqlxReportOptions() = default;

void TqlxReportOptions::Assign(TPersistent *source) {
  auto *other = dynamic_cast<TqlxReportOptions *>(source);
  if (!other)
    return;
  author_ = other->author_;
  compressed_ = other->compressed_;
  connectionName_ = other->connectionName_;
  createDate_ = other->createDate_;
  // Copies the lines into this object's own list, as the picture is copied below; each object
  // stays the sole owner of its two helpers. The report pointer is not taken over.
  description_->Assign(other->description_.get());
  initString_ = other->initString_;
  name_ = other->name_;
  lastChange_ = other->lastChange_;
  // The accepted password is not copied along: unless this object has already accepted the same
  // password, its next CheckPassword asks for it.
  password_ = other->password_;
  picture_->Assign(other->picture_.get());
  versionBuild_ = other->versionBuild_;
  versionMajor_ = other->versionMajor_;
  versionMinor_ = other->versionMinor_;
  versionRelease_ = other->versionRelease_;
}

void TqlxReportOptions::Clear() {
  author_.clear();
  compressed_ = false;
  // Clearing counts as starting a new report, so both dates become the current time, again from a
  // single call.
  createDate_ = lastChange_ = Now();
  description_->Clear();
  picture_->Assign(nullptr);
  versionBuild_.clear();
  versionMajor_.clear();
  versionMinor_.clear();
  versionRelease_.clear();
  // Written straight to the field, as in Assign, so that OnApplyConnection is not called; only
  // SetConnectionName calls it.
  connectionName_.clear();
  initString_.clear();
  name_.clear();
  password_.clear();
  // Forgets the accepted password too, so that a protected template loaded after a Clear asks
  // again even if its password is the same.
  acceptedPassword_.clear();
}

bool TqlxReportOptions::CheckPassword() {
  // No question is asked when there is no password or when this very one was accepted before.
  // After "abc" was typed correctly, further checks pass silently; once the password becomes
  // "abd", the dialog appears again.
  if (password_.isEmpty() || password_ == acceptedPassword_)
    return true;
  QString typed;
  // A cancelled dialog and a wrong entry end the same way. The comparison is exact, upper and
  // lower case included.
  if (TqlxPasswordForm().ShowModal(typed) && typed == password_) {
    acceptedPassword_ = typed;
    return true;
  }
  // The message must be in the list before ReportErrorList runs, because that builds its text from
  // the list. Without the services interface only the heading is reported.
  if (auto *services = dynamic_cast<IqlxReportServices *>(report_))
    services->Errors().Add(qlxResources().Get("Invalid password"));
  // With simReThrow this call throws, so the caller gets an exception instead of false.
  ReportErrorList(report_);
  return false;
}

void TqlxReportOptions::SetConnectionName(const QString &value) {
  // Stored before any check, so the name is kept even when no report, no host callback or no
  // matching connection exists.
  connectionName_ = value;
  IqlxReportHooks *hooks = ReportHooks(report_);
  if (value.isEmpty() || !hooks || !hooks->OnApplyConnection())
    return;
  // The plain key and its "FIB" twin in their order, each in the machine's
  // store and then the user's: what the user keeps applies last.
  for (const QString &suffix : {QString(), QStringLiteral("FIB")})
    for (TqlxConnectionScope scope : {TqlxConnectionScope::System, TqlxConnectionScope::User}) {
      // Each store with a text for the name leads to its own call of the host's callback, so one
      // name can cause up to four. If the machine's plain key gives X and the user's gives Y, the
      // host is called with X, then Y, and is left with Y unless a "FIB" key adds more.
      TqlxConnectionStore store = OpenConnectionStore(scope, suffix);
      // A store without a registry object ends the whole search, not just this round; connection
      // texts already passed to the host stand.
      if (!store.Registry)
        return;
      // New in each round, so that a text found in one store cannot be applied again for the next.
      QString text;
      // Covers the reading alone: an exception from the host's callback, or from opening the
      // store, goes on to whoever set the name.
      try {
        // With an empty string as the fallback, a missing name and an empty entry look alike, and
        // neither calls the host.
        text = store.Registry->ReadString(store.Section, value, QString());
      } catch (const Exception &) {
        continue; // an unreadable machine store has nothing to give
      }
      if (!text.isEmpty())
        hooks->OnApplyConnection()(text);
    }
}
