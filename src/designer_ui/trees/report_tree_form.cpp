/*
 * Shows the model's flat node list as a tree and passes clicks and the Delete key back to the
 * designer. Rebuild stores each node's index in its item; a click hands that index to the model,
 * and SelectCurrent searches for the item that carries the model's current index. The updating_
 * flag is set while the code itself changes the tree, so that the click handler does nothing then.
 */
#include "designer_ui/trees/report_tree_form.h"

#include "designer_ui/trees/tree_color.h"

#include "designer_ui/designer_form.h"
#include "designer_ui/ui_guard.h"
#include "export_ui/export_dialog_parts.h"
#include "platform/graphics/image_list.h"
#include "report/resources/resources.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <map>
#include <vector>

namespace qlx::designer_ui {

namespace {

constexpr int ReportNodeRole = Qt::UserRole;

} // namespace

TqlxReportTreeForm::TqlxReportTreeForm(TqlxDesignerForm &form, QWidget *parent)
    : QDockWidget(qlxResources().Get("2200"), parent), form_(form), model_(form), tree_(new QTreeWidget(this)) {
  setObjectName("qlxReportTreeForm");
  setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable | QDockWidget::DockWidgetClosable);
  tree_->setObjectName("ReportTree");
  tree_->header()->hide();
  tree_->setFrameShape(QFrame::NoFrame);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree_->installEventFilter(this);
  setWidget(tree_);
  connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
    if (updating_)
      return;
    Guarded(this, [&] {
      // The callback runs only if the model reports true for the node, and inside the same guard,
      // so its exceptions also end in a message box.
      if (model_.SelectNode(item->data(0, ReportNodeRole).toInt()) && OnSelectionChanged)
        OnSelectionChanged();
    });
  });
}

void TqlxReportTreeForm::Clear() {
  updating_ = true;
  tree_->clear();
  model_.Clear();
  updating_ = false;
}

void TqlxReportTreeForm::Rebuild() {
  updating_ = true;
  tree_->clear();
  model_.Rebuild();
  const TImageList &images = qlxResources().ObjectButtonsList();
  // Items are put together apart from the tree and handed to it at once, and
  // each picture is made once: a report has thousands of objects and few kinds.
  std::map<int, QIcon> icons;
  QList<QTreeWidgetItem *> tops;
  std::vector<QTreeWidgetItem *> parents;
  const std::vector<TqlxReportTreeNode> &nodes = model_.Nodes();
  for (int i = 0; i < int(nodes.size()); ++i) {
    const TqlxReportTreeNode &node = nodes[i];
    // parents holds the path of items down to the previous node; cutting it to Level leaves the
    // new node's parent last. For levels 0, 1, 2, 1 the fourth node cuts three entries to one and
    // lands under the first. A level may exceed the one before by at most 1, otherwise resize pads
    // the path with null pointers.
    parents.resize(node.Level);
    auto *item = new QTreeWidgetItem;
    if (parents.empty())
      tops.push_back(item);
    else
      parents.back()->addChild(item);
    item->setText(0, node.Caption);
    // The index is good only until the model's nodes change, which is why Clear and Rebuild empty
    // the tree before the model.
    item->setData(0, ReportNodeRole, i);
    if (node.Image >= 0) {
      auto icon = icons.find(node.Image);
      if (icon == icons.end())
        icon = icons.emplace(node.Image, ImageListIcon(images, node.Image)).first;
      item->setIcon(0, icon->second);
    }
    parents.push_back(item);
  }
  tree_->addTopLevelItems(tops);
  tree_->expandAll();
  updating_ = false;
  // Comes after the flag is reset, since SelectCurrent sets and resets it on its own.
  SelectCurrent();
}

void TqlxReportTreeForm::SelectCurrent() {
  const int current = model_.CurrentIndex();
  // Without a current node the tree keeps the selection it has.
  if (current < 0)
    return;
  updating_ = true;
  for (QTreeWidgetItemIterator it(tree_); *it; ++it)
    if ((*it)->data(0, ReportNodeRole).toInt() == current) {
      tree_->setCurrentItem(*it);
      tree_->scrollToItem(*it, QAbstractItemView::PositionAtTop);
      break;
    }
  updating_ = false;
}

bool TqlxReportTreeForm::eventFilter(QObject *watched, QEvent *event) {
  if (watched == tree_ && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
    // Down and up, as in the workspace, where the release reports the change.
    Guarded(this, [&] {
      form_.Workspace().KeyDown(Qt::Key_Delete, {});
      form_.Workspace().KeyUp(Qt::Key_Delete, {});
    });
    // The key press stops here, so the tree does not handle Delete as well.
    return true;
  }
  return QDockWidget::eventFilter(watched, event);
}

void TqlxReportTreeForm::SetColor(const QColor &colour) { SetTreeColor(*tree_, colour); }

} // namespace qlx::designer_ui
