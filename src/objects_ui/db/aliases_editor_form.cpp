/*
 * Shows a field aliases model as a two-column list, whose first column holds both the editable
 * name and the check mark, and passes each edit to the model at once. Reset and Update let the
 * model change its rows and then rebuild the list through Fill. List and model_.Rows share one
 * order, so a row number found in the list indexes the model directly. The filling_ flag keeps the
 * list's own changes from coming back as user edits. Confirm hands over the data set's alias and
 * calls Apply before the dialog is accepted.
 */
#include "objects_ui/db/aliases_editor_form.h"

#include "designer_ui/dialogs/dialog_placement.h"
#include "engine_ui/dialogs/dialog_parts.h"
#include "report/resources/resources.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>

namespace qlx::objects_ui {

TqlxAliasesEditorForm::TqlxAliasesEditorForm(TqlxCustomDBDataSet &dataSet, TqlxReport *report, QWidget *parent)
    : QDialog(parent), model_(dataSet) {
  setObjectName("TqlxAliasesEditorForm");
  setWindowTitle(UIText("3600"));
  alias_ = Named(new QLineEdit(model_.DataSetAlias, this), "DSAliasE");
  list_ = Named(new QTreeWidget(this), "AliasesLV");
  list_->setHeaderLabels({qlxResources().Get("alUserName"), qlxResources().Get("alOriginal")});
  list_->setRootIsDecorated(false);
  list_->setColumnWidth(0, 170);
  list_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);
  list_->installEventFilter(this);
  connect(list_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
    // Fill and the write-back below also set item data, which emits itemChanged just as a user's
    // edit does.
    if (filling_)
      return;
    const int row = list_->indexOfTopLevelItem(item);
    // The signal tells the column but not what changed in it. Name and check mark both sit in
    // column 0, so a click on the mark also runs the rename, with the text as it stands.
    model_.Rows[size_t(row)].Checked = item->checkState(0) == Qt::Checked;
    if (column == 0) {
      model_.RenameRow(row, item->text(0));
      // The model may keep another name than the one typed, so the cell is set to what the model
      // now holds.
      filling_ = true;
      item->setText(0, model_.Rows[size_t(row)].UserName);
      filling_ = false;
    }
  });
  auto *reset = Named(new QPushButton(UIText("3604"), this), "ResetB");
  auto *update = Named(new QPushButton(UIText("3605"), this), "UpdateB");
  connect(reset, &QPushButton::clicked, this, [this] { RunGuarded(*this, [this] { Reset(); }); });
  connect(update, &QPushButton::clicked, this, [this] { RunGuarded(*this, [this] { Update(); }); });
  connect(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, update, &QPushButton::click);

  auto *grid = new QGridLayout(this);
  grid->addWidget(new QLabel(UIText("3602"), this), 0, 0, 1, 3);
  grid->addWidget(alias_, 1, 0, 1, 3);
  grid->addWidget(new QLabel(UIText("3603"), this), 2, 0, 1, 3);
  grid->addWidget(list_, 3, 0, 1, 3);
  grid->addWidget(new QLabel(UIText("3601"), this), 4, 0, 1, 3);
  grid->addWidget(reset, 5, 0);
  grid->addWidget(update, 5, 1);
  grid->addLayout(OkCancelRow(*this, "OkB", [this] { Confirm(); }), 6, 0, 1, 3);
  grid->setRowStretch(3, 1);
  resize(349, 386);
  Fill();
  qlx::designer_ui::KeepDialogPlace(*this, report);
}

void TqlxAliasesEditorForm::Fill() {
  filling_ = true;
  list_->clear();
  for (const TqlxAliasRow &row : model_.Rows) {
    auto *item = new QTreeWidgetItem(list_, {row.UserName, row.FieldName});
    item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
    item->setCheckState(0, row.Checked ? Qt::Checked : Qt::Unchecked);
  }
  if (list_->topLevelItemCount() > 0)
    list_->setCurrentItem(list_->topLevelItem(0));
  filling_ = false;
}

void TqlxAliasesEditorForm::Reset() {
  model_.Reset();
  Fill();
}

void TqlxAliasesEditorForm::Update() {
  model_.Update();
  Fill();
}

// Enter on a selected row edits its name (F2 does through the edit triggers).
bool TqlxAliasesEditorForm::eventFilter(QObject *watched, QEvent *event) {
  // Left alone, Enter could reach the dialog and press its default button; returning true ends it
  // here. While a name is being edited the keys go to the cell's editor, not to the list.
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && list_->currentItem()) {
      list_->editItem(list_->currentItem(), 0);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TqlxAliasesEditorForm::Confirm() {
  // The alias is read only here. Fill does not touch its edit, so Reset and Update keep what was
  // typed.
  model_.DataSetAlias = alias_->text();
  model_.Apply();
  accept();
}

bool EditFieldAliases(TqlxCustomDBDataSet &dataSet, TqlxReport *report, QWidget *parent) {
  TqlxAliasesEditorForm dialog(dataSet, report, parent);
  return dialog.exec() == QDialog::Accepted;
}

} // namespace qlx::objects_ui
