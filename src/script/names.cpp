// Case-insensitive name comparison for the script engine.
#include "script/names.h"

#include "platform/rtl/code_pages.h"

#include <algorithm>

namespace {

// Upper case of the characters 128 to 255 in the system code page, rebuilt when
// that setting changes.
struct NationalUpperTable {
  // The page that upper was built for; a call made under another page refills all 128 entries.
  int codePage = -1;
  unsigned char upper[128];
};

unsigned char NationalUpper(unsigned char c) {
  static NationalUpperTable table;
  const int codePage = SystemCodePage();
  if (table.codePage != codePage) {
    for (int i = 128; i < 256; ++i) {
      unsigned char result = static_cast<unsigned char>(i);
      const QString wide = SystemToWide(AnsiString(1, char(i)));
      if (wide.size() == 1) {
        const QString upperWide(wide[0].toUpper());
        const AnsiString back = WideToSystem(upperWide);
        // A character changes only when its capital is one byte that converts back to the same
        // character; a lossy substitute would make different names equal.
        if (back.size() == 1 && SystemToWide(back) == upperWide)
          result = static_cast<unsigned char>(back[0]);
      }
      table.upper[i - 128] = result;
    }
    // Set after the loop, so a conversion that throws does not mark a half-filled table as current
    // for this page.
    table.codePage = codePage;
  }
  return table.upper[c - 128];
}

unsigned char UpperChar(unsigned char c) {
  if (c < 128)
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
  return NationalUpper(c);
}

} // namespace

AnsiString UpperName(const AnsiString &name) {
  AnsiString result = name;
  for (char &c : result)
    c = char(UpperChar(static_cast<unsigned char>(c)));
  return result;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpperChar(static_cast<unsigned char>(a[i])) != UpperChar(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

int CompareNames(const AnsiString &a, const AnsiString &b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Compared as unsigned bytes, so values from 128 up count as larger than ASCII; "ab" against
    // "AC" gives 'B' - 'C' = -1.
    int d = int(UpperChar(static_cast<unsigned char>(a[i]))) - int(UpperChar(static_cast<unsigned char>(b[i])));
    if (d != 0)
      return d;
  }
  // All shared characters match here, so the shorter name sorts first: "Ab" before "ABC".
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}
