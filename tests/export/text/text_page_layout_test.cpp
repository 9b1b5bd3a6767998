// One page of text objects on the character grid: frames and their junctions,
// text placement, leading columns and scaling.
#include "export/text/text_page_layout.h"

#include <gtest/gtest.h>

namespace {

// Cells are 7 x 8 pixels: a box at column x, row y, w columns wide and h rows high.
TqlxTextObject Box(int x, int y, int w, int h, const char *text, TqlxFrameTypes frame = {ftLeft, ftRight, ftTop,
                                                                                       ftBottom}) {
  TqlxTextObject object;
  object.Left = x * 7.0;
  object.Top = y * 8.0;
  object.Width = w * 7.0;
  object.Height = h * 8.0;
  object.Text = text;
  object.Frame = frame;
  return object;
}

AnsiString Rows(std::initializer_list<AnsiString> rows) {
  AnsiString text;
  for (const AnsiString &row : rows)
    text += row + "\r\n";
  return text;
}

AnsiString Repeat(char c, int count) { return AnsiString(std::size_t(count), c); }

TEST(TextPageLayout, FourTouchingFramesShareLinesJunctionsAndACross) {
  TqlxTextLayoutOptions options;
  options.Borders = true;
  options.FrameSet = GraphicTextFrameSet;
  const TqlxTextPage page =
      LayoutTextPage({Box(10, 3, 10, 3, "D"), Box(0, 0, 10, 3, "A"), Box(10, 0, 10, 3, "B"), Box(0, 3, 10, 3, "C")},
                     140, 48, options);
  const AnsiString h = Repeat('\xC4', 9), blank = Repeat(' ', 9);
  EXPECT_EQ(page.Text, Rows({"\xDA" + h + "\xC2" + h + "\xBF",
                             "\xB3" "A" + Repeat(' ', 8) + "\xB3" "B" + Repeat(' ', 8) + "\xB3",
                             "\xB3" + blank + "\xB3" + blank + "\xB3",
                             "\xC3" + h + "\xC5" + h + "\xB4",
                             "\xB3" "C" + Repeat(' ', 8) + "\xB3" "D" + Repeat(' ', 8) + "\xB3",
                             "\xB3" + blank + "\xB3" + blank + "\xB3",
                             "\xC0" + h + "\xC1" + h + "\xD9"}));
  EXPECT_EQ(page.LongestLine, 21);
  EXPECT_EQ(page.LineCount, 7);

  options.FrameSet = SimpleTextFrameSet;
  const TqlxTextPage simple = LayoutTextPage({Box(0, 0, 4, 2, ""), Box(4, 0, 4, 2, "")}, 56, 16, options);
  EXPECT_EQ(simple.Text, Rows({"+---+---+", "|   |   |", "+---+---+"}));
}

TEST(TextPageLayout, AFrameBesideAnotherMovesOntoItsSide) {
  TqlxTextLayoutOptions options;
  options.Borders = true;
  // The second box starts one column right of the first one's right side.
  const TqlxTextPage page = LayoutTextPage({Box(0, 0, 4, 2, ""), Box(5, 0, 4, 2, "")}, 70, 16, options);
  EXPECT_EQ(page.Text, Rows({"+---+----+", "|   |    |", "+---+----+"}));
}

TEST(TextPageLayout, AFrameEndingWhereTheNextBeginsSharesItsSideWhateverTheRounding) {
  // The left box ends at 4.8 columns, where the right one begins; the right
  // one stands a tenth of a pixel higher, so it is drawn first.
  TqlxTextObject left = Box(0, 1, 0, 2, ""), right = Box(0, 1, 4, 2, "");
  left.Left = 0.4 * 7;
  left.Width = 4.4 * 7;
  right.Left = 4.8 * 7;
  right.Top -= 0.1;
  right.Height += 0.1;
  TqlxTextLayoutOptions options;
  options.Borders = true;
  EXPECT_EQ(LayoutTextPage({left, right}, 70, 32, options).Text,
            Rows({"+----+---+", "|    |   |", "+----+---+"}));
}

TEST(TextPageLayout, FramedRowsOneUnderAnotherShareTheLineBetweenThem) {
  // Rows of 20 pixels (two and a half grid rows) below a page margin and a
  // header of 77.8 pixels: each row starts where the one above ends, so no
  // line between them may be doubled, whatever the rounding of each row.
  std::vector<TqlxTextObject> rows;
  for (const char *text : {"a", "b", "c", "d"}) {
    TqlxTextObject row = Box(0, 0, 6, 1, text);
    row.Top = 77.8 + 20.0 * double(rows.size());
    row.Height = 20;
    rows.push_back(row);
  }
  TqlxTextLayoutOptions options;
  options.Borders = true;
  EXPECT_EQ(LayoutTextPage(rows, 42, 160, options).Text,
            Rows({"+-----+", "|a    |", "+-----+", "|b    |", "|     |", "+-----+", "|c    |", "+-----+", "|d    |",
                  "|     |", "+-----+"}));
}

TEST(TextPageLayout, ACustomSetShorterThanElevenTakesTheSimpleCharactersBeyondItsEnd) {
  TqlxTextLayoutOptions options;
  options.Borders = true;
  options.FrameSet = "!=";
  const TqlxTextPage page = LayoutTextPage({Box(0, 0, 3, 2, "")}, 21, 16, options);
  EXPECT_EQ(page.Text, Rows({"+==+", "!  !", "+==+"}));
}

TEST(TextPageLayout, TextIsAlignedInsideItsBox) {
  struct Case {
    TqlxHAlign hAlign;
    TqlxVAlign vAlign;
    AnsiString text;
  };
  const Case cases[] = {
      {haLeft, vaTop, Rows({" ab", "", ""})},
      {haRight, vaBottom, Rows({"", "", "     ab"})},
      {haCenter, vaCenter, Rows({"", "   ab", ""})},
  };
  TqlxTextLayoutOptions options;
  options.EmptyLines = true;
  options.LeadSpaces = true;
  for (const Case &c : cases) {
    TqlxTextObject object = Box(0, 0, 7, 4, "ab", {});
    object.HAlign = c.hAlign;
    object.VAlign = c.vAlign;
    // Text starts one column in and one row down; the grid has two more rows.
    const TqlxTextPage page = LayoutTextPage({object}, 49, 32, options);
    EXPECT_EQ(page.Text, "\r\n" + c.text + "\r\n\r\n") << c.hAlign << "/" << c.vAlign;
  }
}

TEST(TextPageLayout, LeadingColumnsEmptyLinesAndNoBreakSpaces) {
  const std::vector<TqlxTextObject> objects = {Box(5, 0, 8, 2, "a\xA0" "b", {}), Box(7, 2, 8, 2, "c", {})};
  TqlxTextLayoutOptions options;
  EXPECT_EQ(LayoutTextPage(objects, 105, 32, options).Text, Rows({"a b", "  c"}));
  options.LeadSpaces = true;
  options.EmptyLines = true;
  options.OEMCodepage = true; // the no-break space stays (as the OEM page's byte)
  const TqlxTextPage page = LayoutTextPage(objects, 105, 32, options);
  EXPECT_EQ(page.Text, Rows({"", "      a\xFF" "b", "", "        c", "", ""}));
}

// A tab takes its one column as a blank, as the preview draws it: the object
// beside it stays in its columns, and a tab is still a place to wrap.
TEST(TextPageLayout, ATabIsABlankOfItsOwnColumn) {
  struct Case {
    const char *text;
    AnsiString rows;
  };
  const Case cases[] = {
      {"Name:\tAnna", Rows({"Name: Anna          |", "                    |"})},
      {"\tx\r\nab\tc", Rows({" x                  |", "ab c                |"})},
      {"ab\tcdefghijklmnopqrstu", Rows({"ab                  |", "cdefghijklmnopqrstu |"})},
  };
  TqlxTextLayoutOptions options;
  for (const Case &c : cases) {
    const TqlxTextPage page =
        LayoutTextPage({Box(0, 0, 21, 3, c.text, {}), Box(20, 0, 2, 3, "|\r\n|", {})}, 161, 24, options);
    EXPECT_EQ(page.Text, c.rows) << c.text;
  }
}

TEST(TextPageLayout, AnObjectOneRowHighShowsItsFirstLine) {
  // Rows of 10 pixels, a row and a quarter of the grid each; a text of two
  // lines in such a row shows its first.
  TqlxTextObject rows[3] = {Box(0, 0, 8, 1, "1", {}), Box(0, 0, 8, 1, "2", {}), Box(0, 0, 8, 1, "3\r\nhidden", {})};
  for (int i = 0; i < 3; ++i) {
    rows[i].Top = 10.0 * i;
    rows[i].Height = 10;
  }
  TqlxTextLayoutOptions options;
  EXPECT_EQ(LayoutTextPage({rows[0], rows[1], rows[2]}, 56, 30, options).Text, Rows({"1", "2", "3"}));
}

// Bottom or centre aligned text of more lines than its object holds shows
// what fits from the object's top row down, never over the object above
// (whose text here stands where those lines would go).
TEST(TextPageLayout, LinesBeyondAnObjectsTopAreNotWrittenOverTheObjectAbove) {
  struct Case {
    TqlxVAlign vAlign;
    AnsiString rows;
  };
  const Case cases[] = {
      {vaBottom, Rows({"above", "d", "e"})},
      {vaCenter, Rows({"above", "b", "c", "d"})},
  };
  TqlxTextLayoutOptions options;
  for (const Case &c : cases) {
    TqlxTextObject below = Box(0, 2, 16, 2, "a\r\nb\r\nc\r\nd\r\ne", {});
    below.VAlign = c.vAlign;
    EXPECT_EQ(LayoutTextPage({Box(0, 0, 16, 2, "above", {}), below}, 112, 40, options).Text, c.rows) << c.vAlign;
  }
}

// Framed rows too low to hold a line between their frames: each row's text
// lies on a frame row, and the frame of the row below leaves it standing
// (a "+" of the text included, which is no junction).
TEST(TextPageLayout, TextOnAFrameRowStaysUnderTheFrameOfTheRowBelow) {
  TqlxTextObject rows[3] = {Box(0, 0, 8, 1, "Row 0"), Box(0, 0, 8, 1, "1+1"), Box(0, 0, 8, 1, "Row 2")};
  for (int i = 0; i < 3; ++i) {
    rows[i].Top = 10.0 * i;
    rows[i].Height = 10;
  }
  TqlxTextLayoutOptions options;
  options.Borders = true;
  EXPECT_EQ(LayoutTextPage({rows[0], rows[1], rows[2]}, 56, 30, options).Text,
            Rows({"---------", "|Row 0--+", "|1+1----+", "|Row 2  |", "+-------+"}));
}

// Objects overlapping on a row: the blanks that align the later one's text
// leave the earlier one's text standing; its own characters still cover it.
TEST(TextPageLayout, TheBlanksAligningATextLeaveTheTextUnderThem) {
  struct Case {
    TqlxHAlign align;
    const char *value;
    AnsiString rows;
  };
  const Case cases[] = {
      {haRight, "12.50", Rows({"Total amount due:     12.50"})},
      {haCenter, "x", Rows({"Total amount due: x"})},
      {haLeft, "Anna", Rows({"Total amoAnnadue:"})},
  };
  TqlxTextLayoutOptions options;
  for (const Case &c : cases) {
    TqlxTextObject value = Box(9, 0, 19, 2, c.value, {});
    value.HAlign = c.align;
    EXPECT_EQ(LayoutTextPage({Box(0, 0, 20, 2, "Total amount due:", {}), value}, 196, 16, options).Text, c.rows)
        << c.value;
  }
}

// A text cut to its object's height ends in a line break, whose empty line
// falls on the bottom frame row: the frame stays whole.
TEST(TextPageLayout, ATextCutToItsHeightLeavesTheBottomFrame) {
  struct Case {
    TqlxHAlign align;
    const char *text;
    AnsiString rows;
  };
  const Case cases[] = {
      {haLeft, "1234567890", Rows({"+----+", "|1234|", "|5678|", "+----+"})},
      {haCenter, "ab cd ef gh", Rows({"+----+", "| ab |", "| cd |", "+----+"})},
      {haRight, "ab\r\ncd\r\nef", Rows({"+----+", "|  ab|", "|  cd|", "+----+"})},
  };
  TqlxTextLayoutOptions options;
  options.Borders = true;
  for (const Case &c : cases) {
    TqlxTextObject box = Box(0, 0, 5, 3, c.text);
    box.HAlign = c.align;
    EXPECT_EQ(LayoutTextPage({box}, 35, 24, options).Text, c.rows) << c.text;
  }
}

TEST(TextPageLayout, ObjectsAtOnePlaceAreDrawnShorterTextFirst) {
  TqlxTextLayoutOptions options;
  const TqlxTextPage page =
      LayoutTextPage({Box(0, 0, 8, 2, "longer", {}), Box(0, 0, 8, 2, "xy", {})}, 56, 16, options);
  EXPECT_EQ(page.Text, Rows({"longer"}));
}

TEST(TextPageLayout, ScalingStretchesTheGridAndIsKeptInItsRange) {
  TqlxTextLayoutOptions options;
  options.ScaleWidth = 2;
  const TqlxTextPage page = LayoutTextPage({Box(0, 0, 4, 2, "a", {}), Box(4, 0, 4, 2, "b", {})}, 56, 16, options);
  EXPECT_EQ(page.Text, Rows({"a       b"}));
  EXPECT_DOUBLE_EQ(ClampTextScale(0), 0.1);
  EXPECT_DOUBLE_EQ(ClampTextScale(-2), 0.1);
  EXPECT_DOUBLE_EQ(ClampTextScale(1.5), 1.5);
  EXPECT_DOUBLE_EQ(ClampTextScale(1e9), 5);
}

} // namespace
