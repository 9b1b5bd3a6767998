// The OLE object's component editor.
#include "objects_ui/ole/ole_editor.h"

#include "objects/ole/ole_view.h"
#include "objects_ui/ole/ole_editor_form.h"
#include "report/resources/resources.h"

#include <QApplication>

bool TqlxOLEEditor::Edit() {
  auto *view = static_cast<TqlxOLEView *>(Component());
  // A locked object opens no dialog and reports no change.
  if (view->Restrictions().Contains(rfDontModify))
    return false;
  return qlx::objects_ui::ShowOleEditor(*view, QApplication::activeWindow());
}

void TqlxOLEEditor::BuildMenuItems() {
  auto *view = static_cast<TqlxOLEView *>(Component());
  // The check mark shows this component's state, while choosing the item sets the whole selection.
  AddMenuItem(qlxResources().Get("olStretched"), StretchedTag, view->Stretched());
  TqlxViewEditor::BuildMenuItems();
}

bool TqlxOLEEditor::ExecuteMenuItem(int tag, bool checked) {
  // The base class sees each tag first, and its result is joined with this one's.
  const bool viewResult = TqlxViewEditor::ExecuteMenuItem(tag, checked);
  if (tag != StretchedTag)
    return viewResult;
  bool changed = false;
  // An object counts as changed even if it already had the value.
  for (TqlxComponent *object : ModifiableSelection())
    if (auto *view = dynamic_cast<TqlxOLEView *>(object)) {
      view->SetStretched(checked);
      changed = true;
    }
  return viewResult || changed;
}
