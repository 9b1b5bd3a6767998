/*
 * Opens the cross-tab editor over the active window unless the object carries rfDontModify; that
 * returns false, as Cancel does.
 */
#include "objects_ui/cross/cross_editor.h"

#include "objects/cross/cross_view.h"
#include "objects_ui/cross/cross_editor_form.h"

#include <QApplication>

bool TqlxCrossEditor::Edit() {
  auto *cross = static_cast<TqlxCustomCrossView *>(Component());
  if (cross->Restrictions().Contains(rfDontModify))
    return false;
  return qlx::objects_ui::ShowCrossEditor(*cross, Designer(), QApplication::activeWindow());
}
