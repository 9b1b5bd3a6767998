// A text with its selection, as an edit box of a dialog holds it, and the
// insertion the designer's dialogs make into it: what they insert replaces the
// selection, or goes in at the caret when nothing is selected.
#pragma once

#include <QString>

struct TqlxTextSelection {
  QString Text;
  // The selection's first character; the caret when Length is 0.
  int Start = 0;
  int Length = 0;
};

// Replaces the selection by insert; the caret ends behind it, nothing selected.
// A selection outside the text is clamped to it.
void InsertAtSelection(TqlxTextSelection &edit, const QString &insert);
