// The font dialog over a font named by its Windows family (Arial, MS Sans Serif).
#pragma once

#include <QFont>
#include <optional>

class QWidget;

struct TFontChoice {
  QFont font;                  // as the dialog left it
  bool familyChanged = false;  // the user chose another family than the one shown first
};

// Runs the font dialog on start. The dialog lists installed faces, so it opens
// on the family's stand-in (Arial as Liberation Sans); a family left as shown is
// no choice of the user's, and the caller keeps the name the font had.
// nullopt: cancelled.
std::optional<TFontChoice> ChooseFont(QFont start, QWidget *parent);
