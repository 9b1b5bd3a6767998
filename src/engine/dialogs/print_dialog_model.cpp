// The print dialog's choices and what OK and Cancel do with them.
#include "engine/dialogs/print_dialog_model.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_lists.h"
#include "report/document/custom_preview_pages.h"
#include "report/document/report.h"
#include "report/objects/printers.h"
#include "report/objects/report_page.h"
#include "report/resources/resources.h"
#include "report/text/page_list.h"

#include <QFileInfo>

namespace {
constexpr int A4Paper = 9;
}

// ChoosePrinter runs first because it fills papers_, which ChooseMode and the lookup of the stored
// sheet search. Stored page numbers switch Range to Pages.
TqlxPrintDialogModel::TqlxPrintDialogModel(TqlxReport &report, TqlxPrinters &printers)
    : report_(report), printers_(printers), previousPrinter_(printers.CurrentIndex()) {
  if (previousPrinter_ >= 0)
    ChoosePrinter(previousPrinter_);
  const TqlxPrintOptions &options = *report.PrintOptions();
  Copies = options.Copies();
  Collate = options.Collate();
  PageNumbers = options.PageNumbers();
  if (!PageNumbers.isEmpty())
    Range = TqlxPrintRange::Pages;
  SwapPageSize = options.SwapPageSize();
  PrintPages = options.PrintPages();
  Reverse = options.Reverse();
  ChooseMode(options.PrintMode());
  // Comes after ChooseMode, which has just put A4 in place of entry 0: a stored sheet replaces it,
  // while one the printer does not list leaves that choice standing.
  if (mode_ != pmDefault && options.PrintOnSheet() != 0) {
    const int stored = IndexOfPaperNumber(options.PrintOnSheet());
    if (stored > 0)
      paperIndex_ = stored;
  }
}

int TqlxPrintDialogModel::PrinterIndex() const { return printers_.CurrentIndex(); }

// The paper is carried over by number, since its position can differ between printers: number 9 at
// position 3 may be found at 5. The number is read before FillPapers replaces the list; a printer
// without that paper falls back to entry 0.
void TqlxPrintDialogModel::ChoosePrinter(int index) {
  const int kept = paperIndex_ > 0 ? papers_[paperIndex_].number : 0;
  printers_.SetPrinterIndex(index);
  FillPapers();
  const int found = kept ? IndexOfPaperNumber(kept) : -1;
  paperIndex_ = found > 0 ? found : 0;
}

QString TqlxPrintDialogModel::Where() const {
  const TqlxCustomPrinter *printer = printers_.Current();
  return printer ? printer->PortName() : QString();
}

// -1 is accepted as "no paper selected"; other positions outside the list are ignored.
void TqlxPrintDialogModel::ChoosePaper(int index) {
  if (index >= -1 && index < int(papers_.size()))
    paperIndex_ = index;
}

// Any mode but pmDefault needs a definite sheet, so entry 0 gives way to A4, or to -1 when the
// printer does not list it. A paper already chosen stays.
void TqlxPrintDialogModel::ChooseMode(TqlxPrintMode mode) {
  mode_ = mode;
  if (mode == pmDefault)
    paperIndex_ = 0;
  else if (paperIndex_ == 0)
    paperIndex_ = IndexOfPaperNumber(A4Paper);
}

QString TqlxPrintDialogModel::InputError() const {
  if (Range != TqlxPrintRange::Pages)
    return QString();
  TStringList pages;
  try {
    // Only the syntax matters here: no page is listed for a last page of 0.
    ParsePageList(PageNumbers, pages, 0);
  } catch (const EConvertError &error) {
    return error.Message();
  }
  return QString();
}

void TqlxPrintDialogModel::Accept(const QString &printFile) {
  if (TqlxCustomPrinter *printer = printers_.Current()) {
    QString file = printFile;
    if (!file.isEmpty()) {
      const QFileInfo info(file);
      // Only the last suffix is replaced: "out/report.v2.pdf" becomes "out/report.v2.prn".
      file = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".prn");
    }
    printer->SetOutputFile(file);
  }
  TqlxPrintOptions &options = *report_.PrintOptions();
  options.SetCopies(Copies);
  options.SetCollate(Collate);
  switch (Range) {
  case TqlxPrintRange::All:
    options.SetPageNumbers(QString());
    break;
  case TqlxPrintRange::CurrentPage: {
    const TqlxCustomPreviewPages *pages = report_.PreviewPages();
    // Stored as a plain number, so a model built later from these options starts with Range at
    // Pages.
    options.SetPageNumbers(QString::number(pages ? pages->ShownPage : 1));
    break;
  }
  case TqlxPrintRange::Pages:
    options.SetPageNumbers(PageNumbers);
    break;
  }
  options.SetPrintPages(PrintPages);
  options.SetReverse(Reverse);
  options.SetPrintMode(mode_);
  // Entry 0 and -1 both store 0, which the constructor takes as no stored sheet.
  options.SetPrintOnSheet(paperIndex_ > 0 ? papers_[paperIndex_].number : 0);
  options.SetSwapPageSize(SwapPageSize);
}

// Only the printer needs restoring: ChoosePrinter switches it at once, while the other choices
// stay in the model until Accept.
void TqlxPrintDialogModel::Cancel() {
  if (previousPrinter_ >= 0 && previousPrinter_ != printers_.CurrentIndex())
    printers_.SetPrinterIndex(previousPrinter_);
}

void TqlxPrintDialogModel::FillPapers() {
  papers_.clear();
  // Entry 0 has number 0 and exists even without a printer, so real papers start at position 1.
  papers_.push_back({qlxResources().Get(QStringLiteral("pgDefault")), 0});
  const TqlxCustomPrinter *printer = printers_.Current();
  if (!printer)
    return;
  for (const TqlxPaperChoice &paper : PrinterPaperChoices(*printer))
    if (paper.number != CustomPaperSize)
      papers_.push_back(paper);
}

// Refusing 0 keeps entry 0 from being found, so a match is always above 0, as callers test.
int TqlxPrintDialogModel::IndexOfPaperNumber(int number) const {
  return number == 0 ? -1 : IndexOfPaperChoice(papers_, number);
}
