// The printer properties dialog: a form of combo boxes over the device's papers,
// trays and sides, read back into a device mode.
#include "platform/forms_ui/printer_properties_dialog.h"

#include "platform/printing/device_mode.h"
#include "platform/printing/printer_device.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

namespace {

// The entry of the paper list that stands for the mode's own custom size.
constexpr int KeepCustomSize = -1;
constexpr int MaxCopies = 999;

// The dialog owns the combo. Its object name is the key by which the values are read back later,
// so a name changed here must change in ReadPrinterPropertiesDialog too.
QComboBox *AddCombo(QDialog &dialog, QFormLayout &form, const char *name, const QString &label) {
  auto *combo = new QComboBox(&dialog);
  combo->setObjectName(QLatin1String(name));
  form.addRow(label, combo);
  return combo;
}

// A number that is not in the list makes findData return -1, which leaves the combo blank; Chosen
// then returns its fallback.
void Select(QComboBox &combo, int number) {
  combo.setCurrentIndex(combo.findData(number));
}

// Returns the number stored with the current entry, or fallback when the combo is missing or
// blank. A setting the device does not list thus survives an OK.
int Chosen(const QDialog &dialog, const char *name, int fallback) {
  const auto *combo = dialog.findChild<QComboBox *>(QLatin1String(name));
  return combo && combo->currentIndex() >= 0 ? combo->currentData().toInt() : fallback;
}

} // namespace

// Builds the dialog without showing it. The returned pointer owns it, so it must be released
// before parent is destroyed; the widgets inside belong to the dialog.
std::unique_ptr<QDialog> CreatePrinterPropertiesDialog(QWidget *parent, const TPrinterDevice &device,
                                                       const TDeviceMode &mode) {
  auto dialog = std::make_unique<QDialog>(parent);
  dialog->setWindowTitle(QStringLiteral("%1 Properties").arg(device.Name()));
  auto *form = new QFormLayout(dialog.get());

  QComboBox *paper = AddCombo(*dialog, *form, "PaperCB", QStringLiteral("Paper size:"));
  // Sizes are held in tenths of a millimetre: 2100 by 2970 reads "Custom (210 x 297 mm)". The
  // entry exists only when the mode has such a size.
  if (mode.HasCustomSize())
    paper->addItem(QStringLiteral("Custom (%1 x %2 mm)").arg(mode.paperWidth / 10.0).arg(mode.paperLength / 10.0),
                   KeepCustomSize);
  for (const TDevicePaper &entry : device.Papers())
    paper->addItem(entry.name, entry.number);
  Select(*paper, mode.HasCustomSize() ? KeepCustomSize : mode.paperSize);

  QComboBox *orientation = AddCombo(*dialog, *form, "OrientationCB", QStringLiteral("Orientation:"));
  orientation->addItem(QStringLiteral("Portrait"), DMORIENT_PORTRAIT);
  orientation->addItem(QStringLiteral("Landscape"), DMORIENT_LANDSCAPE);
  Select(*orientation, mode.Landscape() ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);

  QComboBox *source = AddCombo(*dialog, *form, "SourceCB", QStringLiteral("Paper source:"));
  for (const TDeviceBin &bin : device.Bins())
    source->addItem(bin.name, bin.number);
  Select(*source, mode.defaultSource);

  QComboBox *duplex = AddCombo(*dialog, *form, "DuplexCB", QStringLiteral("Print on both sides:"));
  duplex->addItem(QStringLiteral("No"), DMDUP_SIMPLEX);
  duplex->addItem(QStringLiteral("Flip on long edge"), DMDUP_VERTICAL);
  duplex->addItem(QStringLiteral("Flip on short edge"), DMDUP_HORIZONTAL);
  // Without duplex support the box shows "No" and is disabled, and being disabled is what tells
  // ReadPrinterPropertiesDialog to leave the mode's duplex setting alone.
  Select(*duplex, device.DuplexSupported() ? mode.duplex : DMDUP_SIMPLEX);
  duplex->setEnabled(device.DuplexSupported());

  auto *copies = new QSpinBox(dialog.get());
  copies->setObjectName(QStringLiteral("CopiesE"));
  copies->setRange(1, MaxCopies);
  // The spin box clamps to its range, so a mode with 0 copies shows 1 and gets 1 on reading back.
  copies->setValue(mode.copies);
  form->addRow(QStringLiteral("Copies:"), copies);

  auto *buttons = new QDialogButtonBox(dialog.get());
  QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("OkB"));
  ok->setDefault(true);
  buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("CancelB"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog.get(), &QDialog::reject);
  form->addRow(buttons);
  return dialog;
}

// Updates mode in place from the widgets, found by object name; members without a widget keep
// their values.
void ReadPrinterPropertiesDialog(const QDialog &dialog, TDeviceMode &mode) {
  const int paper = Chosen(dialog, "PaperCB", KeepCustomSize);
  // A blank paper box also yields KeepCustomSize, so paper number and dimensions both stay as they
  // were. Picking a listed paper clears the custom dimensions and their flags, so that the old
  // size does not linger beside the new number.
  if (paper != KeepCustomSize) {
    mode.paperSize = paper;
    mode.fields &= ~(DM_PAPERLENGTH | DM_PAPERWIDTH);
    mode.paperLength = mode.paperWidth = 0;
  }
  mode.orientation = Chosen(dialog, "OrientationCB", mode.orientation);
  mode.defaultSource = Chosen(dialog, "SourceCB", mode.defaultSource);
  // These flags are set on every read, even for values the user left alone.
  mode.fields |= DM_PAPERSIZE | DM_ORIENTATION | DM_DEFAULTSOURCE | DM_COPIES;
  if (const auto *duplex = dialog.findChild<QComboBox *>(QStringLiteral("DuplexCB")); duplex && duplex->isEnabled()) {
    mode.duplex = duplex->currentData().toInt();
    mode.fields |= DM_DUPLEX;
  }
  if (const auto *copies = dialog.findChild<QSpinBox *>(QStringLiteral("CopiesE")))
    mode.copies = copies->value();
}

// Runs the dialog modally over the active window, or without a parent if there is none. Cancelling
// returns false with mode untouched, because only the accepted path writes to it.
bool ShowPrinterPropertiesDialog(TPrinterDevice &device, TDeviceMode &mode) {
  auto dialog = CreatePrinterPropertiesDialog(QApplication::activeWindow(), device, mode);
  if (dialog->exec() != QDialog::Accepted)
    return false;
  ReadPrinterPropertiesDialog(*dialog, mode);
  return true;
}

// Passes the function itself, so no dialog opens here.
void InstallPrinterPropertiesDialog() { SetDevicePropertiesDialog(ShowPrinterPropertiesDialog); }
