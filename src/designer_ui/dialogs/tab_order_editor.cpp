/*
 * Shows the entries of a tab order model in a list and moves the selected one up or down. Each
 * button passes the current row to the model, and Move then redraws the list from the model's new
 * order. The changes are kept only if the dialog ends with OK; otherwise hiding it restores the
 * order.
 */
#include "designer_ui/dialogs/tab_order_editor.h"

#include "designer_ui/dialogs/dialog_placement.h"
#include "engine_ui/dialogs/dialog_parts.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qlx::designer_ui {

TqlxTabOrderEditorForm::TqlxTabOrderEditorForm(TqlxReport *report, TqlxComponent &container, QWidget *parent)
    : QDialog(parent), model_(container) {
  setObjectName("TqlxTabOrderEditorForm");
  setWindowTitle(UIText("5400"));
  list_ = Named(new QListWidget(this), "ControlsLB");
  for (const TqlxTabOrderEntry &entry : model_.Entries())
    list_->addItem(entry.Caption);
  list_->setCurrentRow(0);
  auto *up = Named(new QPushButton(UIText("5402"), this), "UpB");
  auto *down = Named(new QPushButton(UIText("5403"), this), "DownB");
  connect(up, &QPushButton::clicked, this, [this] { MoveUp(); });
  connect(down, &QPushButton::clicked, this, [this] { MoveDown(); });
  auto *grid = new QGridLayout;
  grid->addWidget(new QLabel(UIText("5401"), this), 0, 0, 1, 2);
  grid->addWidget(list_, 1, 0, 3, 1);
  grid->addWidget(up, 1, 1);
  grid->addWidget(down, 2, 1);
  // The list spans rows 1 to 3, and the empty stretching row 3 keeps both buttons at the top.
  grid->setRowStretch(3, 1);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(grid, 1);
  layout->addLayout(OkCancelRow(*this, "OkB", [this] { accept(); }));
  resize(320, 300);
  KeepDialogPlace(*this, report);
}

void TqlxTabOrderEditorForm::MoveUp() { Move(model_.MoveUp(list_->currentRow())); }

void TqlxTabOrderEditorForm::MoveDown() { Move(model_.MoveDown(list_->currentRow())); }

// Rewrites the captions in place, which relies on the list and the model having equally many
// entries. The row returned by the model becomes current, so repeated clicks keep moving the same
// entry.
void TqlxTabOrderEditorForm::Move(int to) {
  for (int i = 0; i < list_->count(); ++i)
    list_->item(i)->setText(model_.Entries()[size_t(i)].Caption);
  list_->setCurrentRow(to);
}

// Restoring here covers Cancel, Escape and the window's close button alike. The new order survives
// only if the result is already Accepted when the dialog is hidden.
void TqlxTabOrderEditorForm::hideEvent(QHideEvent *event) {
  if (result() != QDialog::Accepted)
    model_.Restore();
  QDialog::hideEvent(event);
}

bool EditTabOrder(TqlxReport *report, TqlxComponent &container, QWidget *parent) {
  TqlxTabOrderEditorForm dialog(report, container, parent);
  return dialog.exec() == QDialog::Accepted;
}

} // namespace qlx::designer_ui
