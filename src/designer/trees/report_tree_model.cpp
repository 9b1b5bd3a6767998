/*
 * Flattens the report's object hierarchy into a depth-first list of nodes and maps between list
 * positions and live objects. Rebuild fills the list from the designer's report, and the lookups
 * work on what it last stored, so objects added or renamed later show only after another Rebuild.
 * Nodes keep handles instead of pointers, which lets a node whose object is gone resolve to null.
 * Choosing a node goes back through the designer, which gets the page, then the selection, then
 * the notification.
 */
#include "designer/trees/report_tree_model.h"

#include "designer/designer_controller.h"
#include "report/components/class_kinds.h"
#include "report/components/design_registries.h"
#include "report/dialogs/dialog_page.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/report_page.h"

namespace {

// A page yields itself; null when the parent chain ends without a page.
TqlxComponent *PageOf(TqlxComponent *object) {
  while (object && !dynamic_cast<TqlxPage *>(object))
    object = object->Parent();
  return object;
}

} // namespace

int ReportTreeImage(const TqlxComponent *object) {
  if (dynamic_cast<const TqlxReport *>(object))
    return 34;
  if (dynamic_cast<const TqlxDataPage *>(object))
    return 37;
  if (dynamic_cast<const TqlxDialogPage *>(object))
    return 36;
  if (dynamic_cast<const TqlxReportPage *>(object))
    return 35;
  if (dynamic_cast<const TqlxBand *>(object))
    return 40;
  // The class must match exactly, so a class derived from a registered one gets -1 unless it has
  // its own entry.
  for (int i = 0; i < ObjectRegistry().Count(); ++i) {
    const TqlxObjectItem &item = ObjectRegistry().GetItem(i);
    if (item.ObjectClass == object->ClassInfo())
      return item.IconIndex;
  }
  return -1;
}

void TqlxReportTreeModel::Add(TqlxComponent *object, int level) {
  const bool report = dynamic_cast<TqlxReport *>(object) != nullptr;
  nodes_.push_back({report ? QStringLiteral("Report") : object->Name(), ReportTreeImage(object), level,
                    TObjectHandles::HandleOf(object)});
  // The filter looks at direct children of the data page only; whatever lies below a listed dialog
  // component is added unfiltered.
  const bool dataPage = dynamic_cast<TqlxDataPage *>(object) != nullptr;
  for (TqlxComponent *child : object->Objects())
    if (!dataPage || qlx::IsClassKindOf(child->ClassInfo(), qlx::DialogComponentKind))
      Add(child, level + 1);
}

void TqlxReportTreeModel::Rebuild() {
  nodes_.clear();
  if (TqlxReport *report = designer_.Report())
    Add(report, 0);
}

TqlxComponent *TqlxReportTreeModel::ObjectOf(int index) const {
  if (index < 0 || index >= int(nodes_.size()) || !TObjectHandles::IsLive(nodes_[index].Object))
    return nullptr;
  return dynamic_cast<TqlxComponent *>(TObjectHandles::ObjectOf(nodes_[index].Object));
}

int TqlxReportTreeModel::CurrentIndex() const {
  const std::vector<TqlxComponent *> &selection = designer_.SelectedObjects();
  if (selection.empty())
    return -1;
  // An object the tree leaves out, such as a non-dialog child of a data page, ends in -1.
  const TObjectHandle wanted = TObjectHandles::HandleOf(selection.front());
  for (size_t i = 0; i < nodes_.size(); ++i)
    if (nodes_[i].Object == wanted)
      return int(i);
  return -1;
}

bool TqlxReportTreeModel::SelectNode(int index) {
  TqlxComponent *object = ObjectOf(index);
  if (!object)
    return false;
  TqlxComponent *page = PageOf(object);
  // Choosing the report itself keeps the page that is shown.
  if (!dynamic_cast<TqlxReport *>(object) && designer_.Page() && page && page != designer_.Page())
    designer_.SetPage(page);
  designer_.SelectedObjects() = {object};
  designer_.SelectionChanged(TqlxDesignerController::lmWindow);
  return true;
}
