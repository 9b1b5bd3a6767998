// The four option objects a report carries: how the engine builds, how the
// preview looks, how printing is set up, and the template's own information
// with its password check and connection-name lookup.
#pragma once

#include "platform/graphics/picture.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/sets.h"
#include "platform/rtl/string_lists.h"
#include "platform/rtl/types.h"

#include <QString>
#include <memory>

class TqlxComponent;

// How HandleReportError reports: a message box, nothing, or an exception.
enum TqlxSilentMode { simMessageBoxes, simSilent, simReThrow };
enum TqlxPreviewButton {
  pbPrint,
  pbLoad,
  pbSave,
  pbExport,
  pbZoom,
  pbFind,
  pbOutline,
  pbPageSetup,
  pbTools,
  pbEdit,
  pbNavigator,
  pbExportQuick,
  pbNoClose,
  pbNoFullScreen,
  pbNoEmail
};
using TqlxPreviewButtons = TSet<TqlxPreviewButton>;
enum TqlxZoomMode { zmDefault, zmWholePage, zmPageWidth, zmManyPages };
enum TqlxPrintMode { pmDefault, pmSplit, pmJoin, pmScale };
enum TqlxPrintPages { ppAll, ppOdd, ppEven };

const TEnumInfo &GetEnumInfo(TqlxSilentMode);
const TEnumInfo &GetEnumInfo(TqlxPreviewButton);
const TEnumInfo &GetEnumInfo(TqlxZoomMode);
const TEnumInfo &GetEnumInfo(TqlxPrintMode);
const TEnumInfo &GetEnumInfo(TqlxPrintPages);

// The buttons a new preview shows: pbPrint .. pbExportQuick (bits 4095).
TqlxPreviewButtons DefaultPreviewButtons();

class TqlxEngineOptions : public TPersistent {
  QLX_CLASS_INFO(TqlxEngineOptions)
public:
  TqlxEngineOptions() = default;
  // From engine options: everything published but SilentMode's twin; the
  // public flags stay.
  void Assign(TPersistent *source) override;
  // What a report's Clear resets.
  void Clear();

  bool ConvertNulls() const { return convertNulls_; }
  void SetConvertNulls(bool value) { convertNulls_ = value; }
  bool DoublePass() const { return doublePass_; }
  void SetDoublePass(bool value) { doublePass_ = value; }
  int MaxMemSize() const { return maxMemSize_; }
  void SetMaxMemSize(int value) { maxMemSize_ = value; }
  bool PrintIfEmpty() const { return printIfEmpty_; }
  void SetPrintIfEmpty(bool value) { printIfEmpty_ = value; }
  // True exactly for simSilent; writing chooses simSilent or simMessageBoxes.
  bool SilentMode() const { return newSilentMode_ == simSilent; }
  void SetSilentMode(bool value) { newSilentMode_ = value ? simSilent : simMessageBoxes; }
  TqlxSilentMode NewSilentMode() const { return newSilentMode_; }
  void SetNewSilentMode(TqlxSilentMode value) { newSilentMode_ = value; }
  const QString &TempDir() const { return tempDir_; }
  void SetTempDir(const QString &value) { tempDir_ = value; }
  bool UseFileCache() const { return useFileCache_; }
  void SetUseFileCache(bool value) { useFileCache_ = value; }

  // Public, never stored.
  bool DestroyForms() const { return destroyForms_; }
  void SetDestroyForms(bool value) { destroyForms_ = value; }
  bool ThreadSafeMode() const { return threadSafeMode_; }
  void SetThreadSafeMode(bool value) { threadSafeMode_ = value; }
  bool AllDataSetsVisible() const { return allDataSetsVisible_; }
  void SetAllDataSetsVisible(bool value) { allDataSetsVisible_ = value; }

private:
  bool convertNulls_ = true;
  bool doublePass_ = false;
  int maxMemSize_ = 10;
  bool printIfEmpty_ = true;
  TqlxSilentMode newSilentMode_ = simMessageBoxes;
  QString tempDir_;
  bool useFileCache_ = false;
  bool destroyForms_ = true;
  bool threadSafeMode_ = false;
  bool allDataSetsVisible_ = true;
};

