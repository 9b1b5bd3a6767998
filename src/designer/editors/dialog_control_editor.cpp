/*
 * Opens the click handler of a dialog control by handing OpenEventHandler the event's type, its
 * current handler, a default name and a setter.
 */
#include "designer/editors/dialog_control_editor.h"

#include "designer/code/event_handler_jump.h"
#include "designer/designer_controller.h"
#include "report/dialogs/dialog_control.h"

bool TqlxDialogControlEditor::Edit() {
  auto *control = static_cast<TqlxDialogControl *>(Component());
  auto *designer = dynamic_cast<TqlxDesignerController *>(Designer());
  if (!designer || !designer->Report())
    return false;
  return OpenEventHandler(*designer, {"TqlxNotifyEvent", control->OnClick(), control->Name() + "OnClick",
                                      [control](const QString &name) {
                                        // The setter refuses a locked control by returning false,
                                        // so OnClick stays unchanged. The default name for a
                                        // control named Button1 is Button1OnClick.
                                        if (control->Restrictions().Contains(rfDontModify))
                                          return false;
                                        control->SetOnClick(name);
                                        return true;
                                      }});
}
