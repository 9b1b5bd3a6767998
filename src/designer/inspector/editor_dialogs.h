// The dialogs property editors open (colour, font and the designer's editor
// dialogs). The designer's window library installs its implementation at
// start-up; without one an editor's dialog is simply not shown. Each answers
// true when confirmed, and only then has changed what it was given.
#pragma once

#include "platform/graphics/colors.h"

#include <QStringList>

class TFont;
class TPicture;
class TqlxCustomDesigner;
class TqlxCustomMemoView;
class TqlxFormat;
class TqlxFrame;

class IqlxEditorDialogs {
public:
  virtual ~IqlxEditorDialogs() = default;
  // Shows the colour dialog on color; true (and the chosen colour) when confirmed.
  virtual bool PickColor(TColor &color) = 0;
  // Shows the font dialog on font (existing screen and printer fonts only);
  // true (and font changed) when confirmed.
  virtual bool PickFont(TFont &font) = 0;
  // The memo dialog on a text object: its text, display format and highlight.
  virtual bool EditMemo(TqlxCustomDesigner *, TqlxCustomMemoView &) { return false; }
  virtual bool EditFrame(TqlxCustomDesigner *, TqlxFrame &) { return false; }
  virtual bool EditPicture(TqlxCustomDesigner *, TPicture &) { return false; }
  virtual bool EditLines(TqlxCustomDesigner *, QStringList &) { return false; }
  virtual bool EditDisplayFormat(TqlxCustomDesigner *, TqlxFormat &) { return false; }
};

// nullptr when none is installed. Not owned.
IqlxEditorDialogs *EditorDialogs();
void SetEditorDialogs(IqlxEditorDialogs *dialogs);
