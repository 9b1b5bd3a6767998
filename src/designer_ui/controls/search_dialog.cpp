// The find and replace dialog.
#include "designer_ui/controls/search_dialog.h"

#include "report/resources/resources.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

// The edits, check boxes and panels are made without a parent; the layouts that take them in hand
// them to the dialog or to the box around them, which then deletes them.
TqlxSearchDialog::TqlxSearchDialog(QWidget *parent)
    : QDialog(parent), searchText_(new QLineEdit), replaceText_(new QLineEdit), replacePanel_(new QWidget),
      caseSensitive_(new QCheckBox(qlxResources().ResourceText(305))),
      searchFromTop_(new QCheckBox(qlxResources().ResourceText(304))) {
  setModal(true);
  setWindowTitle(qlxResources().ResourceText(300));
  auto *search = new QFormLayout;
  search->addRow(qlxResources().ResourceText(301), searchText_);
  auto *replace = new QFormLayout(replacePanel_);
  // The panel sits inside the dialog's own layout, so margins of its own would indent the replace
  // row against the search row.
  replace->setContentsMargins(0, 0, 0, 0);
  replace->addRow(qlxResources().ResourceText(303), replaceText_);
  // Label and edit share this panel, so one call hides both, and the dialog starts out as a plain
  // find.
  replacePanel_->hide();
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(search);
  layout->addWidget(replacePanel_);
  auto *options = new QGroupBox(qlxResources().ResourceText(302));
  auto *optionsLayout = new QVBoxLayout(options);
  optionsLayout->addWidget(caseSensitive_);
  optionsLayout->addWidget(searchFromTop_);
  layout->addWidget(options);
  layout->addWidget(buttons);
}
