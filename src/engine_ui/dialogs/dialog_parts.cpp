// The shared pieces of the engine's dialogs.
#include "engine_ui/dialogs/dialog_parts.h"

#include "platform/forms/ui_services.h"
#include "platform/graphics/image_list.h"
#include "report/resources/resources.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>

// Supplies the dialogs with a button row, a help key, guarded handlers and masked pictures. OK's
// click goes through RunGuarded, so a confirm that throws a standard exception ends in a message
// and does not itself close the dialog.
QHBoxLayout *OkCancelRow(QDialog &dialog, const char *okName, const std::function<void()> &confirm) {
  auto *row = new QHBoxLayout;
  row->addStretch();
  auto *ok = Named(new QPushButton(UIText("1"), &dialog), okName);
  auto *cancel = Named(new QPushButton(UIText("2"), &dialog), "CancelB");
  ok->setDefault(true);
  row->addWidget(ok);
  row->addWidget(cancel);
  QObject::connect(ok, &QPushButton::clicked, &dialog, [&dialog, confirm] { RunGuarded(dialog, confirm); });
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  return row;
}

void AddHelpKey(QDialog &dialog, const QString &className) {
  auto *help = new QShortcut(QKeySequence::HelpContents, &dialog);
  // The name is captured by value because the shortcut fires long after this call has returned.
  QObject::connect(help, &QShortcut::activated, &dialog, [className] {
    try {
      qlxResources().Help(className);
    } catch (const std::exception &) {
      // the help is not worth leaving the dialog for
    }
  });
}

void RunGuarded(QWidget &dialog, const std::function<void()> &handler) {
  try {
    handler();
  } catch (const std::exception &error) {
    UIServices().MessageBox(QString::fromUtf8(error.what()), dialog.windowTitle(), MB_OK | MB_ICONERROR);
  }
}

QPixmap ImageListPixmap(const TImageList &list, int index) {
  if (index < 0 || index >= list.Count())
    return QPixmap();
  // The 32-bit format with alpha lets each scan line be read as QRgb values and lets pixels become
  // transparent.
  QImage image = list.Image(index).convertToFormat(QImage::Format_ARGB32);
  const QColor mask = ColorToQColor(list.MaskColor(index));
  // A mask colour with alpha 0 means no masking, and the image is passed on unchanged.
  if (mask.alpha() != 0) {
    const QRgb key = mask.rgb();
    for (int y = 0; y < image.height(); ++y) {
      auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x)
        if ((line[x] | 0xFF000000u) == key)
          line[x] = 0;
    }
  }
  return QPixmap::fromImage(image);
}
