// The formatting tags of text objects: which forms are tags, the state each
// character records, colours, and text that only looks like a tag.
#include "report/text/html_tags.h"

#include <gtest/gtest.h>

namespace {

// Feeds single lines to TqlxHTMLTagsList and checks both the text left after tags are removed and
// the record kept for each remaining character. Reset sets the starting colour, size and style,
// ParseLine then walks the line and moves the list's position on, and StripTags removes tags
// without touching that state. Anything not recognised as a complete, valid tag stays in the text
// as ordinary characters.
struct TParsed {
  QString text;
  std::vector<TqlxHTMLTag> records;
};

// Uses a fresh list for each call, so no state carries over between lines. The records run
// parallel to the text, one for each character kept.
TParsed ParseTags(const QString &line, int size = 10) {
  TqlxHTMLTagsList list;
  list.Reset(clBlack, size, 0);
  TParsed result;
  result.text = list.ParseLine(line, &result.records);
  return result;
}

// Tag names match in either case. A colour must be a bare name or a quoted # value; mixing the
// forms, as in a quoted red or an unquoted #FF0000, leaves the opening tag in the text. A closing
// font tag is removed even when its opening tag was refused.
TEST(HtmlTagsTest, TagsAreRemovedAndTextStays) {
  struct Row {
    QString line;
    QString text;
  } rows[] = {
      {"a<b>b</b>c", "abc"},
      {"<B>x</B><I>y</I><U>z</U>", "xyz"},
      {"<strike>s</strike><nowrap>n</nowrap>", "sn"},
      {"<sub>1</sub><SUP>2</sup>", "12"},
      {"<font color=red>r</font>", "r"},
      {"<font color = \"#00FF00\">g</font>", "g"},
      {"<font color=\"red\">q</font>", "<font color=\"red\">q"},
      {"<font color=#FF0000>q", "<font color=#FF0000>q"},
      {"<font color=\"#GG0000\">q", "<font color=\"#GG0000\">q"},
      {"<font color=\"#\">q", "<font color=\"#\">q"},
      {"<font color=nocolour>q", "<font color=nocolour>q"},
      {"<font color>q", "<font color>q"},
      {"<xyz>a<c>b<", "<xyz>a<c>b<"},
      {"1 < 2 > 0", "1 < 2 > 0"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.line.toStdString());
    EXPECT_EQ(ParseTags(row.line).text, row.text);
  }
}

TEST(HtmlTagsTest, RecordsCarryTheStateAndRunStarts) {
  TParsed p = ParseTags("a<b>b</b>c<u>d");
  ASSERT_EQ(p.records.size(), 4u);
  std::vector<int> styles, positions;
  std::vector<bool> same;
  for (const TqlxHTMLTag &r : p.records) {
    styles.push_back(r.StyleBits);
    positions.push_back(r.SourcePos);
    same.push_back(r.SameAsPrevious);
  }
  EXPECT_EQ(styles, (std::vector<int>{0, tsBold, 0, tsUnderline}));
  // Positions count from 1 in the source line, tags included: a is at 1, the opening tag takes 2
  // to 4, so b is at 5, and the closing tag takes 6 to 9, so c is at 10.
  EXPECT_EQ(positions, (std::vector<int>{1, 5, 10, 14}));
  // The first record counts as unchanged because it still has the state set by Reset; each later
  // character here follows a tag that changed the style.
  EXPECT_EQ(same, (std::vector<bool>{true, false, false, false}));
}

TEST(HtmlTagsTest, SubAndSupReduceTheSize) {
  for (auto [size, reduced] : {std::pair{10, 7}, std::pair{9, 6}, std::pair{12, 8}}) {
    TParsed p = ParseTags("<sub>a</sub>b<sup>c</sup>", size);
    ASSERT_EQ(p.records.size(), 3u);
    EXPECT_EQ(p.records[0].PointSize, reduced);
    EXPECT_EQ(p.records[0].BaselineShift, 1);
    EXPECT_TRUE(p.records[0].Reduced);
    EXPECT_EQ(p.records[1].PointSize, size);
    EXPECT_FALSE(p.records[1].Reduced);
    // A superscript has a shift of 0, so Reduced is what marks it here, while a subscript has a
    // shift of 1.
    EXPECT_EQ(p.records[2].BaselineShift, 0);
    EXPECT_TRUE(p.records[2].Reduced);
  }
}

// Hex digits are written red, green, blue, but TColor keeps red in the lowest byte, so #123456
// becomes 0x563412. The last row shows a closing tag returning to the colour given to Reset.
TEST(HtmlTagsTest, ColourForms) {
  struct Row {
    QString line;
    TColor color;
  } rows[] = {
      {"<font color=red>x", clRed},
      {"<font color=\"#FF0000\">x", clRed},
      {"<font color=\"#123456\">x", TColor(0x563412)},
      {"<font color=MoneyGreen>x", clMoneyGreen},
      {"<font color=btnface>x", clBtnFace},
      {"<font color=ZozoBk>x", clZozoBk},
      {"<font color=red></font>x", clBlack},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.line.toStdString());
    TParsed p = ParseTags(row.line);
    ASSERT_EQ(p.text, "x");
    EXPECT_EQ(p.records[0].TextColor, row.color);
  }
}

