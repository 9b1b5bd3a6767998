// The object inspector's rows, current row, edit text and user actions.
#include "designer/inspector/inspector_model.h"

#include "designer/inspector/kind_editors.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "report/document/custom_designer.h"
#include "report/objects/memo_view.h"
#include "report/resources/message_boxes.h"
#include "report/resources/resources.h"

#include <algorithm>

namespace {

// A visible row found by walking the expanded tree.
struct TVisibleRow {
  TqlxPropertyItem *item = nullptr;
  TqlxPropertyList *list = nullptr;
  int level = 0;
};

// Walks the visible rows of list, counting index down to the row wanted.
bool FindVisibleRow(TqlxPropertyList *list, int level, int &index, TVisibleRow &found) {
  for (int i = 0; i < list->Count(); ++i) {
    TqlxPropertyItem &item = list->GetItem(i);
    if (index == 0) {
      found = {&item, list, level};
      return true;
    }
    --index;
    if (item.Expanded && item.SubProperties && FindVisibleRow(item.SubProperties.get(), level + 1, index, found))
      return true;
  }
  return false;
}

TVisibleRow VisibleRow(TqlxPropertyList *list, int index) {
  TVisibleRow found;
  if (list && index >= 0)
    FindVisibleRow(list, 0, index, found);
  return found;
}

int CountVisibleRows(const TqlxPropertyList *list) {
  int count = 0;
  for (int i = 0; list && i < list->Count(); ++i) {
    const TqlxPropertyItem &item = list->GetItem(i);
    ++count;
    if (item.Expanded && item.SubProperties)
      count += CountVisibleRows(item.SubProperties.get());
  }
  return count;
}

// The top-level row that is row or holds it among its sub-rows.
const TqlxPropertyItem *TopRowOf(const TqlxPropertyList *list, const TqlxPropertyItem *row) {
  for (int i = 0; list && i < list->Count(); ++i) {
    const TqlxPropertyItem &item = list->GetItem(i);
    if (&item == row || (item.SubProperties && TopRowOf(item.SubProperties.get(), row)))
      return &item;
  }
  return nullptr;
}

// The properties a text object's style sets.
bool IsStyledLookRow(const TqlxPropertyItem &row) {
  const QString name = row.Editor->GetPropName();
  return name == QLatin1String("Color") || name == QLatin1String("Font") || name == QLatin1String("Frame");
}

// Script events are the properties of the system's event types.
bool IsEventRow(const TqlxPropertyItem &row) {
  const TPropInfo *prop = row.Editor->GetPropZozo();
  if (!prop)
    return false;
  const QString type = prop->TypeName();
  return type.startsWith("Tqlx") && type.endsWith("Event");
}

} // namespace

TqlxInspectorModel::TqlxInspectorModel(TqlxCustomDesigner *designer) : designer_(designer) {}

TqlxInspectorModel::~TqlxInspectorModel() = default;

void TqlxInspectorModel::SetObjects(const std::vector<TObject *> &objects) {
  selected_ = objects;
  eventList_.reset();
  propertyList_ = MergePropertyLists(selected_, designer_);
  if (propertyList_) {
    eventList_ = std::make_unique<TqlxPropertyList>(designer_);
    propertyList_->MoveItemsTo(*eventList_, IsEventRow);
  }
  itemIndex_ = -1;
  EditText.clear();
  EditModified = false;
  if (RowCount() == 0)
    return;
  int remembered = -1;
  for (int i = 0; i < RowCount() && remembered < 0; ++i)
    if (Row(i)->Editor->GetPropName() == lastPosition_)
      remembered = i;
  if (remembered >= 0) {
    SetItemIndex(remembered);
  } else {
    // Row 0 stands in without being remembered, so the remembered property
    // comes back as soon as a selection has it again.
    const QString kept = lastPosition_;
    SetItemIndex(0);
    lastPosition_ = kept;
  }
}

void TqlxInspectorModel::SetTab(TqlxInspectorTab tab) {
  if (tab == TqlxInspectorTab::Events && designer_ && designer_->EditingPreparedPage())
    tab = TqlxInspectorTab::Properties;
  if (tab == tab_)
    return;
  SetItemIndex(itemIndex_);
  tab_ = tab;
  itemIndex_ = -1;
  EditText.clear();
  EditModified = false;
}

