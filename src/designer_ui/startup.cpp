// Registrations of the designer's windows.
#include "designer_ui/startup.h"

#include "designer_ui/inspector/qt_editor_dialogs.h"

namespace qlx::designer_ui {

namespace {
TQtEditorDialogs editorDialogs;
}

void Startup() { SetEditorDialogs(&editorDialogs); }

void Shutdown() {
  if (EditorDialogs() == &editorDialogs)
    SetEditorDialogs(nullptr);
}

} // namespace qlx::designer_ui
