// The renderer's size queries and the cut-off of overflowing lines, against
// fixed advances: a 12-point font is 16 report pixels high, 8 wide a character.
#include "report/text/text_layout_support.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

TEST(TextMetricsTest, HeightsFollowTheFontAndLineSpacing) {
  TLayoutFixture f;
  TLayoutCase c;
  c.lineSpacing = 2;
  f.Layout("aaa bbb ccc ddd eee", c);
  EXPECT_DOUBLE_EQ(f.renderer->FontHeight(), 16);
  EXPECT_DOUBLE_EQ(f.renderer->LineHeight(), 18);
  EXPECT_DOUBLE_EQ(f.renderer->TextHeight(), 3 * 18);
  c.lineSpacing = -2;
  f.Layout("aaa bbb ccc ddd eee", c);
  EXPECT_DOUBLE_EQ(f.renderer->TextHeight(), 3 * 14 + 2);
}

TEST(TextMetricsTest, WidthOfTheWidestLine) {
  struct Row {
    const char *name;
    QString text;
    TLayoutCase settings;
    double width;
  };
  TLayoutCase tags;
  tags.tags = true;
  TLayoutCase gap;
  gap.paragraphGap = 4;
  TLayoutCase spacing;
  spacing.charSpacing = 1;
  const Row rows[] = {
      {"plain", "aaa bbb ccc", {}, 56},
      {"bold run measured in its style", "<b>ab</b>cd", tags, 220 / 6.25},
      {"subscripts at the base size", "<sub>ab</sub>cd", tags, 32},
      {"indent of a first line", "aaa bbb ccc", gap, 60},
      {"character spacing", "abcd", spacing, 36},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    TLayoutFixture f;
    f.Layout(row.text, row.settings);
    EXPECT_DOUBLE_EQ(f.renderer->TextWidth(), row.width);
  }
}

TEST(TextMetricsTest, EmptyTextHasNoSize) {
  TLayoutFixture f;
  f.Layout(QString());
  EXPECT_EQ(f.renderer->Lines().Count(), 0);
  EXPECT_EQ(f.renderer->TextWidth(), 0);
  EXPECT_EQ(f.renderer->TextHeight(), 0);
  bool continues = true;
  EXPECT_EQ(f.renderer->CutOffOverflow(continues), QString());
  EXPECT_FALSE(continues);
}

TEST(TextMetricsTest, RemainingHeight) {
  struct Row {
    int bottom;
    double lineSpacing;
    double remaining;
  } rows[] = {
      {52, 2, 17},      // 53 pixels: two lines of 18, 17 left
      {53, 2, 0.0001},  // 54 pixels: exactly three lines
      {16, 2, 0},       // 17 pixels: not one line
      {-5, 2, 0},       // upside-down rectangle
      {10, -16, 0.12},   // line height 0, kept to one measuring pixel (0.16): 68 lines, 0.12 left
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.bottom);
    TLayoutFixture f;
    TLayoutCase c;
    c.lineSpacing = row.lineSpacing;
    c.layoutRect = Rect(0, 0, 80, row.bottom);
    f.Layout("aaa", c);
    EXPECT_NEAR(f.renderer->RemainingHeight(), row.remaining, 1e-9);
  }
}

struct TCutRow {
  const char *name;
  QString text;
  TLayoutCase settings;
  QString rest;
  bool continues;
  QString fitting;
  QStringList keptLines;
};

TLayoutCase Cut(int bottom, bool tags = false, bool wordBreak = false) {
  TLayoutCase c;
  c.layoutRect = Rect(0, 0, 80, bottom);
  c.tags = tags;
  c.wordBreak = wordBreak;
  return c;
}

