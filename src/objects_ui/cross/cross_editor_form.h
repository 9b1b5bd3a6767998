// The cross-tab editor ("Cross-tab Editor"): the data set and its fields (or
// the level counts of a script-fed cross-tab), the row, column and cell lists
// fields are dragged between, each level's sort, function and subtotal, the
// layout switches and the colour styles, over a live sample. Every change
// goes into the object at once; Cancel puts it back.
#pragma once

#include "designer/dialogs/cross_editor_model.h"
#include "report/objects/styles.h"

#include <QDialog>
#include <QListWidget>
#include <array>
#include <initializer_list>

class QCheckBox;
class QComboBox;
class QMenu;
class QSpinBox;
class QToolButton;
class TqlxCustomCrossView;
class TqlxCustomDesigner;

namespace qlx::objects_ui {

class TqlxCrossEditorForm;

// One of the four lists: fields, rows, columns, cells.
class TCrossLevelList : public QListWidget {
public:
  TCrossLevelList(TqlxCrossEditorForm &form, qlx::designer::TqlxCrossEditorModel::TList kind, QWidget *parent);
  qlx::designer::TqlxCrossEditorModel::TList Kind() const { return kind_; }

protected:
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dragMoveEvent(QDragMoveEvent *event) override;
  void dropEvent(QDropEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
  bool Accepts(QDropEvent *event) const;
  TqlxCrossEditorForm &form_;
  qlx::designer::TqlxCrossEditorModel::TList kind_;
};

class TqlxCrossEditorForm : public QDialog {
public:
  // designer may be null: items then cannot be edited as expressions.
  TqlxCrossEditorForm(TqlxCustomCrossView &cross, TqlxCustomDesigner *designer, QWidget *parent);

  TqlxCustomCrossView &Cross() { return cross_; }
  qlx::designer::TqlxCrossEditorModel &Model() { return model_; }
  // The lists show the model again and the sample repaints.
  void Refresh();
  // Mouse on level `level` of list at x (pressed, or released on the cells).
  void ClickLevel(TCrossLevelList &list, int level, int x, const QPoint &globalPos, bool released);
  void EditItem(TCrossLevelList &list, int level);
  void Drop(TCrossLevelList &source, TCrossLevelList &target, int targetIndex);
  void ApplyStyleNamed(const QString &name);
  void SaveStyle();
  // Cancel: the object takes back what it was when the dialog opened.
  void reject() override;

private:
  void FillFields();
  // Pops up a radio menu of the texts' items (tagged 0, 1, ...) with current
  // checked; the chosen tag, or -1.
  int ChooseFromMenu(const char *name, std::initializer_list<const char *> texts, int current,
                     const QPoint &globalPos);
  void ApplyChecks();
  void BuildStyleMenu();

  TqlxCustomCrossView &cross_;
  TqlxCustomDesigner *designer_;
  qlx::designer::TqlxCrossEditorModel model_;
  TqlxStyleSheet styles_;
  bool updating_ = false;
  QComboBox *dataSets_ = nullptr;
  std::array<TCrossLevelList *, 4> lists_{};
  std::array<QSpinBox *, 3> dimensions_{};
  std::vector<std::pair<QCheckBox *, std::pair<bool (TqlxCustomCrossView::*)() const,
                                               void (TqlxCustomCrossView::*)(bool)>>>
      checks_;
  QWidget *sample_ = nullptr;
  QMenu *styleMenu_ = nullptr;
};

// Edits the cross-tab modally; true on OK.
bool ShowCrossEditor(TqlxCustomCrossView &cross, TqlxCustomDesigner *designer, QWidget *parent);

} // namespace qlx::objects_ui
