/*
 * Exports a prepared report to PDF by collecting options, feeding pages to a TqlxPDFFile and
 * saving it at the end. BeginExport checks the target and the passwords, then creates the document
 * in file_. Pages arrive either through BeginPage and ExportView or ready made through
 * AddPageWrittenAside, and page_ remembers the latest one. EndExport takes the document out of
 * file_ and writes it to disk. The page methods do nothing without a document, so calls outside a
 * running export have no effect.
 */
#include "export/pdf/pdf_export.h"

#include "export/page_range_choice.h"
#include "export/pdf/pdf_file.h"
#include "export/pdf/pdf_page.h"
#include "export/pdf/pdf_page_writer.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/temp_files.h"
#include "report/data/report_errors.h"
#include "report/data/report_options.h"
#include "report/document/custom_preview_pages.h"
#include "report/document/report.h"
#include "report/objects/report_page.h"
#include "report/objects/view.h"
#include "report/resources/resources.h"
#include "report/text/text_splitting.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
// One hook serves all filters, without a lock. While it is null, ShowSettingsDialog answers as if
// the user had cancelled.
TqlxPDFExportDialogHook dialogHook = nullptr;
// Reports longer than this keep their page content in a cache file.
constexpr int MemoryCachePages = 200;
} // namespace

TqlxPDFExportDialogHook PdfExportDialogHook() { return dialogHook; }
void SetPdfExportDialogHook(TqlxPDFExportDialogHook hook) { dialogHook = hook; }

const TClassInfo &TqlxPDFExport::StaticClassInfo() {
  using T = TqlxPDFExport;
  // Built once, on the first call. Default and TypeName apply to the property named just before
  // them, so a new property must not be put between the two. The defaults given here repeat the
  // initial values of the fields in the class and have to change together with them.
  static const TClassInfo info = TClassBuilder<T, TqlxCustomExportFilter>("TqlxPDFExport")
                                     .Property("Compressed", &T::Compressed, &T::SetCompressed)
                                     .Default(true)
                                     .Property("EmbeddedFonts", &T::EmbeddedFonts, &T::SetEmbeddedFonts)
                                     .Default(false)
                                     .Property("OpenAfterExport", &T::OpenAfterExport, &T::SetOpenAfterExport)
                                     .Default(false)
                                     .Property("PrintOptimized", &T::PrintOptimized, &T::SetPrintOptimized)
                                     .Property("Outline", &T::Outline, &T::SetOutline)
                                     .Property("Background", &T::Background, &T::SetBackground)
                                     .Property("HTMLTags", &T::HTMLTags, &T::SetHTMLTags)
                                     .Property("Title", &T::Title, &T::SetTitle)
                                     .Property("Author", &T::Author, &T::SetAuthor)
                                     .Property("Subject", &T::Subject, &T::SetSubject)
                                     .Property("Keywords", &T::Keywords, &T::SetKeywords)
                                     .Property("Creator", &T::Creator, &T::SetCreator)
                                     .Property("Producer", &T::Producer, &T::SetProducer)
                                     .Property("UserPassword", &T::UserPassword, &T::SetUserPassword)
                                     .Property("OwnerPassword", &T::OwnerPassword, &T::SetOwnerPassword)
                                     .Property("ProtectionFlags", &T::ProtectionFlags, &T::SetProtectionFlags)
                                     .TypeName("TqlxPDFEncBits")
                                     .Property("HideToolbar", &T::HideToolbar, &T::SetHideToolbar)
                                     .Property("HideMenubar", &T::HideMenubar, &T::SetHideMenubar)
                                     .Property("HideWindowUI", &T::HideWindowUI, &T::SetHideWindowUI)
                                     .Property("FitWindow", &T::FitWindow, &T::SetFitWindow)
                                     .Property("CenterWindow", &T::CenterWindow, &T::SetCenterWindow)
                                     .Property("PrintScaling", &T::PrintScaling, &T::SetPrintScaling);
  return info;
}

