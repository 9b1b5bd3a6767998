/*
 * Shows the data tree model in a dock window with four tabs, one tree per tab. The model holds
 * each tab as a flat list of nodes with levels; Show turns such a list into tree items, and every
 * item remembers its index in that list. Expanding and collapsing go back to the model, and
 * dragging an item or asking for InsertText fetches the text from there. The updating_ flag marks
 * changes made by the code, so their signals are not taken for the user's. After the model's nodes
 * change, the tab must be shown again or the indices no longer fit.
 */
#include "designer_ui/trees/data_tree_form.h"

#include "designer_ui/trees/tree_color.h"
#include "designer_ui/ui_guard.h"
#include "export_ui/export_dialog_parts.h"
#include "platform/graphics/image_list.h"
#include "report/resources/resources.h"

#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace qlx::designer_ui {

namespace {

// The item's index in the model's node list for its tab.
constexpr int NodeRole = Qt::UserRole;
constexpr int MessageRole = Qt::UserRole + 1;

// A message row is as high as its text wrapped at the row's width; the tree itself asks for row
// heights without a width, and so would leave a long message on one line, cut off by an ellipsis.
class TMessageDelegate : public QStyledItemDelegate {
public:
  explicit TMessageDelegate(QTreeView *tree) : QStyledItemDelegate(tree), tree_(tree) {}

  QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    if (!index.data(MessageRole).toBool())
      return QStyledItemDelegate::sizeHint(option, index);
    // Counts the indentation steps left of the text. In a 200-pixel column with steps of 20, a
    // message one level down has depth 1 in an undecorated tree and wraps at 180.
    int depth = tree_->rootIsDecorated() ? 1 : 0;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
      ++depth;
    QStyleOptionViewItem wrapped(option);
    // At least one pixel wide, so a very narrow column does not give a negative width.
    wrapped.rect = QRect(0, 0, std::max(1, tree_->columnWidth(0) - depth * tree_->indentation()), 1);
    return QStyledItemDelegate::sizeHint(wrapped, index);
  }

protected:
  // Only a message wraps: a name keeps to its line and ends in an ellipsis.
  void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->features.setFlag(QStyleOptionViewItem::WrapText, index.data(MessageRole).toBool());
  }

private:
  QTreeView *tree_;
};

// A tree whose items drag out as the model's insert text and payload.
class TDataTreeView : public QTreeWidget {
public:
  TDataTreeView(TqlxDataTreeModel &model, TqlxDataTreeTab tab, QWidget *parent)
      : QTreeWidget(parent), model_(model), tab_(tab) {
    header()->hide();
    setRootIsDecorated(false);
    setEditTriggers(NoEditTriggers);
    setDragEnabled(true);
    setDragDropMode(DragOnly);
    setItemDelegate(new TMessageDelegate(this));
  }

protected:
  void resizeEvent(QResizeEvent *event) override {
    QTreeWidget::resizeEvent(event);
    // A message wraps anew at the new width.
    if (event->size().width() != event->oldSize().width())
      scheduleDelayedItemsLayout();
  }
  QStringList mimeTypes() const override { return {"text/plain", TqlxDataTreePayload::MimeType}; }
  // Only the first dragged item counts. Returning nullptr keeps Qt from starting a drag, so nodes
  // without insert text cannot be dragged.
  QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override {
    if (items.isEmpty())
      return nullptr;
    const int node = items.front()->data(0, NodeRole).toInt();
    const QString text = model_.InsertText(tab_, node);
    if (text.isEmpty())
      return nullptr;
    auto *data = new QMimeData;
    data->setText(text);
    data->setData(TqlxDataTreePayload::MimeType, model_.Payload(tab_, node).Encode());
    return data;
  }

private:
  TqlxDataTreeModel &model_;
  TqlxDataTreeTab tab_;
};

} // namespace

