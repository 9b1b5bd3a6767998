// The XML spreadsheet export's options dialog over Qt widgets.
#include "export_ui/xml_export_dialog.h"

#include "export/xml_spreadsheet/xml_export.h"
#include "platform/forms/ui_services.h"
#include "report/resources/resources.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

QString Text(const char *key) { return qlxResources().Get(QString::fromLatin1(key)); }

template <class T> T *Named(QWidget *parent, const char *name, const char *captionKey) {
  auto *widget = new T(Text(captionKey), parent);
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

template <class T> T *Find(const QDialog &dialog, const char *name) {
  return dialog.findChild<T *>(QString::fromLatin1(name));
}

} // namespace

std::unique_ptr<QDialog> CreateXMLExportDialog(QWidget *parent, const TqlxXMLExportChoices &choices) {
  auto dialog = std::make_unique<QDialog>(parent);
  dialog->setObjectName(QStringLiteral("TqlxXMLExportDialog"));
  dialog->setWindowTitle(Text("8100"));
  auto *layout = new QVBoxLayout(dialog.get());

  auto *rangeBox = new QGroupBox(Text("7"), dialog.get());
  auto *rangeLayout = new QVBoxLayout(rangeBox);
  auto *all = Named<QRadioButton>(rangeBox, "AllRB", "3");
  auto *current = Named<QRadioButton>(rangeBox, "CurrentRB", "4");
  auto *pages = Named<QRadioButton>(rangeBox, "PagesRB", "5");
  auto *pageNumbers = new QLineEdit(rangeBox);
  pageNumbers->setObjectName(QStringLiteral("PageNumbersE"));
  pageNumbers->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,-]*")), pageNumbers));
  auto *hint = new QLabel(Text("9"), rangeBox);
  hint->setWordWrap(true);
  auto *pagesRow = new QHBoxLayout;
  pagesRow->addWidget(pages);
  pagesRow->addWidget(pageNumbers);
  rangeLayout->addWidget(all);
  rangeLayout->addWidget(current);
  rangeLayout->addLayout(pagesRow);
  rangeLayout->addWidget(hint);
  layout->addWidget(rangeBox);
  QObject::connect(pageNumbers, &QLineEdit::textEdited, pages, [pages] { pages->setChecked(true); });

  auto *optionsBox = new QGroupBox(Text("8"), dialog.get());
  auto *optionsLayout = new QVBoxLayout(optionsBox);
  auto *wysiwyg = Named<QCheckBox>(optionsBox, "WysiwygCB", "8102");
  auto *continuous = Named<QCheckBox>(optionsBox, "ContinuousCB", "8950");
  auto *pageBreaks = Named<QCheckBox>(optionsBox, "PageBreaksCB", "6");
  auto *background = Named<QCheckBox>(optionsBox, "BackgroundCB", "8103");
  for (QCheckBox *box : {wysiwyg, continuous, pageBreaks, background})
    optionsLayout->addWidget(box);
  layout->addWidget(optionsBox);
  auto *openAfter = Named<QCheckBox>(dialog.get(), "OpenExcelCB", "8104");
  layout->addWidget(openAfter);

  auto *buttons = new QHBoxLayout;
  auto *ok = Named<QPushButton>(dialog.get(), "OkB", "1");
  auto *cancel = Named<QPushButton>(dialog.get(), "CancelB", "2");
  ok->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  QObject::connect(ok, &QPushButton::clicked, dialog.get(), &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, dialog.get(), &QDialog::reject);
  auto *help = new QShortcut(QKeySequence::HelpContents, dialog.get());
  QObject::connect(help, &QShortcut::activated, dialog.get(), [] {
    try {
      qlxResources().Help(QStringLiteral("TqlxXMLExportDialog"));
    } catch (const std::exception &) {
      // a missing help file is no reason to leave the dialog
    }
  });

  all->setChecked(choices.Range == prAll);
  current->setChecked(choices.Range == prCurrentPage);
  pages->setChecked(choices.Range == prPages);
  pageNumbers->setText(choices.Pages);
  wysiwyg->setChecked(choices.Wysiwyg);
  continuous->setChecked(choices.Continuous);
  pageBreaks->setChecked(choices.PageBreaks);
  background->setChecked(choices.Background);
  openAfter->setChecked(choices.OpenAfterExport);
  return dialog;
}

TqlxXMLExportChoices ReadXMLExportDialog(const QDialog &dialog) {
  TqlxXMLExportChoices choices;
  if (Find<QRadioButton>(dialog, "CurrentRB")->isChecked())
    choices.Range = prCurrentPage;
  else if (Find<QRadioButton>(dialog, "PagesRB")->isChecked())
    choices.Range = prPages;
  choices.Pages = Find<QLineEdit>(dialog, "PageNumbersE")->text();
  choices.Wysiwyg = Find<QCheckBox>(dialog, "WysiwygCB")->isChecked();
  choices.Continuous = Find<QCheckBox>(dialog, "ContinuousCB")->isChecked();
  choices.PageBreaks = Find<QCheckBox>(dialog, "PageBreaksCB")->isChecked();
  choices.Background = Find<QCheckBox>(dialog, "BackgroundCB")->isChecked();
  choices.OpenAfterExport = Find<QCheckBox>(dialog, "OpenExcelCB")->isChecked();
  return choices;
}

int ShowXMLExportDialog(TqlxXMLExport &filter) {
  auto dialog = CreateXMLExportDialog(QApplication::activeWindow(), LoadXMLExportChoices(filter));
  if (dialog->exec() != QDialog::Accepted)
    return IDCANCEL;
  return FinishXMLExportDialog(ReadXMLExportDialog(*dialog), filter);
}
