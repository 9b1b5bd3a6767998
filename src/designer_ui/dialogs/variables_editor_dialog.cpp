// The variables editor's widgets.
#include "designer_ui/dialogs/variables_editor_dialog.h"

#include "designer/dialogs/data_tree_place.h"
#include "designer/dialogs/text_insertion.h"
#include "designer_ui/dialogs/data_tree_drops.h"
#include "designer_ui/dialogs/dialog_placement.h"
#include "designer_ui/dialogs/strings_editor.h"
#include "designer_ui/trees/data_tree_form.h"
#include "engine_ui/dialogs/dialog_parts.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/ini_files.h"
#include "report/document/report.h"
#include "report/resources/resources.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qlx::designer_ui {

namespace {

// Shared by the toolbar and the tree, so a button shows the same picture as the node it creates.
constexpr int kFolderImage = 66, kVariableImage = 80;
// Item data: whether a node is a category.
constexpr int kCategoryRole = Qt::UserRole + 1;

QString DictionaryFilter() { return UIText("2909"); }

} // namespace

// Builds the toolbar, the two trees and the expression box, then connects the variable tree, and
// fills it last. Model and report are held by reference and must outlive the dialog.
TVariablesEditorDialog::TVariablesEditorDialog(TqlxVariablesEditorModel &model, TqlxReport &report,
                                               QWidget *parent)
    : QDialog(parent), model_(model), report_(report) {
  setObjectName("TqlxVarEditorForm");
  setWindowTitle(UIText("2900"));
  if (parent)
    setWindowIcon(parent->windowIcon());
  const TImageList &images = qlxResources().DesgnButtonsList();
  auto *toolbar = Named(new QToolBar(this), "ToolBar");
  // A negative image makes an action that shows only its text, as for Cancel and OK. The connected
  // lambda copies run because it outlives this constructor.
  const auto button = [&](const char *name, const char *hint, int image, std::function<void()> run) {
    QAction *action = image < 0 ? toolbar->addAction(UIText(hint))
                                : toolbar->addAction(QIcon(ImageListPixmap(images, image)), UIText(hint));
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, [this, run] { RunGuarded(*this, run); });
  };
  button("NewCategoryB", "2901", kFolderImage, [this] { AddCategory(); });
  button("NewVarB", "2902", kVariableImage, [this] { AddVariable(); });
  button("EditB", "2903", 93, [this] {
    if (tree_->currentItem() && tree_->currentItem() != Root())
      tree_->editItem(tree_->currentItem());
  });
  button("DeleteB", "2904", 60, [this] { DeleteSelected(); });
  button("EditListB", "2905", 8, [this] { EditList(); });
  toolbar->addSeparator();
  button("LoadB", "2906", 1, [this] { Load(); });
  button("SaveB", "2907", 2, [this] { Save(); });
  toolbar->addSeparator();
  button("CancelB", "2", -1, [this] { reject(); });
  // The expression box is normally written to the model when the selection changes. Text typed
  // since then has to be stored here, or OK would lose it.
  button("OkB", "1", -1, [this] {
    StoreExpression();
    accept();
  });

  tree_ = Named(new QTreeWidget(this), "VarTree");
  tree_->setHeaderHidden(true);
  // The root is always open: no expand mark (nor its room) in front of it.
  tree_->setRootIsDecorated(false);
  connect(tree_, &QTreeWidget::itemCollapsed, tree_, [](QTreeWidgetItem *item) {
    if (!item->parent())
      item->setExpanded(true);
  });
  tree_->setEditTriggers(QAbstractItemView::EditKeyPressed);
  // Wide enough for the empty list's "(no variables defined)" beside its picture.
  const int picture = tree_->style()->pixelMetric(QStyle::PM_SmallIconSize);
  // With a text 180 pixels wide and 16-pixel icons the minimum is 180 + 32 + 16 = 228. A text of
  // 100 would give 148, so the lower limit of 160 applies.
  tree_->setMinimumWidth(
      std::max(160, tree_->fontMetrics().horizontalAdvance(qlxResources().Get("vaNoVar")) + 2 * picture + 16));
  dataTree_ = new TqlxDataTreeForm(&report, this);
  // The data tree is a dock widget used as a plain pane: without features and with an empty title
  // bar it cannot be moved, floated or closed.
  dataTree_->setFeatures(QDockWidget::NoDockWidgetFeatures);
  dataTree_->setTitleBarWidget(new QWidget(dataTree_));
  dataTree_->OnDblClick = [this] { InsertText(dataTree_->InsertText()); };
  auto *top = new QSplitter(Qt::Horizontal, this);
  top->setObjectName("Splitter2");
  top->addWidget(tree_);
  top->addWidget(dataTree_);
  top->setStretchFactor(0, 1);

  auto *bottom = new QWidget(this);
  auto *bottomLayout = new QVBoxLayout(bottom);
  bottomLayout->setContentsMargins(0, 0, 0, 0);
  bottomLayout->addWidget(new QLabel(" " + UIText("2908"), bottom));
  expression_ = Named(new QPlainTextEdit(bottom), "ExprMemo");
  QFont font("Courier New");
  font.setPixelSize(13);
  expression_->setFont(font);
  bottomLayout->addWidget(expression_, 1);
  // Drops take the same path as double clicks, so the read-only test in InsertText covers both.
  AcceptDataTreeDrops(*expression_, *dataTree_, [this](const QString &text) { InsertText(text); });
  auto *split = new QSplitter(Qt::Vertical, this);
  split->setObjectName("Splitter1");
  split->addWidget(top);
  split->addWidget(bottom);
  split->setStretchFactor(0, 1);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(toolbar);
  layout->addWidget(split, 1);
  resize(532, 548);

  // The old expression is stored before the new one is shown, because ShowExpression overwrites
  // both the text and shown_, the name it would be stored under.
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
    if (updating_)
      return;
    StoreExpression();
    ShowExpression(item);
  });
  connect(tree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) {
    if (!updating_)
      Rename(item);
  });
  // The data trees are filled before the remembered place is applied, since scrolling to a node
  // needs the nodes to exist.
  dataTree_->UpdateTrees();
  KeepDialogPlace(
      *this, &report,
      [this, split, top](TCustomIniFile &store) {
        const QString section = "Form4." + objectName();
        const int exprHeight = store.ReadInteger(section, "Split1Pos", 76);
        const int panelWidth = store.ReadInteger(section, "Split2Pos", 400);
        // The stored numbers are the sizes of the second panes, the expression's height and the
        // data tree's width; the first panes get the rest, but at least 100. At 532 by 548 with
        // the defaults this asks for 548 - 76 = 472 above 76, and 532 - 400 = 132 beside 400. The
        // splitters then adjust these requests to the space and the panes' minimum sizes.
        split->setSizes({std::max(100, height() - exprHeight), exprHeight});
        top->setSizes({std::max(100, width() - panelWidth), panelWidth});
        const TqlxDataTreePlace place = RememberedDataTreePlace(objectName());
        dataTree_->SetTab(place.Tab);
        // A negative node means there is no position to scroll to.
        if (place.TopNode >= 0)
          dataTree_->ScrollToNode(place.TopNode);
        tree_->setFocus();
      },
      [this, split, top](TCustomIniFile &store) {
        const QString section = "Form4." + objectName();
        store.WriteInteger(section, "Split1Pos", split->sizes().value(1));
        store.WriteInteger(section, "Split2Pos", top->sizes().value(1));
        // The data tree's tab and top node are kept under the dialog's object name through
        // RememberedDataTreePlace; only the splitter sizes are written to the store here.
        RememberedDataTreePlace(objectName()) = {dataTree_->Model().TabIndex(), dataTree_->TopNode()};
      });
  BuildVarTree();
}