TqlxDataTreeForm::TqlxDataTreeForm(TqlxReport *report, QWidget *parent)
    : QDockWidget(UIText("2100"), parent), model_(report) {
  setObjectName("qlxDataTreeForm");
  setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable | QDockWidget::DockWidgetClosable);
  // The contents sit in a widget of their own, which lets SetHost move them to another panel and
  // back.
  auto *body = body_ = new QWidget(this);
  auto *layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  tabs_ = new QTabBar(body);
  tabs_->setObjectName("DataTreeTabs");
  // The four tabs share the window's width rather than hide behind scroll
  // arrows in a narrow tool window.
  tabs_->setUsesScrollButtons(false);
  tabs_->setElideMode(Qt::ElideRight);
  // The tab order must match TqlxDataTreeTab, because the same index selects the tab, the page and
  // the tree.
  for (const char *key : {"2101", "2102", "2103", "2106"})
    tabs_->setTabToolTip(tabs_->addTab(UIText(key)), UIText(key));
  layout->addWidget(tabs_);
  pages_ = new QStackedWidget(body);
  layout->addWidget(pages_, 1);
  for (int tab = dtTabData; tab <= dtTabClasses; ++tab) {
    auto *page = new QWidget(pages_);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    trees_[tab] = new TDataTreeView(model_, TqlxDataTreeTab(tab), page);
    trees_[tab]->setObjectName(QStringLiteral("DataTree%1").arg(tab));
    // Mouse events of an item view arrive at its viewport, so that is where eventFilter has to
    // listen for double clicks.
    trees_[tab]->viewport()->installEventFilter(this);
    pageLayout->addWidget(trees_[tab], 1);
    pages_->addWidget(page);
    connect(trees_[tab], &QTreeWidget::itemExpanded, this, [this, tab](QTreeWidgetItem *item) {
      if (updating_)
        return;
      // Expanding may make the model add nodes. A changed count means the stored indices are out
      // of date, so the whole tab is rebuilt.
      const int before = int(model_.Nodes(TqlxDataTreeTab(tab)).size());
      model_.SetExpanded(TqlxDataTreeTab(tab), item->data(0, NodeRole).toInt(), true);
      if (int(model_.Nodes(TqlxDataTreeTab(tab)).size()) != before)
        Show(TqlxDataTreeTab(tab));
    });
    connect(trees_[tab], &QTreeWidget::itemCollapsed, this, [this, tab](QTreeWidgetItem *item) {
      if (!updating_)
        model_.SetExpanded(TqlxDataTreeTab(tab), item->data(0, NodeRole).toInt(), false);
    });
  }
  auto *dataLayout = static_cast<QVBoxLayout *>(trees_[dtTabData]->parentWidget()->layout());
  noData_ = new QLabel(body);
  noData_->setObjectName("NoDataL");
  noData_->setWordWrap(true);
  noData_->setAlignment(Qt::AlignCenter);
  noData_->installEventFilter(this);
  // Placed above the tree on the data page; Show makes one of the two visible and hides the other.
  dataLayout->insertWidget(0, noData_);
  insertField_ = new QCheckBox(UIText("2104"), body);
  insertField_->setChecked(true);
  insertCaption_ = new QCheckBox(UIText("2105"), body);
  sortByName_ = new QCheckBox(UIText("6004"), body);
  // Hidden until ShowOptions is called.
  for (QCheckBox *box : {insertField_, insertCaption_, sortByName_}) {
    dataLayout->addWidget(box);
    box->hide();
  }
  connect(insertField_, &QCheckBox::toggled, this, [this](bool on) { model_.InsertField = on; });
  connect(insertCaption_, &QCheckBox::toggled, this, [this](bool on) { model_.InsertCaption = on; });
  connect(sortByName_, &QCheckBox::toggled, this, [this](bool on) {
    model_.SortByName = on;
    // The order of the nodes comes from the model, so sorting needs a rebuild.
    UpdateTrees();
  });
  auto *functionsLayout = static_cast<QVBoxLayout *>(trees_[dtTabFunctions]->parentWidget()->layout());
  declaration_ = new QLabel(body);
  declaration_->setObjectName("FunctionDeclaration");
  declaration_->setWordWrap(true);
  description_ = new QLabel(body);
  description_->setWordWrap(true);
  functionsLayout->addWidget(declaration_);
  functionsLayout->addWidget(description_);
  connect(trees_[dtTabFunctions], &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
    const auto &nodes = model_.Nodes(dtTabFunctions);
    // No current item, as after clearing the tree, gives -1 and empties both labels; so does a
    // node without a declaration.
    const int node = item ? item->data(0, NodeRole).toInt() : -1;
    const bool function = node >= 0 && node < int(nodes.size()) && !nodes[node].Declaration.isEmpty();
    declaration_->setText(function ? nodes[node].Declaration : QString());
    description_->setText(function ? nodes[node].Description : QString());
  });
  setWidget(body);
  // Connected after the tabs were added, so adding the first one does not call SetTab early.
  connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
    if (!updating_)
      SetTab(index);
  });
  SetTab(dtTabData);
}

