// TqlxPDFExport: the export filter that writes a prepared report as a PDF file
// through TqlxPDFFile. Its options are published properties; the options
// dialog is shown through PdfExportDialogHook, which the dialog library sets.
#pragma once

#include "export/pdf/pdf_security.h"
#include "report/document/export_filter.h"

#include <memory>

class TqlxPDFFile;
class TqlxPDFPage;
class TqlxPDFExport;

// Shows the options dialog for a filter and answers its modal result (1 OK,
// 2 Cancel), the filter's options changed only on OK; set by the dialog
// library at start-up.
using TqlxPDFExportDialogHook = int (*)(TqlxPDFExport &filter);
TqlxPDFExportDialogHook PdfExportDialogHook();
void SetPdfExportDialogHook(TqlxPDFExportDialogHook hook);

class TqlxPDFExport : public TqlxCustomExportFilter {
  QLX_CLASS_INFO(TqlxPDFExport)
public:
  explicit TqlxPDFExport(TComponent *owner);
  explicit TqlxPDFExport(Unregistered);
  ~TqlxPDFExport() override;

  QString FilterDescription() const override;
  // Title and Outline from the report, the options dialog, then the save
  // dialog; Cancel in either gives 2 (Cancel).
  int ShowSettingsDialog() override;
  bool BeginExport() override;
  void BeginPage(TqlxComponent *page, int index) override;
  void ExportView(TqlxComponent *object) override;
  void EndExport() override;
  // Writers of whole pages' content on worker threads (pdf_page_writer.h).
  std::unique_ptr<TqlxPageWriterAside> NewPageWriterAside() override;
  void AddPageWrittenAside(std::unique_ptr<TqlxPageWrittenAside> page, int index) override;

  // The document of the running export (BeginExport to EndExport).
  TqlxPDFFile *Document() const { return file_.get(); }
  // The file filter text and default extension of the save dialog.
  QString FileFilterText;
  QString DefaultExt;

  // --- Published ---------------------------------------------------------------------
#define QLX_PDF_BOOL(Name, field)                                                                                  \
  bool Name() const { return field; }                                                                              \
  void Set##Name(bool value) { field = value; }
#define QLX_PDF_TEXT(Name, field)                                                                                  \
  const QString &Name() const { return field; }                                                                    \
  void Set##Name(const QString &value) { field = value; }
  QLX_PDF_BOOL(Compressed, compressed_)
  QLX_PDF_BOOL(EmbeddedFonts, embeddedFonts_)
  QLX_PDF_BOOL(OpenAfterExport, openAfterExport_)
  QLX_PDF_BOOL(PrintOptimized, printOptimized_)
  QLX_PDF_BOOL(Outline, outline_)
  QLX_PDF_BOOL(Background, background_)
  QLX_PDF_BOOL(HTMLTags, htmlTags_)
  QLX_PDF_TEXT(Title, title_)
  QLX_PDF_TEXT(Author, author_)
  QLX_PDF_TEXT(Subject, subject_)
  QLX_PDF_TEXT(Keywords, keywords_)
  QLX_PDF_TEXT(Creator, creator_)
  QLX_PDF_TEXT(Producer, producer_)
  QLX_PDF_TEXT(UserPassword, userPassword_)
  QLX_PDF_TEXT(OwnerPassword, ownerPassword_)
  TqlxPDFEncBits ProtectionFlags() const { return protectionFlags_; }
  void SetProtectionFlags(TqlxPDFEncBits value) { protectionFlags_ = value; }
  QLX_PDF_BOOL(HideToolbar, hideToolbar_)
  QLX_PDF_BOOL(HideMenubar, hideMenubar_)
  QLX_PDF_BOOL(HideWindowUI, hideWindowUI_)
  QLX_PDF_BOOL(FitWindow, fitWindow_)
  QLX_PDF_BOOL(CenterWindow, centerWindow_)
  QLX_PDF_BOOL(PrintScaling, printScaling_)
#undef QLX_PDF_BOOL
#undef QLX_PDF_TEXT

private:
  void Init();
  // Shows, records or raises an error of the export by the report's silent mode.
  void ReportError(const QString &message);

  std::unique_ptr<TqlxPDFFile> file_;
  TqlxPDFPage *page_ = nullptr;
  bool compressed_ = true;
  bool embeddedFonts_ = false;
  bool openAfterExport_ = false;
  bool printOptimized_ = false;
  bool outline_ = false;
  bool background_ = false;
  bool htmlTags_ = true;
  QString title_;
  QString author_;
  QString subject_;
  QString keywords_;
  QString creator_;
  QString producer_;
  QString userPassword_;
  QString ownerPassword_;
  TqlxPDFEncBits protectionFlags_ = AllPdfPermissions();
  bool hideToolbar_ = false;
  bool hideMenubar_ = false;
  bool hideWindowUI_ = false;
  bool fitWindow_ = false;
  bool centerWindow_ = false;
  bool printScaling_ = false;
};
