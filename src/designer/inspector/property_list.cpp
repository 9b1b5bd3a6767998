// Filling property lists from the published-property metadata, and merging them.
#include "designer/inspector/property_list.h"

#include "designer/inspector/editor_registries.h"
#include "designer/inspector/kind_editors.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"

#include <algorithm>

namespace {

// The editor a kind of property gets when the registry names none.
const TqlxPropertyEditorClass *DefaultEditorClass(TPropKind kind) {
  // Booleans share the enumeration editor and so get its drop-down list, and events are edited as
  // plain text. A kind that yields nullptr gets a row only if the registry names an editor for it.
  switch (kind) {
  case pkInteger: return PropertyEditorClass<TqlxIntegerProperty>();
  case pkChar: return PropertyEditorClass<TqlxCharProperty>();
  case pkBoolean:
  case pkEnumeration: return PropertyEditorClass<TqlxEnumProperty>();
  case pkFloat: return PropertyEditorClass<TqlxFloatProperty>();
  case pkString:
  case pkEvent: return PropertyEditorClass<TqlxStringProperty>();
  case pkSet: return PropertyEditorClass<TqlxSetProperty>();
  case pkObject: return PropertyEditorClass<TqlxClassProperty>();
  case pkReference: return PropertyEditorClass<TqlxComponentProperty>();
  default: return nullptr;
  }
}

// Rows of one property on two objects: same caption, same kind and, for
// enumerations and sets, the same identifiers (an ordinal of one type written
// to another would silently mean something else).
bool SameRow(const TqlxPropertyItem &a, const TqlxPropertyItem &b) {
  // Both rows must have an editor that already holds an object, as the metadata is used unchecked.
  // The type check at the end compares EnumInfo pointers, so two enumerations with equal names but
  // separate type records do not match. Set element rows also pass through here, with the
  // element's name as caption and the set as kind.
  const TPropInfo *propA = a.Editor->GetPropZozo();
  const TPropInfo *propB = b.Editor->GetPropZozo();
  if (a.Editor->GetPropName() != b.Editor->GetPropName() || propA->Kind() != propB->Kind())
    return false;
  const bool enumerated = propA->Kind() == pkEnumeration || propA->Kind() == pkSet;
  return !enumerated || propA->EnumInfo() == propB->EnumInfo();
}

const TqlxPropertyItem *MatchingRow(const TqlxPropertyList &list, const TqlxPropertyItem &row) {
  for (int i = 0; i < list.Count(); ++i)
    if (SameRow(list.GetItem(i), row))
      return &list.GetItem(i);
  return nullptr;
}

} // namespace

TqlxPropertyList::TqlxPropertyList(TqlxCustomDesigner *designer, TqlxPropertyList *parentList)
    : designer_(designer), parentList_(parentList) {}

TqlxPropertyList::~TqlxPropertyList() = default;

TqlxPropertyItem &TqlxPropertyList::GetItem(int index) const {
  if (index < 0 || index >= Count())
    throw EListError(QString("List index out of bounds (%1)").arg(index));
  return *items_[size_t(index)];
}

// Searches this list alone, not the sub-lists, and the name must match in case.
TqlxPropertyItem *TqlxPropertyList::FindItem(const QString &propName) const {
  for (const auto &item : items_)
    if (item->Editor && item->Editor->GetPropName() == propName)
      return item.get();
  return nullptr;
}

TqlxPropertyItem &TqlxPropertyList::Add() {
  // Rows are allocated one by one, so a reference returned here stays valid when later calls make
  // the vector grow.
  items_.push_back(std::make_unique<TqlxPropertyItem>());
  return *items_.back();
}

// Moves the matching rows to the end of other, in their present order. other must be a different
// list, because appending to the one being walked would invalidate the loop.
void TqlxPropertyList::MoveItemsTo(TqlxPropertyList &other,
                                   const std::function<bool(const TqlxPropertyItem &)> &matches) {
  other.component_ = component_;
  for (auto &row : items_)
    if (matches(*row)) {
      // The sub-list's parent pointer has to follow the row, since IsListedAbove climbs through
      // it. Deeper lists keep their parents, which did not move.
      if (row->SubProperties)
        row->SubProperties->parentList_ = &other;
      other.items_.push_back(std::move(row));
    }
  // Moving a row out left a null pointer in its place; these are removed so that later code can
  // use each entry unchecked.
  std::erase(items_, nullptr);
}

void TqlxPropertyList::SetComponent(TObject *object) {
  // Set before filling, because IsListedAbove starts its search at this list: an object that holds
  // itself is then recognised. A null object leaves the list empty.
  component_ = object;
  items_.clear();
  FillProperties(object);
}

bool TqlxPropertyList::IsListedAbove(const TObject *object) const {
  // Stops endless expansion when objects hold each other. If A holds B and B holds A, the list of
  // B finds A above it and shows that row without sub-rows. The same object held in two separate
  // branches is still expanded in both.
  for (const TqlxPropertyList *list = this; list; list = list->parentList_)
    if (list->component_ == object)
      return true;
  return false;
}

std::unique_ptr<TqlxPropertyEditor>
TqlxPropertyList::CreatePropertyEditor(const TPropInfo &prop, const QString &typeName, TObject *object,
                                       const TqlxPropertyEditorClass *defaultClass) const {
  const TqlxPropertyEditorCollection &registry = PropertyEditorRegistry();
  const int entry = registry.FindPropertyEditor(typeName, object, prop.Name());
  // A registry entry wins over the default class. With neither there is no editor, and the callers
  // leave the row out.
  const TqlxPropertyEditorClass *editorClass =
      entry < 0 ? defaultClass : PropertyEditorRegistry().GetItem(entry).EditorClass;
  if (!editorClass)
    return nullptr;
  std::unique_ptr<TqlxPropertyEditor> editor = editorClass->Create(designer_);
  editor->AddObject(object, &prop);
  return editor;
}

