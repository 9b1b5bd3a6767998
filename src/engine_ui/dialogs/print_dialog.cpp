// The print dialog's widgets over its model.
#include "engine_ui/dialogs/print_dialog.h"

#include "engine/dialogs/print_dialog_model.h"
#include "engine_ui/dialogs/dialog_parts.h"
#include "engine_ui/dialogs/dialog_pictures.h"
#include "platform/forms/ui_services.h"
#include "report/objects/printers.h"
#include "report/resources/resources.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>

namespace {

// Builds a modal form in which each widget writes its choice to a shared model as soon as the user
// makes it. The printer decides the rest of what is shown: ChoosePrinter passes the row to the
// model, then ShowPrinter refills the location and the paper list, and ShowPaper selects and
// enables the paper. Several lists use the row number as the model's value, so the order of their
// items is part of the code's meaning. Closing goes through Confirm, which checks the input and
// may ask for a file before the model accepts, or through reject, which makes the model cancel.
QComboBox *ListBox(QWidget *parent, const char *name, std::initializer_list<const char *> itemKeys, int index) {
  auto *box = Named(new QComboBox(parent), name);
  for (const char *key : itemKeys)
    box->addItem(UIText(key));
  box->setCurrentIndex(index);
  return box;
}

QLabel *Label(QWidget *parent, const char *name, const QString &text) {
  return Named(new QLabel(text, parent), name);
}

} // namespace

TqlxPrintDialog::TqlxPrintDialog(TqlxPrintDialogModel &model, QWidget *parent) : QDialog(parent), model_(model) {
  setObjectName(QStringLiteral("TqlxPrintDialog"));
  setWindowTitle(UIText("200"));
  auto *layout = new QGridLayout(this);
  layout->addWidget(CreatePrinterGroup(), 0, 0, 1, 2);
  layout->addWidget(CreatePagesGroup(), 1, 0);
  layout->addWidget(CreateCopiesGroup(), 1, 1);
  layout->addWidget(CreateOtherGroup(), 2, 0);
  layout->addWidget(CreateModeGroup(), 2, 1);
  layout->addLayout(OkCancelRow(*this, "OkB", [this] { Confirm(); }), 3, 0, 1, 2);
  AddHelpKey(*this, objectName());
  // This has to come last: it fills the location label made by the printer group and the paper
  // list made by the mode group.
  ShowPrinter();
}

QWidget *TqlxPrintDialog::CreatePrinterGroup() {
  auto *group = Named(new QGroupBox(UIText("201"), this), "Label12");
  auto *grid = new QGridLayout(group);
  printers_ = Named(new QComboBox(group), "PrintersCB");
  const QPixmap printerPicture = ImageListPixmap(qlxResources().PreviewButtonsList(), 2);
  const TStringList &names = *SharedPrinters().PrinterNames();
  // Row i holds name i of the shared printer list, and the row number is what ChoosePrinter later
  // hands to the model, so the list must be neither sorted nor filtered here.
  for (int i = 0; i < names.Count(); ++i)
    printers_->addItem(QIcon(printerPicture), names.Strings(i));
  printers_->setCurrentIndex(model_.PrinterIndex());
  auto *properties = Named(new QPushButton(UIText("209"), group), "PropButton");
  where_ = Label(group, "WhereL1", QString());
  auto *toFile = Named(new QCheckBox(UIText("210"), group), "FileCB");
  grid->addWidget(Label(group, "NameL", UIText("212")), 0, 0);
  grid->addWidget(printers_, 0, 1);
  grid->addWidget(properties, 0, 2);
  grid->addWidget(Label(group, "WhereL", UIText("208")), 1, 0);
  grid->addWidget(where_, 1, 1);
  grid->addWidget(toFile, 1, 2);
  grid->setColumnStretch(1, 1);
  connect(printers_, &QComboBox::activated, this, &TqlxPrintDialog::ChoosePrinter);
  connect(properties, &QPushButton::clicked, this, [this] {
    RunGuarded(*this, [] {
      // The printer is looked up at each click, since the current one can change while the dialog
      // is open; with none, the button does nothing.
      if (TqlxCustomPrinter *printer = SharedPrinters().Current())
        printer->ShowPropertiesDialog();
    });
  });
  connect(toFile, &QCheckBox::toggled, this, [this](bool on) { model_.PrintToFile = on; });
  return group;
}

