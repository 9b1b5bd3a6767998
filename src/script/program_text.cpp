// Program text: system code page text in which the characters the page lacks
// are marked by their UTF-16 units.
#include "script/program_text.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/hex_bytes.h"
#include "script/value_conversions.h"

#include <algorithm>

namespace {

constexpr char kMarker = char(kProgramTextMarker);
constexpr int kUnitDigits = kMarkedCharSize - 1;
constexpr char16_t kMarkerUnit = 0x0001;

} // namespace

int MarkedUnitAt(std::string_view text, std::size_t at) {
  if (at + kUnitDigits >= text.size() || text[at] != kMarker)
    return -1;
  int unit = 0;
  for (int i = 1; i <= kUnitDigits; ++i) {
    const int digit = HexDigitValue(static_cast<unsigned char>(text[at + std::size_t(i)]));
    if (digit < 0)
      return -1;
    unit = unit << 4 | digit;
  }
  return unit;
}

namespace {

// Whether c stays itself in program text: the system code page holds it, and it
// is neither the marker nor half of a surrogate pair.
bool SystemHolds(QChar c) {
  if (c.unicode() == kMarkerUnit || c.isSurrogate())
    return false;
  return CodePageHolds(c, CP_ACP);
}

} // namespace

void AppendMarkedUnit(AnsiString &text, char16_t unit) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  text += kMarker;
  for (int shift = 12; shift >= 0; shift -= 4)
    text += kDigits[(unit >> shift) & 0xF];
}

AnsiString WideToProgramText(const QString &text) {
  AnsiString bytes = WideToSystem(text);
  // Text the page holds entirely (every script of its own language) is the
  // page's bytes; only the others pay for a second pass.
  if (bytes.find(kMarker) == AnsiString::npos && SystemToWide(bytes) == text)
    return bytes;
  AnsiString result;
  result.reserve(bytes.size() + 16);
  qsizetype runStart = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (SystemHolds(text[i]))
      continue;
    result += WideToSystem(text.mid(runStart, i - runStart));
    AppendMarkedUnit(result, text[i].unicode());
    runStart = i + 1;
  }
  result += WideToSystem(text.mid(runStart));
  return result;
}

QString ProgramTextToWide(const AnsiString &text) {
  std::size_t at = text.find(kMarker);
  if (at == AnsiString::npos)
    return SystemToWide(text);
  QString result;
  std::size_t runStart = 0;
  for (; at != AnsiString::npos; at = text.find(kMarker, at + 1)) {
    const int unit = MarkedUnitAt(text, at);
    if (unit < 0)
      continue;
    result += SystemToWide(text.substr(runStart, at - runStart));
    result += QChar(char16_t(unit));
    at += kUnitDigits;
    runStart = at + 1;
  }
  result += SystemToWide(text.substr(runStart));
  return result;
}

namespace {

// The 1-based column of a 1-based byte column of line, counting a marked
// character as one.
int CharacterColumn(std::string_view line, int byteColumn) {
  int column = 1;
  std::size_t at = 0;
  const std::size_t target = std::size_t(std::max(byteColumn, 1) - 1); // 0-based byte index
  while (at < target && at < line.size()) {
    const bool marked = MarkedUnitAt(line, at) >= 0;
    const std::size_t next = at + (marked ? kUnitDigits + 1 : 1);
    if (next > target)
      break; // the column is inside this marked character: it points at it
    at = next;
    ++column;
  }
  return column;
}

} // namespace

AnsiString CharacterPlace(const AnsiString &programText, const AnsiString &bytePlace) {
  if (programText.find(kMarker) == AnsiString::npos)
    return bytePlace;
  int line = 0, column = 0;
  try {
    const QPoint place = StrToSourcePos(bytePlace);
    column = place.x();
    line = place.y();
  } catch (const Exception &) {
    return bytePlace;
  }
  // Line n starts after the (n - 1)th line feed.
  std::size_t start = 0;
  for (int i = 1; i < line; ++i) {
    start = programText.find('\n', start);
    if (start == AnsiString::npos)
      return bytePlace;
    ++start;
  }
  if (line < 1)
    return bytePlace;
  const std::size_t end = programText.find('\n', start);
  const std::string_view text(programText);
  const std::string_view lineText = text.substr(start, end == AnsiString::npos ? AnsiString::npos : end - start);
  return std::to_string(line) + ":" + std::to_string(CharacterColumn(lineText, column));
}
