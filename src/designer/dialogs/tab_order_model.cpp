/*
 * Keeps three orders in step: the container's children, the listed entries and the tab chain of
 * the widgets. An exchange moves both objects among the children, swaps their entries and then
 * chains the widgets anew; Restore does the same from the order taken at construction. Objects are
 * held by plain pointer, so they must outlive the model.
 */
#include "designer/dialogs/tab_order_model.h"

#include "platform/forms/controls.h"
#include "report/dialogs/dialog_control.h"

#include <QWidget>
#include <algorithm>

QWidget *TabStopWidget(TqlxComponent *object) {
  auto *control = dynamic_cast<TqlxDialogControl *>(object);
  return control && control->Control() && control->Control()->IsWindowed() ? &control->Control()->Widget() : nullptr;
}

TqlxTabOrderModel::TqlxTabOrderModel(TqlxComponent &container)
    : container_(container), oldOrder_(container.Objects()) {
  for (TqlxComponent *child : oldOrder_)
    if (TabStopWidget(child))
      entries_.push_back({child->Name() + ": " + child->ClassDescription(), child});
}

int TqlxTabOrderModel::MoveUp(int index) { return index > 0 ? Exchange(index, index - 1) : index; }

int TqlxTabOrderModel::MoveDown(int index) {
  return index >= 0 && index + 1 < int(entries_.size()) ? Exchange(index, index + 1) : index;
}

int TqlxTabOrderModel::Exchange(int index, int other) {
  if (index < 0 || index >= int(entries_.size()))
    return index;
  TqlxComponent *a = entries_[size_t(index)].Object;
  TqlxComponent *b = entries_[size_t(other)].Object;
  // An entry's index is not its place among the children, as those without a tab stop are not
  // listed. Both places are read before the first move, which may shift them.
  const auto &children = container_.Objects();
  const int placeA = int(std::find(children.begin(), children.end(), a) - children.begin());
  const int placeB = int(std::find(children.begin(), children.end(), b) - children.begin());
  container_.MoveChild(a, placeB);
  container_.MoveChild(b, placeA);
  std::swap(entries_[size_t(index)], entries_[size_t(other)]);
  std::vector<TqlxComponent *> order;
  for (const TqlxTabOrderEntry &entry : entries_)
    order.push_back(entry.Object);
  ChainWidgets(order);
  return other;
}

void TqlxTabOrderModel::ChainWidgets(const std::vector<TqlxComponent *> &order) const {
  QWidget *previous = nullptr;
  for (TqlxComponent *object : order)
    if (QWidget *widget = TabStopWidget(object)) {
      if (previous)
        QWidget::setTabOrder(previous, widget);
      previous = widget;
    }
}

void TqlxTabOrderModel::Restore() {
  // Going upwards, places 0 to i - 1 are already settled when child i is put in place.
  for (int i = 0; i < int(oldOrder_.size()); ++i)
    container_.MoveChild(oldOrder_[size_t(i)], i);
  ChainWidgets(oldOrder_);
}
