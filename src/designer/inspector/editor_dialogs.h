// The dialogs property and component editors open. The designer's window
// library installs its implementation at start-up; without one an editor's
// dialog is simply not shown, and an object dialog the implementation does not
// offer (HasObjectDialog) leaves its component editor without an Edit command.
// Each answers true when confirmed, and only then has changed what it was given.
#pragma once

#include "platform/graphics/colors.h"

#include <QStringList>

class TFont;
class TPicture;
class TqlxCustomDesigner;
class TqlxCustomMemoView;
class TqlxDataBand;
class TqlxFormat;
class TqlxFrame;
class TqlxGroupHeader;

// The dialogs the built-in objects' component editors open.
enum TqlxObjectDialog { odMemo, odSystemText, odPicture, odDisplayFormat, odGroup, odDataBand };

class IqlxEditorDialogs {
public:
  virtual ~IqlxEditorDialogs() = default;
  // Shows the colour dialog on color; true (and the chosen colour) when confirmed.
  virtual bool PickColor(TColor &color) = 0;
  // Shows the font dialog on font (existing screen and printer fonts only);
  // true (and font changed) when confirmed.
  virtual bool PickFont(TFont &font) = 0;

  // Whether the implementation has the dialog; those below answer false without it.
  virtual bool HasObjectDialog(TqlxObjectDialog) const { return false; }
  // The memo text dialog on the object; true and the new text on OK.
  virtual bool EditMemoText(TqlxCustomMemoView &, QString &) { return false; }
  // The system-text dialog on a system text object's text; true and the new text on OK.
  virtual bool EditSystemText(TqlxCustomMemoView &, QString &) { return false; }
  // The picture dialog on a copy of a picture; true (picture changed) on OK.
  virtual bool EditPicture(TPicture &) { return false; }
  // The display-format dialog on a copy of a format; true (format changed) on OK.
  virtual bool EditDisplayFormat(TqlxFormat &) { return false; }
  // The group and data-band dialogs edit the band itself, and only on OK.
  virtual bool EditGroup(TqlxGroupHeader &) { return false; }
  virtual bool EditDataBand(TqlxDataBand &) { return false; }
  // The memo dialog on a text object: its text, display format and highlight.
  virtual bool EditMemo(TqlxCustomDesigner *, TqlxCustomMemoView &) { return false; }
  virtual bool EditFrame(TqlxCustomDesigner *, TqlxFrame &) { return false; }
  virtual bool EditLines(TqlxCustomDesigner *, QStringList &) { return false; }
};

// nullptr when none is installed. Not owned.
IqlxEditorDialogs *EditorDialogs();
void SetEditorDialogs(IqlxEditorDialogs *dialogs);
// Whether the installed implementation has the dialog.
bool HasObjectDialog(TqlxObjectDialog dialog);
