// Dropping an item of the data tree on a report page: a text object bound to
// the dropped field (or showing the dropped expression in brackets) and, when
// asked, a caption with the field's name one object height above it, both in
// the look of the last formatted text object and both selected.
#pragma once

#include <QString>
#include <vector>

class TqlxComponent;
class TqlxDesignerController;

struct TqlxFieldDrop {
  // The data tree's insert text, e.g. <Customers."Name"> or <Page#>.
  QString InsertText;
  // From the data tab, with its two check boxes; other tabs always insert the text.
  bool FromDataTab = false, InsertField = true, InsertCaption = false;
  // Where the mouse let go, in workspace pixels.
  int X = 0, Y = 0;
};

// The name a dropped text object takes from the insert text: its letters,
// digits and underscores (no digit first); "Memo" when they make up less than
// two thirds of the text.
QString DroppedObjectName(const QString &insertText);
// While a data tree item is dragged over a report page: the rectangle of the
// text object it would make hangs up and left of the mouse, snapped as any
// insertion is. False when the page does not take it.
bool PreviewFieldDrop(TqlxDesignerController &designer, const TqlxFieldDrop &drop);
// The objects made, selected; nothing on a page that is no report page or
// when inserting is restricted. One change.
std::vector<TqlxComponent *> DropFieldOnPage(TqlxDesignerController &designer, const TqlxFieldDrop &drop);
