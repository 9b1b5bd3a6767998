/*
 * Edits query parameters in a three-column list, with a single set of controls laid over the
 * current row. When the current row changes, Leave writes the controls back into the old row's
 * texts, Enter loads them from the new row, and PlaceControls moves them over it. The list items
 * carry the edits until Confirm copies them into the model's rows and applies the model; Cancel
 * never gets that far.
 */
#include "objects_ui/db/params_editor_form.h"

#include "designer_ui/dialogs/dialog_placement.h"
#include "engine_ui/dialogs/dialog_parts.h"
#include "report/document/custom_designer.h"
#include "report/resources/resources.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace qlx::objects_ui {

TqlxParamsEditorForm::TqlxParamsEditorForm(TqlxParams &params, TqlxCustomDesigner *designer, QWidget *parent)
    : QDialog(parent), model_(params), designer_(designer) {
  setObjectName("TqlxParamsEditorForm");
  setWindowTitle(UIText("3700"));
  list_ = Named(new QTreeWidget(this), "ParamsLV");
  list_->setHeaderLabels(
      {qlxResources().Get("qpName"), qlxResources().Get("qpDataType"), qlxResources().Get("qpValue")});
  list_->setRootIsDecorated(false);
  list_->setColumnWidth(0, 100);
  // The value column takes the rest of the width, so that its button stays in sight.
  list_->header()->setStretchLastSection(true);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (const TqlxParamRow &row : model_.Rows)
    new QTreeWidgetItem(list_, {row.Name, row.TypeName, row.Expression});
  // The three controls are children of the viewport, not of the list, so they share the
  // coordinates that visualItemRect and sectionViewportPosition return.
  type_ = Named(new QComboBox(list_->viewport()), "TypeCB");
  type_->addItems(TqlxQueryParamsModel::TypeNames());
  // 80 px cuts the type names with this system's fonts: the column takes the width the list needs.
  const int typeWidth = std::max(80, type_->sizeHint().width());
  list_->setColumnWidth(1, typeWidth);
  // The rows take the controls' height, so that the controls cover one row exactly.
  for (int i = 0; i < list_->topLevelItemCount(); ++i)
    list_->topLevelItem(i)->setSizeHint(0, QSize(0, type_->sizeHint().height()));
  value_ = Named(new QLineEdit(list_->viewport()), "ValueE");
  value_->setFixedHeight(type_->sizeHint().height());
  expression_ = Named(new QToolButton(list_->viewport()), "ExpressionB");
  expression_->setText("...");
  expression_->setFixedHeight(type_->sizeHint().height());
  // The click handler uses designer_ without testing it, so the button must stay off when there is
  // none.
  expression_->setEnabled(designer_ != nullptr);
  connect(expression_, &QToolButton::clicked, this, [this] {
    // An empty answer keeps the present value; to clear a value, the user empties the field
    // itself.
    const QString answer = designer_->EditExpression(value_->text());
    if (!answer.isEmpty())
      value_->setText(answer);
  });
  connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current, QTreeWidgetItem *previous) {
    // Leave must run first: Enter overwrites the controls, and in the other order the old row
    // would receive the new row's type and value.
    Leave(previous);
    Enter(current);
  });
  // Dragging a column border moves the cells under the controls, which have to follow.
  connect(list_->header(), &QHeaderView::sectionResized, this, [this] { PlaceControls(); });
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(OkCancelRow(*this, "OkB", [this] { Confirm(); }));
  // The window widens by what the type column takes beyond 80 px: a 110 px column gives 392 + 110
  // - 80 = 422, and the value column keeps its room.
  resize(392 + typeWidth - 80, 381);
  if (list_->topLevelItemCount() > 0)
    list_->setCurrentItem(list_->topLevelItem(0));
  // With an empty list no current item was set, and this call is what hides the controls.
  // Otherwise it only loads the first row once more.
  Enter(list_->currentItem());
  qlx::designer_ui::KeepDialogPlace(*this, designer ? designer->Report() : nullptr);
}

void TqlxParamsEditorForm::Enter(QTreeWidgetItem *item) {
  type_->setVisible(item);
  value_->setVisible(item);
  expression_->setVisible(item);
  if (!item)
    return;
  // A type name that the box does not list gives -1, which leaves the box without a selection.
  type_->setCurrentIndex(type_->findText(item->text(1)));
  value_->setText(item->text(2));
  PlaceControls();
}

void TqlxParamsEditorForm::Leave(QTreeWidgetItem *item) {
  // There is no row to write back when the first one is selected, or when Confirm runs on an empty
  // list.
  if (!item)
    return;
  item->setText(1, type_->currentText());
  item->setText(2, value_->text());
}

void TqlxParamsEditorForm::PlaceControls() {
  QTreeWidgetItem *item = list_->currentItem();
  if (!item)
    return;
  const QRect row = list_->visualItemRect(item);
  const int height = type_->sizeHint().height();
  const int typeLeft = list_->header()->sectionViewportPosition(1);
  const int valueLeft = list_->header()->sectionViewportPosition(2);
  const int valueWidth = list_->header()->sectionSize(2);
  type_->setGeometry(typeLeft, row.top(), list_->header()->sectionSize(1), height);
  // The button is a square at the right end of the value column, and the field gets the rest. With
  // the column at 200, 180 wide, and a height of 24, the field is 156 wide and the button starts
  // at 356.
  value_->setGeometry(valueLeft, row.top(), valueWidth - height, height);
  expression_->setGeometry(valueLeft + valueWidth - height, row.top(), height, height);
}

void TqlxParamsEditorForm::resizeEvent(QResizeEvent *event) {
  QDialog::resizeEvent(event);
  // The list stretches its last column only after it has taken its new size.
  QTimer::singleShot(0, this, [this] { PlaceControls(); });
}

void TqlxParamsEditorForm::Confirm() {
  // Leaving the selected row writes it back.
  Leave(list_->currentItem());
  // The items were made from Rows in the same order and the list is not sorted here, so index i
  // means the same parameter in both.
  for (int i = 0; i < list_->topLevelItemCount() && i < int(model_.Rows.size()); ++i) {
    model_.Rows[size_t(i)].TypeName = list_->topLevelItem(i)->text(1);
    model_.Rows[size_t(i)].Expression = list_->topLevelItem(i)->text(2);
  }
  model_.Apply();
  accept();
}

bool EditQueryParams(TqlxParams &params, TqlxCustomDesigner *designer, QWidget *parent) {
  TqlxParamsEditorForm dialog(params, designer, parent);
  return dialog.exec() == QDialog::Accepted;
}

} // namespace qlx::objects_ui
