/*
 * Lets the user pair fields of a detail table with fields of its master. Add and Clear change the
 * model first, and Fill then rebuilds all three lists from it, so the lists show what the model
 * holds. The table's links are applied by OK alone, through the model's Apply.
 */
#include "objects_ui/db/master_detail_form.h"

#include "designer_ui/dialogs/dialog_placement.h"
#include "engine_ui/dialogs/dialog_parts.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace qlx::objects_ui {

namespace {
// No selection reads as an empty string.
QString CurrentText(const QListWidget &list) { return list.currentItem() ? list.currentItem()->text() : QString(); }
} // namespace

TqlxMDEditorForm::TqlxMDEditorForm(TqlxCustomTable &table, TqlxReport *report, QWidget *parent)
    : QDialog(parent), model_(table) {
  setObjectName("TqlxMDEditorForm");
  setWindowTitle(UIText("3800"));
  detail_ = Named(new QListWidget(this), "DetailLB");
  master_ = Named(new QListWidget(this), "MasterLB");
  links_ = Named(new QListWidget(this), "LinkedLB");
  add_ = Named(new QPushButton(UIText("3804"), this), "AddB");
  auto *clear = Named(new QPushButton(UIText("3805"), this), "ClearB");
  // A click in one list offers Add once the other has a choice too.
  connect(detail_, &QListWidget::itemClicked, this, [this] { add_->setEnabled(master_->currentItem()); });
  connect(master_, &QListWidget::itemClicked, this, [this] { add_->setEnabled(detail_->currentItem()); });
  connect(add_, &QPushButton::clicked, this, [this] {
    // The model may turn the pair down; the lists and both selections then stay as they are.
    if (model_.Add(CurrentText(*detail_), CurrentText(*master_)))
      Fill();
  });
  connect(clear, &QPushButton::clicked, this, [this] {
    model_.Clear();
    Fill();
  });
  auto *grid = new QGridLayout(this);
  grid->addWidget(new QLabel(UIText("3801"), this), 0, 0);
  grid->addWidget(new QLabel(UIText("3802"), this), 0, 2);
  grid->addWidget(detail_, 1, 0);
  grid->addWidget(add_, 1, 1, Qt::AlignCenter);
  grid->addWidget(master_, 1, 2);
  grid->addWidget(new QLabel(UIText("3803"), this), 2, 0, 1, 3);
  grid->addWidget(links_, 3, 0, 1, 2);
  grid->addWidget(clear, 3, 2, Qt::AlignTop | Qt::AlignLeft);
  grid->addLayout(OkCancelRow(*this, "OkB", [this] {
                    // Applying comes before accept, so the table already has its links when exec()
                    // returns to EditMasterDetail.
                    model_.Apply();
                    accept();
                  }),
                  4, 0, 1, 3);
  resize(324, 250);
  // The first fill also switches Add off, as nothing is chosen yet.
  Fill();
  qlx::designer_ui::KeepDialogPlace(*this, report);
}

void TqlxMDEditorForm::Fill() {
  detail_->clear();
  detail_->addItems(model_.DetailFields());
  master_->clear();
  master_->addItems(model_.MasterFields());
  links_->clear();
  links_->addItems(model_.Links());
  // Refilling the lists drops both selections, so after each added link the user has to pick a
  // detail and a master field again before Add comes back.
  add_->setEnabled(false);
}

bool EditMasterDetail(TqlxCustomTable &table, TqlxReport *report, QWidget *parent) {
  TqlxMDEditorForm dialog(table, report, parent);
  return dialog.exec() == QDialog::Accepted;
}

} // namespace qlx::objects_ui