class TqlxPreviewOptions : public TPersistent {
  QLX_CLASS_INFO(TqlxPreviewOptions)
public:
  TqlxPreviewOptions() = default;
  void Assign(TPersistent *source) override;
  // What a report's Clear resets: the outline, the page cache and the thumbnails.
  void Clear();

  bool AllowEdit() const { return allowEdit_; }
  void SetAllowEdit(bool value) { allowEdit_ = value; }
  TqlxPreviewButtons Buttons() const { return buttons_; }
  void SetButtons(TqlxPreviewButtons value) { buttons_ = value; }
  bool DoubleBuffered() const { return doubleBuffered_; }
  void SetDoubleBuffered(bool value) { doubleBuffered_ = value; }
  bool Maximized() const { return maximized_; }
  void SetMaximized(bool value) { maximized_ = value; }
  bool MDIChild() const { return mdiChild_; }
  void SetMDIChild(bool value) { mdiChild_ = value; }
  bool Modal() const { return modal_; }
  void SetModal(bool value) { modal_ = value; }
  bool OutlineExpand() const { return outlineExpand_; }
  void SetOutlineExpand(bool value) { outlineExpand_ = value; }
  bool OutlineVisible() const { return outlineVisible_; }
  void SetOutlineVisible(bool value) { outlineVisible_ = value; }
  int OutlineWidth() const { return outlineWidth_; }
  void SetOutlineWidth(int value) { outlineWidth_ = value; }
  int PagesInCache() const { return pagesInCache_; }
  void SetPagesInCache(int value) { pagesInCache_ = value; }
  bool ThumbnailVisible() const { return thumbnailVisible_; }
  void SetThumbnailVisible(bool value) { thumbnailVisible_ = value; }
  bool ShowCaptions() const { return showCaptions_; }
  void SetShowCaptions(bool value) { showCaptions_ = value; }
  double Zoom() const { return zoom_; }
  void SetZoom(double value) { zoom_ = value; }
  TqlxZoomMode ZoomMode() const { return zoomMode_; }
  void SetZoomMode(TqlxZoomMode value) { zoomMode_ = value; }
  bool PictureCacheInFile() const { return pictureCacheInFile_; }
  void SetPictureCacheInFile(bool value) { pictureCacheInFile_ = value; }
  // Right-to-left preview; public only.
  bool RTLPreview() const { return rtlPreview_; }
  void SetRTLPreview(bool value) { rtlPreview_ = value; }

private:
  bool allowEdit_ = true;
  TqlxPreviewButtons buttons_ = DefaultPreviewButtons();
  bool doubleBuffered_ = true;
  bool maximized_ = true;
  bool mdiChild_ = false;
  bool modal_ = true;
  bool outlineExpand_ = true;
  bool outlineVisible_ = false;
  int outlineWidth_ = 120;
  int pagesInCache_ = 50;
  bool thumbnailVisible_ = false;
  bool showCaptions_ = false;
  double zoom_ = 1;
  TqlxZoomMode zoomMode_ = zmDefault;
  bool pictureCacheInFile_ = false;
  bool rtlPreview_ = false;
};

// What Printer holds for the system's default printer, the same in every language.
inline constexpr const char *kDefaultPrinterName = "Default";

class TqlxPrintOptions : public TPersistent {
  QLX_CLASS_INFO(TqlxPrintOptions)
public:
  TqlxPrintOptions();
  // Everything but SwapPageSize, which belongs to the target's page set-up.
  void Assign(TPersistent *source) override;
  // Every property back to its initial value, except SwapPageSize.
  void Clear();

