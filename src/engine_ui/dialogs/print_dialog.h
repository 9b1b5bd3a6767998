// TqlxPrintDialog: the modal dialog shown before printing. It shows a
// TqlxPrintDialogModel and hands every choice to it; OK asks for the print
// file when "Print to file" is checked (cancelling that cancels the dialog).
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TqlxPrintDialogModel;
class TqlxReport;

class TqlxPrintDialog : public QDialog {
public:
  TqlxPrintDialog(TqlxPrintDialogModel &model, QWidget *parent = nullptr);

  // Cancel, Escape and closing the window put the previous printer back.
  void reject() override;

private:
  QWidget *CreatePrinterGroup();
  QWidget *CreatePagesGroup();
  QWidget *CreateCopiesGroup();
  QWidget *CreateOtherGroup();
  QWidget *CreateModeGroup();
  void ShowPrinter();
  void ShowPaper();
  void ChoosePrinter(int index);
  void Confirm();

  TqlxPrintDialogModel &model_;
  QComboBox *printers_ = nullptr;
  QLabel *where_ = nullptr;
  QComboBox *papers_ = nullptr;
  QLineEdit *pageNumbers_ = nullptr;
  QRadioButton *pagesRadio_ = nullptr;
};

// Shows the dialog for report over the active window (the print dialog hook).
bool ShowPrintDialog(TqlxReport &report, int &duplex);
