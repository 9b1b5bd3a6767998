// What the page's context menu offers for the designer's selection, and the
// two commands of it that belong to the selected object: its component
// editor's dialog ("Edit...") and the editor's own menu commands.
#pragma once

#include "designer/inspector/component_editor.h"
#include "designer/inspector/editor_registries.h"

#include <vector>

class TqlxDesignerController;

struct TqlxPagePopupState {
  // "Edit...": the first selected object's editor has a dialog; it is then the default item.
  bool EditEnabled = false;
  // "Add child band": the first selected object is a band that may have a child.
  bool AddChildBand = false;
  // The editor's own commands, in its order.
  std::vector<TqlxEditorMenu::Item> EditorItems;
  // "Tab Order...": only on dialog pages.
  bool TabOrder = false;
};

TqlxPagePopupState PagePopupState(TqlxDesignerController &designer,
                                  const TqlxComponentEditorCollection &editors = ComponentEditorRegistry());
// Runs an editor command (tag, the item's new check state) on the first
// selected object; a change is recorded as one. False when nothing changed.
bool RunEditorMenuItem(TqlxDesignerController &designer, int tag, bool checked,
                       const TqlxComponentEditorCollection &editors = ComponentEditorRegistry());
// Whether the first selected object has an editor with a dialog it may open.
bool CanEditSelectedObject(TqlxDesignerController &designer,
                           const TqlxComponentEditorCollection &editors = ComponentEditorRegistry());
// Opens the dialog of the first selected object's editor; nothing for an
// object protected against editing. A change is recorded as one (and the
// page's new size shown when the page itself was edited).
bool EditSelectedObject(TqlxDesignerController &designer,
                        const TqlxComponentEditorCollection &editors = ComponentEditorRegistry());
// The workspace's double click and Enter: the editor's dialog where the object
// has one, else a text object's text in place.
void EditSelection(TqlxDesignerController &designer,
                   const TqlxComponentEditorCollection &editors = ComponentEditorRegistry());