  int Copies() const { return copies_; }
  void SetCopies(int value) { copies_ = value; }
  bool Collate() const { return collate_; }
  void SetCollate(bool value) { collate_ = value; }
  const QString &PageNumbers() const { return pageNumbers_; }
  void SetPageNumbers(const QString &value) { pageNumbers_ = value; }
  const QString &Printer() const { return printer_; }
  void SetPrinter(const QString &value) { printer_ = value; }
  TqlxPrintMode PrintMode() const { return printMode_; }
  void SetPrintMode(TqlxPrintMode value) { printMode_ = value; }
  int PrintOnSheet() const { return printOnSheet_; }
  void SetPrintOnSheet(int value) { printOnSheet_ = value; }
  TqlxPrintPages PrintPages() const { return printPages_; }
  void SetPrintPages(TqlxPrintPages value) { printPages_ = value; }
  bool Reverse() const { return reverse_; }
  void SetReverse(bool value) { reverse_ = value; }
  bool ShowDialog() const { return showDialog_; }
  void SetShowDialog(bool value) { showDialog_ = value; }
  bool SwapPageSize() const { return swapPageSize_; }
  void SetSwapPageSize(bool value) { swapPageSize_ = value; }

private:
  int copies_ = 1;
  bool collate_ = true;
  QString pageNumbers_;
  QString printer_;
  TqlxPrintMode printMode_ = pmDefault;
  int printOnSheet_ = 0;
  TqlxPrintPages printPages_ = ppAll;
  bool reverse_ = false;
  bool showDialog_ = true;
  bool swapPageSize_ = false;
};

class TqlxReportOptions : public TPersistent {
  QLX_CLASS_INFO(TqlxReportOptions)
public:
  // report: the report these options belong to (its error list, its
  // connection callback); nullptr for free-standing options.
  explicit TqlxReportOptions(TqlxComponent *report = nullptr);
  ~TqlxReportOptions() override;

  // Every published property; the description and the picture by content.
  void Assign(TPersistent *source) override;
  // Empties everything, forgets the accepted password and dates the
  // options now.
  void Clear();
  // True without a password or with the one accepted last; otherwise asks for
  // it. A wrong or cancelled entry adds "Invalid password" to the report's
  // errors, reports them and answers false.
  bool CheckPassword();

  TqlxComponent *Report() const { return report_; }
  const QString &Author() const { return author_; }
  void SetAuthor(const QString &value) { author_ = value; }
  bool Compressed() const { return compressed_; }
  void SetCompressed(bool value) { compressed_ = value; }
  const QString &ConnectionName() const { return connectionName_; }
  // Stores the name; a non-empty name is looked up among the stored
  // connections and each text found is handed to the report's connection
  // callback.
  void SetConnectionName(const QString &value);
  TDateTime CreateDate() const { return createDate_; }
  void SetCreateDate(TDateTime value) { createDate_ = value; }
  TStringList *Description() const { return description_.get(); }
  void SetDescription(TStringList *value) { description_->Assign(value); }
  const QString &InitString() const { return initString_; }
  void SetInitString(const QString &value) { initString_ = value; }
  const QString &Name() const { return name_; }
  void SetName(const QString &value) { name_ = value; }
  TDateTime LastChange() const { return lastChange_; }
  void SetLastChange(TDateTime value) { lastChange_ = value; }
  const QString &Password() const { return password_; }
  void SetPassword(const QString &value) { password_ = value; }
  TPicture *Picture() const { return picture_.get(); }
  void SetPicture(TPicture *value) { picture_->Assign(value); }
  const QString &VersionBuild() const { return versionBuild_; }
  void SetVersionBuild(const QString &value) { versionBuild_ = value; }
  const QString &VersionMajor() const { return versionMajor_; }
  void SetVersionMajor(const QString &value) { versionMajor_ = value; }
  const QString &VersionMinor() const { return versionMinor_; }
  void SetVersionMinor(const QString &value) { versionMinor_ = value; }
  const QString &VersionRelease() const { return versionRelease_; }
  void SetVersionRelease(const QString &value) { versionRelease_ = value; }
  // The password the user last typed correctly; never stored.
  const QString &AcceptedPassword() const { return acceptedPassword_; }

private:
  TqlxComponent *report_;
  QString author_;
  bool compressed_ = false;
  QString connectionName_;
  TDateTime createDate_ = 0;
  std::unique_ptr<TStringList> description_;
  QString initString_;
  QString name_;
  TDateTime lastChange_ = 0;
  QString password_;
  std::unique_ptr<TPicture> picture_;
  QString versionBuild_, versionMajor_, versionMinor_, versionRelease_;
  QString acceptedPassword_;
};
