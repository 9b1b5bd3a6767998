// The image exports' options dialog over Qt widgets.
#include "export_ui/image_export_dialog.h"

#include "export/image/image_export.h"
#include "export_ui/export_dialog_parts.h"
#include "platform/forms/ui_services.h"
#include "report/resources/resources.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QRegularExpressionValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit *NumberEdit(QWidget *parent, const char *name, const QString &text) {
  auto *edit = new QLineEdit(text, parent);
  edit->setObjectName(QString::fromLatin1(name));
  // The pattern also accepts an empty edit and a number of any length, so the values still have to
  // be judged by ImageExportChoicesError on OK.
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
  return edit;
}

} // namespace

std::unique_ptr<QDialog> CreateImageExportDialog(QWidget *parent, const TqlxImageExportChoices &choices) {
  auto dialog = std::make_unique<QDialog>(parent);
  dialog->setObjectName(QStringLiteral("TqlxIMGExportDialog"));
  dialog->setWindowTitle(UIText("8600"));
  auto *layout = new QVBoxLayout(dialog.get());
  layout->addWidget(CreatePageRangeGroup(dialog.get(), choices.PageRange));

  auto *imageBox = new QGroupBox(UIText("8601"), dialog.get());
  auto *imageLayout = new QFormLayout(imageBox);
  auto *quality = NumberEdit(imageBox, "QualityE", choices.Quality);
  // The enabled state carries information: ReadImageExportDialog reads it back into
  // QualityEnabled, so the check on OK receives it along with the text.
  quality->setEnabled(choices.QualityEnabled);
  imageLayout->addRow(UIText("8602"), quality);
  imageLayout->addRow(UIText("8603"), NumberEdit(imageBox, "ResolutionE", choices.Resolution));
  auto *crop = NamedCheckBox(imageBox, "CropCB", "8605");
  auto *monochrome = NamedCheckBox(imageBox, "MonochromeCB", "8606");
  imageLayout->addRow(crop);
  imageLayout->addRow(monochrome);
  layout->addWidget(imageBox);
  auto *separate = NamedCheckBox(dialog.get(), "SeparateCB", "8604");
  layout->addWidget(separate);
  crop->setChecked(choices.Crop);
  monochrome->setChecked(choices.Monochrome);
  separate->setChecked(choices.SeparateFiles);

  QPushButton *ok = AddOkCancelButtons(*dialog, *layout);
  // AddOkCancelButtons has wired OK straight to accept. That connection must go, or a click would
  // close the dialog whatever the check finds. Naming the same signal and slot removes just this
  // connection.
  QObject::disconnect(ok, &QPushButton::clicked, dialog.get(), &QDialog::accept);
  // The handler holds the plain pointer because the unique_ptr is moved out to the caller on
  // return, while the dialog object stays where it is. With raw as context, the connection ends
  // when the dialog is destroyed.
  QDialog *raw = dialog.get();
  QObject::connect(ok, &QPushButton::clicked, raw, [raw] {
    const QString error = ImageExportChoicesError(ReadImageExportDialog(*raw));
    if (error.isEmpty())
      raw->accept();
    else
      UIServices().MessageBox(error, raw->windowTitle(), MB_OK | MB_ICONERROR);
  });
  AddDialogHelp(*dialog, QStringLiteral("TqlxIMGExportDialog"));
  return dialog;
}

// Runs at least twice for an accepted dialog: in the OK handler to check the input, and again in
// ShowImageExportDialog for the final values. It must therefore leave the controls unchanged.
TqlxImageExportChoices ReadImageExportDialog(const QDialog &dialog) {
  TqlxImageExportChoices choices;
  choices.PageRange = ReadPageRangeGroup(dialog);
  auto *quality = dialog.findChild<QLineEdit *>(QStringLiteral("QualityE"));
  choices.Quality = quality->text();
  choices.QualityEnabled = quality->isEnabled();
  choices.Resolution = dialog.findChild<QLineEdit *>(QStringLiteral("ResolutionE"))->text();
  choices.Crop = dialog.findChild<QCheckBox *>(QStringLiteral("CropCB"))->isChecked();
  choices.Monochrome = dialog.findChild<QCheckBox *>(QStringLiteral("MonochromeCB"))->isChecked();
  choices.SeparateFiles = dialog.findChild<QCheckBox *>(QStringLiteral("SeparateCB"))->isChecked();
  return choices;
}

int ShowImageExportDialog(TqlxCustomImageExport &filter) {
  auto dialog = CreateImageExportDialog(QApplication::activeWindow(), LoadImageExportChoices(filter));
  // The dialog is accepted only through the OK handler, so FinishImageExportDialog gets choices
  // for which ImageExportChoicesError returned an empty text.
  if (dialog->exec() != QDialog::Accepted)
    return IDCANCEL;
  return FinishImageExportDialog(ReadImageExportDialog(*dialog), filter);
}
