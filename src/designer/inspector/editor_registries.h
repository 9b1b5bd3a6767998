// The designer's editor registries: component editors by report object class,
// and property editors by property type, owner class and property name (with
// the entries that hide properties and the editor of script events). Units
// register at start-up; the designer's context menu, Edit command and object
// inspector only read them. Each is reached through its accessor, which creates
// it empty on first use; entries keep registration order and their indexes.
#pragma once

#include <QString>
#include <memory>
#include <vector>

class TClassInfo;
class TObject;
class TqlxComponent;
class TqlxComponentEditor;
class TqlxCustomDesigner;
class TqlxEditorMenu;
struct TqlxComponentEditorClass;
struct TqlxPropertyEditorClass;

struct TqlxComponentEditorItem {
  const TClassInfo *ObjectClass = nullptr;
  const TqlxComponentEditorClass *EditorClass = nullptr;
};

class TqlxComponentEditorCollection {
public:
  int Count() const { return int(items_.size()); }
  // EListError outside 0..Count-1.
  TqlxComponentEditorItem &GetItem(int index);

  // Appends an entry; no duplicate check.
  void RegisterComponentEditor(const TClassInfo *objectClass, const TqlxComponentEditorClass *editorClass);
  // A new editor for the component, or nullptr: the first entry of exactly the
  // component's class, else the last registered entry of one of its ancestors
  // (not the nearest one). The caller owns the editor.
  std::unique_ptr<TqlxComponentEditor> FindComponentEditor(TqlxComponent *component, TqlxCustomDesigner *designer,
                                                           TqlxEditorMenu *menu) const;

private:
  std::vector<std::unique_ptr<TqlxComponentEditorItem>> items_;
};

struct TqlxPropertyEditorItem {
  // The property type's name as the metadata gives it ("TColor", "TFont");
  // empty in a hiding entry and in the event editor's entry.
  QString PropertyTypeZozo;
  // The class (with its descendants) the entry applies to; nullptr: any class.
  const TClassInfo *OwnerClass = nullptr;
  // Empty: every property of the type.
  QString PropertyName;
  // nullptr hides the property.
  const TqlxPropertyEditorClass *EditorClass = nullptr;
};

class TqlxPropertyEditorCollection {
public:
  int Count() const { return int(items_.size()); }
  // EListError outside 0..Count-1.
  TqlxPropertyEditorItem &GetItem(int index);
  int EventEditorIndex() const { return eventEditorIndex_; }

  // Appends an entry; no duplicate check.
  void RegisterPropertyEditor(const QString &propertyType, const TClassInfo *ownerClass, const QString &propertyName,
                              const TqlxPropertyEditorClass *editorClass);
  // Appends an entry with only the editor class and makes it the event editor.
  void RegisterEventEditor(const TqlxPropertyEditorClass *editorClass);
  // Hides each ";"-separated name (taken as it stands) on ownerClass and its descendants.
  void HideProperties(const TClassInfo *ownerClass, const QString &names);
  // The entry serving a property, or -1. Event types (named "Tqlx...Event")
  // go to the event editor; otherwise the last registered entry naming the
  // property (for any class or for an ancestor of instance's class) wins, and
  // without one the earliest type-only entry of the property's type.
  int FindPropertyEditor(const QString &propertyType, const TObject *instance, const QString &propertyName) const;

private:
  std::vector<std::unique_ptr<TqlxPropertyEditorItem>> items_;
  int eventEditorIndex_ = -1;
};

TqlxComponentEditorCollection &ComponentEditorRegistry();
TqlxPropertyEditorCollection &PropertyEditorRegistry();

// Frees both, component editors first, and forgets them.
void FreeEditorRegistries();

// True for a type name of the form "Tqlx...Event" (case-insensitive).
bool IsEventTypeName(const QString &typeName);
