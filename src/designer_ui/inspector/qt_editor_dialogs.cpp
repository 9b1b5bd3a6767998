// The property editors' colour and font dialogs are the program's own, which
// the UI services show; the object dialogs open over the active window.
#include "designer_ui/inspector/qt_editor_dialogs.h"

#include "designer_ui/dialogs/band_dialogs.h"
#include "platform/forms/ui_services.h"

#include <QApplication>

bool TQtEditorDialogs::PickColor(TColor &color) { return UIServices().ColorDialog(color); }

bool TQtEditorDialogs::PickFont(TFont &font) { return UIServices().FontDialog(font); }

bool TQtEditorDialogs::HasObjectDialog(TqlxObjectDialog dialog) const {
  return dialog == odGroup || dialog == odDataBand;
}

bool TQtEditorDialogs::EditGroup(TqlxGroupHeader &band) {
  return qlx::designer_ui::ShowGroupEditor(band, QApplication::activeWindow());
}

bool TQtEditorDialogs::EditDataBand(TqlxDataBand &band) {
  return qlx::designer_ui::ShowDataBandEditor(band, QApplication::activeWindow());
}
