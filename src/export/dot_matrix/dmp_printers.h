// The dot-matrix printer definitions: per printer a name and the byte
// sequences of its commands (reset, form feed, orientation and the "on" and
// "off" codes of each printer attribute). The process-wide list is built at
// start-up from the built-in definitions, then replaced by "printers.xml" next
// to the executable when that file exists and loads.
//
// Definition files: the root element holds one element per printer; its
// attributes (names without regard to case) are "Inherit" (the position of an
// earlier printer of the same file, copied first), "Name" and one per command,
// each a byte sequence as pairs of hexadecimal digits ("1B40") or as decimal
// codes each after "#" ("#27#64").
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

class TqlxXMLDocument;

// The commands of a definition, in the order of the file's attribute names.
enum TqlxDMPCode {
  dcReset, dcFormFeed, dcLandscape, dcPortrait,
  dcBoldOn, dcBoldOff, dcItalicOn, dcItalicOff, dcUnderlineOn, dcUnderlineOff,
  dcSuperscriptOn, dcSuperscriptOff, dcSubscriptOn, dcSubscriptOff, dcCondensedOn, dcCondensedOff,
  dcWideOn, dcWideOff, dcCpi12On, dcCpi12Off, dcCpi15On, dcCpi15Off,
  DMPCodeCount
};

// The attribute name of a command ("Reset", "BoldOn", "cpi12On" ...).
const char *DMPCodeName(TqlxDMPCode code);

class TqlxDMPrinter {
public:
  QString Name;
  const QByteArray &Code(TqlxDMPCode code) const { return codes_[code]; }
  void SetCode(TqlxDMPCode code, const QByteArray &bytes) { codes_[code] = bytes; }
  // Copies the name and every code.
  void Assign(const TqlxDMPrinter &source) { *this = source; }

private:
  QByteArray codes_[DMPCodeCount];
};

class TqlxDMPrinters {
public:
  int Count() const { return int(items_.size()); }
  // Appends an empty definition.
  TqlxDMPrinter &Add();
  // The definition at index; none outside the list.
  const TqlxDMPrinter *Items(int index) const;

  // Replaces the list by the document's definitions. A document that holds no
  // definition, or one whose loading fails (an "Inherit" that is not a number
  // or not an earlier position, a code that is not a number or not hexadecimal),
  // leaves the list as it was; the error (EConvertError) is raised then.
  void LoadFromXML(const TqlxXMLDocument &document);
  // The program's own four definitions.
  void LoadBuiltIn();
  // "printers.xml" in folder, when it exists: false when it exists and cannot
  // be loaded (the list then stays as it was).
  bool LoadUserFile(const QString &folder);

private:
  std::vector<TqlxDMPrinter> items_;
};

// The process-wide definitions (empty before the export library's start-up).
TqlxDMPrinters &DMPPrinters();

namespace qlx::exports {
// Builds the process-wide definitions: the built-in ones, then "printers.xml"
// of the executable's folder; a file that fails shows "Error in file printers.xml".
void LoadDMPPrinters();
void FreeDMPPrinters();
} // namespace qlx::exports
