// The spreadsheet export filter: its options, the grid settings, the first
// page's setup and the workbook written whole or not at all.
#include "export/xlsx/xls_export.h"

#include "export/export_errors.h"
#include "export/export_file.h"
#include "export/grid/export_matrix.h"
#include "export/xlsx/sheet_transfer.h"
#include "export/xlsx/xlsx_sheet_writer.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "report/document/report.h"
#include "report/objects/memo_view.h"
#include "report/resources/resources.h"

#include <QDir>
#include <QFileInfo>

namespace {

TqlxXLSExportDialogRunner dialogRunner = nullptr;

// The grid's rows are split where they would pass 409 points, the tallest
// row a sheet takes (409 x 1.315 pixels).
constexpr double MaxRowHeight = 537.835;

std::unique_ptr<TqlxSheetWriter> XlsxWriter(const QString &fileName) {
  return std::make_unique<TqlxXlsxSheetWriter>(fileName);
}

} // namespace

void SetXLSExportDialogRunner(TqlxXLSExportDialogRunner runner) { dialogRunner = runner; }

const TClassInfo &TqlxXLSExport::StaticClassInfo() {
  using T = TqlxXLSExport;
  static const TClassInfo info = TClassBuilder<T, TqlxCustomExportFilter>("TqlxXLSExport")
                                     .Property("ExportEMF", &T::ExportEMF, &T::SetExportEMF)
                                     .Default(true)
                                     .Property("ExportStyles", &T::ExportStyles, &T::SetExportStyles)
                                     .Default(true)
                                     .Property("ExportPictures", &T::ExportPictures, &T::SetExportPictures)
                                     .Default(true)
                                     .Property("MergeCells", &T::MergeCells, &T::SetMergeCells)
                                     .Default(true)
                                     .Property("OpenExcelAfterExport", &T::OpenExcelAfterExport,
                                               &T::SetOpenExcelAfterExport)
                                     .Default(false)
                                     .Property("Wysiwyg", &T::Wysiwyg, &T::SetWysiwyg)
                                     .Default(true)
                                     .Property("AsText", &T::AsText, &T::SetAsText)
                                     .Default(false)
                                     .Property("Background", &T::Background, &T::SetBackground)
                                     .Default(true)
                                     .Property("FastExport", &T::FastExport, &T::SetFastExport)
                                     .Default(true)
                                     .Property("PageBreaks", &T::PageBreaks, &T::SetPageBreaks)
                                     .Default(true)
                                     .Property("EmptyLines", &T::EmptyLines, &T::SetEmptyLines)
                                     .Default(true)
                                     .Property("SuppressPageHeadersFooters", &T::SuppressPageHeadersFooters,
                                               &T::SetSuppressPageHeadersFooters)
                                     .Default(false);
  return info;
}

TqlxXLSExport::TqlxXLSExport(TComponent *owner) : TqlxCustomExportFilter(owner), writerFactory_(XlsxWriter) {}

TqlxXLSExport::TqlxXLSExport(Unregistered tag) : TqlxCustomExportFilter(tag), writerFactory_(XlsxWriter) {}

TqlxXLSExport::~TqlxXLSExport() = default;

QString TqlxXLSExport::FilterDescription() const { return qlxResources().Get(QStringLiteral("XlsOLEexport")); }

QString TqlxXLSExport::FileFilter() { return qlxResources().Get(QStringLiteral("8009")); }

QString TqlxXLSExport::DefaultExtension() { return qlxResources().Get(QStringLiteral("8010")); }

void TqlxXLSExport::SetSheetWriterFactory(TqlxSheetWriterFactory factory) {
  writerFactory_ = factory ? std::move(factory) : XlsxWriter;
}

int TqlxXLSExport::ShowSettingsDialog() { return dialogRunner ? dialogRunner(*this) : IDOK; }

