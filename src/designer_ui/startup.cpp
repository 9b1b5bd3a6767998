// Registrations of the designer's windows.
#include "designer_ui/startup.h"

#include "designer_ui/designer_form.h"
#include "designer_ui/inspector/qt_editor_dialogs.h"
#include "designer_ui/wizards/std_wizard_form.h"
#include "designer/wizards/std_wizards.h"
#include "report/data/model_globals.h"

namespace qlx::designer_ui {

namespace {
TQtEditorDialogs editorDialogs;
}

void Startup() {
  // The address is registered, so the object is static and outlives the registration.
  SetEditorDialogs(&editorDialogs);
  SetDesignerFormClass(&TqlxDesignerForm::StaticClassInfo());
  SetStdWizardDialog(ShowStdWizardForm);
}

// The dialogs and the form class are withdrawn only while they are still the ones set by Startup;
// a later registration stays in place.
void Shutdown() {
  SetStdWizardDialog({});
  if (EditorDialogs() == &editorDialogs)
    SetEditorDialogs(nullptr);
  if (DesignerFormClass() == &TqlxDesignerForm::StaticClassInfo())
    SetDesignerFormClass(nullptr);
}

} // namespace qlx::designer_ui
