// The chart editor ("Chart Editor"): the series tree (the chart and its
// series), buttons to add (through the series gallery), delete and move
// series, the object inspector on the chart or the selected series, and the
// selected series' binding: its data source (a data set, a data band or
// fixed data), one value box per value its points need, and the TopN, sort
// and X axis options. Everything works on the model's working copy.
#pragma once

#include "designer/dialogs/chart_editor_model.h"

#include <QDialog>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TClassInfo;
class TqlxChartView;
class TqlxCustomDesigner;
class TqlxObjectInspector;

namespace qlx::objects_ui {

class TqlxChartEditorForm : public QDialog {
public:
  TqlxChartEditorForm(TqlxChartView &chart, TqlxCustomDesigner *designer, QWidget *parent);
  ~TqlxChartEditorForm() override;

  qlx::designer::TqlxChartEditorModel &Model() { return model_; }
  // Picks the series kind to add; the gallery by default (tests replace it).
  std::function<const TClassInfo *()> ChooseSeriesClass;

  // The form's actions, as its buttons run them.
  void AddSeries();
  void DeleteSeries();
  void MoveSeries(int delta);
  // -1 selects the chart itself.
  void SelectItem(int index);
  int CurrentItem() const { return current_; }
  // Stores the binding shown (when changed) and closes with OK.
  void Confirm();

  QTreeWidget *Tree() const { return tree_; }
  TqlxObjectInspector *Inspector() const { return inspector_; }
  QComboBox *ValueBox(int index) const { return valueBoxes_[size_t(index)]; }
  QLabel *ValueLabel(int index) const { return valueLabels_[size_t(index)]; }
  QComboBox *DataSets() const { return dataSets_; }
  QComboBox *DataBands() const { return dataBands_; }
  QRadioButton *SourceButton(TqlxSeriesDataType type) const { return sourceButtons_[size_t(type)]; }

protected:
  // The inspector's columns start at half its width.
  void showEvent(QShowEvent *event) override;
  // The wheel anywhere in the form but over the tree scrolls the inspector.
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void BuildTree();
  void ShowItem();
  void SaveItem();
  void FillValueBoxes(const QStringList &items);
  void SourceKindClicked();
  void MarkModified();
  void TreeItemChanged(QTreeWidgetItem *item, int column);

  qlx::designer::TqlxChartEditorModel model_;
  int current_ = -1;
  bool modified_ = false, loading_ = false;
  QTreeWidget *tree_ = nullptr;
  QToolButton *addButton_ = nullptr, *deleteButton_ = nullptr, *upButton_ = nullptr, *downButton_ = nullptr;
  TqlxObjectInspector *inspector_ = nullptr;
  QWidget *sourcePanel_ = nullptr;
  QLabel *hint_ = nullptr;
  std::array<QRadioButton *, 3> sourceButtons_{};
  QComboBox *dataSets_ = nullptr, *dataBands_ = nullptr;
  std::array<QComboBox *, TqlxSeriesItem::ValueCount> valueBoxes_{};
  std::array<QLabel *, TqlxSeriesItem::ValueCount> valueLabels_{};
  QSpinBox *topN_ = nullptr;
  QLineEdit *topNCaption_ = nullptr;
  QComboBox *sortOrder_ = nullptr, *xType_ = nullptr;
};

// The series gallery: a modal list of the kit's series kinds; nullptr when cancelled.
const TClassInfo *ChooseSeriesKind(QWidget *parent);

// Edits the chart modally on a working copy; true on OK (the chart then took it).
bool ShowChartEditor(TqlxChartView &chart, TqlxCustomDesigner *designer, QWidget *parent);

} // namespace qlx::objects_ui
