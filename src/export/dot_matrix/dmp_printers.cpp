// Reading the dot-matrix printer definitions.
#include "export/dot_matrix/dmp_printers.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "report/objects/dot_matrix_objects.h"
#include "report/resources/app_paths.h"
#include "report/resources/message_boxes.h"
#include "report/xml/xml_document.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

namespace {

// Builds the list of printer definitions from XML, whether built in or from the user's file. Both
// sources pass through LoadDocumentBytes into LoadFromXML, which has ReadDefinition turn each
// element into a printer and replaces the list only once all of them are read. LoadDMPPrinters has
// to run before the list is used, because DMPPrinters alone creates an empty one. This table is
// indexed by TqlxDMPCode, so its names must keep the order of that enum.
const char *const CodeNames[DMPCodeCount] = {
    "Reset",         "FormFeed",       "Landscape",    "Portrait",     "BoldOn",      "BoldOff",
    "ItalicOn",      "ItalicOff",      "UnderlineOn",  "UnderlineOff", "SuperscriptOn", "SuperscriptOff",
    "SubscriptOn",   "SubscriptOff",   "CondensedOn",  "CondensedOff", "WideOn",      "WideOff",
    "cpi12On",       "cpi12Off",       "cpi15On",      "cpi15Off"};

// Inherit counts positions in this list from 0; the id attribute is not read. Moving an entry
// therefore changes what the others inherit and which printer a saved EscModel selects.
const char BuiltInDefinitions[] = R"(<?xml version="1.0" encoding="utf-8"?>
<printers>
<printer id="0" Name="None" FormFeed="0C"/>
<printer id="1" Name="Epson Generic" Inherit="0" Reset="1B40" BoldOn="1B45" BoldOff="1B46" ItalicOn="1B34" ItalicOff="1B35" UnderlineOn="1B2D01" UnderlineOff="1B2D00" SuperscriptOn="#27#83#01" SuperscriptOff="#27#84" SubscriptOn="#27#83#00" SubscriptOff="#27#84" CondensedOn="0F" CondensedOff="12" WideOn="1B5701" WideOff="1B5700" cpi12On="1B4D" cpi12Off="1B50" cpi15On="1B67" cpi15Off="1B50"/>
<printer id="2" Name="HP Generic" Inherit="0" Reset="1B45" Portrait="1B266C304F" Landscape="1B266C314F" BoldOn="1B28733342" BoldOff="1B28733042" ItalicOn="1B28733153" ItalicOff="1B28733053" UnderlineOn="1B26643144" UnderlineOff="1B266440" SuperscriptOn="#27#38#97#45#46#53#82" SuperscriptOff="#27#38#97#43#46#53#82" SubscriptOn="#27#38#97#43#46#53#82" SubscriptOff="#27#38#97#45#46#53#82" CondensedOn="1B2873313648" CondensedOff="1B2873313048" WideOn="1B28733548" WideOff="1B2873313048" cpi12On="1B266B313048" cpi12Off="1B266B313248" cpi15On="" cpi15Off=""/>
<printer id="3" Name="IBM Generic" Inherit="1" Reset="" cpi12On="1B3A" cpi12Off="12" cpi15On="1B67" cpi15Off="12"/>
</printers>
)";

TqlxDMPrinter ReadDefinition(const TqlxXMLItem &element, const std::vector<TqlxDMPrinter> &earlier) {
  TqlxDMPrinter printer;
  if (element.HasProp("Inherit")) {
    const QString text = QString::fromUtf8(element.Prop("Inherit"));
    bool isNumber = false;
    const int position = text.trimmed().toInt(&isNumber);
    // Only printers already read can be inherited, which rules out cycles: the element at position
    // 3 may name 0 to 2.
    if (!isNumber || position < 0 || position >= int(earlier.size()))
      throw EConvertError("Inherit=\"" + text + "\" names no earlier printer");
    // Copied before the element's own attributes are read, so those win: the built-in printer at
    // position 3 keeps BoldOn from position 1 but has its own cpi12On.
    printer.Assign(earlier[std::size_t(position)]);
  }
  if (element.HasProp("Name"))
    printer.Name = QString::fromUtf8(element.Prop("Name"));
  // An absent attribute leaves the inherited code, while one that is present replaces it, even
  // when empty.
  for (int code = 0; code < DMPCodeCount; ++code)
    if (element.HasProp(CodeNames[code]))
      printer.SetCode(TqlxDMPCode(code), DecodePrinterCodes(QString::fromUtf8(element.Prop(CodeNames[code]))));
  return printer;
}

void LoadDocumentBytes(TqlxDMPrinters &printers, AnsiString bytes) {
  TMemoryStream stream(std::move(bytes));
  TqlxXMLDocument document;
  document.LoadFromStream(stream);
  printers.LoadFromXML(document);
}

std::unique_ptr<TqlxDMPrinters> &Global() {
  static std::unique_ptr<TqlxDMPrinters> printers;
  return printers;
}

} // namespace

const char *DMPCodeName(TqlxDMPCode code) { return CodeNames[code]; }

// The reference holds only until the list grows again or is reloaded, as the vector may move its
// items.
TqlxDMPrinter &TqlxDMPrinters::Add() { return items_.emplace_back(); }

const TqlxDMPrinter *TqlxDMPrinters::Items(int index) const {
  return index >= 0 && index < Count() ? &items_[std::size_t(index)] : nullptr;
}

void TqlxDMPrinters::LoadFromXML(const TqlxXMLDocument &document) {
  const TqlxXMLItem *root = document.Root();
  if (!root || root->Count() == 0)
    throw EConvertError("The file holds no printer definition");
  // Collected apart from items_, so an exception at a later element leaves the current list
  // untouched.
  std::vector<TqlxDMPrinter> loaded;
  for (int i = 0; i < root->Count(); ++i)
    loaded.push_back(ReadDefinition(*root->Items(i), loaded));
  items_ = std::move(loaded);
}

void TqlxDMPrinters::LoadBuiltIn() { LoadDocumentBytes(*this, BuiltInDefinitions); }

bool TqlxDMPrinters::LoadUserFile(const QString &folder) {
  const QString fileName = QDir(folder).filePath(QStringLiteral("printers.xml"));
  // The user's file is optional, so its absence counts as success.
  if (!QFileInfo::exists(fileName))
    return true;
  try {
    TMemoryStream file;
    file.LoadFromFile(fileName);
    LoadDocumentBytes(*this, file.TakeBytes());
  } catch (const std::exception &) {
    return false;
  }
  return true;
}

TqlxDMPrinters &DMPPrinters() {
  // Created on first use, and again as an empty list if called after FreeDMPPrinters.
  if (!Global())
    Global() = std::make_unique<TqlxDMPrinters>();
  return *Global();
}

namespace qlx::exports {

void LoadDMPPrinters() {
  TqlxDMPrinters &printers = DMPPrinters();
  // Loaded first so that the built-in printers remain when the user's file is absent or fails; a
  // file that loads replaces them all instead of adding to them.
  printers.LoadBuiltIn();
  if (!printers.LoadUserFile(GetAppPath()))
    ShowErrorBox(QStringLiteral("Error in file printers.xml"));
}

void FreeDMPPrinters() { Global().reset(); }

} // namespace qlx::exports