TqlxPropertyList *TqlxInspectorModel::CurrentList() const {
  return tab_ == TqlxInspectorTab::Properties ? propertyList_.get() : eventList_.get();
}

int TqlxInspectorModel::RowCount() const { return CountVisibleRows(CurrentList()); }

TqlxPropertyItem *TqlxInspectorModel::Row(int index) const { return VisibleRow(CurrentList(), index).item; }

int TqlxInspectorModel::RowLevel(int index) const { return VisibleRow(CurrentList(), index).level; }

bool TqlxInspectorModel::IsBooleanRow(const TqlxPropertyItem &row) {
  const TPropInfo *prop = row.Editor->GetPropZozo();
  return prop && prop->Kind() == pkBoolean && dynamic_cast<const TqlxEnumProperty *>(row.Editor.get());
}

void TqlxInspectorModel::SetItemIndex(int index) {
  const int count = RowCount();
  index = std::clamp(index, -1, count - 1);
  if (TqlxPropertyItem *previous = CurrentRow(); previous && EditModified)
    SetItemValue(*previous, EditText);
  itemIndex_ = index;
  if (TqlxPropertyItem *row = CurrentRow())
    lastPosition_ = row->Editor->GetPropName();
  LoadEditText();
}

QString TqlxInspectorModel::PropCaption() const {
  const TqlxPropertyItem *row = CurrentRow();
  return row ? row->Editor->GetPropName() : QString();
}

QString TqlxInspectorModel::Description() const {
  const TVisibleRow row = VisibleRow(CurrentList(), itemIndex_);
  if (!row.item)
    return {};
  const QString key = "prop" + row.item->Editor->GetPropName();
  if (const TObject *object = row.list->Component(); object && object->ClassInfo()) {
    const QString classKey = key + "." + object->ClassInfo()->ClassName();
    if (qlxResources().Contains(classKey))
      return qlxResources().Get(classKey);
  }
  // A row without a hint (every event row) leaves the panel empty rather
  // than showing the look-up key.
  return qlxResources().Contains(key) ? qlxResources().Get(key) : QString();
}

bool TqlxInspectorModel::Guarded(const std::function<void()> &work) {
  try {
    work();
    return true;
  } catch (const EPropertyWriteIncomplete &e) {
    ShowErrorBox(e.Message());
    // Some objects took the value: the report did change.
    ItemChanged();
  } catch (const Exception &e) {
    ShowErrorBox(e.Message());
  } catch (const std::exception &e) {
    ShowErrorBox(QString::fromUtf8(e.what()));
  }
  return false;
}

bool TqlxInspectorModel::SetItemValue(TqlxPropertyItem &row, const QString &text) {
  // The typing is taken now: a commit asked for while the change is being
  // told (the focus leaving the edit as the designer redraws) finds nothing
  // left to write, so one edit stays one change.
  EditModified = false;
  TqlxPropertyEditor &editor = *row.Editor;
  const bool done = Guarded([&] { editor.SetValueText(text); });
  if (done)
    ItemChanged(&row);
  if (&row == CurrentRow())
    LoadEditText();
  return done;
}

void TqlxInspectorModel::ItemChanged(const TqlxPropertyItem *row) {
  // A styled text takes its style's colour, font and frame again whenever the
  // template is read: one of them edited here unbinds it, as the formatting
  // toolbar does, so that the edit outlives saving.
  const TqlxPropertyItem *top = row ? TopRowOf(CurrentList(), row) : nullptr;
  if (top && IsStyledLookRow(*top))
    for (TObject *object : selected_)
      if (auto *memo = dynamic_cast<TqlxCustomMemoView *>(object))
        memo->SetStyle(QString());
  if (OnModify)
    OnModify();
}

void TqlxInspectorModel::LoadEditText() {
  const TqlxPropertyItem *row = CurrentRow();
  EditModified = false;
  try {
    EditText = row ? row->Editor->GetValueText() : QString();
  } catch (const std::exception &) {
    // A value that cannot be read shows as empty; typing a new one may mend it.
    EditText.clear();
  }
}

