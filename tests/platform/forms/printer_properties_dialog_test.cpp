// The printer properties dialog: it shows a device mode among the printer's
// papers, trays and sides, writes the user's choices back, and is the dialog
// printers show once installed.
#include "platform/forms_ui/printer_properties_dialog.h"
#include "platform/printing/device_mode.h"
#include "platform/printing/fake_printer_back_end.h"
#include "platform/printing/printer_device.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Both printers live in one fake spooler and differ only in the sides they report, so a test picks
// the device whose duplex support it needs.
class PrinterPropertiesDialog : public testing::Test {
protected:
  // The printers are added before the devices open them. A failed ASSERT in SetUp also keeps the
  // test body from running on a closed device.
  void SetUp() override {
    spooler->AddPrinter("Office", TFakePrinterBackEnd::OfficeLaser());
    TPrinterAttributes oneSided = TFakePrinterBackEnd::OfficeLaser();
    oneSided.sides = {QString::fromLatin1(SidesOneSided)};
    spooler->AddPrinter("OneSided", oneSided);
    ASSERT_TRUE(office.Open());
    ASSERT_TRUE(oneSidedPrinter.Open());
  }
  // The last test installs the dialog outside the fixture's own members, so it is taken out again
  // here and cannot reach tests that run later.
  void TearDown() override { SetDevicePropertiesDialog(nullptr); }

  QComboBox *Combo(QDialog &dialog, const char *name) { return dialog.findChild<QComboBox *>(name); }

  // Declared before the two devices because their initializers use it, and members are initialized
  // in the order of declaration.
  std::shared_ptr<TFakePrinterBackEnd> spooler = std::make_shared<TFakePrinterBackEnd>();
  TPrinterDevice office{spooler, "Office"};
  TPrinterDevice oneSidedPrinter{spooler, "OneSided"};
};

// Changes the next modal dialog with change, then presses the named button.
void AnswerNextDialog(std::function<void(QDialog &)> change, const char *button) {
  // A modal dialog blocks its caller, so the answer must be queued before the dialog is shown. The
  // zero timer fires once the dialog's event loop runs, after this function has returned, which is
  // why the lambda captures by copy.
  QTimer::singleShot(0, [change, button] {
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    ASSERT_TRUE(dialog);
    change(*dialog);
    dialog->findChild<QPushButton *>(button)->click();
  });
}

// Selects by the number stored with the item, not by its text or position. A number the box does
// not hold makes findData return -1, which clears the selection.
void Choose(QDialog &dialog, const char *combo, int number) {
  auto *box = dialog.findChild<QComboBox *>(combo);
  box->setCurrentIndex(box->findData(number));
}

TEST_F(PrinterPropertiesDialog, ShowsTheModeAndWritesTheChoicesBack) {
  TDeviceMode mode = office.DefaultMode();
  mode.orientation = DMORIENT_LANDSCAPE;
  mode.defaultSource = DMBIN_MANUAL;
  mode.duplex = DMDUP_HORIZONTAL;
  mode.copies = 3;
  // The dialog is built and read back directly and never run modally, so no timer is needed here.
  auto dialog = CreatePrinterPropertiesDialog(nullptr, office, mode);
  EXPECT_EQ(Combo(*dialog, "PaperCB")->currentText(), "A4");
  EXPECT_EQ(Combo(*dialog, "PaperCB")->count(), 5);
  EXPECT_EQ(Combo(*dialog, "OrientationCB")->currentText(), "Landscape");
  EXPECT_EQ(Combo(*dialog, "SourceCB")->currentText(), "Manual Feed");
  EXPECT_EQ(Combo(*dialog, "DuplexCB")->currentData().toInt(), DMDUP_HORIZONTAL);
  EXPECT_TRUE(Combo(*dialog, "DuplexCB")->isEnabled());
  EXPECT_EQ(dialog->findChild<QSpinBox *>("CopiesE")->value(), 3);

  // The new choices all differ from what the dialog showed, so a field that is not written back
  // keeps its old value and fails below.
  Choose(*dialog, "PaperCB", 257);
  Choose(*dialog, "OrientationCB", DMORIENT_PORTRAIT);
  Choose(*dialog, "SourceCB", 256);
  Choose(*dialog, "DuplexCB", DMDUP_VERTICAL);
  dialog->findChild<QSpinBox *>("CopiesE")->setValue(2);
  TDeviceMode chosen = mode;
  ReadPrinterPropertiesDialog(*dialog, chosen);
  EXPECT_EQ(chosen.paperSize, 257);
  EXPECT_FALSE(chosen.Landscape());
  EXPECT_EQ(chosen.defaultSource, 256);
  EXPECT_EQ(chosen.duplex, DMDUP_VERTICAL);
  EXPECT_EQ(chosen.copies, 2);
  // The mask leaves other field bits out of the comparison. A device mode's value counts only when
  // its bit in fields is set, so the five bits matter as much as the values.
  EXPECT_EQ(chosen.fields & (DM_PAPERSIZE | DM_ORIENTATION | DM_DEFAULTSOURCE | DM_DUPLEX | DM_COPIES),
            DM_PAPERSIZE | DM_ORIENTATION | DM_DEFAULTSOURCE | DM_DUPLEX | DM_COPIES);
}

