// TqlxClipboard: copies the designer's selected objects to the system clipboard
// as text and pastes such text onto the current page. The text is the header
// "#QX3 clipboard#", the bytes 0x0A 0x0D, then one template-XML element per
// object, positions relative to the copied selection's top-left corner. The
// text is handed to the clipboard byte for byte (one character per byte).
#pragma once

#include "platform/rtl/types.h"

#include <QString>
#include <memory>
#include <vector>

class TPicture;
class TqlxComponent;
class TqlxCustomDesigner;
class TqlxPictureView;

class TqlxClipboard {
public:
  explicit TqlxClipboard(TqlxCustomDesigner *designer) : designer_(designer) {}

  // The clipboard text of the current selection.
  AnsiString SelectionText() const { return SelectionText(nullptr); }
  // Creates the objects of text on the current page, adds them to the page
  // object list and selects those that lie on the page itself. Text that is
  // not clipboard text, or whose elements stop making sense, ends the paste;
  // what was made so far stays. A picture object takes the picture it had when
  // this clipboard copied the text, also after another report was opened; in
  // text copied elsewhere its cache entry number means nothing here and the
  // picture stays empty.
  void PasteText(const AnsiString &text);

  // Through the platform's clipboard.
  void CopySelection() const;
  bool PasteAvailable() const;
  void PasteObjects();

private:
  // pictures, when given, receives the picture objects written.
  AnsiString SelectionText(std::vector<TqlxPictureView *> *pictures) const;

  TqlxCustomDesigner *designer_;
  // The text of the last copy and copies of its pictures, in the order of their elements.
  mutable AnsiString copiedText_;
  mutable std::vector<std::shared_ptr<TPicture>> copiedPictures_;
};

inline constexpr char ClipboardHeader[] = "#QX3 clipboard#\n\r";
