// The XML spreadsheet export filter: its options, the grid settings, the
// first page's setup and writing the file in one piece.
#include "export/xml_spreadsheet/xml_export.h"

#include "export/grid/export_matrix.h"
#include "export/xml_spreadsheet/spreadsheet_writer.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/string_lists.h"
#include "export/export_errors.h"
#include "export/export_file.h"
#include "export/export_steps.h"
#include "report/data/report_options.h"
#include "report/document/report.h"
#include "report/resources/resources.h"

namespace {

// Carries a report through the export steps into one spreadsheet file. BeginExport checks the
// target and sets up a new grid, the page and view steps fill it, and EndExport prepares it and
// passes it to WriteSpreadsheet through WriteFile. The grid is the state these steps share:
// without one, adding views, adding pages and finishing do nothing. The options dialog is reached
// through a function pointer shared by all filters, so this code does not depend on the dialog's
// widgets.
TqlxXMLExportDialogRunner xmlDialogRunner = nullptr;

// The grid's rows are split where they would pass 409 points, the tallest
// row the spreadsheet takes (409 x 1.376 pixels).
constexpr double kXmlMaxRowHeight = 562.784;

} // namespace

// A later call replaces the runner for every filter; null removes it, and ShowSettingsDialog then
// returns IDOK at once.
void SetXMLExportDialogRunner(TqlxXMLExportDialogRunner runner) { xmlDialogRunner = runner; }

const TClassInfo &TqlxXMLExport::StaticClassInfo() {
  using T = TqlxXMLExport;
  // Built on the first call and shared afterwards. The defaults given here repeat the field
  // initialisers in the class, such as true for ExportStyles, so change both together.
  // SuppressPageHeadersFooters has no field of its own here, its accessors use
  // OmitInnerHeadersFooters.
  static const TClassInfo info = TClassBuilder<T, TqlxCustomExportFilter>("TqlxXMLExport")
                                     .Property("ExportStyles", &T::ExportStyles, &T::SetExportStyles)
                                     .Default(true)
                                     .Property("ExportPageBreaks", &T::ExportPageBreaks, &T::SetExportPageBreaks)
                                     .Default(true)
                                     .Property("OpenExcelAfterExport", &T::OpenExcelAfterExport,
                                               &T::SetOpenExcelAfterExport)
                                     .Default(false)
                                     .Property("Wysiwyg", &T::Wysiwyg, &T::SetWysiwyg)
                                     .Default(true)
                                     .Property("Background", &T::Background, &T::SetBackground)
                                     .Default(true)
                                     .Property("Creator", &T::Creator, &T::SetCreator)
                                     .Property("EmptyLines", &T::EmptyLines, &T::SetEmptyLines)
                                     .Default(true)
                                     .Property("SuppressPageHeadersFooters", &T::SuppressPageHeadersFooters,
                                               &T::SetSuppressPageHeadersFooters)
                                     .Default(false);
  return info;
}

TqlxXMLExport::TqlxXMLExport(TComponent *owner) : TqlxCustomExportFilter(owner) {}

TqlxXMLExport::TqlxXMLExport(Unregistered tag) : TqlxCustomExportFilter(tag) {}

// Defined here because the header only forward-declares TqlxIEMatrix, and destroying the
// unique_ptr needs the complete type.
TqlxXMLExport::~TqlxXMLExport() = default;

QString TqlxXMLExport::FilterDescription() const { return qlxResources().Get(QStringLiteral("XlsXMLexport")); }

QString TqlxXMLExport::FileFilter() { return qlxResources().Get(QStringLiteral("8105")); }

QString TqlxXMLExport::DefaultExtension() { return qlxResources().Get(QStringLiteral("8106")); }

int TqlxXMLExport::ShowSettingsDialog() { return xmlDialogRunner ? xmlDialogRunner(*this) : IDOK; }

