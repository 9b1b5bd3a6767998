// The XML spreadsheet export's options dialog over Qt widgets.
#include "export_ui/xml_export_dialog.h"

#include "export/xml_spreadsheet/xml_export.h"
#include "export_ui/export_dialog_parts.h"
#include "platform/forms/ui_services.h"
#include "report/resources/resources.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {

// Shows the XML spreadsheet export's options as a modal dialog and carries them to the filter and
// back. ShowXMLExportDialog loads the choices from the filter, has CreateXMLExportDialog put them
// into widgets, and after OK passes what ReadXMLExportDialog finds to FinishXMLExportDialog.
// Creator and reader share no pointers: they meet only through the object names of the check
// boxes, so a name must be changed in both.
QCheckBox *FindXmlCheckBox(const QDialog &dialog, const char *name) {
  return dialog.findChild<QCheckBox *>(QString::fromLatin1(name));
}

} // namespace

// The returned pointer owns the dialog, and the dialog owns its controls, so nothing here is
// deleted by hand.
std::unique_ptr<QDialog> CreateXMLExportDialog(QWidget *parent, const TqlxXMLExportChoices &choices) {
  auto dialog = std::make_unique<QDialog>(parent);
  dialog->setObjectName(QStringLiteral("TqlxXMLExportDialog"));
  dialog->setWindowTitle(qlxResources().Get(QStringLiteral("8100")));
  auto *layout = new QVBoxLayout(dialog.get());

  layout->addWidget(CreatePageRangeGroup(dialog.get(), choices.PageRange));

  auto *optionsBox = new QGroupBox(qlxResources().Get(QStringLiteral("8")), dialog.get());
  auto *optionsLayout = new QVBoxLayout(optionsBox);
  auto *wysiwyg = NamedCheckBox(optionsBox, "WysiwygCB", "8102");
  auto *continuous = NamedCheckBox(optionsBox, "ContinuousCB", "8950");
  auto *pageBreaks = NamedCheckBox(optionsBox, "PageBreaksCB", "6");
  auto *background = NamedCheckBox(optionsBox, "BackgroundCB", "8103");
  // The order of this list is the order of the boxes on screen.
  for (QCheckBox *box : {wysiwyg, continuous, pageBreaks, background})
    optionsLayout->addWidget(box);
  layout->addWidget(optionsBox);
  auto *openAfter = NamedCheckBox(dialog.get(), "OpenExcelCB", "8104");
  layout->addWidget(openAfter);

  AddOkCancelButtons(*dialog, *layout);
  AddDialogHelp(*dialog, QStringLiteral("TqlxXMLExportDialog"));

  wysiwyg->setChecked(choices.Wysiwyg);
  continuous->setChecked(choices.Continuous);
  pageBreaks->setChecked(choices.PageBreaks);
  background->setChecked(choices.Background);
  openAfter->setChecked(choices.OpenAfterExport);
  return dialog;
}

// Needs a dialog built by CreateXMLExportDialog, because each box found is used without a null
// test. It may be called once the window has closed, as the widgets live as long as the dialog
// object.
TqlxXMLExportChoices ReadXMLExportDialog(const QDialog &dialog) {
  TqlxXMLExportChoices choices;
  choices.PageRange = ReadPageRangeGroup(dialog);
  choices.Wysiwyg = FindXmlCheckBox(dialog, "WysiwygCB")->isChecked();
  choices.Continuous = FindXmlCheckBox(dialog, "ContinuousCB")->isChecked();
  choices.PageBreaks = FindXmlCheckBox(dialog, "PageBreaksCB")->isChecked();
  choices.Background = FindXmlCheckBox(dialog, "BackgroundCB")->isChecked();
  choices.OpenAfterExport = FindXmlCheckBox(dialog, "OpenExcelCB")->isChecked();
  return choices;
}

int ShowXMLExportDialog(TqlxXMLExport &filter) {
  auto dialog = CreateXMLExportDialog(QApplication::activeWindow(), LoadXMLExportChoices(filter));
  // Closing the window by any way other than acceptance ends here, before the boxes are read.
  if (dialog->exec() != QDialog::Accepted)
    return IDCANCEL;
  return FinishXMLExportDialog(ReadXMLExportDialog(*dialog), filter);
}
