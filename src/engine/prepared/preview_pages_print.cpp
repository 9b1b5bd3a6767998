// Printing the prepared pages on the current printer of the shared list, with
// the report's print options, which are restored afterwards.
#include "engine/prepared/preview_pages.h"

#include "engine/dialogs/print_dialog_runner.h"
#include "engine/printing/print_run.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/string_lists.h"
#include "report/document/custom_engine.h"
#include "report/document/custom_preview.h"
#include "report/document/export_filter.h"
#include "report/document/report.h"
#include "report/objects/printers.h"
#include "report/objects/report_page.h"
#include "report/resources/message_boxes.h"
#include "report/resources/resources.h"
#include "report/text/page_list.h"

namespace {

// The store's pages drawn on a printer.
class TPrinterTarget : public TqlxPrintTarget {
public:
  TPrinterTarget(TqlxPreviewPages &pages, TqlxCustomPrinter &printer) : pages_(pages), printer_(printer) {}

  int PageCount() override { return pages_.PageCount(); }
  TqlxPrintedPage Page(int index) override {
    const TqlxReportPage *page = pages_.PageAt(index);
    if (!page)
      return {};
    return {page->PaperSize(), page->PaperWidth(), page->PaperHeight(), page->Orientation() == poLandscape,
            page->Bin(),       page->BinOtherPages(), int(page->Duplex())};
  }
  void ApplyPrintSettings(int paper, bool landscape, double width, double height, int bin, int duplex,
                          int copies) override {
    printer_.ApplyPrintSettings(paper, landscape, width, height, bin, duplex, copies);
  }
  void StartJob() override { printer_.StartJob(); }
  void StartSheet() override { printer_.StartSheet(); }
  void EndSheet() override { printer_.EndSheet(); }
  void EndJob() override { printer_.EndJob(); }
  void AbortJob() override { printer_.AbortJob(); }
  double PaperWidth() override { return printer_.PaperWidth(); }
  double PaperHeight() override { return printer_.PaperHeight(); }
  int DpiX() override { return printer_.DpiX(); }
  int DpiY() override { return printer_.DpiY(); }
  double OffsetLeft() override { return printer_.OffsetLeft(); }
  double OffsetTop() override { return printer_.OffsetTop(); }
  double OffsetRight() override { return printer_.OffsetRight(); }
  double OffsetBottom() override { return printer_.OffsetBottom(); }
  void PaintPage(int index, double scaleX, double scaleY, double offsetX, double offsetY) override {
    pages_.PaintPage(index, printer_.PrinterCanvas(), scaleX, scaleY, offsetX, offsetY);
  }
  void SetCurrentCopy(int copy) override { pages_.CurrentCopy = copy; }
  void SetSheetScale(double scale) override { pages_.SheetScale = scale; }
  void PagePrinting(int index, int copy) override {
    TqlxReport *report = pages_.Report();
    if (report && report->OnPrintPage)
      report->OnPrintPage(pages_.PageAt(index), copy);
  }
  void PageDone(int pageNumber) override {
    if (TqlxReport *report = pages_.Report())
      report->StepProgress(pkPrinting, pageNumber);
    UIServices().ProcessMessages();
    // A long run holds one page object at a time.
    pages_.ClearPageCache();
  }
  bool Terminated() override { return pages_.Report() && pages_.Report()->Terminated(); }

private:
  TqlxPreviewPages &pages_;
  TqlxCustomPrinter &printer_;
};

bool SelectsAnyPage(const TqlxPrintSettings &settings, int pageTotal) {
  for (int index = 0; index < pageTotal; ++index)
    if (IsPageSelected(settings, index, pageTotal))
      return true;
  return false;
}

QString NoPageOfParityText(const QString &range, TqlxPrintPages pages, int pageCount) {
  const QString parity = pages == ppOdd ? QStringLiteral("odd") : QStringLiteral("even");
  if (range.trimmed().isEmpty())
    return QStringLiteral("The report has no %1 page to print").arg(parity);
  return QStringLiteral("The page range \"%1\" holds no %2 page of the report's %3 pages")
      .arg(range.trimmed(), parity)
      .arg(pageCount);
}

// Restores the report's print options when the run ends, however it ends, so
// that what the print dialog chose applies to this run only. The printer used
// goes back to the device and to the template's own paper swapping.
class TSavedPrintOptions {
public:
  explicit TSavedPrintOptions(TqlxReport &report) : report_(report), swapPageSize_(report.PrintOptions()->SwapPageSize()) {
    saved_.Assign(report.PrintOptions());
  }
  ~TSavedPrintOptions() {
    report_.PrintOptions()->Assign(&saved_);
    report_.PrintOptions()->SetSwapPageSize(swapPageSize_);
    if (printer_) {
      printer_->SetOutputFile(QString());
      printer_->SetSwapPageSize(swapPageSize_);
    }
  }
  TSavedPrintOptions(const TSavedPrintOptions &) = delete;
  TSavedPrintOptions &operator=(const TSavedPrintOptions &) = delete;
  void SetPrinter(TqlxCustomPrinter *printer) { printer_ = printer; }

private:
  TqlxReport &report_;
  TqlxPrintOptions saved_;
  bool swapPageSize_;
  TqlxCustomPrinter *printer_ = nullptr;
};

} // namespace

