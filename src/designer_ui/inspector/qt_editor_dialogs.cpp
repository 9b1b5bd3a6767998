// The property editors' colour and font dialogs are the program's own, which
// the UI services show.
#include "designer_ui/inspector/qt_editor_dialogs.h"

#include "platform/forms/ui_services.h"

bool TQtEditorDialogs::PickColor(TColor &color) { return UIServices().ColorDialog(color); }

bool TQtEditorDialogs::PickFont(TFont &font) { return UIServices().FontDialog(font); }
