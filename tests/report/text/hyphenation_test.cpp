// Russian hyphenation by letter classes, and the even spreading of surplus
// pixels that drawing relies on.
#include "report/text/hyphenation.h"
#include "report/text/spread_units.h"

#include <gtest/gtest.h>

namespace {

TEST(HyphenationTest, BreakPositionsOfWords) {
  struct Row {
    const char *word;
    std::vector<int> breaks;
  } rows[] = {
      {"МОЛОКО", {2, 4}},      // МО-ЛО-КО
      {"ВАННА", {3}},          // ВАН-НА: a doubled consonant is split
      {"МОЛ", {}},             // three letters or fewer
      {"HELLO", {}},           // no Russian vowels
      {"ПОДЪЕЗД", {2}},        // a sign stays with the consonant before it
      {"ВОЙНА", {3}},          // short i stays with its vowel
      {"КНИГА", {3}},          // КНИ-ГА
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.word);
    EXPECT_EQ(HyphenateWord(QString::fromUtf8(row.word)), row.breaks);
  }
}

TEST(HyphenationTest, PartBeforeTheOverflow) {
  QString text = QString::fromUtf8("аааа молоко, дальше");
  // The word runs from 5 to the comma; it is upper-cased before classing.
  EXPECT_EQ(HyphenatePart(text, 5, 10), 4);
  EXPECT_EQ(HyphenatePart(text, 5, 9), 2);
  EXPECT_EQ(HyphenatePart(text, 5, 7), 0);
  EXPECT_EQ(HyphenatePart(text, 5, 5), 0);
  EXPECT_EQ(HyphenatePart(text, 30, 40), 0);

  // Inside a word far longer than a line the break still falls just before the overflow.
  const QString word = QString::fromUtf8("молоко").repeated(20000);
  EXPECT_EQ(HyphenatePart(word, 0, 1000), 998);
  EXPECT_EQ(HyphenatePart(word, 500, 1001), 500);
  EXPECT_EQ(HyphenatePart(word, 0, int(word.size()) - 1), int(word.size()) - 2);
  // Only the letters near the overflow are read: a vowel far behind a run of
  // consonants does not make the run breakable.
  const QString consonants = QString::fromUtf8("мо") + QString(100, QChar(0x0431)) + QString::fromUtf8("а");
  EXPECT_EQ(HyphenatePart(consonants, 0, 50), 0);
}

TEST(SpreadUnitsTest, SpreadsEvenly) {
  struct Row {
    int size;
    int count;
    std::vector<int> expected;
  } rows[] = {
      {7, 6, {1, 1, 1, 1, 0, 1, 1}},
      {3, 2, {1, 1, 0}},
      {4, 1, {0, 1, 0, 0}},
      {1, 1, {1}},
      {5, 5, {1, 1, 1, 1, 1}},
      {3, 7, {3, 2, 2}}, // more units than elements: each gets its share first
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.count);
    std::vector<int> values(std::size_t(row.size), 0);
    SpreadUnits(values, 0, row.size - 1, 1, row.count);
    EXPECT_EQ(values, row.expected);
  }
}

TEST(SpreadUnitsTest, NothingForNoUnitsOrAnEmptyRange) {
  std::vector<int> values{5, 5};
  SpreadUnits(values, 0, 1, 1, 0);
  SpreadUnits(values, 1, 0, 1, 3);
  SpreadUnits(values, 0, -1, -1, 1);
  SpreadUnits(values, 0, 5, 1, 1);
  EXPECT_EQ(values, (std::vector<int>{5, 5}));
  std::vector<int> none;
  SpreadUnits(none, 0, -1, 1, 1);
  DistributeSurplus(none, 0, -1, -4);
  EXPECT_TRUE(none.empty());
}

TEST(SpreadUnitsTest, DistributeSurplusOfEitherSign) {
  std::vector<int> values(4, 10);
  DistributeSurplus(values, 0, 3, -9);
  EXPECT_EQ(values, (std::vector<int>{8, 7, 8, 8}));
  DistributeSurplus(values, 1, 2, 3);
  EXPECT_EQ(values, (std::vector<int>{8, 9, 9, 8}));
}

} // namespace
