// Wrapping of the text renderer against fixed advances: word wrap, breaks in
// words, hyphenation, paragraph gap, character spacing, nowrap runs, rotation
// and the paragraph flags of the wrapped lines.
#include "report/text/text_layout_support.h"

#include <gtest/gtest.h>

namespace {

struct TWrapRow {
  const char *name;
  QString text;
  TLayoutCase settings;
  QStringList lines;
  std::vector<int> flags;
};

TLayoutCase With(void (*change)(TLayoutCase &)) {
  TLayoutCase c;
  change(c);
  return c;
}

// Ten characters fill the 80-pixel default width exactly (500 of 500 measuring pixels).
const std::vector<TWrapRow> &WrapRows() {
  static const std::vector<TWrapRow> rows = {
      {"fits exactly", "abcdefghij", {}, {"abcdefghij"}, {3}},
      {"break at the last blank", "aaa bbb ccc", {}, {"aaa bbb", "ccc"}, {1, 2}},
      {"word longer than the line", "abcdefghijklmno", {}, {"abcdefghij", "klmno"}, {1, 2}},
      {"overflow on a second blank keeps the first", "aaaaaaaaa  bbb", {}, {"aaaaaaaaa ", "bbb"}, {1, 2}},
      {"three lines", "aaaa bbbb cccc dddd eeee", {}, {"aaaa bbbb", "cccc dddd", "eeee"}, {1, 0, 2}},
      {"empty line inside", "ab\n\ncd", {}, {"ab", " ", "cd"}, {3, 3, 3}},
      {"word wrap off", "aaa bbb ccc ddd eee", With([](TLayoutCase &c) { c.wordWrap = false; }),
       {"aaa bbb ccc ddd eee"}, {3}},
      {"character wider than the line", "abc", With([](TLayoutCase &c) { c.layoutRect = Rect(0, 0, 4, 100); }),
       {"a", "b", "c"}, {1, 0, 2}},
      {"paragraph gap narrows the first line", "aaaa bbbb cccc",
       With([](TLayoutCase &c) { c.paragraphGap = 16; }), {"aaaa", "bbbb cccc"}, {1, 2}},
      // 2 pixels are 12.5 measuring pixels, rounded to 12: 62 a character, 8 to a line.
      {"character spacing", "abcdefghijkl", With([](TLayoutCase &c) { c.charSpacing = 2; }),
       {"abcdefgh", "ijkl"}, {1, 2}},
      {"blank inside nowrap is no break", "aaa <nowrap>bbb ccc</nowrap>",
       With([](TLayoutCase &c) { c.tags = true; }), {"aaa", "bbb ccc"}, {1, 2}},
      // Rotated by 90 degrees the lines run along the rectangle's 40-pixel height.
      {"rotation wraps along the height", "abcdefg",
       With([](TLayoutCase &c) {
         c.rotation = 90;
         c.layoutRect = Rect(0, 0, 80, 40);
       }),
       {"abcde", "fg"}, {1, 2}},
      {"negative rotation wraps like its positive equal", "abcdefg",
       With([](TLayoutCase &c) {
         c.rotation = -90;
         c.layoutRect = Rect(0, 0, 80, 40);
       }),
       {"abcde", "fg"}, {1, 2}},
      {"one character lines are never measured", "a\nb", With([](TLayoutCase &c) { c.layoutRect = Rect(0, 0, 1, 9); }),
       {"a", "b"}, {3, 3}},
      // A character of two units is never cut in two: neither when it alone is
      // wider than the line nor when the spacing after its first unit overflows.
      {"surrogate pair wider than the line", QString::fromUtf8("𝐀𝐁"),
       With([](TLayoutCase &c) { c.layoutRect = Rect(0, 0, 4, 100); }),
       {QString::fromUtf8("𝐀"), QString::fromUtf8("𝐁")}, {1, 2}},
      {"combining mark wider than the line", QString::fromUtf8("e\u0301e\u0301"),
       With([](TLayoutCase &c) { c.layoutRect = Rect(0, 0, 4, 100); }),
       {QString::fromUtf8("e\u0301"), QString::fromUtf8("e\u0301")}, {1, 2}},
      // 62 an "a", seven make 434; the pair's first unit reaches 496 and its second 508.
      {"word broken before a surrogate pair", QString::fromUtf8("aaaaaaa𝐀"),
       With([](TLayoutCase &c) { c.charSpacing = 2; }), {"aaaaaaa", QString::fromUtf8("𝐀")}, {1, 2}},
  };
  return rows;
}

TEST(TextWrapTest, LinesAndParagraphFlags) {
  for (const TWrapRow &row : WrapRows()) {
    SCOPED_TRACE(row.name);
    TLayoutFixture f;
    f.Layout(row.text, row.settings);
    EXPECT_EQ(f.Lines(), row.lines);
    EXPECT_EQ(f.Flags(), row.flags);
    // One tag line per wrapped line, at least one record per character.
    ASSERT_EQ(f.renderer->Tags().Count(), f.renderer->Lines().Count());
    for (int i = 0; i < f.renderer->Lines().Count(); ++i)
      EXPECT_GE(f.renderer->Tags()[i].Count(), int(f.renderer->Lines().Get(i).size()));
  }
}

// A single line needing no wrapping is given without a layout, as the layout
// would give it; every other text is left to the layout.
TEST(TextWrapTest, AnUnwrappedLineIsTheLineTheLayoutMakes) {
  struct TUnwrappedRow {
    const char *name;
    QString text;
    TLayoutCase settings;
    bool continues;
    bool given;
  };
  std::vector<TUnwrappedRow> rows = {
      {"fits", "abcdefghi", {}, false, true},
      {"tags off, a tag shown as it is", "<b>ab</b>", {}, false, true},
      {"tags on, no tag", "abc", With([](TLayoutCase &c) { c.tags = true; }), false, true},
      {"tags on, a tag", "<b>ab</b>", With([](TLayoutCase &c) { c.tags = true; }), false, false},
      {"empty line", "", {}, false, false},
      {"paragraph gap of a continued paragraph", "aaaa bbb",
       With([](TLayoutCase &c) { c.paragraphGap = 16; }), true, true},
      {"character spacing that still fits", "abcdefgh", With([](TLayoutCase &c) { c.charSpacing = 2; }), false,
       true},
      {"character spacing that makes it wrap", "abcdefghi", With([](TLayoutCase &c) { c.charSpacing = 2; }),
       false, false},
      {"sideways, along the height", "abcd",
       With([](TLayoutCase &c) {
         c.rotation = 270;
         c.layoutRect = Rect(0, 0, 10, 40);
       }),
       false, true},
  };
  // Every wrapping case: those that stay one line only where nothing is measured.
  for (const TWrapRow &row : WrapRows())
    rows.push_back({row.name, row.text, row.settings, false,
                    row.lines.size() == 1 && (row.text.size() < 2 || !row.settings.wordWrap)});
  for (const TUnwrappedRow &row : rows) {
    SCOPED_TRACE(row.name);
    TLayoutFixture f;
    f.Layout("left from before");
    const QString before = f.renderer->WrappedText();
    TqlxWideStrings lines;
    for (const QString &line : row.text.split('\n'))
      lines.Add(line);
    f.renderer->SetLayoutOptions(row.settings.wordWrap, row.settings.tags, row.settings.rotation, true, false,
                                 row.settings.wordBreak, false);
    f.renderer->SetSpacing(row.settings.lineSpacing, row.settings.charSpacing, row.settings.paragraphGap);
    f.renderer->SetGeometry(row.settings.layoutRect, row.settings.layoutRect, 1, 1, 1);
    const std::optional<QString> line = f.renderer->UnwrappedLine(lines, row.continues);
    EXPECT_EQ(f.renderer->WrappedText(), before);
    EXPECT_EQ(line.has_value(), row.given);
    f.renderer->LayoutText(lines, row.continues);
    if (line) {
      EXPECT_EQ(*line + "\r\n", f.renderer->WrappedText());
    }
  }
}

TEST(TextWrapTest, AnUnwrappedLineIsMeasuredInTheFontsCodePage) {
  TLayoutFixture f;
  f.metrics->SetRatio(QChar(0x03A9), 0.1);
  f.font.SetCharset(204);
  f.Layout("x");
  TqlxWideStrings lines;
  lines.Add(QString(10, QChar(0x03A9)));
  // Shown as "?" in the Cyrillic code page: ten of them fill the line exactly.
  EXPECT_FALSE(f.renderer->UnwrappedLine(lines, false));
  f.renderer->SetUseDefaultCharset(true);
  EXPECT_EQ(f.renderer->UnwrappedLine(lines, false), lines.Get(0));
}

const std::vector<TWrapRow> &HyphenationRows() {
  static const std::vector<TWrapRow> rows = {
      {"word after a blank", QString::fromUtf8("аааа молоко"), {}, {QString::fromUtf8("аааа моло-"), QString::fromUtf8("ко")},
       {1, 2}},
      {"doubled consonant", QString::fromUtf8("ааааа ванна"), {}, {QString::fromUtf8("ааааа ван-"), QString::fromUtf8("на")},
       {1, 2}},
      {"word longer than the line", QString::fromUtf8("молокомолоко"), {},
       {QString::fromUtf8("молокомо-"), QString::fromUtf8("локо")}, {1, 2}},
      {"no break early enough", QString::fromUtf8("ааааааа ванна"), {},
       {QString::fromUtf8("ааааааа"), QString::fromUtf8("ванна")}, {1, 2}},
      {"short words stay whole", QString::fromUtf8("ааааааа мол"), {},
       {QString::fromUtf8("ааааааа"), QString::fromUtf8("мол")}, {1, 2}},
      {"latin words stay whole", "aaaaa hello", {}, {"aaaaa", "hello"}, {1, 2}},
      // The stress mark belongs to the vowel before it: no break comes between them.
      {"stress mark stays on its vowel", QString::fromUtf8("аааа моло\u0301ко"), {},
       {QString::fromUtf8("аааа мо-"), QString::fromUtf8("ло\u0301ко")}, {1, 2}},
  };
  return rows;
}

TEST(TextWrapTest, HyphenationWithWordBreak) {
  for (const TWrapRow &row : HyphenationRows()) {
    SCOPED_TRACE(row.name);
    TLayoutFixture f;
    TLayoutCase settings = row.settings;
    settings.wordBreak = true;
    f.Layout(row.text, settings);
    EXPECT_EQ(f.Lines(), row.lines);
    EXPECT_EQ(f.Flags(), row.flags);
  }
}

TEST(TextWrapTest, HyphenRecordCopiesTheCharacterBeforeIt) {
  TLayoutFixture f;
  TLayoutCase c;
  c.wordBreak = true;
  c.tags = true;
  f.Layout(QString::fromUtf8("аааа <font color=red>молоко</font>"), c);
  ASSERT_EQ(f.Lines(), QStringList({QString::fromUtf8("аааа моло-"), QString::fromUtf8("ко")}));
  const TqlxHTMLTags &first = f.renderer->Tags()[0];
  ASSERT_EQ(first.Count(), 10);
  EXPECT_TRUE(first.HyphenAdded);
  EXPECT_EQ(first.Items[9].TextColor, clRed);
  EXPECT_EQ(first.Items[9].SourcePos, first.Items[8].SourcePos);
}

TEST(TextWrapTest, BlankRecordStaysWithTheLineItEnds) {
  TLayoutFixture f;
  f.Layout("aaa bbb ccc");
  // "aaa bbb" plus the dropped blank; the next line starts at the blank's place.
  EXPECT_EQ(f.renderer->Tags()[0].Count(), 8);
  EXPECT_EQ(f.renderer->Tags()[1].Items[0].SourcePos, 8);
  EXPECT_EQ(f.renderer->Tags()[1].Items[1].SourcePos, 10);
}

TEST(TextWrapTest, LinesOfAnyLengthAreLaidOut) {
  // Far beyond the 32,768 entries a fixed work array would hold.
  QString word = QString(9, 'x') + ' ';
  QString text = word.repeated(5000);
  TLayoutFixture f;
  f.Layout(text);
  ASSERT_EQ(f.renderer->Lines().Count(), 5000);
  // The last line keeps the text's trailing blank: nothing overflows there.
  EXPECT_EQ(f.renderer->Lines().Get(4999), word);
  TLayoutCase noWrap;
  noWrap.wordWrap = false;
  f.Layout(text.repeated(2), noWrap);
  EXPECT_EQ(f.renderer->Lines().Get(0).size(), 100000);
}

TEST(TextWrapTest, EachLineIsMeasuredOncePerStyle) {
  TLayoutFixture f;
  TLayoutCase c;
  c.tags = true;
  f.metrics->extentCalls = 0;
  f.Layout("aaaa bbbb cccc dddd eeee");
  EXPECT_EQ(f.metrics->extentCalls, 1);
  f.metrics->extentCalls = 0;
  f.Layout("aaaa <b>bbbb</b> <font color=red>cccc</font> <b>dd</b>dd eeee", c);
  EXPECT_EQ(f.metrics->extentCalls, 2);
}

TEST(TextWrapTest, BoldAndSubscriptCharactersTakeTheirOwnAdvances) {
  TLayoutFixture f;
  TLayoutCase c;
  c.tags = true;
  // Bold: 60 a character, so eight fill 480 and the ninth overflows 500.
  f.Layout("<b>aaaaaaaaa</b>", c);
  EXPECT_EQ(f.Lines(), QStringList({"aaaaaaaa", "a"}));
  // Subscripts: round(50 / 1.5) = 33 a character; fifteen fit in 500.
  f.Layout("<sub>aaaaaaaaaaaaaaaa</sub>", c);
  EXPECT_EQ(f.Lines(), QStringList({"aaaaaaaaaaaaaaa", "a"}));
}

TEST(TextWrapTest, NonDefaultCharsetMeasuresTheTextItsCodePageShows) {
  TLayoutFixture f;
  // Narrow capital omega; the Cyrillic code page lacks it, so it is measured as "?".
  f.metrics->SetRatio(QChar(0x03A9), 0.1);
  f.font.SetCharset(204);
  QString text = QString(10, QChar(0x03A9));
  f.Layout(text);
  EXPECT_EQ(f.renderer->Lines().Count(), 1);
  f.Layout(text + text);
  EXPECT_EQ(f.renderer->Lines().Count(), 2);
  f.renderer->SetUseDefaultCharset(true);
  f.Layout(text + text);
  EXPECT_EQ(f.renderer->Lines().Count(), 1);
}

} // namespace