// The model is still alive here and can keep which data sets were collapsed.
TqlxDataTreeForm::~TqlxDataTreeForm() { model_.KeepCollapsedDataSets(); }

// Rebuilds one tab's tree from the model's current nodes, discarding the old items along with
// their selection.
void TqlxDataTreeForm::Show(TqlxDataTreeTab tab) {
  updating_ = true;
  QTreeWidget *tree = trees_[tab];
  tree->clear();
  const TImageList &images = qlxResources().DesgnButtonsList();
  std::vector<QTreeWidgetItem *> parents;
  const auto &nodes = model_.Nodes(tab);
  for (int i = 0; i < int(nodes.size()); ++i) {
    const TqlxDataTreeNode &node = nodes[i];
    // Holds the chain of open ancestors, cut to the node's level. For levels 0, 1, 1, 0 the third
    // node cuts it to one entry and hangs under the first; the fourth empties it and becomes a top
    // item.
    parents.resize(std::min<size_t>(parents.size(), size_t(node.Level)));
    auto *item = parents.empty() ? new QTreeWidgetItem(tree) : new QTreeWidgetItem(parents.back());
    item->setText(0, node.Text);
    item->setData(0, NodeRole, i);
    if (node.Image >= 0)
      item->setIcon(0, ImageListIcon(images, node.Image));
    if (node.Message) {
      item->setToolTip(0, node.Text);
      item->setData(0, MessageRole, true);
    }
    if (node.Bold) {
      QFont font = item->font(0);
      font.setBold(true);
      item->setFont(0, font);
    }
    parents.push_back(item);
  }
  // A second pass, once all children are in place. With updating_ set, the expand signals leave
  // the model alone, so the nodes reference stays good.
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    (*it)->setExpanded(nodes[(*it)->data(0, NodeRole).toInt()].Expanded);
  if (tab == dtTabData) {
    // The explanation stands in for the empty tree.
    noData_->setText(model_.NoDataText());
    noData_->setVisible(!model_.NoDataText().isEmpty());
    tree->setVisible(model_.NoDataText().isEmpty());
  }
  updating_ = false;
}

void TqlxDataTreeForm::UpdateTrees() {
  Guarded(this, [&] { model_.UpdateTrees(); });
  // Functions and classes do not depend on the report and are left as they are.
  Show(dtTabData);
  Show(dtTabVariables);
}

void TqlxDataTreeForm::SetTab(int index) {
  Guarded(this, [&] {
    // The model decides whether the tab changes; if it refuses, nothing here is touched.
    if (!model_.SetTab(index))
      return;
    updating_ = true;
    tabs_->setCurrentIndex(index);
    pages_->setCurrentIndex(index);
    updating_ = false;
    // Functions and classes are filled on their first visit; the other two tabs are filled by
    // UpdateTrees.
    if (index >= dtTabFunctions && trees_[index]->topLevelItemCount() == 0)
      Show(TqlxDataTreeTab(index));
  });
}

