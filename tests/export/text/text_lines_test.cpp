// Wrapping text into the columns of a character grid and aligning its lines.
#include "export/text/text_lines.h"

#include <gtest/gtest.h>

namespace {

TEST(TextLines, WrapLooksAheadForABreakAndKeepsOwnLineEnds) {
  struct Case {
    const char *text;
    int width, maxCuts;
    const char *wrapped;
  };
  const Case cases[] = {
      {"short", 10, 5, "short"},
      {"hello world", 5, 5, "hello\r\nworld"},         // the blank after five characters is dropped
      {"ab-cdef", 5, 5, "ab-\r\ncdef"},               // cut after the last hyphen within the width
      {"Amount -5.00", 7, 5, "Amount\r\n-5.00"},     // a hyphen just after the width stays: a minus
      {"2024-117", 4, 5, "2024\r\n-117"},
      {"abcdefgh", 3, 5, "abc\r\ndef\r\ngh"},          // no break: hard cuts
      {"ab\r\ncdefgh", 4, 5, "ab\r\ncdef\r\ngh"},      // the line's own CR LF ends it
      {"abcd\r\nef", 4, 5, "abcd\r\nef"},              // a CR LF just after the width belongs to the line
      {"one two three four", 5, 2, "one\r\ntwo\r\n"}, // the rest after two cuts is dropped
      {"right aligned", 9, 5, "right\r\naligned"},   // the blank at a cut goes: aligned lines keep their edge
      {"a\tb c", 4, 5, "a\tb\r\nc"},
      {"a\r\nb\r\nc", 9, 1, "a\r\nb\r\nc"},            // a rest that fits stays whole
      {"anything", 0, 5, ""},
      {"anything", -3, 5, ""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(WrapTextLines(c.text, c.width, c.maxCuts), c.wrapped) << c.text << " / " << c.width;
}

TEST(TextLines, AlignPadsToTheWidthAndLeavesLongerLines) {
  EXPECT_EQ(AlignTextLine("ab", 5, haLeft), "ab   ");
  EXPECT_EQ(AlignTextLine("ab", 5, haBlock), "ab   ");
  EXPECT_EQ(AlignTextLine("ab", 5, haRight), "   ab");
  EXPECT_EQ(AlignTextLine("ab", 6, haCenter), "  ab  ");
  EXPECT_EQ(AlignTextLine("abc", 6, haCenter), "  abc "); // 6/2 - 3/2 blanks in front
  EXPECT_EQ(AlignTextLine("abcdef", 4, haRight), "abcdef");
}

} // namespace