TqlxPDFExport::TqlxPDFExport(TComponent *owner) : TqlxCustomExportFilter(owner) { Init(); }

TqlxPDFExport::TqlxPDFExport(Unregistered tag) : TqlxCustomExportFilter(tag) { Init(); }

TqlxPDFExport::~TqlxPDFExport() = default;

// Both constructors come through here, so a filter made without an owner starts with the same
// texts. The application name is read once, at this moment; a name set later does not reach
// creator_.
void TqlxPDFExport::Init() {
  author_ = QStringLiteral("Quillax");
  subject_ = QStringLiteral("Quillax PDF export");
  creator_ = QCoreApplication::applicationName();
  FileFilterText = qlxResources().ResourceText(8707);
  DefaultExt = qlxResources().ResourceText(8708);
}

QString TqlxPDFExport::FilterDescription() const { return qlxResources().Get(QStringLiteral("PDFexport")); }

int TqlxPDFExport::ShowSettingsDialog() {
  TqlxReport *report = Report();
  // A title that is already set wins over the report's name, whereas outline_ is overwritten on
  // each call. Both are set before the dialog runs, so that it can show them, and they stay
  // changed when the user cancels.
  if (title_.isEmpty() && report)
    title_ = report->ReportOptions()->Name();
  outline_ = report ? report->PreviewOptions()->OutlineVisible() : true;
  if (!dialogHook || dialogHook(*this) != IDOK)
    return IDCANCEL;
  return AskExportFileName(*this, FileFilterText, DefaultExt);
}

bool TqlxPDFExport::BeginExport() {
  // A missing file name ends the export without an error message.
  if (FileName().isEmpty())
    return false;
  // Only a bare name is moved into the default folder: "a.pdf" with "/out" becomes "/out/a.pdf",
  // while "sub/a.pdf" stays as it is. The joined name is stored in the filter, so the checks and
  // the save that follow see the same path.
  if (!DefaultPath().isEmpty() && QFileInfo(FileName()).fileName() == FileName())
    SetFileName(DefaultPath() + "/" + FileName());
  // Said before the pages are made: the folder chosen is never made for the
  // file, and a folder or read-only file of its name is not replaced.
  try {
    RequireWritableTarget(FileName());
  } catch (const Exception &error) {
    // Without a report this throws instead of returning, so a caller can meet an exception here as
    // well as false.
    ReportError(error.Message());
    return false;
  }
  // Written as "?", such a character would lock the document against the
  // password as typed.
  for (const auto &[password, which] : {std::pair(&ownerPassword_, "owner"), std::pair(&userPassword_, "user")})
    if (const QString outsider = PdfPasswordOutsider(*password); !outsider.isEmpty()) {
      ReportError(QStringLiteral("The %1 password holds \"%2\", which a PDF password cannot hold: "
                                 "use Latin letters, digits and signs")
                      .arg(QLatin1String(which), outsider));
      return false;
    }

  // The report and its prepared pages may both be absent; the count is then 0 and the document
  // stays in memory.
  TqlxCustomPreviewPages *prepared = Report() ? Report()->PreviewPages() : nullptr;
  const int pageCount = prepared ? prepared->PageCount() : 0;
  const QString tempDir = Report() ? Report()->EngineOptions().TempDir() : QString();
  // The limit itself still fits in memory: 200 pages use no cache file, 201 do, provided
  // UseFileCache allows it. The document is created only after the checks above, so a refused
  // export never reaches this point.
  file_ = std::make_unique<TqlxPDFFile>(UseFileCache() && pageCount > MemoryCachePages, tempDir);
  page_ = nullptr;
  TqlxPDFFile &file = *file_;
  // The options are copied into the document now, so changing one of these properties during the
  // export has no effect on it. The title is the exception, as EndExport reads it just before
  // saving.
  file.Compressed = compressed_;
  file.EmbeddedFonts = embeddedFonts_;
  file.PrintOptimized = printOptimized_;
  file.Outline = outline_;
  file.Background = background_;
  file.Author = author_;
  file.Subject = subject_;
  file.Creator = creator_;
  file.Producer = producer_;
  file.Keywords = keywords_;
  file.HideToolbar = hideToolbar_;
  file.HideMenubar = hideMenubar_;
  file.HideWindowUI = hideWindowUI_;
  file.FitWindow = fitWindow_;
  file.CenterWindow = centerWindow_;
  file.PrintScaling = printScaling_;
  file.HTMLTags = htmlTags_;
  file.PageRangeText = PageRange;
  file.PageCount = pageCount;
  file.ContentThreads = prepared ? prepared->ExportThreads : -1;
  file.OutlineSource = outline_ && prepared ? prepared->Outline() : nullptr;
  // Either password alone is enough to protect the document.
  file.Protected = !ownerPassword_.isEmpty() || !userPassword_.isEmpty();
  file.OwnerPassword = ownerPassword_;
  file.UserPassword = userPassword_;
  file.SetProtectionFlags(protectionFlags_);
  file.NewDocumentID();
  return true;
}