void TVariablesEditorDialog::InsertText(const QString &text) {
  // A cursor's insertion passes a read-only box by: without a variable the
  // inserted text would have nowhere to go.
  if (text.isEmpty() || expression_->isReadOnly())
    return;
  // Text and selection are read from the box, changed as a value and written back, so the
  // insertion itself does not depend on the widget.
  TqlxTextSelection selection = SelectionOf(*expression_);
  InsertAtSelection(selection, text);
  ShowSelection(*expression_, selection);
  expression_->setFocus();
}

// Null until BuildVarTree has run; after that it is the single top-level item, which stands for
// neither a category nor a variable.
QTreeWidgetItem *TVariablesEditorDialog::Root() const { return tree_->topLevelItem(0); }

// Recreates every item from the model and ends with the root selected and the expression box empty
// and read-only. Item pointers held by a caller are invalid afterwards, and text not yet stored is
// dropped, so callers that want to keep it call StoreExpression first.
void TVariablesEditorDialog::BuildVarTree() {
  // Creating and decorating items fires itemChanged. Without the flag, setIcon would reach Rename
  // before the item's stored name is set, and Rename would take it for a change from an empty
  // name.
  updating_ = true;
  tree_->clear();
  const TImageList &images = qlxResources().DesgnButtonsList();
  const QIcon folder(ImageListPixmap(images, kFolderImage)), variable(ImageListPixmap(images, kVariableImage));
  auto *root = new QTreeWidgetItem(tree_, {model_.RootText()});
  root->setIcon(0, folder);
  for (const auto &group : model_.Tree()) {
    QTreeWidgetItem *parent = root;
    // Variables of the group with an empty category hang directly under the root.
    if (!group.Category.isEmpty()) {
      parent = new QTreeWidgetItem(root, {group.Category});
      parent->setIcon(0, folder);
      // Only categories carry this role. It reads as false on variables and on the root, so code
      // that needs a variable must also rule out the root.
      parent->setData(0, kCategoryRole, true);
      parent->setData(0, Qt::UserRole, group.Category);
      parent->setFlags(parent->flags() | Qt::ItemIsEditable);
    }
    for (const QString &name : group.Variables) {
      auto *item = new QTreeWidgetItem(parent, {name});
      item->setIcon(0, variable);
      // The user role keeps the name the model knows. After an in-place edit the item's text is
      // already new, and Rename finds the old name here.
      item->setData(0, Qt::UserRole, name);
      item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
  }
  tree_->expandAll();
  tree_->setCurrentItem(root);
  shown_.clear();
  expression_->clear();
  expression_->setReadOnly(true);
  updating_ = false;
}

// Writes the box back to the variable named by shown_, but only if the user changed it. Clearing
// the modified flag makes a repeated call do nothing, so callers may store whenever they are
// unsure.
void TVariablesEditorDialog::StoreExpression() {
  if (!shown_.isEmpty() && expression_->document()->isModified())
    model_.SetExpression(shown_, expression_->toPlainText());
  expression_->document()->setModified(false);
}

// Loads the box for the given item. A null item, the root or a category leaves shown_ empty, which
// also keeps StoreExpression from writing anything.
void TVariablesEditorDialog::ShowExpression(QTreeWidgetItem *item) {
  const bool variable = item && item != Root() && !item->data(0, kCategoryRole).toBool();
  shown_ = variable ? item->text(0) : QString();
  expression_->setPlainText(variable ? model_.Expression(shown_) : QString());
  // Typing with the root or a category selected would be lost on the next selection.
  expression_->setReadOnly(!variable);
  expression_->document()->setModified(false);
}

// Carries an in-place edit over to the model and puts the old name back if the model refuses it.
// The name is trimmed before use: " Total " typed over "Total" counts as unchanged and is shown
// without the blanks again.
void TVariablesEditorDialog::Rename(QTreeWidgetItem *item) {
  const bool category = item->data(0, kCategoryRole).toBool();
  const QString old = item->data(0, Qt::UserRole).toString();
  const QString name = item->text(0).trimmed();
  // Setting the text fires itemChanged, so updating_ is raised to keep Rename from being entered
  // again.
  const auto showName = [&](const QString &shown) {
    updating_ = true;
    item->setText(0, shown);
    updating_ = false;
  };
  // A name edited away is an edit given up: an item needs a name to be found by.
  if (name.isEmpty() || name == old)
    return showName(old);
  if (!model_.Rename(old, name, category)) {
    showName(old);
    UIServices().MessageBox(qlxResources().Get("vaDupName"), qlxResources().Get("mbError"), MB_OK | MB_ICONERROR);
    return;
  }
  showName(name);
  // This fires itemChanged once more. The nested Rename finds text and stored name equal and
  // changes nothing.
  item->setData(0, Qt::UserRole, name);
  // The current item stays the same, so ShowExpression does not run. Without this line the next
  // StoreExpression would use the old name.
  if (!category && shown_ == old)
    shown_ = name;
}

void TVariablesEditorDialog::AddCategory() {
  // The rebuild below empties the expression box, so pending text goes to the model first.
  StoreExpression();
  model_.AddCategory();
  BuildVarTree();
}

void TVariablesEditorDialog::AddVariable() {
  StoreExpression();
  QTreeWidgetItem *item = tree_->currentItem();
  QString category;
  // A selected category takes the new variable itself, and a selected variable passes on the
  // category it sits in. With the root, nothing, or a variable directly under the root selected,
  // the category is empty. The text is copied now because the rebuild deletes the item.
  if (item && item != Root())
    category = item->data(0, kCategoryRole).toBool() ? item->text(0)
               : item->parent() != Root()            ? item->parent()->text(0)
                                                     : QString();
  const QString name = model_.AddVariable(category);
  // An empty name means no variable was added, so the tree and its selection are left alone.
  if (name.isEmpty())
    return;
  BuildVarTree();
  // The search is recursive because the variable may sit inside a category. Selecting it runs the
  // selection handler, which makes the expression box writable for it.
  for (QTreeWidgetItem *found : tree_->findItems(name, Qt::MatchExactly | Qt::MatchRecursive))
    tree_->setCurrentItem(found);
}

void TVariablesEditorDialog::DeleteSelected() {
  QTreeWidgetItem *item = tree_->currentItem();
  if (!item || item == Root())
    return;
  // The pending text is given up on purpose: with shown_ empty, nothing can be stored under the
  // name being removed.
  shown_.clear();
  model_.Remove(item->text(0), item->data(0, kCategoryRole).toBool());
  BuildVarTree();
}

void TVariablesEditorDialog::EditList() {
  // Stored even if the list is then cancelled, because the tree is rebuilt in either case and that
  // empties the box.
  StoreExpression();
  const std::optional<QStringList> lines = EditLines(&report_, model_.ListLines(), this);
  if (lines) {
    // ApplyList reports failure as a text and success as an empty one. The rebuild that follows
    // shows whatever the model holds after either outcome.
    const QString error = model_.ApplyList(*lines);
    if (!error.isEmpty())
      UIServices().MessageBox(error, qlxResources().Get("mbError"), MB_OK | MB_ICONERROR);
  }
  BuildVarTree();
}

void TVariablesEditorDialog::Load() {
  TFileDialogRequest request;
  request.filter = DictionaryFilter();
  const QString file = UIServices().FileDialog(request);
  // Without a chosen file the model, the tree and the text being typed stay as they are.
  if (file.isEmpty())
    return;
  model_.Load(file);
  BuildVarTree();
}

void TVariablesEditorDialog::Save() {
  // Brings the model up to date, so the file includes the expression still being typed.
  StoreExpression();
  TFileDialogRequest request;
  request.filter = UIText("2910");
  request.save = true;
  request.defaultSuffix = "qd3";
  const QString file = UIServices().FileDialog(request);
  if (!file.isEmpty())
    model_.Save(file);
}

// Handles the keys that the focused widget passes on to the dialog. The actions that change the
// model run through RunGuarded, just as their toolbar buttons do.
void TVariablesEditorDialog::keyPressEvent(QKeyEvent *event) {
  // An in-place rename has its own edit box inside the tree.
  const bool renaming = qobject_cast<QLineEdit *>(focusWidget()) && tree_->isAncestorOf(focusWidget());
  if (event->key() == Qt::Key_Insert && !renaming) {
    // Insert creates a category as long as the list is empty or has no categories, and a variable
    // after that.
    RunGuarded(*this, [&] { model_.Tree().empty() || !model_.HasCategories() ? AddCategory() : AddVariable(); });
    return;
  }
  // Delete also requires the focus to be in the variable tree, so pressing it in the data tree or
  // the expression box cannot remove a variable.
  if (event->key() == Qt::Key_Delete && !renaming && tree_->hasFocus()) {
    RunGuarded(*this, [&] { DeleteSelected(); });
    return;
  }
  if (event->key() == Qt::Key_F2 && !renaming && tree_->currentItem() && tree_->currentItem() != Root()) {
    tree_->editItem(tree_->currentItem());
    return;
  }
  // Ctrl+Enter does the same as OK, including storing the expression first. Only the Ctrl bit is
  // tested, so other modifiers held with it make no difference.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() & Qt::ControlModifier) {
    StoreExpression();
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// The model outlives the dialog because it is declared first. The report receives the edits only
// from Apply() after an accepted dialog, which relies on both ways of accepting having stored the
// expression box already.
bool ShowVariablesEditor(TqlxReport &report, QWidget *parent) {
  TqlxVariablesEditorModel model(report);
  TVariablesEditorDialog dialog(model, report, parent);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  model.Apply();
  return true;
}

} // namespace qlx::designer_ui
