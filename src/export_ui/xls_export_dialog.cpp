// The spreadsheet export's options dialog over Qt widgets.
#include "export_ui/xls_export_dialog.h"

#include "export/xlsx/xls_export.h"
#include "export_ui/export_dialog_parts.h"
#include "platform/forms/ui_services.h"
#include "report/resources/resources.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {

// The option boxes in the order the dialog shows them, with their choice.
struct TOptionBox {
  // name becomes the check box's object name and is also the key for finding it again; captionKey
  // selects its caption.
  const char *name, *captionKey;
  // A pointer to member lets one row serve both directions: setting the box from the choices and
  // reading it back.
  bool TqlxXLSExportChoices::*choice;
};

// CreateXLSExportDialog and ReadXLSExportDialog both walk this table, so a new row is shown and
// read without further code. Names must be unique within the dialog, because boxes are found by
// name.
constexpr TOptionBox OptionBoxes[] = {
    {"MergeCB", "8003", &TqlxXLSExportChoices::MergeCells},
    {"WysiwygCB", "8005", &TqlxXLSExportChoices::Wysiwyg},
    {"ContinuousCB", "8950", &TqlxXLSExportChoices::Continuous},
    {"PicturesCB", "8002", &TqlxXLSExportChoices::Pictures},
    {"AsTextCB", "8006", &TqlxXLSExportChoices::AsText},
    {"BackgroundCB", "8007", &TqlxXLSExportChoices::Background},
    {"FastExportCB", "8004", &TqlxXLSExportChoices::FastExport},
    {"PageBreaksCB", "6", &TqlxXLSExportChoices::PageBreaks},
};

// Kept apart from the table because this box is placed below the options group, not in it.
constexpr TOptionBox OpenAfterBox = {"OpenExcelCB", "8008", &TqlxXLSExportChoices::OpenAfterExport};

// Expects a dialog made by CreateXLSExportDialog: findChild gives null for an unknown name, and
// the result is used directly. The search goes through nested children, so it reaches boxes inside
// the group.
bool IsChecked(const QDialog &dialog, const char *name) {
  return dialog.findChild<QCheckBox *>(QString::fromLatin1(name))->isChecked();
}

} // namespace

std::unique_ptr<QDialog> CreateXLSExportDialog(QWidget *parent, const TqlxXLSExportChoices &choices) {
  auto dialog = std::make_unique<QDialog>(parent);
  dialog->setObjectName(QStringLiteral("TqlxXLSExportDialog"));
  dialog->setWindowTitle(qlxResources().Get(QStringLiteral("8000")));
  auto *layout = new QVBoxLayout(dialog.get());

  layout->addWidget(CreatePageRangeGroup(dialog.get(), choices.PageRange));

  auto *optionsBox = new QGroupBox(qlxResources().Get(QStringLiteral("8")), dialog.get());
  auto *optionsLayout = new QVBoxLayout(optionsBox);
  for (const TOptionBox &option : OptionBoxes) {
    QCheckBox *box = NamedCheckBox(optionsBox, option.name, option.captionKey);
    // For the first row this reads choices.MergeCells and ticks "MergeCB" accordingly.
    box->setChecked(choices.*option.choice);
    optionsLayout->addWidget(box);
  }
  layout->addWidget(optionsBox);
  QCheckBox *openAfter = NamedCheckBox(dialog.get(), OpenAfterBox.name, OpenAfterBox.captionKey);
  openAfter->setChecked(choices.*OpenAfterBox.choice);
  layout->addWidget(openAfter);

  AddOkCancelButtons(*dialog, *layout);
  AddDialogHelp(*dialog, QStringLiteral("TqlxXLSExportDialog"));
  return dialog;
}

// Reads the widgets into a fresh set of choices and leaves the dialog as it is, so it also works
// after exec() has closed the window.
TqlxXLSExportChoices ReadXLSExportDialog(const QDialog &dialog) {
  TqlxXLSExportChoices choices;
  choices.PageRange = ReadPageRangeGroup(dialog);
  for (const TOptionBox &option : OptionBoxes)
    choices.*option.choice = IsChecked(dialog, option.name);
  choices.*OpenAfterBox.choice = IsChecked(dialog, OpenAfterBox.name);
  return choices;
}

int ShowXLSExportDialog(TqlxXLSExport &filter) {
  auto dialog = CreateXLSExportDialog(QApplication::activeWindow(), LoadXLSExportChoices(filter));
  // Returning here leaves the boxes unread, so a cancel hands nothing to FinishXLSExportDialog.
  if (dialog->exec() != QDialog::Accepted)
    return IDCANCEL;
  return FinishXLSExportDialog(ReadXLSExportDialog(*dialog), filter);
}
