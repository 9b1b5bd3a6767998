// The data tree tool window: data sets and fields, variables, functions and
// classes in four tabs; items are dragged out as their insert text (text/plain)
// with the data set, field and the two insert options as a private type.
#pragma once

#include "designer/trees/data_tree_model.h"

#include <QDockWidget>
#include <array>
#include <functional>
#include <utility>
#include <vector>

class QCheckBox;
class QColor;
class TqlxComponent;
class QLabel;
class QStackedWidget;
class QTabBar;
class QTreeWidget;
class TqlxReport;

namespace qlx::designer_ui {

class TqlxDataTreeForm : public QDockWidget {
public:
  TqlxDataTreeForm(TqlxReport *report, QWidget *parent);
  ~TqlxDataTreeForm() override;
  // Rebuilds the data and variables trees.
  void UpdateTrees();
  void SetTab(int index);
  // Empties the data and variables trees while the designer changes the report under them.
  void Clear();
  // The insert text of the selected node of the current tab.
  QString InsertText() const;
  // The node at the top of the current tab's view (-1 for an empty tree), and
  // scrolling that node back to the top.
  int TopNode() const;
  void ScrollToNode(int node);
  TqlxDataTreeModel &Model() { return model_; }
  QTreeWidget *Tree(TqlxDataTreeTab tab) const { return trees_[tab]; }
  QTabBar *Tabs() const { return tabs_; }
  // A double click on a tree or on the "no data" text.
  std::function<void()> OnDblClick;
  // The check boxes for dropped fields and the sort order, which only the
  // designer's own tree offers (they are hidden otherwise).
  void ShowOptions();
  // The four trees' background (the designer's ToolsColor).
  void SetColor(const QColor &colour);
  // On the data tab: selects the node of the data set the designer has selected alone, else nothing.
  void SelectDataSetNode(const std::vector<TqlxComponent *> &selection);
  // The current tab and its top node (TopNode), and their return.
  std::pair<int, int> GetLastPosition() const;
  void SetLastPosition(int tab, int topIndex);
  // Shows the tabs and trees in another window's panel; nullptr brings them back here.
  void SetHost(QWidget *panel);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void Show(TqlxDataTreeTab tab);
  int SelectedNode(TqlxDataTreeTab tab) const;

  TqlxDataTreeModel model_;
  QTabBar *tabs_;
  QStackedWidget *pages_;
  std::array<QTreeWidget *, 4> trees_{};
  QWidget *body_;
  QLabel *noData_, *declaration_, *description_;
  QCheckBox *insertField_, *insertCaption_, *sortByName_;
  bool updating_ = false;
};

} // namespace qlx::designer_ui
