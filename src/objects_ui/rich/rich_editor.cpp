// The rich text object's component editor.
#include "objects_ui/rich/rich_editor.h"

#include "objects/rich/rich_view.h"
#include "objects_ui/rich/rich_editor_form.h"
#include "report/resources/resources.h"

#include <QApplication>

bool TqlxRichEditor::Edit() {
  auto *view = static_cast<TqlxRichView *>(Component());
  // The restriction is tested before the dialog opens, so a locked object returns false with its
  // text untouched.
  if (view->Restrictions().Contains(rfDontModify))
    return false;
  return qlx::objects_ui::ShowRichEditor(*view, Designer(), QApplication::activeWindow());
}

void TqlxRichEditor::BuildMenuItems() {
  auto *view = static_cast<TqlxRichView *>(Component());
  AddMenuItem(qlxResources().Get("mvExpr"), ExpressionsTag, view->AllowExpressions());
  AddMenuItem("-", -1, false);
  // Both stretch items read the one stretch mode, so at most one of them is checked.
  AddMenuItem(qlxResources().Get("mvStretch"), StretchTag, view->StretchMode() == smActualHeight);
  AddMenuItem(qlxResources().Get("mvStretchToMax"), StretchToMaxTag, view->StretchMode() == smMaxHeight);
  TqlxViewEditor::BuildMenuItems();
}

bool TqlxRichEditor::ExecuteMenuItem(int tag, bool checked) {
  const bool viewResult = TqlxViewEditor::ExecuteMenuItem(tag, checked);
  // Tags other than these three are the base class's business, and its result stands alone.
  if (tag != ExpressionsTag && tag != StretchTag && tag != StretchToMaxTag)
    return viewResult;
  bool changed = false;
  for (TqlxComponent *object : ModifiableSelection())
    if (auto *view = dynamic_cast<TqlxRichView *>(object)) {
      // Unchecking either stretch item gives smDontStretch, and checking one replaces the other's
      // mode. With "Stretch" on, checking "Stretch to Max Height" moves the mode from
      // smActualHeight to smMaxHeight.
      if (tag == ExpressionsTag)
        view->SetAllowExpressions(checked);
      else if (tag == StretchTag)
        view->SetStretchMode(checked ? smActualHeight : smDontStretch);
      else
        view->SetStretchMode(checked ? smMaxHeight : smDontStretch);
      changed = true;
    }
  return viewResult || changed;
}
