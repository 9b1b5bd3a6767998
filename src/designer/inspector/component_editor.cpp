// The component editor base and the menu it fills.
#include "designer/inspector/component_editor.h"

TqlxEditorMenu::Item *TqlxEditorMenu::Add(const QString &caption, int tag, bool checked) {
  // Each item has its own allocation, so the returned pointer stays valid when later additions
  // make the vector grow. The menu keeps ownership.
  items_.push_back(std::make_unique<Item>(Item{caption, tag, checked, -1}));
  return items_.back().get();
}

TqlxComponentEditor::TqlxComponentEditor(TqlxComponent *component, TqlxCustomDesigner *designer,
                                         TqlxEditorMenu *menu)
    : component_(component), designer_(designer), menu_(menu) {}

TqlxComponentEditor::~TqlxComponentEditor() = default;

TqlxEditorMenu::Item *TqlxComponentEditor::AddMenuItem(const QString &caption, int tag, bool checked) {
  // Callers that go on to set fields of the item must allow for nullptr.
  return menu_ ? menu_->Add(caption, tag, checked) : nullptr;
}