bool TqlxInspectorModel::RunDialog() {
  TqlxPropertyItem *row = CurrentRow();
  if (!row)
    return false;
  TqlxPropertyEditor &editor = *row->Editor;
  const bool eventRow = OnEditEventHandler && IsEventRow(*row);
  bool changed = false;
  Guarded([&] { changed = eventRow ? OnEditEventHandler(editor) : editor.Edit(); });
  if (!changed)
    return false;
  LoadEditText();
  ItemChanged(row);
  return true;
}

void TqlxInspectorModel::UndoTyping() { LoadEditText(); }

bool TqlxInspectorModel::KeyDown(int key, int pageRows) {
  if (RowCount() == 0)
    return false;
  switch (key) {
  case Qt::Key_Escape: UndoTyping(); return true;
  case Qt::Key_Up: SetItemIndex(std::max(itemIndex_ - 1, 0)); return true;
  case Qt::Key_Down: SetItemIndex(itemIndex_ + 1); return true;
  case Qt::Key_PageUp: SetItemIndex(std::max(itemIndex_ - std::max(pageRows, 1), 0)); return true;
  case Qt::Key_PageDown: SetItemIndex(itemIndex_ + std::max(pageRows, 1)); return true;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    if (TqlxPropertyItem *row = CurrentRow()) {
      // An event row goes to its handler unless a name was just typed.
      if (row->Editor->GetEditorFlags() & efDialog || (!EditModified && IsEventRow(*row)))
        RunDialog();
      else if (EditModified)
        SetItemValue(*row, EditText);
    }
    return true;
  default: return false;
  }
}

bool TqlxInspectorModel::ToggleExpanded(int index) {
  TqlxPropertyItem *row = index < 0 ? nullptr : Row(index);
  if (!row || !HasSubRows(*row))
    return false;
  row->Expanded = !row->Expanded;
  return true;
}

QStringList TqlxInspectorModel::ValueList() {
  TqlxPropertyItem *row = CurrentRow();
  if (!row)
    return {};
  TqlxPropertyEditor &editor = *row->Editor;
  editor.ItemHeight = Geometry.RowHeight;
  if (!Guarded([&] { editor.FillValueList(); }))
    return {};
  return editor.Values;
}

void TqlxInspectorModel::PickValue(const QString &text) {
  if (TqlxPropertyItem *row = CurrentRow()) {
    EditText = text;
    SetItemValue(*row, text);
  }
}

TqlxInspectorHit TqlxInspectorModel::HitTest(int x, int y) const {
  return Geometry.HitTest(x, y, RowCount(), [this](int row, bool &hasSubRows) {
    const TVisibleRow found = VisibleRow(CurrentList(), row);
    hasSubRows = found.item && HasSubRows(*found.item);
    return found.level;
  });
}

TqlxGridClick TqlxInspectorModel::MouseDown(int x, int y) {
  const TqlxInspectorHit hit = HitTest(x, y);
  if (hit == TqlxInspectorHit::None)
    return TqlxGridClick::Nothing;
  if (hit == TqlxInspectorHit::Splitter)
    return TqlxGridClick::StartSplitterDrag;
  const int index = Geometry.RowAt(y);
  TqlxPropertyItem *row = Row(index);
  if (hit == TqlxInspectorHit::Value && Geometry.OnToggle(x) && IsBooleanRow(*row)) {
    if (Guarded([row] { row->Editor->Edit(); }))
      ItemChanged(row);
    if (row == CurrentRow())
      LoadEditText();
    return TqlxGridClick::Toggled;
  }
  SetItemIndex(index);
  if (hit == TqlxInspectorHit::ExpandBox && ToggleExpanded(index))
    return TqlxGridClick::Expanded;
  return TqlxGridClick::MadeCurrent;
}

void TqlxInspectorModel::SetObjectList(const std::vector<TObject *> &objects) { objectList_ = objects; }

QString TqlxInspectorModel::ObjectCaption(TObject *object) {
  const auto *component = dynamic_cast<TComponent *>(object);
  return component ? component->Name() + ": " + component->ClassName() : QString();
}

void TqlxInspectorModel::SelectObject(TObject *object) {
  if (!object)
    return;
  SetItemIndex(itemIndex_);
  SetObjects({object});
  if (OnSelectionChanged)
    OnSelectionChanged();
}
