// Character-set tables of the font layer and the conversions that pick a code page by them.
#include "report/text/charsets.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"

namespace {

struct CharsetEntry {
  int charset;
  int codePage;
  int locale; // 0: none of its own
};

// Character set, its ANSI code page and, where it has one, its locale.
constexpr CharsetEntry kCharsets[] = {
    {ANSI_CHARSET, 1252, 0}, {SYMBOL_CHARSET, CP_SYMBOL, 0},
    {128, 932, 1041},  // Shift-JIS
    {129, 949, 1042},  // Hangeul
    {130, 1361, 2066}, // Johab
    {134, 936, 2052},  // GB2312
    {136, 950, 3076},  // Chinese Big5
    {161, 1253, 1032}, // Greek
    {162, 1254, 1055}, // Turkish
    {163, 1258, 1066}, // Vietnamese
    {177, 1255, 1037}, // Hebrew
    {178, 1256, 13313}, // Arabic
    {186, 1257, 1061}, // Baltic
    {204, 1251, 1049}, // Russian
    {222, 874, 1054},  // Thai
    {238, 1250, 1029}, // East Europe
};

const CharsetEntry *FindCharset(int charset) {
  for (const CharsetEntry &entry : kCharsets)
    if (entry.charset == charset)
      return &entry;
  return nullptr;
}

} // namespace

int CharsetToCodePage(int charset) {
  switch (charset) {
  case DEFAULT_CHARSET:
    return SystemCodePage();
  case MAC_CHARSET:
    return CP_MACCP;
  case OEM_CHARSET:
    return CP_OEMCP;
  default:
    break;
  }
  if (const CharsetEntry *entry = FindCharset(charset))
    return entry->codePage;
  throw EOSError(QString("The character set %1 has no code page").arg(charset));
}

int CharsetToLocale(int charset) {
  const CharsetEntry *entry = FindCharset(charset);
  return entry && entry->locale != 0 ? entry->locale : GetThreadLocale();
}

QString AnsiToWide(const AnsiString &text, int charset, int codePage) {
  return AnsiToWideCP(text, codePage == 0 ? CharsetToCodePage(charset) : codePage);
}

AnsiString WideToAnsi(const QString &text, int charset, int codePage) {
  return WideToAnsiCP(text, codePage == 0 ? CharsetToCodePage(charset) : codePage);
}

AnsiString OemToAnsiText(const AnsiString &text) {
  AnsiString result;
  result.reserve(text.size());
  for (char byte : text) {
    const AnsiString converted = WideToSystem(AnsiToWideCP(AnsiString(1, byte), CP_OEMCP));
    result += converted.size() == 1 ? converted[0] : '?';
  }
  return result;
}
