// Qt's colour and font dialogs for the property editors.
#include "designer_ui/inspector/qt_editor_dialogs.h"

#include "platform/forms/controls.h"
#include "platform/graphics/graphics_objects.h"

#include <QColorDialog>
#include <QFontDialog>

bool TQtEditorDialogs::PickColor(TColor &color) {
  const QColor chosen = QColorDialog::getColor(ColorToQColor(color));
  if (!chosen.isValid())
    return false;
  color = QColorToColor(chosen);
  return true;
}

bool TQtEditorDialogs::PickFont(TFont &font) {
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, ToQFont(font));
  if (!ok)
    return false;
  font.SetName(chosen.family());
  if (chosen.pointSize() > 0)
    font.SetSize(chosen.pointSize());
  else
    font.SetHeight(-chosen.pixelSize());
  TFontStyles style;
  if (chosen.bold())
    style.Include(fsBold);
  if (chosen.italic())
    style.Include(fsItalic);
  if (chosen.underline())
    style.Include(fsUnderline);
  if (chosen.strikeOut())
    style.Include(fsStrikeOut);
  font.SetStyle(style);
  return true;
}
