// The print dialog's decisions, without widgets: which printer is current,
// the papers the sheet list offers (identified by number, never by name), the
// enable rules of the print mode, the checks of the typed input and what OK
// writes into the report's print options. The widgets only show this model.
#pragma once

#include "engine/dialogs/paper_choices.h"
#include "report/data/report_options.h"

#include <QString>

class TqlxPrinters;
class TqlxReport;

enum class TqlxPrintRange { All, CurrentPage, Pages };

class TqlxPrintDialogModel {
public:
  // Reads the report's print options and remembers the current printer of
  // printers, which Cancel makes current again.
  TqlxPrintDialogModel(TqlxReport &report, TqlxPrinters &printers);

  int PrinterIndex() const;
  // Makes printer index current; the chosen sheet stays chosen when the new
  // printer has a paper of its number, else the sheet falls back to "Default".
  void ChoosePrinter(int index);
  // The port of the current printer.
  QString Where() const;

  // "Default" (number 0, the printer's current paper), then the current
  // printer's papers without the custom size.
  const TqlxPaperChoices &Papers() const { return papers_; }
  // -1 when none is chosen (a print mode on a printer without A4).
  int PaperIndex() const { return paperIndex_; }
  void ChoosePaper(int index);
  bool PaperEnabled() const { return mode_ != pmDefault; }

  TqlxPrintMode Mode() const { return mode_; }
  // pmDefault shows "Default"; any other mode turns a "Default" sheet into A4.
  void ChooseMode(TqlxPrintMode mode);

  TqlxPrintRange Range = TqlxPrintRange::All;
  QString PageNumbers;
  int Copies = 1;
  bool Collate = true;
  TqlxPrintPages PrintPages = ppAll;
  bool Reverse = false;
  // 0 default (each page's own), 1 vertical, 2 horizontal, 3 simplex.
  int Duplex = 0;
  bool SwapPageSize = false;
  bool PrintToFile = false;

  // Why OK cannot close the dialog: the message of a page list that does not
  // parse; empty when the input is fine.
  QString InputError() const;
  // OK: the print file (given a ".prn" extension; empty prints to the device)
  // goes to the current printer and the choices into the print options.
  void Accept(const QString &printFile);
  // Cancel, also of the print-file question: the printer current when the
  // dialog opened is current again and nothing is written.
  void Cancel();

private:
  void FillPapers();
  // The sheet list's position of a paper other than "Default"; -1 when absent.
  int IndexOfPaperNumber(int number) const;

  TqlxReport &report_;
  TqlxPrinters &printers_;
  int previousPrinter_;
  TqlxPaperChoices papers_;
  int paperIndex_ = 0;
  TqlxPrintMode mode_ = pmDefault;
};
