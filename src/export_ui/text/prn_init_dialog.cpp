// The text export's print dialog over Qt widgets.
#include "export_ui/text/prn_init_dialog.h"

#include "export/page_range_choice.h"
#include "export/text/txt_export.h"
#include "export_ui/export_dialog_parts.h"
#include "export_ui/printer_choice.h"
#include "platform/forms/ui_services.h"
#include "report/objects/printers.h"
#include "report/resources/resources.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds and runs the modal print dialog over a TqlxTXTExport that the caller supplies. Changes of
// printer type and ticked commands go straight into filter.PrinterTypes() through the signal
// handlers, so cancelling does not take them back, while the copy count waits in its spin box
// until the dialog is accepted. FillCommands redraws the check list from the command sets when the
// dialog is built, after a change of type and after a template load. The handlers keep references
// to the filter and its sets, so the filter must outlive the dialog.
void FillCommands(QListWidget &list, const TqlxPrinterCommandSets &types) {
  // Without the blocker, setFlags below would already fire itemChanged while the item has no tick,
  // and the dialog's handler would pass "off" to the sets before command.Enabled is read.
  const QSignalBlocker blocker(list);
  list.clear();
  // With no types at all, Selected() 0 against Count() 0 ends here and the list stays empty.
  if (types.Selected() >= types.Count())
    return;
  // One item per command, in the order of Commands: the itemChanged handler uses the row as the
  // command's index, so nothing may be skipped or sorted.
  for (const TqlxPrinterCommand &command : types.Type(types.Selected()).Commands) {
    auto *item = new QListWidgetItem(command.Name, &list);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(command.Enabled ? Qt::Checked : Qt::Unchecked);
  }
}

// The preview buttons' open and save pictures.
constexpr int OpenImage = 0;
constexpr int SaveImage = 1;

QToolButton *ImageButton(QWidget *parent, const char *name, int image) {
  auto *button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setIcon(ImageListIcon(qlxResources().PreviewButtonsList(), image));
  return button;
}

// A template chosen in the open or save dialog; the save dialog gives a bare
// name the template extension itself, so it asks before replacing that file.
// Empty when cancelled.
QString AskTemplate(bool save) {
  TFileDialogRequest request;
  request.save = save;
  request.filter = UIText(save ? "8411" : "8409");
  if (save)
    request.defaultSuffix = SaveDialogSuffix(UIText("8410"));
  return UIServices().FileDialog(request);
}

} // namespace

