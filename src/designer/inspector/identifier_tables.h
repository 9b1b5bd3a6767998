// Identifier tables of the integer types the inspector shows by name: font
// character sets, cursors and modal results.
#pragma once

#include <QString>
#include <vector>

struct TIdentMapEntry {
  int Value;
  const char *Name;
};

// The 18 character set identifiers ("ANSI_CHARSET" 0 .. "OEM_CHARSET" 255).
const std::vector<TIdentMapEntry> &CharsetIdents();
// The 21 cursor identifiers ("crDefault" 0, "crArrow" -2 .. "crSizeAll" -22).
const std::vector<TIdentMapEntry> &CursorIdents();
// "mrNone" .. "mrYesToAll", values 0 to 10 in order.
const std::vector<TIdentMapEntry> &ModalResultIdents();

// The identifier of a value; false when the table has none.
bool IntToIdent(int value, QString &ident, const std::vector<TIdentMapEntry> &map);
// The value of an identifier (case-insensitive); false when unknown.
bool IdentToInt(const QString &ident, int &value, const std::vector<TIdentMapEntry> &map);
