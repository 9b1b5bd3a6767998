// TqlxInspectorModel: what the object inspector shows and does, without a
// widget. It turns the selected objects into the rows of two property lists
// (properties and script events), keeps a current row across selections,
// holds the text typed into the current row's edit and commits it through the
// row's editor, and answers clicks and keys on the grid.
#pragma once

#include "designer/inspector/inspector_geometry.h"
#include "designer/inspector/property_list.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TObject;
class TqlxCustomDesigner;

enum class TqlxInspectorTab { Properties, Events };

// What a mouse-down on the grid did.
enum class TqlxGridClick {
  Nothing,
  StartSplitterDrag,
  Toggled,   // a Boolean value flipped
  MadeCurrent,
  Expanded,  // made current, and its sub-rows were shown or hidden
};

class TqlxInspectorModel {
public:
  // designer may be nullptr (the editors then work without the designer's units and script).
  explicit TqlxInspectorModel(TqlxCustomDesigner *designer);
  ~TqlxInspectorModel();
  TqlxInspectorModel(const TqlxInspectorModel &) = delete;
  TqlxInspectorModel &operator=(const TqlxInspectorModel &) = delete;

  // Shows the rows common to objects; the property remembered as current
  // becomes current again when the new rows have it, else row 0.
  void SetObjects(const std::vector<TObject *> &objects);
  // Rebuilds the rows of the same objects (after they changed elsewhere).
  void UpdateProperties() { SetObjects(std::vector<TObject *>(selected_)); }
  const std::vector<TObject *> &SelectedObjects() const { return selected_; }

  TqlxInspectorTab Tab() const { return tab_; }
  // The Events tab is refused while the designer edits a prepared page.
  void SetTab(TqlxInspectorTab tab);
  TqlxPropertyList *PropertyList() const { return propertyList_.get(); }
  TqlxPropertyList *EventList() const { return eventList_.get(); }
  TqlxPropertyList *CurrentList() const;

  // Visible rows: the rows of the current list, each expanded row followed by
  // its sub-rows.
  int RowCount() const;
  TqlxPropertyItem *Row(int index) const;
  // The number of lists above the row's own list.
  int RowLevel(int index) const;
  static bool HasSubRows(const TqlxPropertyItem &row) { return row.SubProperties != nullptr; }
  // Whether the row is flipped by one click right of the divider.
  static bool IsBooleanRow(const TqlxPropertyItem &row);

  int ItemIndex() const { return itemIndex_; }
  const QString &LastPosition() const { return lastPosition_; }
  // Commits a modified edit text, then makes index current (clamped to the
  // rows; -1 for none) and loads its value text into the edit.
  void SetItemIndex(int index);
  TqlxPropertyItem *CurrentRow() const { return itemIndex_ < 0 ? nullptr : Row(itemIndex_); }
  // The current row's caption and description for the hint panel.
  QString PropCaption() const;
  QString Description() const;

  // The text of the current row's edit, as the user types it.
  QString EditText;
  bool EditModified = false;
  void SetEditText(const QString &text) {
    EditText = text;
    EditModified = true;
  }

  // Writes text through row's editor. On an error the error box shows it and
  // the edit gets the unchanged value again; true when something changed.
  bool SetItemValue(TqlxPropertyItem &row, const QString &text);
  // Runs the current row's dialog (or creates its event handler); true when
  // something changed.
  bool RunDialog();
  // Escape: the edit gets the value back.
  void UndoTyping();
  // Up, Down, Page Up, Page Down and Enter in the edit; pageRows is the
  // number of rows the grid shows. True when the key was used.
  bool KeyDown(int key, int pageRows);
  // Shows or hides the sub-rows of a row that has them.
  bool ToggleExpanded(int index);

  // The drop-down list of the current row.
  QStringList ValueList();
  // An entry picked from the drop-down list: into the edit, and committed.
  void PickValue(const QString &text);

  TqlxInspectorGeometry Geometry;
  TqlxInspectorHit HitTest(int x, int y) const;
  TqlxGridClick MouseDown(int x, int y);

  // The objects combo: one entry per object, and the entry of the selection.
  void SetObjectList(const std::vector<TObject *> &objects);
  const std::vector<TObject *> &ObjectList() const { return objectList_; }
  // "Name: ClassName" for components, empty for other objects.
  static QString ObjectCaption(TObject *object);
  // The one selected object, else nullptr (the combo then shows no entry).
  TObject *ComboObject() const { return selected_.size() == 1 ? selected_.front() : nullptr; }
  // The user picked object in the combo.
  void SelectObject(TObject *object);

  // After every change made through the inspector.
  std::function<void()> OnModify;
  // After the user picked another object in the combo.
  std::function<void()> OnSelectionChanged;
  // When set, runs instead of the editor's dialog on event rows (finding or
  // creating the handler in the script); true when something changed.
  std::function<bool(TqlxPropertyEditor &editor)> OnEditEventHandler;

private:
  // After a change; row is the row written, when it is known.
  void ItemChanged(const TqlxPropertyItem *row = nullptr);
  void LoadEditText();
  // Calls work, showing its error; true when it raised none.
  bool Guarded(const std::function<void()> &work);

  TqlxCustomDesigner *designer_;
  std::vector<TObject *> selected_;
  std::vector<TObject *> objectList_;
  std::unique_ptr<TqlxPropertyList> propertyList_;
  std::unique_ptr<TqlxPropertyList> eventList_;
  TqlxInspectorTab tab_ = TqlxInspectorTab::Properties;
  int itemIndex_ = -1;
  QString lastPosition_;
};