// The caller owns the dialog even when it has a parent, so it must be destroyed before that
// parent, which would otherwise delete it as well.
std::unique_ptr<QDialog> CreatePrnInitDialog(QWidget *parent, TqlxTXTExport &filter) {
  auto dialog = std::make_unique<QDialog>(parent);
  QDialog *form = dialog.get();
  form->setObjectName(QStringLiteral("TqlxPrnInit"));
  form->setWindowTitle(UIText("8400"));
  auto *layout = new QVBoxLayout(form);

  auto *printerBox = new QGroupBox(UIText("8401"), form);
  auto *printerLayout = new QHBoxLayout(printerBox);
  QComboBox *printers = CreatePrinterChoice(*form, "CB1");
  printers->setParent(printerBox);
  auto *setup = new QPushButton(UIText("8403"), printerBox);
  setup->setObjectName(QStringLiteral("SetupB"));
  printerLayout->addWidget(new QLabel(UIText("8402"), printerBox));
  printerLayout->addWidget(printers, 1);
  printerLayout->addWidget(setup);
  layout->addWidget(printerBox);

  auto *copiesBox = new QGroupBox(UIText("8404"), form);
  auto *copiesLayout = new QHBoxLayout(copiesBox);
  auto *copies = new QSpinBox(copiesBox);
  copies->setObjectName(QStringLiteral("CopiesE"));
  copies->setRange(1, 9999);
  copies->setValue(1);
  copiesLayout->addWidget(new QLabel(UIText("8405"), copiesBox));
  copiesLayout->addWidget(copies);
  copiesLayout->addStretch();
  layout->addWidget(copiesBox);

  auto *initBox = new QGroupBox(UIText("8406").trimmed(), form);
  auto *initLayout = new QGridLayout(initBox);
  auto *types = new QComboBox(initBox);
  types->setObjectName(QStringLiteral("TypeCB"));
  TqlxPrinterCommandSets &sets = filter.PrinterTypes();
  // Combo rows follow the order of the sets, so a row number can be handed to Select unchanged.
  for (int i = 0; i < sets.Count(); ++i)
    types->addItem(sets.Type(i).Name);
  // Set before the handlers are connected, so opening the dialog does not select a type again.
  types->setCurrentIndex(sets.Selected());
  auto *commands = new QListWidget(initBox);
  commands->setObjectName(QStringLiteral("CommandsLB"));
  FillCommands(*commands, sets);
  auto *load = ImageButton(initBox, "LoadB", OpenImage);
  auto *save = ImageButton(initBox, "SaveB", SaveImage);
  initLayout->addWidget(new QLabel(UIText("8407"), initBox), 0, 0);
  initLayout->addWidget(types, 0, 1, 1, 3);
  initLayout->addWidget(commands, 1, 0, 1, 4);
  initLayout->addWidget(load, 2, 2, Qt::AlignRight);
  initLayout->addWidget(save, 2, 3);
  layout->addWidget(initBox);

  AddOkCancelButtons(*form, *layout);
  AddDialogHelp(*form, QStringLiteral("TqlxPrnInit"));

  // The printer is looked up at each click, so the button follows the current choice; with no
  // current printer it does nothing.
  QObject::connect(setup, &QPushButton::clicked, form, [] {
    if (TqlxCustomPrinter *printer = SharedPrinters().Current())
      printer->ShowPropertiesDialog();
  });
  QObject::connect(types, &QComboBox::currentIndexChanged, form, [&sets, commands](int index) {
    // Select must come first, because FillCommands reads the commands of the selected type.
    sets.Select(index);
    FillCommands(*commands, sets);
  });
  QObject::connect(commands, &QListWidget::itemChanged, form, [&sets, commands](QListWidgetItem *item) {
    sets.SetEnabled(commands->row(item), item->checkState() == Qt::Checked);
  });
  QObject::connect(load, &QToolButton::clicked, form, [&sets, types, commands, form] {
    const QString fileName = AskTemplate(false);
    if (fileName.isEmpty())
      return;
    try {
      sets.LoadSelection(fileName);
    } catch (const std::exception &error) {
      // After a failed load the code carries on below, so the controls show whatever the sets hold
      // by then.
      UIServices().MessageBox(QString::fromUtf8(error.what()), form->windowTitle(), MB_OK | MB_ICONERROR);
    }
    // Blocked so that the type handler does not select and fill a second time. The list is filled
    // explicitly because a template for the type already shown changes ticks without changing the
    // index.
    const QSignalBlocker blocker(types);
    types->setCurrentIndex(sets.Selected());
    FillCommands(*commands, sets);
  });
  QObject::connect(save, &QToolButton::clicked, form, [&sets, form] {
    const QString fileName = AskTemplate(true);
    if (fileName.isEmpty())
      return;
    try {
      sets.SaveSelection(fileName);
    } catch (const std::exception &error) {
      UIServices().MessageBox(QString::fromUtf8(error.what()), form->windowTitle(), MB_OK | MB_ICONERROR);
    }
  });
  // Copies are written on acceptance alone; the spin box starts at 1 whatever the filter held.
  QObject::connect(form, &QDialog::accepted, form, [&filter, copies] { filter.Copies = copies->value(); });
  return dialog;
}

int ShowPrnInitDialog(TqlxTXTExport &filter) {
  auto dialog = CreatePrnInitDialog(QApplication::activeWindow(), filter);
  // Closing the window counts as a cancel, since anything but Accepted gives IDCANCEL.
  return dialog->exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}