// Returns false for an empty file name or a target that cannot be written, in both cases before a
// new grid is created.
bool TqlxXMLExport::BeginExport() {
  if (FileName().isEmpty())
    return false;
  // Comes before the check for a writable target, so that FileName() is read again there after the
  // path has been dealt with.
  PutFileNameIntoDefaultPath(*this);
  if (!ExportTargetWritable(Report(), FileName()))
    return false;
  firstPage_.Reset();
  grid_ = std::make_unique<TqlxIEMatrix>();
  auto *report = Report();
  grid_->DotMatrixReport = report && report->DotMatrixReport();
  grid_->ShowProgress = ShowProgress();
  grid_->MaxRowHeight = kXmlMaxRowHeight;
  // The background goes into the grid only together with empty lines, whatever the Background
  // option says.
  grid_->Background = background_ && emptyLines_;
  grid_->ExportRichText = true;
  grid_->RichAsPlainText = true;
  grid_->EmptyLines = emptyLines_;
  // ExportView hands this same value to LowerPageByTolerance, so the page offset and the grid use
  // one tolerance.
  grid_->MergeTolerance = wysiwyg_ ? 0.5 : 10;
  grid_->StripHTMLTags = true;
  // Without empty lines the rows no longer follow the pages.
  writePageBreaks_ = exportPageBreaks_ && emptyLines_;
  return true;
}

void TqlxXMLExport::BeginPage(TqlxComponent *page, int) { firstPage_.Take(page); }

void TqlxXMLExport::ExportView(TqlxComponent *object) {
  if (!grid_)
    return;
  // Runs before the type test, so it also sees components that are not views and would be passed
  // over below.
  LowerPageByTolerance(object, grid_->MergeTolerance);
  auto *view = dynamic_cast<TqlxView *>(object);
  if (!view || view->Name() == QLatin1String("_pagebackground"))
    return;
  // A picture too large to draw, for one, is reported; the rest goes on.
  ReportingExportErrors(Report(), [&] { grid_->AddObject(view); });
}

void TqlxXMLExport::EndPage(TqlxComponent *page, int index) {
  if (grid_)
    grid_->AddPage(page, index);
}

void TqlxXMLExport::EndExport() {
  if (!grid_)
    return;
  // Taking the grid out of the member frees it on every way out, also after a failure, and leaves
  // grid_ null so that late calls to the other steps are ignored. The test of Failed therefore
  // comes after it.
  std::unique_ptr<TqlxIEMatrix> grid = std::move(grid_);
  if (Failed)
    return;
  // Prepare must come first, as the writer reads the finished rows, columns and styles. An
  // exception from it skips WriteFile, so no file is written from a half-prepared grid.
  ReportingExportErrors(Report(), [&] {
    grid->Prepare();
    WriteFile(*grid);
  });
}

void TqlxXMLExport::WriteFile(TqlxIEMatrix &grid) {
  TqlxSpreadsheetDocument document;
  document.Creator = creator_;
  if (TqlxReport *report = Report()) {
    const TqlxReportOptions *options = report->ReportOptions();
    document.Title = options->Name();
    document.Author = options->Author();
    document.Version = options->VersionMajor() + '.' + options->VersionMinor() + '.' + options->VersionRelease() +
                       '.' + options->VersionBuild();
  } else {
    // The same text that four empty version parts would give; title and author stay empty.
    document.Version = QStringLiteral("...");
  }
  document.ExportStyles = exportStyles_;
  // Takes the value worked out in BeginExport, not the option itself, which may be on while empty
  // lines are off.
  document.ExportPageBreaks = writePageBreaks_;
  document.ShowProgress = ShowProgress();
  document.Landscape = firstPage_.Orientation == poLandscape;
  document.MarginBottom = firstPage_.Bottom;
  document.MarginLeft = firstPage_.Left;
  document.MarginRight = firstPage_.Right;
  document.MarginTop = firstPage_.Top;

  SaveExportFile(FileName(), [&](QIODevice &out) { WriteSpreadsheet(grid, document, out); });
  // Reached only when saving returned normally; an exception goes to the handler in EndExport and
  // nothing is opened.
  if (openExcelAfterExport_)
    UIServices().OpenDocument(FileName());
}
