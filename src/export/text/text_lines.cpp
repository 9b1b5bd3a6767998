// Wrapping and aligning lines of 8-bit text.
#include "export/text/text_lines.h"

#include "platform/rtl/exceptions.h"

#include <algorithm>

namespace {

// Cuts 8-bit text into lines that fit a field and pads single lines to its width, for exports that
// draw on a character grid. Widths count bytes, so tabs should become blanks before the text is
// placed. The grid bound is checked separately, before a page's cells are allocated.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsBreakCharacter(char c) { return IsBlank(c) || c == '-'; }

constexpr Int64 MaxGridCells = Int64(1) << 26;

} // namespace

AnsiString TabsAsBlanks(AnsiString text) {
  std::replace(text.begin(), text.end(), '\t', ' ');
  return text;
}

AnsiString WrapTextLines(const AnsiString &text, int width, int maxCuts) {
  if (width <= 0)
    return {};
  const std::size_t w = std::size_t(width);
  AnsiString result;
  std::size_t start = 0;
  int cuts = 0;
  while (cuts < maxCuts && start < text.size()) {
    const std::string_view rest(text.data() + start, text.size() - start);
    if (rest.size() <= w) {
      result += rest;
      break;
    }
    // The window is widened to take in a CR LF that starts or ends just past the width. With width
    // 3, "abc\r\n" is then cut once at its own line end; otherwise an extra empty line would
    // follow.
    std::size_t pieceLength = w;
    if (rest[w] == '\n')
      pieceLength = w + 1;
    else if (rest[w] == '\r')
      pieceLength = std::min(rest.size(), w + 2);
    ++cuts;
    const std::size_t lineBreak = rest.substr(0, pieceLength).find("\r\n");
    if (lineBreak != std::string_view::npos) {
      result += rest.substr(0, lineBreak + 2);
      start += lineBreak + 2;
      continue;
    }
    std::size_t lineLength = w;
    std::size_t skipped = 0;
    // A blank or tab where the line is cut goes with the cut, so that a
    // right-aligned or centred line keeps its edge; a hyphen is text (the
    // minus of "-5.00", the dash of "2024-117") and stays.
    if (IsBlank(rest[w])) {
      skipped = 1;
    } else {
      // With width 5, "ab cd-efg" goes back to the blank and gives "ab", then goes on at "cd-efg";
      // with width 6 the hyphen ends the line "ab cd-". At least one character is consumed each
      // time, so the loop ends.
      for (std::size_t i = w; i > 0; --i)
        if (IsBreakCharacter(rest[i - 1])) {
          lineLength = IsBlank(rest[i - 1]) ? i - 1 : i;
          skipped = i - lineLength;
          break;
        }
    }
    result += rest.substr(0, lineLength);
    result += "\r\n";
    start += lineLength + skipped;
  }
  return result;
}

AnsiString AlignTextLine(const AnsiString &line, int width, TqlxHAlign align) {
  const int length = int(line.size());
  if (length >= width)
    return line;
  switch (align) {
  case haRight:
    return AnsiString(std::size_t(width - length), ' ') + line;
  case haCenter: {
    // Both halves round down: 3 characters in a width of 10 get 4 blanks before and 3 after.
    const int before = width / 2 - length / 2;
    AnsiString result = AnsiString(std::size_t(before), ' ') + line;
    result.resize(std::max<std::size_t>(result.size(), std::size_t(width)), ' ');
    return result;
  }
  default:
    return line + AnsiString(std::size_t(width - length), ' ');
  }
}

void CheckCharacterGridSize(Int64 columns, Int64 rows) {
  if (columns * rows > MaxGridCells)
    throw EInvalidOperation(
        QStringLiteral("A page of %1 x %2 characters is too large to be written").arg(columns).arg(rows));
}
