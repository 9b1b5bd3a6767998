/*
 * Fills in the workspace's callbacks so that events of the model reach the window's widgets: the
 * popup menus, the in-place editor, the editing of the selection, the field drop-down and guide
 * drops. In the other direction the workspace asks the scroll area for its visible size. The
 * destruction of the in-place editor is the signal that empties the callbacks again.
 */
#include "designer_ui/workspace_views.h"

#include "designer/workspace/page_popup.h"
#include "designer_ui/designer_form.h"
#include "designer_ui/designer_window.h"
#include "designer_ui/field_drop_down.h"
#include "designer_ui/inplace_editor.h"
#include "designer_ui/page_popup_menu.h"
#include "designer_ui/rulers/guide_drop_target.h"
#include "designer_ui/ui_guard.h"

#include <QScrollArea>

namespace qlx::designer_ui {

void ConnectWorkspaceViews(TqlxDesignerForm &form, TDesignerWindow &window) {
  TqlxDesignerWorkspace &workspace = form.Workspace();
  InstallPopupMenus(form, window);
  auto *editor = new TInplaceEditor(workspace, *window.Sheet());
  workspace.OnInplaceEdit = [editor] { editor->Open(); };
  workspace.OnInplaceCancel = [editor] { editor->Cancel(); };
  workspace.OnInplaceFinish = [editor] { editor->Finish(true); };
  workspace.OnEdit = [&form, &window] { Guarded(&window, [&] { EditSelection(form); }); };
  TSheetWidget &sheet = *window.Sheet();
  workspace.OnFieldDropDown = [&workspace, &sheet] { TFieldDropDown::Open(workspace, sheet); };
  AcceptGuideDrops(workspace, sheet);
  auto *scroll = window.findChild<QScrollArea *>("ScrollBox");
  workspace.ClientSize = [scroll] { return scroll->viewport()->size(); };
  // The designer outlives its window.
  QObject::connect(editor, &QObject::destroyed, [&workspace] {
    // The callbacks set above capture the editor, the window, the sheet or the scroll area, so one
    // left in place would reach a destroyed widget.
    workspace.OnPopup = nullptr;
    workspace.OnInplaceEdit = nullptr;
    workspace.OnInplaceCancel = nullptr;
    workspace.OnInplaceFinish = nullptr;
    workspace.OnEdit = nullptr;
    workspace.OnFieldDropDown = nullptr;
    workspace.ClientSize = nullptr;
  });
}

} // namespace qlx::designer_ui