void TqlxPropertyList::FillProperties(TObject *object) {
  const TClassInfo *cls = object ? object->ClassInfo() : nullptr;
  if (!cls)
    return;
  std::vector<const TPropInfo *> props = cls->Properties();
  // Sorts a local copy by name without regard to case, so the rows come out alphabetically.
  std::stable_sort(props.begin(), props.end(), [](const TPropInfo *a, const TPropInfo *b) {
    return QString::compare(a->Name(), b->Name(), Qt::CaseInsensitive) < 0;
  });
  for (const TPropInfo *prop : props) {
    const TqlxPropertyEditorClass *defaultClass = DefaultEditorClass(prop->Kind());
    std::unique_ptr<TqlxPropertyEditor> editor = CreatePropertyEditor(*prop, prop->TypeName(), object, defaultClass);
    if (!editor)
      continue;
    TqlxPropertyItem &row = Add();
    row.Editor = std::move(editor);
    if (prop->Kind() == pkSet) {
      row.SubProperties = std::make_unique<TqlxPropertyList>(designer_, this);
      // The component is assigned directly because SetComponent would fill the sub-list with the
      // object's properties again, this set included, without end.
      row.SubProperties->component_ = object;
      const TEnumInfo *elements = prop->EnumInfo();
      for (int ordinal = elements->MinValue(); ordinal <= elements->MaxValue(); ++ordinal) {
        std::unique_ptr<TqlxPropertyEditor> element = row.SubProperties->CreatePropertyEditor(
            *prop, prop->TypeName(), object, PropertyEditorClass<TqlxSetElementProperty>());
        if (!element)
          continue;
        // The registry may have named another class for this property, so the index is set only
        // when the editor really is a set element editor.
        if (auto *setElement = dynamic_cast<TqlxSetElementProperty *>(element.get()))
          setElement->ElementIndex = ordinal;
        row.SubProperties->Add().Editor = std::move(element);
      }
    } else if (defaultClass == PropertyEditorClass<TqlxClassProperty>()) {
      // The condition above looks at the default class for the kind, not at the editor created, so
      // a held object with a registered editor is expanded too. References have another default
      // class and are not expanded.
      TPersistent *held = prop->GetObject(object);
      if (held && !IsListedAbove(held)) {
        row.SubProperties = std::make_unique<TqlxPropertyList>(designer_, this);
        row.SubProperties->SetComponent(held);
      }
    }
    // Sub-rows are recognised by a non-null pointer, so an empty list would make the row look
    // expandable with nothing below it.
    if (row.SubProperties && row.SubProperties->Count() == 0)
      row.SubProperties.reset();
  }
}

void TqlxPropertyList::IntersectWith(const TqlxPropertyList &other) {
  // Rows whose editor lacks efMultiSelect go even when the other list has them, which is how the
  // component name disappears once several objects are selected.
  std::erase_if(items_, [&other](const auto &row) {
    return !(row->Editor->GetEditorFlags() & efMultiSelect) || !MatchingRow(other, *row);
  });
}

void TqlxPropertyList::MergeObjects(const TqlxPropertyList &other) {
  for (const auto &row : items_) {
    const TqlxPropertyItem *match = MatchingRow(other, *row);
    if (!match)
      continue;
    // The row keeps its own editor, which gains the other list's object and metadata, so later
    // writes reach that object as well.
    row->Editor->AddObject(match->Editor->GetInstance(), match->Editor->GetPropZozo());
    if (!row->SubProperties)
      continue;
    // The other object holds nothing to expand here, for instance an empty held object. The row
    // itself stays, without sub-rows.
    if (!match->SubProperties) {
      row->SubProperties.reset();
      continue;
    }
    // Sub-rows are narrowed to the common ones before objects are added, then the same steps
    // repeat one level down.
    row->SubProperties->IntersectWith(*match->SubProperties);
    row->SubProperties->MergeObjects(*match->SubProperties);
    if (row->SubProperties->Count() == 0)
      row->SubProperties.reset();
  }
}

std::unique_ptr<TqlxPropertyList> MergePropertyLists(const std::vector<TObject *> &objects,
                                                     TqlxCustomDesigner *designer) {
  if (objects.empty())
    return nullptr;
  std::vector<std::unique_ptr<TqlxPropertyList>> lists;
  for (TObject *object : objects) {
    lists.push_back(std::make_unique<TqlxPropertyList>(designer));
    lists.back()->SetComponent(object);
  }
  // The first object's list becomes the result, so the inspector shows that object's values.
  // Example: A has Color, Left and Name, B has Color and Left, C has Left. The first loop reduces
  // A's list to Left, and the second adds B and C to that row's editor, so a typed value is
  // written to all three. With a single object neither loop runs and its rows stay complete.
  TqlxPropertyList &first = *lists.front();
  for (size_t i = 1; i < lists.size(); ++i)
    first.IntersectWith(*lists[i]);
  for (size_t i = 1; i < lists.size(); ++i) {
    lists[i]->IntersectWith(first);
    first.MergeObjects(*lists[i]);
  }
  // A vector element is not moved implicitly on return, and a unique_ptr cannot be copied. The
  // other lists are destroyed here; the merged editors point to the objects and metadata, not to
  // those lists.
  return std::move(lists.front());
}
