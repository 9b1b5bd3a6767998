// The string helpers: case rules of 8-bit national characters, comparison orders,
// trimming, quoting, replacing and 1-based substring access.
#include "platform/rtl/code_pages.h"
#include "platform/rtl/string_utils.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// Decodes the bytes of a literal as code page 1252, so a national character can be written by its
// byte value whatever the source encoding: "\x9A" gives U+0161.
QString W(const char *cp1252) { return AnsiToWideCP(cp1252, 1252); }

TEST(StringUtils, CaseMappingOfNationalCharacters) {
  struct Case {
    QString text, ansiUpper, ansiLower, asciiUpper;
  };
  // Literals such as "\xDF" "e" are split because a hex escape would swallow the following e as
  // one more digit. The last row holds a letter beyond U+FFFF, stored as a surrogate pair, which
  // must change case as a whole.
  const Case cases[] = {
      {W("\x9A\xE9\xFF\x9Cx"), W("\x8A\xC9\x9F\x8CX"), W("\x9A\xE9\xFF\x9Cx"), W("\x9A\xE9\xFF\x9CX")},
      {W("Stra\xDF" "e"), W("STRA\xDF" "E"), W("stra\xDF" "e"), W("STRA\xDF" "E")},
      {QString::fromUtf8("\xD0\xB6\xF0\x90\x90\xA8"), QString::fromUtf8("\xD0\x96\xF0\x90\x90\x80"),
       QString::fromUtf8("\xD0\xB6\xF0\x90\x90\xA8"), QString::fromUtf8("\xD0\xB6\xF0\x90\x90\xA8")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(AnsiUpperCase(c.text), c.ansiUpper);
    // The input is the capital form, so no capital survives: "STRAßE" gives "straße", not the
    // original "Straße".
    EXPECT_EQ(AnsiLowerCase(c.ansiUpper), c.ansiLower);
    EXPECT_EQ(UpperCase(c.text), c.asciiUpper);
    EXPECT_EQ(LowerCase(c.asciiUpper), LowerCase(c.text));
  }
}

// Reduces a result to -1, 0 or 1, since the table fixes only the sign of a comparison and not its
// size.
int Sign(int v) { return (v > 0) - (v < 0); }

TEST(StringUtils, Comparisons) {
  struct Case {
    QString a, b;
    int ansiText, ansiStr, text, str;
  };
  // The plain functions go by character code: "a" against "B" is 97 against 66 in CompareStr, so
  // 1, but -1 in CompareText once case is folded. AnsiCompareStr breaks the tie between equal
  // letters by placing the small one first.
  const Case cases[] = {
      {"abc", "ABC", 0, -1, 0, 1},
      {W("\x9A"), W("\x8A"), 0, -1, 1, 1},            // š, Š: the same letter for AnsiCompareText
      {W("\xE9t\xE9"), W("\xC9T\xC9"), 0, -1, 1, 1},  // été, ÉTÉ
      {W("\xE9"), "f", -1, -1, 1, 1},                 // é sorts with e, before f
      {"a", "B", -1, -1, -1, 1},
      {"ab", "abc", -1, -1, -1, -1},
      {"", "", 0, 0, 0, 0},
      {W("\xE6"), W("\xC6"), 0, -1, 1, 1},            // æ, Æ
  };
  for (const Case &c : cases) {
    SCOPED_TRACE((c.a + " / " + c.b).toStdString());
    EXPECT_EQ(Sign(AnsiCompareText(c.a, c.b)), c.ansiText);
    // Swapped arguments must give the opposite sign, or a sort using the comparison would have no
    // consistent order.
    EXPECT_EQ(Sign(AnsiCompareText(c.b, c.a)), -c.ansiText);
    EXPECT_EQ(Sign(AnsiCompareStr(c.a, c.b)), c.ansiStr);
    EXPECT_EQ(Sign(AnsiCompareStr(c.b, c.a)), -c.ansiStr);
    EXPECT_EQ(Sign(CompareText(c.a, c.b)), c.text);
    EXPECT_EQ(Sign(CompareStr(c.a, c.b)), c.str);
    EXPECT_EQ(AnsiSameText(c.a, c.b), c.ansiText == 0);
    EXPECT_EQ(SameText(c.a, c.b), c.text == 0);
  }
  // Only texts that fold to the same text compare equal, even where the collation
  // ignores a character.
  EXPECT_NE(AnsiCompareText(QString("a") + QChar(1), "a"), 0);
  EXPECT_NE(AnsiCompareStr("a-b", "ab"), 0);
  // Here the size counts too: it is the difference of the first folded characters that differ, 67
  // - 68 = -1.
  EXPECT_EQ(CompareText("ABC", "abd"), 'C' - 'D');
}

// The 34 lower-case letters of code page 1252 with a capital in the same page
// (š œ ž ÿ and à..þ but ÷) map to it; every character equals its capital.
TEST(StringUtils, EightBitLettersOfCp1252PairUpByCase) {
  int pairs = 0;
  for (int b = 0x80; b < 0x100; ++b) {
    const std::string byte(1, char(b));
    const QString c = AnsiToWideCP(byte, 1252);
    const QString upper = AnsiUpperCase(c);
    EXPECT_TRUE(AnsiSameText(c, upper)) << b;
    EXPECT_EQ(AnsiCompareText(AnsiLowerCase(c), upper), 0) << b;
    const std::string upperByte = WideToAnsiCP(upper, 1252);
    // A capital that the page lacks comes back as "?", so its letter is not counted; nor is a
    // character that is its own capital.
    if (upper != c && upperByte != "?") {
      ++pairs;
      EXPECT_EQ(AnsiLowerCase(upper), c) << b;
      EXPECT_EQ(WideToAnsiCP(AnsiLowerCase(AnsiToWideCP(upperByte, 1252)), 1252), byte) << b;
    }
  }
  EXPECT_EQ(pairs, 34);
}

TEST(StringUtils, NameKeysMatchAsSameTextDoes) {
  const struct {
    const char *a, *b;
    bool same;
  } cases[] = {{"Memo1", "MEMO1", true}, {"memo1", "Memo1", true}, {"Memo1", "Memo10", false},
               {"", "", true},           {"Ab", "Ac", false},      {"\xe9", "\xc9", false},
               {"MasterData12", "masterDATA12", true}, {"MasterData12", "MasterData13", false},
               {"@", "`", false}};
  // "@" and "`" differ only in bit 0x20, just as a letter and its capital do, so folding by that
  // bit alone would wrongly match them.
  for (const auto &c : cases) {
    const TNameKey a{W(c.a)}, b{W(c.b)};
    EXPECT_EQ(a == b, c.same) << c.a << " " << c.b;
    EXPECT_EQ(a == b, SameText(a.text, b.text)) << c.a << " " << c.b;
    if (c.same) {
      // Equal keys need equal hashes under the same seed, or a hash lookup would miss an entry.
      EXPECT_EQ(qHash(a, 7), qHash(b, 7)) << c.a;
    }
    // A borrowed key of the same text answers as the owning key.
    const QString text = W(c.b);
    const TNameKey borrowed = TNameKey::Borrowed(text);
    EXPECT_EQ(a == borrowed, c.same) << c.a << " " << c.b;
    EXPECT_EQ(borrowed.hash, b.hash) << c.b;
  }
  // Names differing in one character spread over the buckets.
  QSet<size_t> lowBits;
  for (int i = 0; i < 256; ++i)
    lowBits.insert(qHash(TNameKey{QString("Memo%1").arg(i)}, 0) & 255);
  // 256 names thrown at random into 256 slots would fill about 162, so 128 allows for chance but
  // fails a hash whose low bits hardly vary.
  EXPECT_GT(lowBits.size(), 128);
}

TEST(StringUtils, TrimAndQuote) {
  const QString controls = QString("\t a b") + QChar(1) + QChar(0) + " ";
  EXPECT_EQ(Trim(controls), "a b");
  EXPECT_EQ(TrimLeft(controls), QString("a b") + QChar(1) + QChar(0) + " ");
  EXPECT_EQ(TrimRight(controls), "\t a b");
  // The no-break space U+00A0 stays, although QString::trimmed() would remove it.
  EXPECT_EQ(Trim(QString(QChar(0xA0)) + "x"), QString(QChar(0xA0)) + "x");
  EXPECT_EQ(Trim(" \r\n"), "");

  EXPECT_EQ(QuotedStr("it's"), "'it''s'");
  EXPECT_EQ(AnsiQuotedStr("say \"hi\"", '"'), "\"say \"\"hi\"\"\"");
  struct Dequote {
    QString in, out;
  };
  // A text without an opening or a closing quote comes back unchanged, and whatever follows the
  // closing quote is dropped.
  const Dequote dequotes[] = {
      {"'abc'", "abc"},   {"'it''s'", "it's"}, {"abc", "abc"},  {"'abc", "'abc"},
      {"'ab'cd", "ab"},   {"''", ""},          {"", ""},        {"x'a'", "x'a'"},
  };
  for (const Dequote &d : dequotes)
    EXPECT_EQ(AnsiDequotedStr(d.in, '\''), d.out) << d.in.toStdString();

  qsizetype pos = 2;
  EXPECT_EQ(AnsiExtractQuotedStr("a,\"x\"\"y\"z", pos, '"'), "x\"y");
  // pos is a 0-based index, unlike the one Copy takes. It starts on the opening quote at 2 and
  // ends just past the closing one at 7.
  EXPECT_EQ(pos, 8);
  pos = 0;
  EXPECT_EQ(AnsiExtractQuotedStr("\"unterminated", pos, '"'), "unterminated");
  // Without a closing quote the rest of the text is taken and pos stops at its length, 13;
  // AnsiDequotedStr would keep the quote.
  EXPECT_EQ(pos, 13);
}

TEST(StringUtils, ReplacePosCopy) {
  EXPECT_EQ(StringReplace("a.b.c", ".", "::", 0), "a::b.c");
  EXPECT_EQ(StringReplace("a.b.c", ".", "::", rfReplaceAll), "a::b::c");
  EXPECT_EQ(StringReplace(W("X\x8Ax\x9Ax"), W("x\x9A"), "-", rfReplaceAll | rfIgnoreCase), "--x");
  // The search resumes in the source behind the match: "aa" becomes "a", the last "a" is copied,
  // and the inserted text is not searched again.
  EXPECT_EQ(StringReplace("aaa", "aa", "a", rfReplaceAll), "aa");
  EXPECT_EQ(StringReplace("abc", "", "x", rfReplaceAll), "abc");

  EXPECT_EQ(Pos("c", "abc"), 3);
  EXPECT_EQ(Pos("x", "abc"), 0);
  EXPECT_EQ(Pos("", "abc"), 0);

  struct CopyCase {
    int index, count;
    QString result;
  };
  // An index below 1 counts as 1 without shortening the count, so (-5, 2) still gives two
  // characters.
  const CopyCase copies[] = {{1, 2, "ab"}, {2, 100, "bcdef"}, {0, 3, "abc"}, {-5, 2, "ab"},
                             {6, 1, "f"},  {7, 1, ""},        {3, 0, ""},    {3, -1, ""}};
  for (const CopyCase &c : copies)
    EXPECT_EQ(Copy("abcdef", c.index, c.count), c.result) << c.index << "," << c.count;

  EXPECT_EQ(StringOfChar('-', 3), "---");
  EXPECT_EQ(StringOfChar('-', -2), "");

  for (const char *ident : {"a", "_x1", "Memo1", "A_b_9"})
    EXPECT_TRUE(IsValidIdent(ident)) << ident;
  // The punctuation marks are the direct neighbours of the ranges A-Z, a-z and 0-9. The last
  // entry, U+0162, has the low byte of 'b' and would pass if units were cut to 8 bits.
  for (QString notIdent : {QString(""), QString("1a"), QString("a b"), QString("a.b"), W("\xE9t\xE9"), QString("a@"),
                           QString("a["), QString("a`"), QString("a{"), QString("a/"), QString("a:"), QString("a\x7f"),
                           QString("a") + QChar(0x100 + 'b')})
    EXPECT_FALSE(IsValidIdent(notIdent)) << notIdent.toStdString();
  // Every code unit at every place of a name long enough to be checked in blocks.
  const QString longName = "Memo12345_abcdXYZ";
  EXPECT_TRUE(IsValidIdent(longName));
  // Position 0 is left out because a digit is refused there but allowed later.
  for (qsizetype at = 1; at < longName.size(); ++at)
    for (int unit = 0; unit <= 0xFFFF; ++unit) {
      const bool identChar = (unit >= 'A' && unit <= 'Z') || (unit >= 'a' && unit <= 'z') ||
                             (unit >= '0' && unit <= '9') || unit == '_';
      QString name = longName;
      name[at] = QChar(char16_t(unit));
      // ASSERT ends the test at the first mismatch, since the loops make over a million checks.
      ASSERT_EQ(IsValidIdent(name), identChar) << "unit " << unit << " at " << at;
    }
}

} // namespace
