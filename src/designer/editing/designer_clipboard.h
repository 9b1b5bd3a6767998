// TqlxClipboard: copies the designer's selected objects to the system clipboard
// as text and pastes such text onto the current page. The text is the header
// "#QX3 clipboard#", the bytes 0x0A 0x0D, then one template-XML element per
// object, positions relative to the copied selection's top-left corner. The
// text is handed to the clipboard byte for byte (one character per byte).
#pragma once

#include "platform/rtl/types.h"

#include <QString>

class TqlxComponent;
class TqlxCustomDesigner;
class TqlxPictureCache;

class TqlxClipboard {
public:
  explicit TqlxClipboard(TqlxCustomDesigner *designer) : designer_(designer) {}
  void SetPictureCache(TqlxPictureCache *cache) { pictureCache_ = cache; }

  // The clipboard text of the current selection.
  AnsiString SelectionText() const;
  // Creates the objects of text on the current page, adds them to the page
  // object list and selects those that lie on the page itself. Text that is
  // not clipboard text, or whose elements stop making sense, ends the paste;
  // what was made so far stays.
  void PasteText(const AnsiString &text);

  // Through the platform's clipboard.
  void CopySelection() const;
  bool PasteAvailable() const;
  void PasteObjects();

private:
  TqlxCustomDesigner *designer_;
  TqlxPictureCache *pictureCache_ = nullptr;
};

inline constexpr char ClipboardHeader[] = "#QX3 clipboard#\n\r";
