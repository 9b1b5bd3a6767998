// The print dialogs' printer list over the shared printer list.
#include "export_ui/printer_choice.h"

#include "export_ui/export_dialog_parts.h"
#include "report/objects/printers.h"
#include "report/resources/resources.h"

#include <QComboBox>
#include <QDialog>
#include <QIcon>

namespace {

// The preview buttons' print picture, also the printer in printer lists.
constexpr int PrinterImage = 2;

void MakeCurrent(int index) {
  try {
    SharedPrinters().SetPrinterIndex(index);
  } catch (const std::exception &) {
    // a printer that cannot be opened stays unselected; the list keeps the old one
  }
}

} // namespace

QComboBox *CreatePrinterChoice(QDialog &dialog, const char *name) {
  auto *combo = new QComboBox(&dialog);
  combo->setObjectName(QString::fromLatin1(name));
  const QIcon icon = ImageListIcon(qlxResources().PreviewButtonsList(), PrinterImage);
  TqlxPrinters &printers = SharedPrinters();
  for (int i = 0; i < printers.Count(); ++i)
    combo->addItem(icon, printers.Items(i)->PrinterName());
  const int remembered = printers.CurrentIndex();
  combo->setCurrentIndex(remembered);
  QObject::connect(combo, &QComboBox::activated, &dialog, [](int index) { MakeCurrent(index); });
  QObject::connect(&dialog, &QDialog::finished, combo, [remembered](int result) {
    if (result != QDialog::Accepted && SharedPrinters().CurrentIndex() != remembered)
      MakeCurrent(remembered);
  });
  return combo;
}
