/*
 * Shows Qt's font dialog on the substituted family and reports whether the user picked another
 * one.
 */
#include "platform/forms_ui/font_choice.h"

#include "platform/graphics/font_substitution.h"

#include <QFontDialog>

std::optional<TFontChoice> ChooseFont(QFont start, QWidget *parent) {
  start.setFamily(QtFontFamily(start.family()));
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, start, parent);
  if (!ok)
    return std::nullopt;
  // Both sides are Qt family names, since start was overwritten above.
  return TFontChoice{chosen, chosen.family().compare(start.family(), Qt::CaseInsensitive) != 0};
}
