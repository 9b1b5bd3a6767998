// The component editor and property editor registries.
#include "designer/inspector/editor_registries.h"

#include "designer/inspector/component_editor.h"
#include "designer/inspector/property_editor.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "report/components/component.h"
#include "report/components/design_registries.h"

namespace {

// As a function-local static, the pointer exists from the first call on, whichever unit happens to
// register first at start-up.
std::unique_ptr<TqlxComponentEditorCollection> &ComponentEditors() {
  static std::unique_ptr<TqlxComponentEditorCollection> registry;
  return registry;
}

std::unique_ptr<TqlxPropertyEditorCollection> &PropertyEditors() {
  static std::unique_ptr<TqlxPropertyEditorCollection> registry;
  return registry;
}

bool SameName(const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }

} // namespace

bool IsEventTypeName(const QString &typeName) {
  const QString lower = typeName.toLower();
  const int event = lower.indexOf("event");
  // The check for event >= 0 matters for the bare name "Tqlx": indexOf gives -1, and -1 + 5 equals
  // its size of 4. "TqlxNotifyEvent" passes because "event" starts at 10 and 10 + 5 is its size of
  // 15.
  return lower.startsWith("tqlx") && event >= 0 && event + 5 == lower.size();
}

// --- Component editors ------------------------------------------------------------------

TqlxComponentEditorItem &TqlxComponentEditorCollection::GetItem(int index) { return RegistryItemAt(items_, index); }

void TqlxComponentEditorCollection::RegisterComponentEditor(const TClassInfo *objectClass,
                                                            const TqlxComponentEditorClass *editorClass) {
  items_.push_back(std::make_unique<TqlxComponentEditorItem>(TqlxComponentEditorItem{objectClass, editorClass}));
}

std::unique_ptr<TqlxComponentEditor>
TqlxComponentEditorCollection::FindComponentEditor(TqlxComponent *component, TqlxCustomDesigner *designer,
                                                   TqlxEditorMenu *menu) const {
  const TClassInfo *cls = component ? component->ClassInfo() : nullptr;
  if (!cls)
    return nullptr;
  const TqlxComponentEditorItem *found = nullptr;
  for (const auto &item : items_) {
    if (!item->ObjectClass || !item->EditorClass)
      continue;
    if (item->ObjectClass == cls) {
      found = item.get();
      break;
    }
    // There is no break here, so a later ancestor entry replaces an earlier one, while an exact
    // match ends the loop. For a class C under B under A, registering B and then A gives C the
    // editor of A.
    if (cls->InheritsFrom(*item->ObjectClass))
      found = item.get();
  }
  return found ? found->EditorClass->Create(component, designer, menu) : nullptr;
}

// --- Property editors -------------------------------------------------------------------

TqlxPropertyEditorItem &TqlxPropertyEditorCollection::GetItem(int index) { return RegistryItemAt(items_, index); }

void TqlxPropertyEditorCollection::RegisterPropertyEditor(const QString &propertyType, const TClassInfo *ownerClass,
                                                          const QString &propertyName,
                                                          const TqlxPropertyEditorClass *editorClass) {
  items_.push_back(std::make_unique<TqlxPropertyEditorItem>(
      TqlxPropertyEditorItem{propertyType, ownerClass, propertyName, editorClass}));
}

void TqlxPropertyEditorCollection::RegisterEventEditor(const TqlxPropertyEditorClass *editorClass) {
  items_.push_back(std::make_unique<TqlxPropertyEditorItem>(TqlxPropertyEditorItem{{}, nullptr, {}, editorClass}));
  eventEditorIndex_ = int(items_.size()) - 1;
}

void TqlxPropertyEditorCollection::HideProperties(const TClassInfo *ownerClass, const QString &names) {
  // Each name becomes an entry of its own with a null editor, so "Left;Top" appends two.
  // ownerClass must not be null: as the type is empty, the lookup would skip such entries and
  // nothing would be hidden.
  for (const QString &name : names.split(';'))
    RegisterPropertyEditor({}, ownerClass, name, nullptr);
}

int TqlxPropertyEditorCollection::FindPropertyEditor(const QString &propertyType, const TObject *instance,
                                                     const QString &propertyName) const {
  // Event types return before the loop, so hiding entries do not affect them here; the result is
  // -1 until RegisterEventEditor has run.
  if (IsEventTypeName(propertyType))
    return eventEditorIndex_;
  const TClassInfo *cls = instance ? instance->ClassInfo() : nullptr;
  int typeOnly = -1;
  // Walking backwards makes the first named match the last registered one, while typeOnly keeps
  // being overwritten and ends at the lowest index. With type-only entries at 5 and 1 and no named
  // match, it becomes 5, then 1.
  for (int i = int(items_.size()) - 1; i >= 0; --i) {
    const TqlxPropertyEditorItem &item = *items_[size_t(i)];
    if (!item.OwnerClass) {
      if (item.PropertyTypeZozo.isEmpty() || !SameName(item.PropertyTypeZozo, propertyType))
        continue;
      if (item.PropertyName.isEmpty())
        typeOnly = i;
      else if (SameName(item.PropertyName, propertyName))
        return i;
    } else if (cls && cls->InheritsFrom(*item.OwnerClass) && SameName(item.PropertyName, propertyName)) {
      // The entry's type is not compared on this path, which lets hiding entries, registered with
      // an empty type, match by class and name.
      return i;
    }
  }
  return typeOnly;
}

// --- Accessors --------------------------------------------------------------------------

TqlxComponentEditorCollection &ComponentEditorRegistry() {
  if (!ComponentEditors())
    ComponentEditors() = std::make_unique<TqlxComponentEditorCollection>();
  return *ComponentEditors();
}

TqlxPropertyEditorCollection &PropertyEditorRegistry() {
  if (!PropertyEditors())
    PropertyEditors() = std::make_unique<TqlxPropertyEditorCollection>();
  return *PropertyEditors();
}

// References obtained earlier from the accessors dangle after this; the next accessor call starts
// again with an empty collection.
void FreeEditorRegistries() {
  ComponentEditors().reset();
  PropertyEditors().reset();
}