// Styles are switched on or off, not counted: one closing tag ends bold even after two opening
// ones.
TEST(HtmlTagsTest, TagsDoNotNest) {
  TParsed p = ParseTags("<b><b>a</b>b");
  EXPECT_EQ(p.records[0].StyleBits, tsBold);
  EXPECT_EQ(p.records[1].StyleBits, 0);
}

TEST(HtmlTagsTest, NoWrapMarksItsCharacters) {
  TParsed p = ParseTags("a <nowrap>b c</nowrap> d");
  std::vector<bool> noWrap;
  for (const TqlxHTMLTag &r : p.records)
    noWrap.push_back(r.NoWrap);
  // The seven entries are a, blank, b, blank, c, blank, d. The blank between b and c is marked
  // too, which is what keeps the two together.
  EXPECT_EQ(noWrap, (std::vector<bool>{false, false, true, true, true, false, false}));
}

TEST(HtmlTagsTest, LineEmptyAfterTagsBecomesOneBlank) {
  TqlxHTMLTagsList list;
  list.Reset(clBlack, 10, 0);
  std::vector<TqlxHTMLTag> records;
  EXPECT_EQ(list.ParseLine("<b></b>", &records), " ");
  ASSERT_EQ(records.size(), 1u);
  // The line has 7 characters, so the substitute blank is placed just past them. Two more for the
  // line break give the next start, 1 + 7 + 2 = 10.
  EXPECT_EQ(records[0].SourcePos, 8);
  // The line and its line break are passed: the next line starts at 10.
  EXPECT_EQ(list.Position(), 10);
}

TEST(HtmlTagsTest, TagsOffKeepEverything) {
  TqlxHTMLTagsList list;
  list.SetTagsOn(false);
  list.Reset(clBlack, 10, 0);
  std::vector<TqlxHTMLTag> records;
  EXPECT_EQ(list.ParseLine("<b>a</b>", &records), "<b>a</b>");
  // With tags off each of the 8 source characters, brackets included, gets its own record.
  EXPECT_EQ(records.size(), 8u);
  EXPECT_EQ(list.StripTags("<b>a</b>"), "<b>a</b>");
}

TEST(HtmlTagsTest, StripTagsLeavesTheParserAlone) {
  TqlxHTMLTagsList list;
  list.Reset(clBlack, 10, 0);
  EXPECT_EQ(list.StripTags("<b>bold</b> <font color=\"#0000FF\">blue</font> <q>"), "bold blue <q>");
  // Still the starting position set by Reset; had stripping moved it, the SourcePos values of the
  // following lines would be shifted.
  EXPECT_EQ(list.Position(), 1);
  std::vector<TqlxHTMLTag> records;
  list.ParseLine("a", &records);
  EXPECT_EQ(records[0].StyleBits, 0);
}

// The value is passed with its quotes, and only the quoted # form is accepted here. A refused
// value leaves the colour argument alone, so it is still clBlue after the four failures.
TEST(HtmlTagsTest, ParseTagColor) {
  TColor color = clNone;
  EXPECT_TRUE(ParseTagColor("\"#0000FF\"", color));
  EXPECT_EQ(color, clBlue);
  EXPECT_FALSE(ParseTagColor("\"#123456789\"", color));
  EXPECT_FALSE(ParseTagColor("\"#12 4\"", color));
  EXPECT_FALSE(ParseTagColor("", color));
  EXPECT_FALSE(ParseTagColor("\"red\"", color));
  EXPECT_EQ(color, clBlue);
}

} // namespace
