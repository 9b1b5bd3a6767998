// TqlxObjectInspector: the designer's tool window that shows the properties
// and events of the selected objects as a grid of names and values, lets the
// user type or pick values and run the editors' dialogs, and describes the
// current property below the grid. It works on any list of objects: the
// designer feeds it its selection and learns of every change through OnModify.
#pragma once

#include "designer/inspector/inspector_model.h"

#include <QWidget>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSplitter;
class QTabBar;
class QToolButton;
class TqlxCustomDesigner;
class TqlxInspectorGrid;

class TqlxObjectInspector : public QWidget {
public:
  // designer may be nullptr.
  explicit TqlxObjectInspector(TqlxCustomDesigner *designer, QWidget *parent = nullptr);
  ~TqlxObjectInspector() override;

  // Shows the properties of objects (not owned; call again before any of
  // them is freed).
  void SetObjects(const std::vector<TObject *> &objects);
  const std::vector<TObject *> &SelectedObjects() const { return model_.SelectedObjects(); }
  // Rebuilds the rows after the objects changed elsewhere.
  void UpdateProperties();
  // Fills the objects combo (the objects of the current page).
  void SetObjectList(const std::vector<TObject *> &objects);
  // Shows objects and lists them in the combo.
  void InspectObjects(const std::vector<TObject *> &objects);
  // Makes a row current, committing a value still being typed; the designer
  // calls it with ItemIndex before saving or previewing.
  void SetItemIndex(int index);
  int ItemIndex() const { return model_.ItemIndex(); }
  // Commits the value being typed (when the window loses the focus).
  void CommitEdit();

  // While disabled, nothing is drawn and the editor controls stay where they are.
  void DisableUpdates();
  void EnableUpdates();

  int HintPanelHeight() const;
  void SetHintPanelHeight(int height);
  int SplitPos() const { return model_.Geometry.SplitPos; }
  void SetSplitPos(int x);
  // The background of the combo and the grid.
  void SetGridColor(const QColor &color);

  TqlxInspectorModel &Model() { return model_; }
  QComboBox *ObjectsCombo() const { return objectsCB_; }
  QTabBar *Tabs() const { return tabs_; }
  QWidget *Grid() const;
  QLineEdit *Edit() const { return edit_; }
  QToolButton *DialogButton() const { return dialogBtn_; }
  QToolButton *ListButton() const { return listBtn_; }
  QLabel *PropLabel() const { return propL_; }
  QLabel *DescriptionLabel() const { return descrL_; }
  // The hint showing a text that does not fit; nullptr while none is shown.
  QLabel *HintWindow() const;
  // The open drop-down list; nullptr when none is open.
  QWidget *DropDown() const;

  // After every change made through the inspector.
  std::function<void()> OnModify;
  // After the user picked another object in the combo.
  std::function<void()> OnSelectionChanged;
  // Key presses the inspector does not use, so the designer's shortcuts work here.
  std::function<void(QKeyEvent *event)> OnDesignerKey;
  // Creates or finds the script handler of an event row.
  void SetEventHandlerEditor(std::function<bool(TqlxPropertyEditor &editor)> editor) {
    model_.OnEditEventHandler = std::move(editor);
  }

protected:
  void resizeEvent(QResizeEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void changeEvent(QEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  friend class TqlxInspectorGrid;

  void FormResize();
  void UpdateEditor();
  void UpdateLabels();
  void SelectEditText();
  void FillCombo();
  void SelectComboEntry();
  void ItemChanged();
  void RunDialog();
  void ShowDropDown();
  bool EditKey(QKeyEvent *event);
  bool EditEvent(QEvent *event);
  void CommitBeforeWindowCommand(QKeyEvent *event);
  void TabChanged(int index);
  void GridMouseDown(QMouseEvent *event);
  void GridMouseMove(QMouseEvent *event);
  void GridDoubleClick();
  void ShowHint(const QString &text, const QPoint &place, int room, int rowTop);
  void HideHint();

  TqlxInspectorModel model_;
  QComboBox *objectsCB_;
  QTabBar *tabs_;
  QSplitter *splitter_;
  QScrollArea *box_;
  TqlxInspectorGrid *grid_;
  QLineEdit *edit_;
  QToolButton *dialogBtn_;
  QToolButton *listBtn_;
  QLabel *propL_;
  QLabel *descrL_;
  QLabel *hint_;
  QWidget *dropDown_ = nullptr;
  bool disableUpdate_ = false;
  bool fillingCombo_ = false;
  bool switchingTab_ = false;
  bool draggingSplitter_ = false;
  bool splitPosPlaced_ = false;
  bool ignoreDoubleClick_ = false;
  qint64 lastGridDown_ = -1;
};
