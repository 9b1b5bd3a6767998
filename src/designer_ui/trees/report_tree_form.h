// The report tree tool window: the whole report as a tree; a click selects
// any object, also one of another page, and Delete deletes the selection as
// in the workspace.
#pragma once

#include "designer/trees/report_tree_model.h"

#include <QDockWidget>
#include <functional>

class QColor;
class QTreeWidget;
class TqlxDesignerForm;

namespace qlx::designer_ui {

class TqlxReportTreeForm : public QDockWidget {
public:
  TqlxReportTreeForm(TqlxDesignerForm &form, QWidget *parent);
  void Rebuild();
  // Selects the node of the designer's first selected object.
  void SelectCurrent();
  // Empties the tree while the designer changes the report under it.
  void Clear();
  QTreeWidget *Tree() const { return tree_; }
  const TqlxReportTreeModel &Model() const { return model_; }
  // The tree's background (the designer's ToolsColor).
  void SetColor(const QColor &colour);
  // After the user chose a node.
  std::function<void()> OnSelectionChanged;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  TqlxDesignerForm &form_;
  TqlxReportTreeModel model_;
  QTreeWidget *tree_;
  bool updating_ = false;
};

} // namespace qlx::designer_ui
