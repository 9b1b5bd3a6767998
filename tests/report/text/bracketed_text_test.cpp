// Bracket matching: nesting, quotes, unclosed and misplaced starts, both text
// forms, and double-byte characters of the system code page.
#include "platform/rtl/code_pages.h"
#include "report/text/bracketed_text.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char *text;
  const char *open;
  const char *close;
  int start;
  const char *result;
  int newStart;
  int end;
};

const Case kCases[] = {
    {"a [b [c] d] e", "[", "]", 2, "b [c] d", 2, 10},
    {"[x ']' y]", "[", "]", 0, "x ']' y", 0, 8},
    {"[x \"]\" y] z", "[", "]", 0, "x \"]\" y", 0, 8},
    {"[a 'it\"s' b]", "[", "]", 0, "a 'it\"s' b", 0, 11},  // a double quote inside single quotes is text
    {"[a \"it's\" b]", "[", "]", 0, "a \"it's\" b", 0, 11}, // and the other way round
    {"[[]]", "[", "]", 0, "[]", 0, 3},
    {"x[]", "[", "]", 1, "", 1, 2},
    {"abc", "[", "]", 1, "", 1, 1},          // not at an opening bracket
    {"[unclosed", "[", "]", 0, "unclosed", 0, 8}, // the rest of the text
    {"[a [b]", "[", "]", 0, "a [b]", 0, 5},
    {"[", "[", "]", 0, "", 0, 0},
    {"", "[", "]", 0, "", 0, 0},
    {"[a]", "[", "]", 5, "", 5, 5},          // beyond the end
    {"[a]", "[", "]", -1, "", -1, -1},
    {"<%a<%b%>%> c", "<%", "%>", 0, "a<%b%>", 0, 9},
    {"<%%>", "<%", "%>", 0, "", 0, 3},
    {"[a]", "", "]", 0, "", 0, 0},           // empty brackets find nothing
};

TEST(BracketedText, WideForm) {
  for (const Case &c : kCases) {
    int start = c.start, end = -99;
    QString result = GetBracketedText(QString(c.text), QString(c.open), QString(c.close), start, end);
    EXPECT_EQ(result, QString(c.result)) << c.text;
    EXPECT_EQ(start, c.newStart) << c.text;
    EXPECT_EQ(end, c.end) << c.text;
  }
}

TEST(BracketedText, EightBitForm) {
  for (const Case &c : kCases) {
    int start = c.start, end = -99;
    AnsiString result = GetBracketedText(AnsiString(c.text), AnsiString(c.open), AnsiString(c.close), start, end);
    EXPECT_EQ(result, c.result) << c.text;
    EXPECT_EQ(start, c.newStart) << c.text;
    EXPECT_EQ(end, c.end) << c.text;
  }
}

// In code page 932 the bytes 81 5B are one character whose second byte looks
// like "[".
TEST(BracketedText, DoubleByteCharactersAreSteppedOverWhole) {
  const int saved = SystemCodePage();
  const AnsiString text = "[\x81\x5B] tail";
  int start = 0, end = 0;

  SetSystemCodePage(932);
  AnsiString result = GetBracketedText(text, "[", "]", start, end);
  EXPECT_EQ(result, "\x81\x5B");
  EXPECT_EQ(end, 3);

  start = 0;
  AnsiString cut = "[\x81"; // a lead byte at the very end is never read past
  EXPECT_EQ(GetBracketedText(cut, "[", "]", start, end), "\x81");
  EXPECT_EQ(end, 1);

  SetSystemCodePage(1252); // single-byte: 5B is a second, unclosed bracket
  start = 0;
  result = GetBracketedText(text, "[", "]", start, end);
  EXPECT_EQ(result, "\x81\x5B] tail");
  EXPECT_EQ(end, int(text.size()) - 1);
  SetSystemCodePage(saved);
}

} // namespace
