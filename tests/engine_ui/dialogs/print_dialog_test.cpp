// The print dialog on real widgets: it shows the print options, hands the
// user's choices to the print options on OK, refuses a malformed page list,
// and restores the printer when it or its print-file question is cancelled.
#include "engine/dialogs/print_dialog_model.h"
#include "engine/dialogs/print_dialog_runner.h"
#include "engine/printing/scoped_spooler.h"
#include "engine_ui/dialogs/print_dialog.h"
#include "platform/forms/ui_services.h"
#include "report/document/custom_preview_pages.h"
#include "report/document/report.h"
#include "support/test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using qlx::test::TScopedSpooler;

namespace {

// Drives the print dialog through its child widgets, found by object name, and checks what reaches
// the report's print options, the dialog model and the current shared printer. Each test starts
// from a TDialogFixture, in which "Office" is current and "Second" is the other printer, so that
// both a change of printer and its undo can be seen. The widgets are then set through Choose, by
// their setters or with simulated input, and OkB, CancelB or Escape ends the attempt before the
// results are read.
template <typename T> T *PrintDialogControl(QWidget &dialog, const char *name) {
  T *control = dialog.findChild<T *>(QString::fromLatin1(name));
  EXPECT_NE(control, nullptr) << name;
  return control;
}

// QComboBox does not emit activated when the index is set from code, since that signal stands for
// a user's pick. Emitting it by hand runs the handlers that a real choice would run.
void Choose(QComboBox *box, int index) {
  box->setCurrentIndex(index);
  emit box->activated(index);
}

// Members are built in the order they are declared, so the headless UI and the spooler are in
// place before the report is made, and they outlive it on the way out.
struct TDialogFixture {
  TDialogFixture() {
    spooler.AddPrinter("Second", TFakePrinterBackEnd::OfficeLaser());
    // Made current explicitly after "Second" is added, so the tests do not depend on which printer
    // adding one leaves selected.
    SharedPrinters().SetPrinterIndex(SharedPrinters().IndexOf("Office"));
  }
  TScopedHeadlessUI ui;
  TScopedSpooler spooler{true};
  TqlxReport report;
};

TEST(PrintDialog, PrintingShowsItAndItsCancelPrintsNothing) {
  EXPECT_EQ(PrintDialogRunner(), &ShowPrintDialog);
  TDialogFixture f;
  f.report.PrintOptions()->SetShowDialog(true);
  QString shown;
  // PrintToPrinter blocks while its dialog is open, so the Cancel click has to be queued first;
  // the zero timer fires once the dialog's event loop runs. A failed assertion in here leaves just
  // the lambda, and the empty name in shown then fails the check below.
  QTimer::singleShot(0, [&shown] {
    QWidget *dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    shown = dialog->objectName();
    PrintDialogControl<QPushButton>(*dialog, "CancelB")->click();
  });
  EXPECT_FALSE(f.report.PreviewPages()->PrintToPrinter());
  // Without a dialog the timer is still pending: it runs here, not in a later test.
  QApplication::processEvents();
  EXPECT_EQ(shown, "TqlxPrintDialog");
  EXPECT_TRUE(f.spooler.spooler->Jobs().empty());
}

TEST(PrintDialog, ShowsTheOptionsAndWritesTheChoices) {
  TDialogFixture f;
  // Set before the model and the dialog are made, so that the dialog opens with the page list
  // chosen and filled in.
  f.report.PrintOptions()->SetPageNumbers("2-4");
  TqlxPrintDialogModel model(f.report, SharedPrinters());
  TqlxPrintDialog dialog(model);
  // The picture is kept beside the tests (tests/artifacts in the build folder).
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_TRUE(dialog.grab().save(qlx::test::ArtifactPath("print_dialog.png")));
  EXPECT_TRUE(PrintDialogControl<QRadioButton>(dialog, "PageNumbersRB")->isChecked());
  EXPECT_EQ(PrintDialogControl<QLineEdit>(dialog, "PageNumbersE")->text(), "2-4");
  auto *paper = PrintDialogControl<QComboBox>(dialog, "PagPageSizeCB");
  // With the print mode the report starts with there is no sheet to choose; picking pmScale below
  // enables the box and moves it to the entry whose data is 9.
  EXPECT_FALSE(paper->isEnabled());
  EXPECT_EQ(paper->currentText(), "Default");

  Choose(PrintDialogControl<QComboBox>(dialog, "PrintModeCB"), pmScale);
  EXPECT_TRUE(paper->isEnabled());
  EXPECT_EQ(paper->currentData().toInt(), 9) << "A4";
  // Choosing all pages must clear the stored list: "2-4" is empty after OK.
  PrintDialogControl<QRadioButton>(dialog, "AllRB")->setChecked(true);
  PrintDialogControl<QSpinBox>(dialog, "CopiesE")->setValue(4);
  PrintDialogControl<QCheckBox>(dialog, "SwapCB")->setChecked(true);
  // The duplex choice is read back from the model, while the page order ends up in the options,
  // where index 1 means Reverse.
  PrintDialogControl<QComboBox>(dialog, "DuplexCB")->setCurrentIndex(3);
  PrintDialogControl<QComboBox>(dialog, "OrderCB")->setCurrentIndex(1);
  QTest::mouseClick(PrintDialogControl<QPushButton>(dialog, "OkB"), Qt::LeftButton);

  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  const TqlxPrintOptions &options = *f.report.PrintOptions();
  EXPECT_TRUE(options.PageNumbers().isEmpty());
  EXPECT_EQ(options.Copies(), 4);
  EXPECT_TRUE(options.SwapPageSize());
  EXPECT_TRUE(options.Reverse());
  EXPECT_EQ(options.PrintMode(), pmScale);
  EXPECT_EQ(options.PrintOnSheet(), 9);
  EXPECT_EQ(model.Duplex, 3);
}

TEST(PrintDialog, AMalformedPageListKeepsTheDialogOpen) {
  TDialogFixture f;
  TqlxPrintDialogModel model(f.report, SharedPrinters());
  TqlxPrintDialog dialog(model);
  auto *pages = PrintDialogControl<QLineEdit>(dialog, "PageNumbersE");
  // The keys go straight to the line edit, so the dialog need not be shown. Typing alone has to
  // switch the radio button to the page list.
  QTest::keyClicks(pages, "1--3");
  EXPECT_TRUE(PrintDialogControl<QRadioButton>(dialog, "PageNumbersRB")->isChecked()) << "typing chooses the page list";
  QTest::mouseClick(PrintDialogControl<QPushButton>(dialog, "OkB"), Qt::LeftButton);
  // An unfinished QDialog has result 0, the same value as Rejected, so the test can just rule out
  // Accepted; the one message shows that the list was refused.
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  ASSERT_EQ(f.ui->messages.size(), 1u);
  EXPECT_TRUE(f.report.PrintOptions()->PageNumbers().isEmpty());
}

TEST(PrintDialog, CancellingThePrintFileRestoresThePrinter) {
  TDialogFixture f;
  // The empty answer stands for a cancelled file question. The second one is accepted, and its
  // ending is replaced: /tmp/report.pdf becomes /tmp/report.prn.
  for (const QString &answer : {QString(), QStringLiteral("/tmp/report.pdf")}) {
    // Both rounds must start from "Office", because that is the printer a cancelled dialog has to
    // go back to.
    SharedPrinters().SetPrinterIndex(SharedPrinters().IndexOf("Office"));
    TqlxPrintDialogModel model(f.report, SharedPrinters());
    TqlxPrintDialog dialog(model);
    Choose(PrintDialogControl<QComboBox>(dialog, "PrintersCB"), SharedPrinters().IndexOf("Second"));
    EXPECT_EQ(SharedPrinters().Current()->PrinterName(), "Second") << "chosen at once";
    PrintDialogControl<QCheckBox>(dialog, "FileCB")->setChecked(true);
    // Queued before the click, because the file question is asked while OK is being handled.
    f.ui->fileAnswers.push_back(answer);
    QTest::mouseClick(PrintDialogControl<QPushButton>(dialog, "OkB"), Qt::LeftButton);
    // The requests of both rounds add up in the one fixture, hence one and then two, and back()
    // for the latest.
    ASSERT_EQ(f.ui->fileRequests.size(), answer.isEmpty() ? 1u : 2u);
    EXPECT_EQ(f.ui->fileRequests.back().filter, "Printer file (*.prn)|*.prn");
    EXPECT_EQ(f.ui->fileRequests.back().defaultSuffix, "prn");
    if (answer.isEmpty()) {
      // Cancelling the file question ends the whole dialog as rejected and does not lead back to
      // it.
      EXPECT_EQ(dialog.result(), QDialog::Rejected);
      EXPECT_EQ(SharedPrinters().Current()->PrinterName(), "Office");
    } else {
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
      EXPECT_EQ(SharedPrinters().Current()->OutputFile(), "/tmp/report.prn");
    }
  }
}

TEST(PrintDialog, CancelRestoresThePrinter) {
  TDialogFixture f;
  TqlxPrintDialogModel model(f.report, SharedPrinters());
  TqlxPrintDialog dialog(model);
  Choose(PrintDialogControl<QComboBox>(dialog, "PrintersCB"), SharedPrinters().IndexOf("Second"));
  // Escape rejects a QDialog. The printer was already switched when it was picked, so rejecting
  // has to undo that.
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(SharedPrinters().Current()->PrinterName(), "Office");
}

} // namespace
