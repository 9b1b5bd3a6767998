// TqlxTabOrderEditorForm: the controls of a dialog page (or of a container
// control) in tab order, moved up and down; Cancel puts the order back.
#pragma once

#include "designer/dialogs/tab_order_model.h"

#include <QDialog>

class QListWidget;
class TqlxReport;

namespace qlx::designer_ui {

class TqlxTabOrderEditorForm : public QDialog {
public:
  TqlxTabOrderEditorForm(TqlxReport *report, TqlxComponent &container, QWidget *parent);
  QListWidget *List() const { return list_; }
  void MoveUp();
  void MoveDown();

protected:
  void hideEvent(QHideEvent *event) override;

private:
  void Move(int to);
  TqlxTabOrderModel model_;
  QListWidget *list_ = nullptr;
};

// Runs the dialog on container; true after OK (the order then changed).
bool EditTabOrder(TqlxReport *report, TqlxComponent &container, QWidget *parent);

} // namespace qlx::designer_ui
