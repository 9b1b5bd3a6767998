// The dialogs property editors open (colour and font). The designer's window
// library installs its implementation at start-up; without one an editor's
// dialog is simply not shown.
#pragma once

#include "platform/graphics/colors.h"

class TFont;

class IqlxEditorDialogs {
public:
  virtual ~IqlxEditorDialogs() = default;
  // Shows the colour dialog on color; true (and the chosen colour) when confirmed.
  virtual bool PickColor(TColor &color) = 0;
  // Shows the font dialog on font (existing screen and printer fonts only);
  // true (and font changed) when confirmed.
  virtual bool PickFont(TFont &font) = 0;
};

// nullptr when none is installed. Not owned.
IqlxEditorDialogs *EditorDialogs();
void SetEditorDialogs(IqlxEditorDialogs *dialogs);