QWidget *TqlxPrintDialog::CreatePagesGroup() {
  auto *group = Named(new QGroupBox(UIText("202"), this), "Label1");
  auto *grid = new QGridLayout(group);
  auto *all = Named(new QRadioButton(UIText("3"), group), "AllRB");
  auto *current = Named(new QRadioButton(UIText("4"), group), "CurPageRB");
  pagesRadio_ = Named(new QRadioButton(UIText("5"), group), "PageNumbersRB");
  pageNumbers_ = Named(new QLineEdit(model_.PageNumbers, group), "PageNumbersE");
  // This limits the characters, not the form: "1-3, 7" can be typed, but so can "--". Whether the
  // list makes sense is asked of the model in Confirm.
  pageNumbers_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,\\- ]*")), pageNumbers_));
  auto *hint = Label(group, "DescrL", UIText("9"));
  hint->setWordWrap(true);
  grid->addWidget(all, 0, 0, 1, 2);
  grid->addWidget(current, 1, 0, 1, 2);
  grid->addWidget(pagesRadio_, 2, 0);
  grid->addWidget(pageNumbers_, 2, 1);
  grid->addWidget(hint, 3, 0, 1, 2);
  grid->setRowStretch(4, 1);
  (model_.Range == TqlxPrintRange::Pages ? pagesRadio_ : all)->setChecked(true);
  // A change of choice makes two buttons emit toggled, the one switched on and the one switched
  // off. The three handlers act on the first alone, so the button being left does not write its
  // own range.
  connect(all, &QRadioButton::toggled, this, [this](bool on) {
    if (on)
      model_.Range = TqlxPrintRange::All;
  });
  connect(current, &QRadioButton::toggled, this, [this](bool on) {
    if (on)
      model_.Range = TqlxPrintRange::CurrentPage;
  });
  connect(pagesRadio_, &QRadioButton::toggled, this, [this](bool on) {
    if (on)
      model_.Range = TqlxPrintRange::Pages;
  });
  // Unlike toggled, clicked is not emitted by setChecked, so checking this button from the typing
  // handler does not come here, while a click on the button when it is already checked still moves
  // the focus to the list.
  connect(pagesRadio_, &QRadioButton::clicked, this, [this] { pageNumbers_->setFocus(); });
  // Typing a page list means printing it.
  connect(pageNumbers_, &QLineEdit::textEdited, this, [this](const QString &text) {
    // Checking the button also sets the range to Pages through its toggled handler, so the model
    // gets both the list and the range. textEdited reports edits by the user and not setText.
    model_.PageNumbers = text;
    pagesRadio_->setChecked(true);
  });
  return group;
}

QWidget *TqlxPrintDialog::CreateCopiesGroup() {
  auto *group = Named(new QGroupBox(UIText("205"), this), "Label2");
  auto *grid = new QGridLayout(group);
  auto *copies = Named(new QSpinBox(group), "CopiesE");
  // The spin box holds entries within these bounds, so a typed 0 or 1000 does not reach the model
  // through the handler below.
  copies->setRange(1, 999);
  copies->setValue(model_.Copies);
  auto *collate = Named(new QCheckBox(UIText("204"), group), "CollateCB");
  collate->setChecked(model_.Collate);
  auto *picture = Named(new QLabel(group), "CopiesPB");
  picture->setPixmap(CopiesPicture(model_.Collate));
  picture->setMinimumSize(92, 53);
  picture->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  grid->addWidget(Label(group, "CopiesL", UIText("203")), 0, 0);
  grid->addWidget(copies, 0, 1);
  grid->addWidget(picture, 1, 0, 2, 1);
  grid->addWidget(collate, 1, 1);
  grid->setRowStretch(2, 1);
  connect(copies, &QSpinBox::valueChanged, this, [this](int value) { model_.Copies = value; });
  // The picture is captured as a pointer; it belongs to the same group as the check box, so both
  // go away together.
  connect(collate, &QCheckBox::toggled, this, [this, picture](bool on) {
    model_.Collate = on;
    picture->setPixmap(CopiesPicture(on));
  });
  return group;
}

QWidget *TqlxPrintDialog::CreateOtherGroup() {
  auto *group = Named(new QGroupBox(UIText("207"), this), "OtherGB");
  auto *grid = new QGridLayout(group);
  // ListBox selects the model's present value before the handlers are connected, so filling these
  // lists writes nothing back.
  auto *pages = ListBox(group, "PrintPagesCB", {"ppAll", "ppOdd", "ppEven"}, int(model_.PrintPages));
  auto *order = ListBox(group, "OrderCB", {"poDirect", "poReverse"}, model_.Reverse ? 1 : 0);
  // The row number is the duplex value itself, from 0 for "dupDefault" to 3 for "dupSimpl".
  // Inserting or moving a key changes what the model receives.
  auto *duplex = ListBox(group, "DuplexCB", {"dupDefault", "dupVert", "dupHorz", "dupSimpl"}, model_.Duplex);
  auto *swap = Named(new QCheckBox(QStringLiteral("Swap paper size"), group), "SwapCB");
  swap->setChecked(model_.SwapPageSize);
  grid->addWidget(Label(group, "PrintL", UIText("206")), 0, 0);
  grid->addWidget(pages, 0, 1);
  grid->addWidget(Label(group, "OrderL", UIText("211")), 1, 0);
  grid->addWidget(order, 1, 1);
  grid->addWidget(Label(group, "DuplexL", UIText("216")), 2, 0);
  grid->addWidget(duplex, 2, 1);
  grid->addWidget(Label(group, "PagesL", QStringLiteral("Pages")), 3, 0);
  grid->addWidget(swap, 3, 1);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(4, 1);
  // The row is cast straight to the enumeration, so the three keys above must stay in the order of
  // its values.
  connect(pages, &QComboBox::currentIndexChanged, this,
          [this](int index) { model_.PrintPages = TqlxPrintPages(index); });
  connect(order, &QComboBox::currentIndexChanged, this, [this](int index) { model_.Reverse = index == 1; });
  connect(duplex, &QComboBox::currentIndexChanged, this, [this](int index) { model_.Duplex = index; });
  connect(swap, &QCheckBox::toggled, this, [this](bool on) { model_.SwapPageSize = on; });
  return group;
}

