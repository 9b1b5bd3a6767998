// The HTML export's options dialog over Qt widgets.
#include "export_ui/html_export_dialog.h"

#include "export/html/html_export.h"
#include "export_ui/export_dialog_parts.h"
#include "platform/forms/ui_services.h"
#include "report/resources/resources.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// name must belong to a check box that CreateHTMLExportDialog made: findChild gives null for an
// unknown name, and the result is used at once.
bool Checked(const QDialog &dialog, const char *name) {
  return dialog.findChild<QCheckBox *>(QString::fromLatin1(name))->isChecked();
}

} // namespace

// Builds the dialog without showing it. The widgets belong to their Qt parents, so destroying the
// returned dialog frees them as well.
std::unique_ptr<QDialog> CreateHTMLExportDialog(QWidget *parent, const TqlxHTMLExportChoices &choices) {
  auto dialog = std::make_unique<QDialog>(parent);
  dialog->setObjectName(QStringLiteral("TqlxHTMLExportDialog"));
  dialog->setWindowTitle(UIText("8200"));
  auto *layout = new QVBoxLayout(dialog.get());
  layout->addWidget(CreatePageRangeGroup(dialog.get(), choices.PageRange));

  auto *optionsBox = new QGroupBox(UIText("8"), dialog.get());
  auto *optionsLayout = new QVBoxLayout(optionsBox);
  // One row per check box: object name, caption key, initial state. A new row also needs a
  // Checked() line with the same name in ReadHTMLExportDialog, or the user's answer is lost.
  const struct {
    const char *name, *caption;
    bool checked;
  } boxes[] = {{"StylesCB", "8202", choices.Styles},       {"AllInOneFolderCB", "8204", choices.AllInOneFolder},
               {"FixedWidthCB", "8205", choices.FixedWidth}, {"NavigatorCB", "8206", choices.Navigator},
               {"MultipageCB", "8207", choices.Multipage},   {"BackgroundCB", "8209", choices.Background}};
  for (const auto &box : boxes) {
    QCheckBox *check = NamedCheckBox(optionsBox, box.name, box.caption);
    check->setChecked(box.checked);
    optionsLayout->addWidget(check);
  }
  auto *picturesRow = new QHBoxLayout;
  picturesRow->addWidget(new QLabel(UIText("8203"), optionsBox));
  auto *pictures = new QComboBox(optionsBox);
  pictures->setObjectName(QStringLiteral("PicturesCB"));
  pictures->addItems({UIText("8313"), QStringLiteral("JPEG"), QStringLiteral("BMP"), QStringLiteral("GIF")});
  // The item order must follow TqlxHTMLPictureFormat, since the enum value serves as index here
  // and ReadHTMLExportDialog casts the index back: JPEG is item 1 and is read back as value 1.
  pictures->setCurrentIndex(int(choices.Pictures));
  picturesRow->addWidget(pictures);
  optionsLayout->addLayout(picturesRow);
  layout->addWidget(optionsBox);
  QCheckBox *openAfter = NamedCheckBox(dialog.get(), "OpenAfterCB", "8201");
  openAfter->setChecked(choices.OpenAfterExport);
  layout->addWidget(openAfter);
  AddOkCancelButtons(*dialog, *layout);
  AddDialogHelp(*dialog, QStringLiteral("TqlxHTMLExportDialog"));
  return dialog;
}

// Only reads the widgets, so it also works after exec() has closed the dialog, as long as the
// object still lives.
TqlxHTMLExportChoices ReadHTMLExportDialog(const QDialog &dialog) {
  TqlxHTMLExportChoices choices;
  choices.PageRange = ReadPageRangeGroup(dialog);
  choices.Styles = Checked(dialog, "StylesCB");
  choices.AllInOneFolder = Checked(dialog, "AllInOneFolderCB");
  choices.FixedWidth = Checked(dialog, "FixedWidthCB");
  choices.Navigator = Checked(dialog, "NavigatorCB");
  choices.Multipage = Checked(dialog, "MultipageCB");
  choices.Background = Checked(dialog, "BackgroundCB");
  choices.OpenAfterExport = Checked(dialog, "OpenAfterCB");
  choices.Pictures =
      TqlxHTMLPictureFormat(dialog.findChild<QComboBox *>(QStringLiteral("PicturesCB"))->currentIndex());
  return choices;
}

int ShowHTMLExportDialog(TqlxHTMLExport &filter) {
  // The settings travel as a value: loaded from the filter, shown, read back after OK and passed
  // with the filter to FinishHTMLExportDialog, whose result is returned. Cancelling returns before
  // that call, so the edited choices are dropped with the dialog.
  auto dialog = CreateHTMLExportDialog(QApplication::activeWindow(), LoadHTMLExportChoices(filter));
  if (dialog->exec() != QDialog::Accepted)
    return IDCANCEL;
  return FinishHTMLExportDialog(ReadHTMLExportDialog(*dialog), filter);
}