TEST(TextMetricsTest, CutOffOverflow) {
  const TCutRow rows[] = {
      {"inside a paragraph, at a blank", "aaa bbb ccc ddd", Cut(20), "ccc ddd\r\n", true, "aaa bbb", {"aaa bbb"}},
      {"at a paragraph end", "ab\ncd\nef", Cut(20), "cd\r\nef\r\n", false, "ab\r\n", {"ab"}},
      {"nothing fits", "ab\ncd", Cut(10), "ab\r\ncd\r\n", false, "", {}},
      {"everything fits", "ab\ncd", Cut(40), "", false, "ab\r\ncd\r\n", {"ab", "cd"}},
      {"inside a word without hyphen", "abcdefghijklmno", Cut(20), "klmno\r\n", true, "abcdefghij", {"abcdefghij"}},
      {"after a hyphenated part", QString::fromUtf8("аааа молоко"), Cut(20, false, true), QString::fromUtf8("ко\r\n"),
       true, QString::fromUtf8("аааа моло-"), {QString::fromUtf8("аааа моло-")}},
      {"a hyphen of the text itself is not doubled", "aaaaaa -- bbbb", Cut(20, false, true), "bbbb\r\n", true,
       "aaaaaa --", {"aaaaaa --"}},
      {"formatting reopened", "<font color=red><b><u>aaa bbb ccc</u></b></font>", Cut(20, true),
       "<font color=\"#FF0000\"><u><b>ccc</u></b></font>\r\n", true, "<font color=red><b><u>aaa bbb",
       {"aaa bbb"}},
      {"a style run starting the cut line keeps its first character", "aaaaaaa <b>bbb</b>", Cut(20, true),
       "<font color=\"#000000\"><b>bbb</b>\r\n", true, "aaaaaaa <b>", {"aaaaaaa"}},
      {"tags are reopened only with tags on", "<b>aaa bbb ccc</b>", Cut(20), "ccc</b>\r\n", true, "<b>aaa bbb",
       {"<b>aaa bbb"}},
      // Without them the rest would wrap otherwise (a subscript is narrower,
      // nowrap keeps blanks) and lose its look.
      {"strike-out and subscript reopened", "<strike><sub>aaaa bbbb cccc dddd eeee</sub></strike>", Cut(20, true),
       "<font color=\"#000000\"><strike><sub>dddd eeee</sub></strike>\r\n", true,
       "<strike><sub>aaaa bbbb cccc", {"aaaa bbbb cccc"}},
      {"nowrap reopened", "aaaa <nowrap>bbbb cccc</nowrap>", Cut(20, true),
       "<font color=\"#000000\"><nowrap>bbbb cccc</nowrap>\r\n", true, "aaaa <nowrap>", {"aaaa"}},
  };
  for (const TCutRow &row : rows) {
    SCOPED_TRACE(row.name);
    TLayoutFixture f;
    f.Layout(row.text, row.settings);
    bool continues = !row.continues;
    EXPECT_EQ(f.renderer->CutOffOverflow(continues), row.rest);
    EXPECT_EQ(continues, row.continues);
    EXPECT_EQ(f.renderer->FittingText(), row.fitting);
    EXPECT_EQ(f.Lines(), row.keptLines);
    EXPECT_EQ(f.renderer->Tags().Count(), f.renderer->Lines().Count());
  }
}

TEST(TextMetricsTest, CutPiecesJoinToTheWholeText) {
  // Cutting piece after piece, as a text split across pages is, loses nothing.
  QString text = "one two three four five six seven eight nine ten eleven twelve";
  TLayoutFixture f;
  QStringList words;
  QString pending = text;
  bool continues = false;
  for (int piece = 0; piece < 20 && !pending.isEmpty(); ++piece) {
    f.Layout(pending.endsWith("\r\n") ? pending.chopped(2) : pending, Cut(36));
    pending = f.renderer->CutOffOverflow(continues);
    words += f.renderer->FittingText().split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
  }
  EXPECT_TRUE(pending.isEmpty());
  EXPECT_EQ(words.join(' '), text);
}

