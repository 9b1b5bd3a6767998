// The component and property editor registries over a small class hierarchy:
// exact against ancestor matches, owner-class against type-only entries,
// hidden properties and the event editor.
#include "designer/inspector/component_editor.h"
#include "designer/inspector/editor_registries.h"
#include "designer/inspector/property_editor.h"
#include "report/components/component.h"

#include <gtest/gtest.h>

namespace {

class TRegBase : public TqlxComponent {
  QLX_CLASS_INFO(TRegBase)
public:
  using TqlxComponent::TqlxComponent;
};
class TRegMid : public TRegBase {
  QLX_CLASS_INFO(TRegMid)
public:
  using TRegBase::TRegBase;
};
class TRegLeaf : public TRegMid {
  QLX_CLASS_INFO(TRegLeaf)
public:
  using TRegMid::TRegMid;
};

template <int N> class TNumberedEditor : public TqlxComponentEditor {
public:
  static constexpr const char *kClassName = "TNumberedEditor";
  using TqlxComponentEditor::TqlxComponentEditor;
  bool HasEditor() const override { return true; }
  void BuildMenuItems() override { AddMenuItem("Item", N, false); }
};

template <int N> class TNumberedProperty : public TqlxPropertyEditor {
public:
  static constexpr const char *kClassName = "TNumberedProperty";
  using TqlxPropertyEditor::TqlxPropertyEditor;
};

// The tag of the menu item the found editor adds, or 0 without editor.
int FoundEditor(const TqlxComponentEditorCollection &editors, TqlxComponent &component) {
  TqlxEditorMenu menu;
  std::unique_ptr<TqlxComponentEditor> editor = editors.FindComponentEditor(&component, nullptr, &menu);
  if (!editor)
    return 0;
  EXPECT_EQ(editor->Component(), &component);
  editor->BuildMenuItems();
  return menu.Count() == 1 ? menu.GetItem(0).Tag : -1;
}

} // namespace

const TClassInfo &TRegBase::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TRegBase, TqlxComponent>("TRegBase");
  return info;
}
const TClassInfo &TRegMid::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TRegMid, TRegBase>("TRegMid");
  return info;
}
const TClassInfo &TRegLeaf::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TRegLeaf, TRegMid>("TRegLeaf");
  return info;
}

TEST(EditorRegistries, ComponentEditorExactEntryFirstElseLastRegisteredAncestor) {
  TqlxComponentEditorCollection editors;
  editors.RegisterComponentEditor(&TRegMid::StaticClassInfo(), ComponentEditorClass<TNumberedEditor<1>>());
  editors.RegisterComponentEditor(&TRegBase::StaticClassInfo(), ComponentEditorClass<TNumberedEditor<2>>());
  editors.RegisterComponentEditor(&TRegMid::StaticClassInfo(), ComponentEditorClass<TNumberedEditor<3>>());
  TRegBase base(nullptr);
  TRegMid mid(nullptr);
  TRegLeaf leaf(nullptr);
  TqlxComponent plain(nullptr);
  EXPECT_EQ(FoundEditor(editors, mid), 1);  // the first exact entry
  EXPECT_EQ(FoundEditor(editors, base), 2);
  EXPECT_EQ(FoundEditor(editors, leaf), 3); // the last ancestor entry, though both name TRegMid
  EXPECT_EQ(FoundEditor(editors, plain), 0);

  editors.RegisterComponentEditor(&TRegBase::StaticClassInfo(), ComponentEditorClass<TNumberedEditor<4>>());
  EXPECT_EQ(FoundEditor(editors, leaf), 4); // registered last, although TRegMid is nearer
  EXPECT_EQ(FoundEditor(editors, mid), 1);
}

TEST(EditorRegistries, PropertyEditorLookupTable) {
  TqlxPropertyEditorCollection editors;
  const TClassInfo *mid = &TRegMid::StaticClassInfo();
  const TClassInfo *base = &TRegBase::StaticClassInfo();
  editors.RegisterPropertyEditor("Integer", mid, "Caption", PropertyEditorClass<TNumberedProperty<0>>()); // 0
  editors.RegisterPropertyEditor("TColor", nullptr, "", PropertyEditorClass<TNumberedProperty<1>>());     // 1
  editors.RegisterPropertyEditor("TColor", nullptr, "", PropertyEditorClass<TNumberedProperty<2>>());     // 2
  editors.RegisterPropertyEditor("String", nullptr, "Hint", PropertyEditorClass<TNumberedProperty<3>>()); // 3
  editors.HideProperties(mid, "Secret;DataSetName");                                                     // 4, 5
  editors.RegisterEventEditor(PropertyEditorClass<TNumberedProperty<6>>());                              // 6
  editors.RegisterPropertyEditor("TqlxNotifyEvent", base, "OnClick", PropertyEditorClass<TNumberedProperty<7>>());
  ASSERT_EQ(editors.Count(), 8);
  EXPECT_EQ(editors.GetItem(5).PropertyName, "DataSetName");
  EXPECT_EQ(editors.GetItem(5).EditorClass, nullptr);
  EXPECT_EQ(editors.EventEditorIndex(), 6);

  TRegBase baseObject(nullptr);
  TRegLeaf leafObject(nullptr);
  const struct {
    const char *type;
    TqlxComponent *instance;
    const char *name;
    int expected;
  } cases[] = {
      {"TColor", &leafObject, "Color", 1},         // the earlier of two type-only entries
      {"tcolor", &baseObject, "Color", 1},         // type names compare without case
      {"TColor", &leafObject, "Caption", 0},       // an owner entry beats type-only ones, whatever the type
      {"TColor", &baseObject, "Caption", 1},       // ... but only on its class and descendants
      {"String", &baseObject, "hint", 3},          // a type entry naming the property
      {"Integer", &baseObject, "Hint", -1},        // ... of another type
      {"String", &leafObject, "Secret", 4},        // hidden on descendants
      {"Integer", &leafObject, "DataSetName", 5},  // whatever the type
      {"String", &baseObject, "DataSetName", -1},  // and not on other classes
      {"TqlxNotifyEvent", &leafObject, "OnClick", 6}, // events go to the event editor, owner entry or not
      {"TQLXMouseEvent", &leafObject, "OnMouse", 6},
      {"MyNotifyEvent", &leafObject, "OnClick", 7},  // no class prefix: an ordinary type, found by owner
      {"MyNotifyEvent", &leafObject, "OnDone", -1},
      {"TqlxEventsList", &leafObject, "Events", -1}, // "event" not at the end
      {"Extended", &leafObject, "Left", -1},
  };
  for (const auto &c : cases)
    EXPECT_EQ(editors.FindPropertyEditor(c.type, c.instance, c.name), c.expected) << c.type << " " << c.name;

  TqlxPropertyEditorCollection withoutEventEditor;
  EXPECT_EQ(withoutEventEditor.FindPropertyEditor("TqlxNotifyEvent", &leafObject, "OnClick"), -1);
}