void TqlxPDFExport::BeginPage(TqlxComponent *page, int) {
  if (file_)
    page_ = file_->AddPage(dynamic_cast<TqlxReportPage *>(page));
}

void TqlxPDFExport::ExportView(TqlxComponent *object) {
  // ExportedView may answer null for an object that is not to be exported, and page_ is null until
  // a first page has been added; in both cases the object is skipped.
  if (TqlxView *view = TqlxPDFPage::ExportedView(object, ExportNotPrintable()); view && page_)
    page_->AddObject(view);
}

std::unique_ptr<TqlxPageWriterAside> TqlxPDFExport::NewPageWriterAside() {
  if (!file_)
    return nullptr;
  // The writer works on the running document and gets the same ExportNotPrintable setting as
  // ExportView, so both ways of making pages follow the same option.
  return std::make_unique<TqlxPDFPageWriter>(*file_, ExportNotPrintable());
}

void TqlxPDFExport::AddPageWrittenAside(std::unique_ptr<TqlxPageWrittenAside> page, int) {
  // The page object is owned by this call and destroyed when it returns, so AddWrittenPage has to
  // take what it needs before then. A page of another kind is ignored.
  if (auto *written = dynamic_cast<TqlxPDFPageWritten *>(page.get()); written && file_)
    page_ = file_->AddWrittenPage(*written);
}

void TqlxPDFExport::EndExport() {
  if (!file_)
    return;
  // Moving the document into a local ends the export at once: Document() answers null, a second
  // call does nothing, and the document is freed on every way out, exceptions included.
  std::unique_ptr<TqlxPDFFile> file = std::move(file_);
  page_ = nullptr;
  // A failed export drops its document here, before the target file is touched.
  if (Failed)
    return;
  bool written = false;
  try {
    // The document goes to a temporary sibling first: a failed export leaves
    // no partial file and keeps a file of that name as it was.
    RequireWritableTarget(FileName());
    TSafeFileWriter writer(FileName());
    file->Title = title_;
    file->SaveToStream(writer.Stream());
    // This has to come after the whole document is written: an exception from SaveToStream skips
    // it, and the sibling never takes the target's place.
    writer.Commit();
    written = true;
  } catch (const Exception &error) {
    // The document is released before the error is reported, since reporting may show a message or
    // throw.
    file.reset();
    ReportError(error.Message());
  }
  // Opening waits until the writer has gone out of scope. It also stands outside the try block, so
  // trouble in the viewer is not reported as a failed export.
  if (written && openAfterExport_)
    UIServices().OpenDocument(FileName());
}

void TqlxPDFExport::ReportError(const QString &message) {
  TqlxReport *report = Report();
  // With no report there is nowhere to record the error, so it goes to the caller as an exception.
  // Otherwise silent mode adds it to the report's error list, and the other modes leave it to
  // HandleReportError.
  if (!report)
    throw Exception(message);
  if (report->EngineOptions().NewSilentMode() == simSilent)
    report->Errors().Add(message);
  else
    HandleReportError(report, message);
}