TEST_F(PrinterPropertiesDialog, ACustomSizeStaysUntilAPaperIsChosen) {
  TDeviceMode mode = office.DefaultMode();
  mode.fields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
  // Sizes are in tenths of a millimetre: 1000 by 1500 is shown as 100 x 150 mm.
  mode.paperWidth = 1000;
  mode.paperLength = 1500;
  auto dialog = CreatePrinterPropertiesDialog(nullptr, office, mode);
  EXPECT_EQ(Combo(*dialog, "PaperCB")->currentText(), "Custom (100 x 150 mm)");
  TDeviceMode kept = mode;
  ReadPrinterPropertiesDialog(*dialog, kept);
  EXPECT_TRUE(kept.HasCustomSize());
  EXPECT_EQ(kept.paperWidth, 1000);

  Choose(*dialog, "PaperCB", DMPAPER_A4);
  // Starts again from the mode that still has the custom size, so reading the dialog must remove
  // that size and not only set the paper number.
  TDeviceMode standard = mode;
  ReadPrinterPropertiesDialog(*dialog, standard);
  EXPECT_FALSE(standard.HasCustomSize());
  EXPECT_EQ(standard.paperSize, DMPAPER_A4);
}

TEST_F(PrinterPropertiesDialog, AOneSidedPrinterOffersNoDuplex) {
  TDeviceMode mode = oneSidedPrinter.DefaultMode();
  // With no field bits set beforehand, a duplex bit found after reading could only come from the
  // dialog.
  mode.fields = 0;
  auto dialog = CreatePrinterPropertiesDialog(nullptr, oneSidedPrinter, mode);
  EXPECT_FALSE(Combo(*dialog, "DuplexCB")->isEnabled());
  TDeviceMode read = mode;
  ReadPrinterPropertiesDialog(*dialog, read);
  EXPECT_FALSE(read.fields & DM_DUPLEX);
  EXPECT_EQ(read.duplex, mode.duplex);
}

TEST_F(PrinterPropertiesDialog, InstalledItIsThePrintersDialogAndCancelChangesNothing) {
  InstallPrinterPropertiesDialog();
  TDeviceMode mode = office.DefaultMode();
  AnswerNextDialog([](QDialog &dialog) { Choose(dialog, "SourceCB", DMBIN_MANUAL); }, "CancelB");
  EXPECT_FALSE(ShowDevicePropertiesDialog(office, mode));
  EXPECT_EQ(mode, office.DefaultMode());

  // The same mode is used again. Cancel left it equal to the default, so the source checked below
  // comes from this OK.
  AnswerNextDialog([](QDialog &dialog) { Choose(dialog, "SourceCB", DMBIN_MANUAL); }, "OkB");
  EXPECT_TRUE(ShowDevicePropertiesDialog(office, mode));
  EXPECT_EQ(mode.defaultSource, DMBIN_MANUAL);
}

} // namespace
