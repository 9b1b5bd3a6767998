/*
 * Answers what the context menu can do with the designer's selection and carries out the editing
 * commands. Everything works on the first selected object: its component editor is looked up anew
 * for each call and asked for its dialog or menu items. A command that reports a change ends in
 * SetModified, one that reports none leaves the designer untouched. EditSelection falls back to
 * in-place text editing when no dialog is available.
 */
#include "designer/workspace/page_popup.h"

#include "designer/designer_controller.h"
#include "designer/workspace/workspace_objects.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"

namespace {

// Takes the front of the selection whatever its kind, so the answer can be the page itself.
TqlxComponent *FirstSelectedOnPage(TqlxDesignerController &designer) {
  const auto &selection = designer.SelectedObjects();
  return selection.empty() ? nullptr : selection.front();
}

} // namespace

TqlxPagePopupState PagePopupState(TqlxDesignerController &designer, const TqlxComponentEditorCollection &editors) {
  TqlxPagePopupState state;
  TqlxComponent *object = FirstSelectedOnPage(designer);
  if (!object || !designer.Page())
    return state;
  state.AddChildBand = IsBand(object) && !dynamic_cast<TqlxColumnFooter *>(object) &&
                       !dynamic_cast<TqlxOverlay *>(object);
  state.TabOrder = PageKindOf(designer.Page()) == pkDialog;
  TqlxEditorMenu menu;
  // The editor is given this menu to fill, so BuildMenuItems has to run before the items are
  // copied out.
  if (auto editor = editors.FindComponentEditor(object, &designer, &menu)) {
    state.EditEnabled = editor->HasEditor();
    editor->BuildMenuItems();
    for (int i = 0; i < menu.Count(); ++i)
      state.EditorItems.push_back(menu.GetItem(i));
  }
  return state;
}

bool RunEditorMenuItem(TqlxDesignerController &designer, int tag, bool checked,
                       const TqlxComponentEditorCollection &editors) {
  TqlxComponent *object = FirstSelectedOnPage(designer);
  if (!object)
    return false;
  auto editor = editors.FindComponentEditor(object, &designer, nullptr);
  if (!editor || !editor->ExecuteMenuItem(tag, checked))
    return false;
  designer.SetModified(true);
  return true;
}

bool CanEditSelectedObject(TqlxDesignerController &designer, const TqlxComponentEditorCollection &editors) {
  TqlxComponent *object = FirstSelectedOnPage(designer);
  if (!object || object->Restrictions().Contains(rfDontEdit))
    return false;
  auto editor = editors.FindComponentEditor(object, &designer, nullptr);
  return editor && editor->HasEditor();
}

bool EditSelectedObject(TqlxDesignerController &designer, const TqlxComponentEditorCollection &editors) {
  // This check also guarantees that the second lookup below finds an editor, which is why it is
  // used without a null test.
  if (!CanEditSelectedObject(designer, editors))
    return false;
  TqlxComponent *object = FirstSelectedOnPage(designer);
  auto editor = editors.FindComponentEditor(object, &designer, nullptr);
  if (!editor->Edit())
    return false;
  // The new size first, so that the change's snapshot holds it.
  if (object == designer.Page())
    designer.UpdatePageDimensions();
  designer.SetModified(true);
  return true;
}

void EditSelection(TqlxDesignerController &designer, const TqlxComponentEditorCollection &editors) {
  // The choice rests on whether a dialog exists, not on its outcome, so a cancelled dialog does
  // not drop into in-place editing.
  if (CanEditSelectedObject(designer, editors)) {
    EditSelectedObject(designer, editors);
    return;
  }
  TqlxComponent *object = FirstSelectedOnPage(designer);
  // The cast gives null for an empty selection too. rfDontEdit blocks both ways of editing, while
  // rfDontModify is tested only for the in-place one.
  if (auto *memo = dynamic_cast<TqlxCustomMemoView *>(object);
      memo && !memo->Restrictions().Contains(rfDontEdit) && !memo->Restrictions().Contains(rfDontModify))
    designer.Workspace().EditInPlace(memo);
}