void TqlxDataTreeForm::Clear() {
  // Only the data sets and variables belong to the report; the functions and
  // classes, built once, stay shown while another report comes in.
  updating_ = true;
  for (const TqlxDataTreeTab tab : {dtTabData, dtTabVariables})
    trees_[tab]->clear();
  updating_ = false;
}

void TqlxDataTreeForm::ShowOptions() {
  for (QCheckBox *box : {insertField_, insertCaption_, sortByName_})
    box->show();
}

void TqlxDataTreeForm::SetColor(const QColor &colour) {
  for (QTreeWidget *tree : trees_)
    SetTreeColor(*tree, colour);
}

namespace {

// Gives nullptr when no item carries the index, which includes -1 for "no node".
QTreeWidgetItem *ItemOfNode(QTreeWidget *tree, int node) {
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if ((*it)->data(0, NodeRole).toInt() == node)
      return *it;
  return nullptr;
}

} // namespace

void TqlxDataTreeForm::SelectDataSetNode(const std::vector<TqlxComponent *> &selection) {
  if (model_.TabIndex() != dtTabData)
    return;
  QTreeWidget *tree = trees_[dtTabData];
  // Cleared first, so a selection without a data set leaves no node marked.
  tree->clearSelection();
  if (QTreeWidgetItem *item = ItemOfNode(tree, model_.DataSetNode(selection))) {
    tree->setCurrentItem(item);
    item->setSelected(true);
  }
}

// An empty tree has no top node and reports 0 instead of -1.
std::pair<int, int> TqlxDataTreeForm::GetLastPosition() const { return {model_.TabIndex(), std::max(TopNode(), 0)}; }

void TqlxDataTreeForm::SetLastPosition(int tab, int topIndex) {
  // The tab comes first, because ScrollToNode works on the active tree.
  SetTab(tab);
  ScrollToNode(topIndex);
}

// Moves the contents into the panel, or back into the dock when the panel is nullptr.
void TqlxDataTreeForm::SetHost(QWidget *panel) {
  if (!panel) {
    setWidget(body_);
    return;
  }
  // The dock lets go of the body without deleting it.
  if (widget() == body_)
    setWidget(nullptr);
  body_->setParent(panel);
  if (QLayout *layout = panel->layout())
    layout->addWidget(body_);
  // Changing the parent hides a widget, so it has to be shown again.
  body_->show();
}

int TqlxDataTreeForm::SelectedNode(TqlxDataTreeTab tab) const {
  QTreeWidgetItem *item = trees_[tab]->currentItem();
  return item ? item->data(0, NodeRole).toInt() : -1;
}

QString TqlxDataTreeForm::InsertText() const {
  const auto tab = TqlxDataTreeTab(model_.TabIndex());
  return model_.InsertText(tab, SelectedNode(tab));
}

int TqlxDataTreeForm::TopNode() const {
  QTreeWidget *tree = trees_[model_.TabIndex()];
  // The item at the top left corner of the visible area, not the first of the tree.
  QTreeWidgetItem *item = tree->itemAt(0, 0);
  return item ? item->data(0, NodeRole).toInt() : -1;
}

// A node that is not in the tree leaves the scroll position alone.
void TqlxDataTreeForm::ScrollToNode(int node) {
  QTreeWidget *tree = trees_[model_.TabIndex()];
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if ((*it)->data(0, NodeRole).toInt() == node) {
      tree->scrollToItem(*it, QAbstractItemView::PositionAtTop);
      return;
    }
}

bool TqlxDataTreeForm::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::MouseButtonDblClick && OnDblClick)
    OnDblClick();
  // The double click is passed on, so the tree still reacts to it in its own way.
  return QDockWidget::eventFilter(watched, event);
}

} // namespace qlx::designer_ui