TEST(TextMetricsTest, SplitPiecesEqualCutsOfTheRestLaidOutAgain) {
  // Taking piece after piece from one layout gives, piece for piece, what
  // laying out the rest again and cutting it off gives.
  const struct {
    const char *name;
    QString text;
    TLayoutCase settings;
  } rows[] = {
      {"paragraphs and an empty line", "aaa bbb ccc ddd\nee\n\nff gg hh ii jj kk", Cut(20)},
      {"two lines a piece", "aaa bbb ccc ddd\nee\n\nff gg hh ii jj kk", Cut(40)},
      {"inside a word", "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopq rr", Cut(20)},
      {"hyphenation", QString::fromUtf8("аааа молоко молоко молоко"), Cut(20, false, true)},
      {"hyphens of the text", "aaaaaa -- bbbb cccc --", Cut(20, false, true)},
      {"formatting", "<font color=red><b><u>aaa bbb ccc</u></b></font> ddd <i>eee fff ggg</i>\nhh", Cut(20, true)},
      {"superscript and nowrap", "<sup>aaaa bbbb cccc dddd eeee ffff</sup> gg <nowrap>hh ii jj</nowrap> kk",
       Cut(20, true)},
      {"not one line fits", "aaa bbb", Cut(10)},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    TLayoutFixture whole;
    whole.Layout(row.text, row.settings);
    TqlxSplitText split(*whole.renderer);
    TLayoutFixture f;
    QString pending = row.text;
    for (int piece = 0; piece < 10 && !pending.isEmpty(); ++piece) {
      f.Layout(pending, row.settings);
      const int fitting = f.renderer->FittingLineCount();
      bool continues = false;
      const QString rest = f.renderer->CutOffOverflow(continues);
      bool pieceContinues = !continues;
      EXPECT_EQ(split.Take(fitting, pieceContinues), f.renderer->FittingText()) << piece;
      EXPECT_EQ(pieceContinues, continues) << piece;
      EXPECT_EQ(split.Rest(), rest) << piece;
      if (fitting == 0)
        break;
      pending = rest.chopped(rest.isEmpty() ? 0 : 2).replace("\r\n", "\n");
    }
    EXPECT_EQ(split.Finished(), row.settings.layoutRect.Bottom > 10);
  }
}

TEST(TextMetricsTest, NonPositiveLineHeightDoesNotDivideByZero) {
  TLayoutFixture f;
  TLayoutCase c = Cut(40);
  c.lineSpacing = -16;
  f.Layout("aaa bbb ccc ddd eee", c);
  EXPECT_DOUBLE_EQ(f.renderer->LineHeight(), 0);
  bool continues = true;
  EXPECT_EQ(f.renderer->CutOffOverflow(continues), QString());
  EXPECT_EQ(f.renderer->Lines().Count(), 3);
  c.lineSpacing = -30;
  f.Layout("aaa bbb ccc ddd eee", c);
  EXPECT_GT(f.renderer->RemainingHeight(), 0);
}

TEST(TextMetricsTest, ParagraphEndsOfAContinuedText) {
  TLayoutFixture f;
  f.Layout("aaa bbb ccc");
  f.renderer->SetParagraphEnds(true, true);
  EXPECT_EQ(f.Flags(), (std::vector<int>{0, 0}));
  f.Layout("ab");
  f.renderer->SetParagraphEnds(false, true);
  EXPECT_EQ(f.Flags(), (std::vector<int>{1}));
}

TEST(TextMetricsTest, WrappedTextAndStripTags) {
  TLayoutFixture f;
  TLayoutCase c;
  c.tags = true;
  f.Layout("<b>aaa</b> bbb ccc", c);
  EXPECT_EQ(f.renderer->WrappedText(), "aaa bbb\r\nccc\r\n");
  EXPECT_EQ(f.renderer->StripTags("<i>x</i> <y>"), "x <y>");
}

} // namespace