bool TqlxXLSExport::BeginExport() {
  if (FileName().isEmpty())
    return false;
  if (!DefaultPath().isEmpty() && QFileInfo(FileName()).fileName() == FileName())
    SetFileName(QDir(DefaultPath()).filePath(FileName()));
  firstPage_ = true;
  grid_ = std::make_unique<TqlxIEMatrix>();
  auto *report = Report();
  grid_->DotMatrixReport = report && report->DotMatrixReport();
  grid_->ShowProgress = ShowProgress();
  grid_->MaxRowHeight = MaxRowHeight;
  grid_->Background = background_ && emptyLines_;
  // Rich text stays a picture while pictures are kept as drawn.
  grid_->ExportRichText = !exportEMF_;
  grid_->RichAsPlainText = !exportEMF_;
  grid_->MergeTolerance = wysiwyg_ ? 0.5 : 10;
  grid_->RotatedAsPicture = false;
  grid_->StripHTMLTags = true;
  grid_->EmptyLines = emptyLines_;
  return true;
}

void TqlxXLSExport::BeginPage(TqlxComponent *page, int) {
  if (!firstPage_)
    return;
  firstPage_ = false;
  if (auto *reportPage = dynamic_cast<TqlxReportPage *>(page)) {
    marginLeft_ = reportPage->LeftMargin();
    marginRight_ = reportPage->RightMargin();
    marginTop_ = reportPage->TopMargin();
    marginBottom_ = reportPage->BottomMargin();
    orientation_ = reportPage->Orientation();
  }
}

void TqlxXLSExport::ExportView(TqlxComponent *object) {
  if (!grid_)
    return;
  // Every page starts a tolerance lower, so its first row never merges with
  // the line where the previous page ended.
  if (TqlxComponent *page = object->Page(); page && page != object && page->Top() != grid_->MergeTolerance)
    page->SetTop(grid_->MergeTolerance);
  auto *view = dynamic_cast<TqlxView *>(object);
  if (!view || view->Name() == QLatin1String("_pagebackground") || (!view->Printable() && !ExportNotPrintable()))
    return;
  if (!exportPictures_ && !dynamic_cast<TqlxCustomMemoView *>(view))
    return;
  try {
    grid_->AddObject(view);
  } catch (const Exception &error) { // a picture too large to draw, for one
    ReportExportError(Report(), error.Message());
  }
}

void TqlxXLSExport::EndPage(TqlxComponent *page, int index) {
  if (grid_)
    grid_->AddPage(page, index);
}

void TqlxXLSExport::EndExport() {
  if (!grid_)
    return;
  std::unique_ptr<TqlxIEMatrix> grid = std::move(grid_);
  try {
    grid->Prepare();
    WriteWorkbook(*grid);
  } catch (const Exception &error) {
    ReportExportError(Report(), error.Message());
  } catch (const std::exception &error) {
    ReportExportError(Report(), QString::fromUtf8(error.what()));
  }
}

void TqlxXLSExport::WriteWorkbook(TqlxIEMatrix &grid) {
  TqlxSheetTransferOptions options;
  options.ExportStyles = exportStyles_;
  options.MergeCells = mergeCells_;
  // Without empty lines the rows no longer follow the pages.
  options.PageBreaks = pageBreaks_ && emptyLines_;
  options.AsText = asText_;
  options.ShowProgress = ShowProgress();
  options.Landscape = orientation_ == poLandscape;
  options.MarginLeft = marginLeft_;
  options.MarginRight = marginRight_;
  options.MarginTop = marginTop_;
  options.MarginBottom = marginBottom_;
  SaveExportFileByName(FileName(), [&](const QString &temporaryName) {
    std::unique_ptr<TqlxSheetWriter> sheet = writerFactory_(temporaryName);
    TransferToSheet(grid, options, *sheet);
    sheet->Close();
  });
  if (openExcelAfterExport_)
    UIServices().OpenDocument(FileName());
}
