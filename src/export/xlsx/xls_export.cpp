// The spreadsheet export filter: its options, the grid settings, the first
// page's setup and the workbook written whole or not at all.
#include "export/xlsx/xls_export.h"

#include "export/export_errors.h"
#include "export/export_file.h"
#include "export/export_steps.h"
#include "export/grid/export_matrix.h"
#include "export/xlsx/sheet_transfer.h"
#include "export/xlsx/xlsx_sheet_writer.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/property_metadata.h"
#include "report/document/report.h"
#include "report/objects/memo_view.h"
#include "report/resources/resources.h"

namespace {

// Collects a report's pages into an export grid and turns the grid into a single workbook file.
// BeginExport settles the file name and makes grid_; BeginPage, ExportView and EndPage then feed
// it page by page; EndExport takes the grid away, prepares it and passes it to WriteWorkbook.
// While grid_ is null, ExportView, EndPage and EndExport do nothing. The writer comes from
// writerFactory_, and the dialog runner below is shared by the filters of the process.
TqlxXLSExportDialogRunner xlsDialogRunner = nullptr;

// The grid's rows are split where they would pass 409 points, the tallest
// row a sheet takes (409 x 1.315 pixels).
constexpr double kXlsMaxRowHeight = 537.835;

// The factory that both constructors install. WriteWorkbook calls it with the temporary file's
// name, not with FileName.
std::unique_ptr<TqlxSheetWriter> XlsxWriter(const QString &fileName) {
  return std::make_unique<TqlxXlsxSheetWriter>(fileName);
}

} // namespace

void SetXLSExportDialogRunner(TqlxXLSExportDialogRunner runner) { xlsDialogRunner = runner; }

const TClassInfo &TqlxXLSExport::StaticClassInfo() {
  using T = TqlxXLSExport;
  // Built once, at the first call. The defaults repeat the initial values of the filter's fields,
  // so a change to one has to be made in the other.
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

// Defined here because the header only declares TqlxIEMatrix, and destroying grid_ needs the
// complete type.
TqlxXLSExport::~TqlxXLSExport() = default;

QString TqlxXLSExport::FilterDescription() const { return qlxResources().Get(QStringLiteral("XlsOLEexport")); }

QString TqlxXLSExport::FileFilter() { return qlxResources().Get(QStringLiteral("8009")); }

QString TqlxXLSExport::DefaultExtension() { return qlxResources().Get(QStringLiteral("8010")); }

void TqlxXLSExport::SetSheetWriterFactory(TqlxSheetWriterFactory factory) {
  // writerFactory_ is never left empty by this, so WriteWorkbook calls it without a check.
  writerFactory_ = factory ? std::move(factory) : XlsxWriter;
}

// Without an installed runner the answer is OK, so an export goes on with the options as they are
// set.
int TqlxXLSExport::ShowSettingsDialog() { return xlsDialogRunner ? xlsDialogRunner(*this) : IDOK; }

bool TqlxXLSExport::BeginExport() {
  if (FileName().isEmpty())
    return false;
  // The name is completed first, because the check below and the later save both read FileName.
  PutFileNameIntoDefaultPath(*this);
  if (!ExportTargetWritable(Report(), FileName()))
    return false;
  // The filter can be used again; the page setup of an earlier export must not carry over.
  firstPage_.Reset();
  grid_ = std::make_unique<TqlxIEMatrix>();
  auto *report = Report();
  grid_->DotMatrixReport = report && report->DotMatrixReport();
  grid_->ShowProgress = ShowProgress();
  grid_->MaxRowHeight = kXlsMaxRowHeight;
  // Both options have to be on: with EmptyLines off, the grid gets no background whatever
  // Background says.
  grid_->Background = background_ && emptyLines_;
  // Rich text stays a picture while pictures are kept as drawn.
  grid_->ExportRichText = !exportEMF_;
  grid_->RichAsPlainText = !exportEMF_;
  // ExportView passes the same tolerance to LowerPageByTolerance, so a change here moves the pages
  // as well as the merging.
  grid_->MergeTolerance = wysiwyg_ ? 0.5 : 10;
  grid_->RotatedAsPicture = false;
  grid_->StripHTMLTags = true;
  grid_->EmptyLines = emptyLines_;
  return true;
}

void TqlxXLSExport::BeginPage(TqlxComponent *page, int) { firstPage_.Take(page); }

void TqlxXLSExport::ExportView(TqlxComponent *object) {
  if (!grid_)
    return;
  // Runs for each object handed in, also for those the tests below leave out.
  LowerPageByTolerance(object, grid_->MergeTolerance);
  auto *view = dynamic_cast<TqlxView *>(object);
  if (!view || view->Name() == QLatin1String("_pagebackground") || (!view->Printable() && !ExportNotPrintable()))
    return;
  // With pictures off only memo views reach the grid, so any other kind of view is dropped here.
  if (!exportPictures_ && !dynamic_cast<TqlxCustomMemoView *>(view))
    return;
  // A picture too large to draw, for one, is reported; the rest goes on.
  ReportingExportErrors(Report(), [&] { grid_->AddObject(view); });
}

void TqlxXLSExport::EndPage(TqlxComponent *page, int index) {
  if (grid_)
    grid_->AddPage(page, index);
}

void TqlxXLSExport::EndExport() {
  if (!grid_)
    return;
  // Taken out of the filter first: the grid is freed on every way out, and a second EndExport
  // finds nothing to write.
  std::unique_ptr<TqlxIEMatrix> grid = std::move(grid_);
  // A failed run stops before the save starts, so the target file is not touched.
  if (Failed)
    return;
  // Preparing the grid can raise as well as writing it, so both run under the same error report.
  ReportingExportErrors(Report(), [&] {
    grid->Prepare();
    WriteWorkbook(*grid);
  });
}

void TqlxXLSExport::WriteWorkbook(TqlxIEMatrix &grid) {
  TqlxSheetTransferOptions options;
  options.ExportStyles = exportStyles_;
  options.MergeCells = mergeCells_;
  // Without empty lines the rows no longer follow the pages.
  options.PageBreaks = pageBreaks_ && emptyLines_;
  options.AsText = asText_;
  options.ShowProgress = ShowProgress();
  options.Landscape = firstPage_.Orientation == poLandscape;
  options.MarginLeft = firstPage_.Left;
  options.MarginRight = firstPage_.Right;
  options.MarginTop = firstPage_.Top;
  options.MarginBottom = firstPage_.Bottom;
  // The writer lives only inside this callback, so it is gone before the saving helper goes on
  // with the finished temporary file.
  SaveExportFileByName(FileName(), [&](const QString &temporaryName) {
    std::unique_ptr<TqlxSheetWriter> sheet = writerFactory_(temporaryName);
    TransferToSheet(grid, options, *sheet);
    // Has to come last and be called outright: the .xlsx writer's destructor drops an unclosed
    // workbook. When the transfer raises, this line is skipped and nothing is written.
    sheet->Close();
  });
  // Reached only when the save did not raise; the document is opened under its final name, not the
  // temporary one.
  if (openExcelAfterExport_)
    UIServices().OpenDocument(FileName());
}
