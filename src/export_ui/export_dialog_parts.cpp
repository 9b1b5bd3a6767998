// The parts the export option dialogs share.
#include "export_ui/export_dialog_parts.h"

#include "platform/graphics/colors.h"
#include "platform/graphics/image_list.h"
#include "report/resources/resources.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

QRadioButton *Radio(QWidget *parent, const char *name, const char *captionKey) {
  auto *radio = new QRadioButton(qlxResources().Get(QString::fromLatin1(captionKey)), parent);
  radio->setObjectName(QString::fromLatin1(name));
  return radio;
}

} // namespace

// The three radio buttons have the group box as parent, even PagesRB inside the nested row, so Qt
// treats them as one exclusive set and checking one clears the others.
QGroupBox *CreatePageRangeGroup(QWidget *parent, const TqlxPageRangeChoice &choice) {
  auto *group = new QGroupBox(qlxResources().Get(QStringLiteral("7")), parent);
  auto *layout = new QVBoxLayout(group);
  auto *all = Radio(group, "AllRB", "3");
  auto *current = Radio(group, "CurrentRB", "4");
  auto *pages = Radio(group, "PagesRB", "5");
  auto *pageNumbers = new QLineEdit(group);
  pageNumbers->setObjectName(QStringLiteral("PageNumbersE"));
  // Limits the characters, not the form: "1,3-5" can be typed, but so can "5-,".
  pageNumbers->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,-]*")), pageNumbers));
  auto *hint = new QLabel(qlxResources().Get(QStringLiteral("9")), group);
  hint->setWordWrap(true);
  auto *pagesRow = new QHBoxLayout;
  pagesRow->addWidget(pages);
  pagesRow->addWidget(pageNumbers);
  layout->addWidget(all);
  layout->addWidget(current);
  layout->addLayout(pagesRow);
  layout->addWidget(hint);
  // textEdited fires for typing but not for setText, so filling the edit below leaves the choice
  // alone: with Range prAll and Pages "1-3" the edit shows 1-3 and AllRB stays checked.
  QObject::connect(pageNumbers, &QLineEdit::textEdited, pages, [pages] { pages->setChecked(true); });
  all->setChecked(choice.Range == prAll);
  current->setChecked(choice.Range == prCurrentPage);
  pages->setChecked(choice.Range == prPages);
  pageNumbers->setText(choice.Pages);
  return group;
}

// Finds the controls by object name at any depth below dialog, so the names must match those set
// in CreatePageRangeGroup. With neither CurrentRB nor PagesRB checked, Range keeps the value a new
// TqlxPageRangeChoice has.
TqlxPageRangeChoice ReadPageRangeGroup(const QWidget &dialog) {
  TqlxPageRangeChoice choice;
  if (dialog.findChild<QRadioButton *>(QStringLiteral("CurrentRB"))->isChecked())
    choice.Range = prCurrentPage;
  else if (dialog.findChild<QRadioButton *>(QStringLiteral("PagesRB"))->isChecked())
    choice.Range = prPages;
  // Read whichever button is checked, so typed page numbers are kept even when Range is not
  // prPages.
  choice.Pages = dialog.findChild<QLineEdit *>(QStringLiteral("PageNumbersE"))->text();
  return choice;
}

void AddDialogHelp(QDialog &dialog, const QString &className) {
  auto *help = new QShortcut(QKeySequence::HelpContents, &dialog);
  // className is captured by value because the shortcut can fire long after the caller's string is
  // gone. Exceptions are stopped inside the slot, since Qt does not support throwing through its
  // signal delivery.
  QObject::connect(help, &QShortcut::activated, &dialog, [className] {
    try {
      qlxResources().Help(className);
    } catch (const std::exception &) {
      // a help file that cannot be shown is no reason to leave the dialog
    }
  });
}

QCheckBox *NamedCheckBox(QWidget *parent, const char *name, const char *captionKey) {
  auto *box = new QCheckBox(qlxResources().Get(QString::fromLatin1(captionKey)), parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

// OK is returned so that a caller can replace its accept connection, as the image dialog does to
// check the input first.
QPushButton *AddOkCancelButtons(QDialog &dialog, QBoxLayout &layout) {
  auto *ok = new QPushButton(qlxResources().Get(QStringLiteral("1")), &dialog);
  ok->setObjectName(QStringLiteral("OkB"));
  auto *cancel = new QPushButton(qlxResources().Get(QStringLiteral("2")), &dialog);
  cancel->setObjectName(QStringLiteral("CancelB"));
  ok->setDefault(true);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout.addLayout(buttons);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  return ok;
}

QIcon ImageListIcon(const TImageList &list, int index) {
  if (index < 0 || index >= list.Count())
    return QIcon();
  // ARGB32 makes each pixel one 32-bit word with alpha, which the cast of the scan line to QRgb
  // relies on.
  QImage image = list.Image(index).convertToFormat(QImage::Format_ARGB32);
  if (list.MaskColor(index) != clNone) {
    // rgb() is opaque, so each pixel is compared with its alpha forced to 0xFF: 0x00FFFFFF matches
    // a white mask of 0xFFFFFFFF and becomes 0, fully transparent. With clNone no pixel is
    // changed.
    const QRgb mask = ColorToQColor(list.MaskColor(index)).rgb();
    for (int y = 0; y < image.height(); ++y) {
      auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x)
        if ((line[x] | 0xFF000000u) == mask)
          line[x] = 0;
    }
  }
  return QIcon(QPixmap::fromImage(image));
}
