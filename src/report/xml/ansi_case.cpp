// Upper-case table of the system code page, built from the code-page converters.
#include "report/xml/ansi_case.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"

#include <array>

namespace qlx {
namespace {

using Table = std::array<unsigned char, 256>;

Table AsciiTable() {
  Table table;
  for (int b = 0; b < 256; ++b)
    table[b] = (b >= 'a' && b <= 'z') ? static_cast<unsigned char>(b - 32) : static_cast<unsigned char>(b);
  return table;
}

// A byte folds to another only when both decode to single characters that are
// each other's case partners; anything the converters cannot map stays as is.
Table BuildTable(int codePage) {
  Table table = AsciiTable();
  try {
    for (int b = 128; b < 256; ++b) {
      if (IsDBCSLeadByte(static_cast<unsigned char>(b)))
        continue;
      const QString wide = AnsiToWideCP(AnsiString(1, char(b)), codePage);
      if (wide.size() != 1 || wide[0] == QChar(0xFFFD))
        continue;
      const QString upper = wide.toUpper();
      if (upper.size() != 1 || upper == wide)
        continue;
      const AnsiString back = WideToAnsiCP(upper, codePage);
      if (back.size() == 1 && AnsiToWideCP(back, codePage) == upper)
        table[b] = static_cast<unsigned char>(back[0]);
    }
  } catch (const Exception &) {
    return AsciiTable(); // a code page the converters do not know: ASCII folding only
  }
  return table;
}

} // namespace

const unsigned char *SystemUpperTable() {
  static int builtFor = -1;
  static Table table;
  const int codePage = SystemCodePage();
  if (codePage != builtFor) {
    table = BuildTable(codePage);
    builtFor = codePage;
  }
  return table.data();
}

bool AnsiSameBytes(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  const unsigned char *upper = SystemUpperTable();
  for (size_t i = 0; i < a.size(); ++i)
    if (upper[static_cast<unsigned char>(a[i])] != upper[static_cast<unsigned char>(b[i])])
      return false;
  return true;
}

} // namespace qlx
