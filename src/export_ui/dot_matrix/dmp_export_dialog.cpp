// The dot-matrix print dialog over Qt widgets.
#include "export_ui/dot_matrix/dmp_export_dialog.h"

#include "export/dot_matrix/dmp_export.h"
#include "export/dot_matrix/dmp_printers.h"
#include "export_ui/export_dialog_parts.h"
#include "export_ui/printer_choice.h"
#include "platform/forms/ui_services.h"
#include "report/resources/resources.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Builds the dot-matrix print dialog from a set of choices, reads the choices back from its
// widgets and runs the whole exchange for a filter. No widget pointers are kept: building gives
// each input an object name, and reading finds it again by that name, so a name must change in
// both places. Building and reading do not touch the filter, only ShowDMPExportDialog does.
QCheckBox *FindDmpCheckBox(const QDialog &dialog, const char *name) {
  return dialog.findChild<QCheckBox *>(QString::fromLatin1(name));
}

} // namespace

// The caller owns the dialog; the widgets belong to their Qt parents and are destroyed with it.
std::unique_ptr<QDialog> CreateDMPExportDialog(QWidget *parent, const TqlxDMPExportChoices &choices) {
  auto dialog = std::make_unique<QDialog>(parent);
  dialog->setObjectName(QStringLiteral("TqlxDMPExportDialog"));
  dialog->setWindowTitle(UIText("500"));
  auto *layout = new QVBoxLayout(dialog.get());

  auto *printerBox = new QGroupBox(UIText("501"), dialog.get());
  auto *printerLayout = new QHBoxLayout(printerBox);
  QComboBox *printers = CreatePrinterChoice(*dialog, "PrinterCB");
  printers->setParent(printerBox);
  printerLayout->addWidget(printers);
  layout->addWidget(printerBox);

  auto *escBox = new QGroupBox(UIText("506"), dialog.get());
  auto *escLayout = new QHBoxLayout(escBox);
  auto *definitions = new QComboBox(escBox);
  definitions->setObjectName(QStringLiteral("EscCB"));
  // Entries keep the order of DMPPrinters(), since the row number itself is what EscModel stores.
  // Sorting the box would select the wrong definition.
  for (int i = 0; i < DMPPrinters().Count(); ++i)
    definitions->addItem(DMPPrinters().Items(i)->Name);
  // Must follow the filling, because an empty box has no row to select.
  definitions->setCurrentIndex(choices.EscModel);
  escLayout->addWidget(definitions);
  layout->addWidget(escBox);

  auto *middle = new QHBoxLayout;
  QGroupBox *pages = CreatePageRangeGroup(dialog.get(), choices.PageRange);
  pages->setTitle(UIText("502"));
  // Stretch 1 against the right column's 0 gives the page range group the spare width.
  middle->addWidget(pages, 1);
  auto *right = new QVBoxLayout;
  auto *copiesBox = new QGroupBox(UIText("503"), dialog.get());
  auto *copiesLayout = new QHBoxLayout(copiesBox);
  auto *copies = new QSpinBox(copiesBox);
  copies->setObjectName(QStringLiteral("CopiesE"));
  // Set before the value, as a spin box otherwise stops at 99 and would cut 150 copies. A stored
  // count of 0 shows as 1.
  copies->setRange(1, 9999);
  copies->setValue(std::clamp(choices.Copies, 1, 9999));
  copiesLayout->addWidget(new QLabel(UIText("504"), copiesBox));
  copiesLayout->addWidget(copies);
  right->addWidget(copiesBox);
  auto *optionsBox = new QGroupBox(UIText("505"), dialog.get());
  auto *optionsLayout = new QVBoxLayout(optionsBox);
  auto *toFile = NamedCheckBox(optionsBox, "PrintToFileCB", "507");
  auto *pageBreaks = NamedCheckBox(optionsBox, "PageBreaksCB", "6");
  auto *oem = NamedCheckBox(optionsBox, "OEMCB", "508");
  auto *pseudographic = NamedCheckBox(optionsBox, "PseudographicCB", "509");
  for (QCheckBox *box : {toFile, pageBreaks, oem, pseudographic})
    optionsLayout->addWidget(box);
  right->addWidget(optionsBox);
  // Takes up the spare height, so that the two boxes stay at the top of the column.
  right->addStretch();
  middle->addLayout(right);
  layout->addLayout(middle);

  AddOkCancelButtons(*dialog, *layout);
  AddDialogHelp(*dialog, QStringLiteral("TqlxDMPExportDialog"));

  toFile->setChecked(choices.SaveToFile);
  pageBreaks->setChecked(choices.PageBreaks);
  oem->setChecked(choices.OEMConvert);
  pseudographic->setChecked(choices.GraphicFrames);
  return dialog;
}

// Expects a dialog from CreateDMPExportDialog: the lookups are used without a null test, so a
// missing or renamed widget would crash here.
TqlxDMPExportChoices ReadDMPExportDialog(const QDialog &dialog) {
  TqlxDMPExportChoices choices;
  choices.PageRange = ReadPageRangeGroup(dialog);
  // A box without a selection reports -1, which becomes 0, the first definition.
  choices.EscModel = std::max(dialog.findChild<QComboBox *>(QStringLiteral("EscCB"))->currentIndex(), 0);
  choices.Copies = dialog.findChild<QSpinBox *>(QStringLiteral("CopiesE"))->value();
  choices.SaveToFile = FindDmpCheckBox(dialog, "PrintToFileCB")->isChecked();
  choices.PageBreaks = FindDmpCheckBox(dialog, "PageBreaksCB")->isChecked();
  choices.OEMConvert = FindDmpCheckBox(dialog, "OEMCB")->isChecked();
  choices.GraphicFrames = FindDmpCheckBox(dialog, "PseudographicCB")->isChecked();
  return choices;
}

int ShowDMPExportDialog(TqlxDotMatrixExport &filter) {
  // Without an active window the parent is null and the dialog becomes a top-level window of its
  // own.
  auto dialog = CreateDMPExportDialog(QApplication::activeWindow(), LoadDMPExportChoices(filter));
  // The widgets are read only after OK, so cancelling leaves the filter's options as they were.
  if (dialog->exec() != QDialog::Accepted)
    return IDCANCEL;
  return FinishDMPExportDialog(ReadDMPExportDialog(*dialog), filter);
}
