// Character set, cursor and modal result identifiers.
#include "designer/inspector/identifier_tables.h"

// The table is built once, on the first call, and shared by reference afterwards. Its values have
// gaps (2 is followed by 77), so an entry's position says nothing about its value.
const std::vector<TIdentMapEntry> &CharsetIdents() {
  static const std::vector<TIdentMapEntry> map{
      {0, "ANSI_CHARSET"},         {1, "DEFAULT_CHARSET"},     {2, "SYMBOL_CHARSET"},    {77, "MAC_CHARSET"},
      {128, "SHIFTJIS_CHARSET"},   {129, "HANGEUL_CHARSET"},   {130, "JOHAB_CHARSET"},   {134, "GB2312_CHARSET"},
      {136, "CHINESEBIG5_CHARSET"}, {161, "GREEK_CHARSET"},    {162, "TURKISH_CHARSET"}, {177, "HEBREW_CHARSET"},
      {178, "ARABIC_CHARSET"},     {186, "BALTIC_CHARSET"},    {204, "RUSSIAN_CHARSET"}, {222, "THAI_CHARSET"},
      {238, "EASTEUROPE_CHARSET"}, {255, "OEM_CHARSET"}};
  return map;
}

// The values run downwards with gaps: -1 and -5 have no entry, so IntToIdent returns false for
// them.
const std::vector<TIdentMapEntry> &CursorIdents() {
  static const std::vector<TIdentMapEntry> map{
      {0, "crDefault"},     {-2, "crArrow"},      {-3, "crCross"},      {-4, "crIBeam"},     {-6, "crSizeNESW"},
      {-7, "crSizeNS"},     {-8, "crSizeNWSE"},   {-9, "crSizeWE"},     {-10, "crUpArrow"},  {-11, "crHourGlass"},
      {-12, "crDrag"},      {-13, "crNoDrop"},    {-14, "crHSplit"},    {-15, "crVSplit"},   {-16, "crMultiDrag"},
      {-17, "crSQLWait"},   {-18, "crNo"},        {-19, "crAppStart"},  {-20, "crHelp"},     {-21, "crHandPoint"},
      {-22, "crSizeAll"}};
  return map;
}

const std::vector<TIdentMapEntry> &ModalResultIdents() {
  static const std::vector<TIdentMapEntry> map{{0, "mrNone"},  {1, "mrOk"},       {2, "mrCancel"},   {3, "mrAbort"},
                                               {4, "mrRetry"}, {5, "mrIgnore"},   {6, "mrYes"},      {7, "mrNo"},
                                               {8, "mrAll"},   {9, "mrNoToAll"},  {10, "mrYesToAll"}};
  return map;
}

// A linear search that takes the first entry with the value. ident is left untouched on failure,
// so callers must test the result before using it.
bool IntToIdent(int value, QString &ident, const std::vector<TIdentMapEntry> &map) {
  for (const TIdentMapEntry &entry : map)
    if (entry.Value == value) {
      ident = QString::fromLatin1(entry.Name);
      return true;
    }
  return false;
}

// The whole text has to match a name: "MROK" gives 1 with the modal results, but " mrOk" with a
// leading space or the digits "1" fail. On failure value keeps what it held.
bool IdentToInt(const QString &ident, int &value, const std::vector<TIdentMapEntry> &map) {
  for (const TIdentMapEntry &entry : map)
    if (ident.compare(QLatin1String(entry.Name), Qt::CaseInsensitive) == 0) {
      value = entry.Value;
      return true;
    }
  return false;
}
