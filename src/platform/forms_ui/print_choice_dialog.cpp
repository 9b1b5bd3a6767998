// The print and printer setup dialog, laid out by Qt layouts.
#include "platform/forms_ui/print_choice_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

// Only the printer box is built for a setup request; the range, copies and file widgets keep their
// null pointers, which the OK handler and Choices have to allow for. The stored request supplies
// every field that has no widget.
TPrintChoiceDialog::TPrintChoiceDialog(QWidget *parent, const TPrintDialogRequest &request)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), request_(request) {
  setWindowTitle(request.setup ? "Printer Setup" : "Print");
  auto *layout = new QVBoxLayout(this);

  auto *printerBox = new QGroupBox("Printer", this);
  auto *printerLayout = new QFormLayout(printerBox);
  printer_ = new QComboBox(printerBox);
  printer_->setObjectName("PrinterCB");
  printer_->addItems(request.printers);
  // With an empty printer list the current index stays -1, and Choices returns that.
  printer_->setCurrentIndex(request.printerIndex);
  printer_->setEnabled(!request.printers.isEmpty());
  printer_->setMinimumContentsLength(24);
  printerLayout->addRow("&Name:", printer_);
  layout->addWidget(printerBox);

  if (!request.setup) {
    auto *row = new QHBoxLayout;
    auto *rangeBox = new QGroupBox("Print range", this);
    auto *rangeLayout = new QVBoxLayout(rangeBox);
    // The three radio buttons exclude one another because they share rangeBox as parent, so no
    // button group is needed.
    all_ = new QRadioButton("&All pages", rangeBox);
    selection_ = new QRadioButton("&Selection", rangeBox);
    selection_->setEnabled(request.offerSelection);
    pages_ = new QRadioButton("&Pages", rangeBox);
    pages_->setEnabled(request.offerPageNumbers);
    // A maximum below the minimum sets no limit.
    const bool limited = request.maxPage >= request.minPage && request.maxPage > 0;
    // Pages 2 to 9 give the range 2..9, while minPage 1 with maxPage 0 counts as unlimited and
    // gives 0 up to the largest int.
    const int low = limited ? request.minPage : 0;
    const int high = limited ? request.maxPage : std::numeric_limits<int>::max();
    from_ = new QSpinBox(rangeBox);
    to_ = new QSpinBox(rangeBox);
    for (QSpinBox *box : {from_, to_}) {
      box->setRange(low, high);
      box->setEnabled(request.offerPageNumbers);
    }
    // The range has to be set first, because setValue clamps to it: a fromPage of 0 shows as 1
    // when the range starts at 1. Both values go in before valueChanged is connected below, so
    // filling the boxes does not choose the page range.
    from_->setValue(request.fromPage);
    to_->setValue(request.toPage);
    auto *pagesRow = new QHBoxLayout;
    pagesRow->addWidget(pages_);
    pagesRow->addWidget(new QLabel("from", rangeBox));
    pagesRow->addWidget(from_);
    pagesRow->addWidget(new QLabel("to", rangeBox));
    pagesRow->addWidget(to_);
    rangeLayout->addWidget(all_);
    rangeLayout->addWidget(selection_);
    rangeLayout->addLayout(pagesRow);
    (request.range == 1 && request.offerSelection   ? selection_
     : request.range == 2 && request.offerPageNumbers ? pages_
                                                      : all_)
        ->setChecked(true);
    // Typing a page number chooses the page range.
    for (QSpinBox *box : {from_, to_})
      connect(box, &QSpinBox::valueChanged, this, [this] { pages_->setChecked(true); });
    row->addWidget(rangeBox);

    auto *copiesBox = new QGroupBox("Copies", this);
    auto *copiesLayout = new QFormLayout(copiesBox);
    copies_ = new QSpinBox(copiesBox);
    copies_->setObjectName("CopiesE");
    copies_->setRange(1, 9999);
    // A request for 0 copies shows 1, and one above 9999 is clamped to 9999.
    copies_->setValue(std::max(1, request.copies));
    collate_ = new QCheckBox("C&ollate", copiesBox);
    collate_->setChecked(request.collate);
    copiesLayout->addRow("Number of &copies:", copies_);
    copiesLayout->addRow(collate_);
    row->addWidget(copiesBox);
    layout->addLayout(row);

    toFile_ = new QCheckBox("Print to &file", this);
    toFile_->setChecked(request.printToFile);
    // A hidden or disabled check box keeps its checked state, so Choices hands back the requested
    // printToFile even when the option is not offered.
    toFile_->setVisible(request.offerPrintToFile);
    toFile_->setEnabled(request.printToFileEnabled);
    layout->addWidget(toFile_);
  }

  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    // A range typed backwards still names its pages.
    if (from_ && to_ && from_->value() > to_->value()) {
      const int from = to_->value();
      to_->setValue(from_->value());
      from_->setValue(from);
    }
    // Closes the dialog only after the page numbers are in order, so the caller reads an ascending
    // range from Choices.
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // The window follows the layout's size hint and cannot be resized by the user.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Copies the request and overwrites what the widgets hold. The early return for setup is required,
// since the widgets read after it were never created.
TPrintDialogRequest TPrintChoiceDialog::Choices() const {
  TPrintDialogRequest chosen = request_;
  chosen.printerIndex = printer_->currentIndex();
  if (request_.setup)
    return chosen;
  // Uses the same codes the constructor reads: 1 for the selection, 2 for pages, 0 for all. The
  // page numbers are returned whichever is chosen.
  chosen.range = selection_->isChecked() ? 1 : pages_->isChecked() ? 2 : 0;
  chosen.fromPage = from_->value();
  chosen.toPage = to_->value();
  chosen.copies = copies_->value();
  chosen.collate = collate_->isChecked();
  chosen.printToFile = toFile_->isChecked();
  return chosen;
}
