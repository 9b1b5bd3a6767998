// The parameters dialog ("Parameters Editor"): one row per query parameter
// with its name, data type and value expression. A type list, an expression
// edit and its expression-editor button float over the selected row; leaving
// a row writes them back into it. The decisions are TqlxQueryParamsModel's.
#pragma once

#include "designer/dialogs/db/query_params_model.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TqlxCustomDesigner;

namespace qlx::objects_ui {

class TqlxParamsEditorForm : public QDialog {
public:
  TqlxParamsEditorForm(TqlxParams &params, TqlxCustomDesigner *designer, QWidget *parent);
  QTreeWidget *List() const { return list_; }
  QComboBox *TypeBox() const { return type_; }
  QLineEdit *ValueEdit() const { return value_; }

protected:
  void resizeEvent(QResizeEvent *event) override;

private:
  void Enter(QTreeWidgetItem *item);
  void Leave(QTreeWidgetItem *item);
  void PlaceControls();
  void Confirm();

  TqlxQueryParamsModel model_;
  TqlxCustomDesigner *designer_;
  QTreeWidget *list_ = nullptr;
  QComboBox *type_ = nullptr;
  QLineEdit *value_ = nullptr;
  QToolButton *expression_ = nullptr;
};

// True on OK: the parameters then have the dialog's types and expressions.
bool EditQueryParams(TqlxParams &params, TqlxCustomDesigner *designer, QWidget *parent);

} // namespace qlx::objects_ui