QWidget *TqlxPrintDialog::CreateModeGroup() {
  auto *group = Named(new QGroupBox(UIText("213"), this), "ScaleGB");
  auto *grid = new QGridLayout(group);
  auto *mode = Named(new QComboBox(group), "PrintModeCB");
  mode->setIconSize(QSize(64, 32));
  // The position in this list is cast back to TqlxPrintMode when the user chooses, and the model's
  // mode is cast to a position below, so the order here must follow the numeric values of the
  // enumeration.
  for (TqlxPrintMode value : {pmDefault, pmSplit, pmJoin, pmScale})
    mode->addItem(QIcon(PrintModePicture(value)), UIText(value == pmDefault ? "pmDefault"
                                                             : value == pmSplit ? "pmSplit"
                                                             : value == pmJoin  ? "pmJoin"
                                                                                : "pmScale"));
  mode->setCurrentIndex(int(model_.Mode()));
  // The list stays empty here; ShowPrinter fills it, as the papers are read again for each printer
  // chosen.
  papers_ = Named(new QComboBox(group), "PagPageSizeCB");
  grid->addWidget(mode, 0, 0, 1, 2);
  grid->addWidget(Label(group, "PagSizeL", UIText("214")), 1, 0);
  grid->addWidget(papers_, 1, 1);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(2, 1);
  // The mode bears on the paper box, so ShowPaper reads both the selected paper and the enabled
  // state again once the model has the new mode.
  connect(mode, &QComboBox::activated, this, [this](int index) {
    model_.ChooseMode(TqlxPrintMode(index));
    ShowPaper();
  });
  connect(papers_, &QComboBox::activated, this, [this](int index) { model_.ChoosePaper(index); });
  return group;
}

// Clearing and refilling change the current row, but the paper box is connected through activated,
// which such changes do not emit, so the rebuild does not reach the model as a choice. The
// selection is set after the rows exist, because an index into an empty list selects nothing.
void TqlxPrintDialog::ShowPrinter() {
  where_->setText(model_.Where());
  papers_->clear();
  for (const TqlxPaperChoice &paper : model_.Papers())
    papers_->addItem(paper.name, paper.number);
  ShowPaper();
}

void TqlxPrintDialog::ShowPaper() {
  papers_->setCurrentIndex(model_.PaperIndex());
  papers_->setEnabled(model_.PaperEnabled());
}

// The row is read back from the model after the guarded call, so the box shows the printer the
// model holds even if that is not the row just clicked. The location and papers follow from the
// same state.
void TqlxPrintDialog::ChoosePrinter(int index) {
  RunGuarded(*this, [&] { model_.ChoosePrinter(index); });
  printers_->setCurrentIndex(model_.PrinterIndex());
  ShowPrinter();
}

// The input is checked before a file is asked for, so a bad page list costs the user no file
// dialog. The model accepts before the dialog closes, so its work is done when exec returns.
void TqlxPrintDialog::Confirm() {
  const QString error = model_.InputError();
  if (!error.isEmpty()) {
    UIServices().MessageBox(error, windowTitle(), MB_OK | MB_ICONERROR);
    pageNumbers_->setFocus();
    return;
  }
  // Stays empty when printing goes to the printer; the model's Accept is called with it either
  // way.
  QString printFile;
  if (model_.PrintToFile) {
    TFileDialogRequest request;
    request.save = true;
    request.title = UIText("507");
    request.filter = UIText("510");
    // The file gets this extension anyway; in the dialog it also asks before replacing one.
    request.defaultSuffix = "prn";
    printFile = UIServices().FileDialog(request);
    // An empty name means that the file dialog was cancelled. Calling reject, not just returning,
    // makes the model cancel as well.
    if (printFile.isEmpty()) {
      reject();
      return;
    }
  }
  model_.Accept(printFile);
  accept();
}

// QDialog routes Escape and the window's close button through this virtual method, so one override
// covers them along with Confirm's cancelled file choice. The model cancels before the base class
// ends exec.
void TqlxPrintDialog::reject() {
  model_.Cancel();
  QDialog::reject();
}

// The other choices stay with the model, which was given the report; duplex is handed back
// separately and keeps its old value when the dialog is cancelled.
bool ShowPrintDialog(TqlxReport &report, int &duplex) {
  TqlxPrintDialogModel model(report, SharedPrinters());
  TqlxPrintDialog dialog(model, QApplication::activeWindow());
  if (dialog.exec() != QDialog::Accepted)
    return false;
  duplex = model.Duplex;
  return true;
}