bool TqlxPreviewPages::PrintToPrinter() {
  TqlxReport *report = Report();
  if (!report)
    return false;
  TqlxPrinters &printers = SharedPrinters();
  if (!printers.HasRealPrinters()) {
    ShowErrorBox(qlxResources().Get("clNoPrinters"));
    return false;
  }
  SheetScale = 1;
  TqlxPrintOptions &options = *report->PrintOptions();
  if (report->DotMatrixReport() && DotMatrixExport()) {
    report->SelectPrinter();
    TqlxCustomExportFilter *dotMatrix = DotMatrixExport();
    dotMatrix->SetShowDialog(options.ShowDialog());
    dotMatrix->PageRange = options.PageNumbers();
    return ExportTo(dotMatrix);
  }

  TSavedPrintOptions saved(*report);
  report->SelectPrinter();
  int chosenDuplex = 0;
  const TqlxPrintDialogRunner dialog = options.ShowDialog() ? PrintDialogRunner() : nullptr;
  if (dialog && !dialog(*report, chosenDuplex)) {
    CurrentCopy = 0;
    return false;
  }
  TqlxCustomPrinter *printer = printers.Current();
  if (!printer)
    return false;
  saved.SetPrinter(printer);
  printer->SetSwapPageSize(options.SwapPageSize());
  // The dialog chose the device or a file; without it the job goes to the
  // device, never into a file chosen for an earlier run.
  if (!dialog)
    printer->SetOutputFile(QString());

  TqlxPrintSettings settings;
  settings.copies = options.Copies();
  settings.collate = options.Collate();
  settings.reverse = options.Reverse();
  settings.mode = options.PrintMode();
  settings.pages = options.PrintPages();
  settings.printOnSheet = options.PrintOnSheet();
  settings.chosenDuplex = chosenDuplex;
  settings.printerCopies = printer->OutputFile().isEmpty();
  if (settings.mode != pmDefault && printer->DeviceZozoLoaded()) {
    // A sheet of 0 (none chosen) is the printer's current paper, as the custom size is.
    if (settings.printOnSheet == 0)
      settings.printOnSheet = CustomPaperSize;
    if (settings.printOnSheet == CustomPaperSize)
      printer->SelectPaper(256, false, printer->PaperWidth(), printer->PaperHeight());
    else
      printer->SelectPaper(settings.printOnSheet, false, 0, 0);
    settings.sheetWidth = printer->PaperWidth();
    settings.sheetHeight = printer->PaperHeight();
  }

  if (report->OnPrintReport)
    report->OnPrintReport(report);
  // Outside a build the script is alive only while the engine keeps its forms;
  // then the event is forced, as no running engine lets it through.
  const bool building = Engine() && Engine()->Running();
  if (!report->OnReportPrint().isEmpty() && (building || !report->EngineOptions().DestroyForms()))
    report->RunScriptEvent(report, report->OnReportPrint(), true);
  TqlxCustomPreview *preview = report->Preview();
  if (preview) {
    preview->Lock();
    preview->Repaint();
  }

  // The host hears of the end however the run ends, and the preview window
  // repaints again (a host calling this has no preview command to release it);
  // an error still reaches the caller.
  auto finish = [&] {
    CurrentCopy = 0;
    if (preview)
      preview->Unlock();
    if (report->OnAfterPrintReport)
      report->OnAfterPrintReport(report);
  };
  bool printed = false;
  try {
    printed = PrintOnPrinter(*printer, std::move(settings));
  } catch (...) {
    finish();
    throw;
  }
  finish();
  return printed;
}

bool TqlxPreviewPages::PrintOnPrinter(TqlxCustomPrinter &printer, TqlxPrintSettings settings) {
  TqlxReport &report = *Report();
  const TqlxPrintOptions &options = *report.PrintOptions();
  // A printer whose device could not be read prints nothing, and says so.
  if (!printer.DeviceZozoLoaded()) {
    ShowErrorBox(QStringLiteral("Printer selected is not valid"));
    return false;
  }
  TStringList pageList;
  ParsePageList(options.PageNumbers(), pageList, PageCount());
  for (int i = 0; i < pageList.Count(); ++i)
    settings.pageList.insert(pageList.Strings(i).toInt());
  // A page range that names no page of this document would print nothing:
  // the user hears why. Only an empty range means every page.
  if (!options.PageNumbers().trimmed().isEmpty() && settings.pageList.empty()) {
    ShowErrorBox(NoPageInRangeText(options.PageNumbers(), PageCount()));
    return false;
  }
  // Nor is a run whose odd or even pages leave none of them passed over.
  if (settings.mode != pmJoin && !SelectsAnyPage(settings, PageCount())) {
    ShowErrorBox(NoPageOfParityText(options.PageNumbers(), settings.pages, PageCount()));
    return false;
  }
  ClearPageCache();

  report.SetTerminated(false);
  report.BeginProgress(pkPrinting);
  printer.SetDocTitle(report.ReportOptions()->Name().isEmpty() ? report.FileName() : report.ReportOptions()->Name());
  TPrinterTarget target(*this, printer);
  try {
    TqlxPrintRun(target, std::move(settings)).PrintCopies();
  } catch (...) {
    if (printer.Printing())
      printer.AbortJob();
    report.EndProgress(pkPrinting);
    throw;
  }
  report.EndProgress(pkPrinting);
  return true;
}
