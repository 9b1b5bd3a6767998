// Syntax colouring of the code editor: the codes of each dialect's tokens,
// every grammar keyword seen as one, SQL, and the incremental cache agreeing
// with a fresh analysis after random edits.
#include "designer/code/syntax_cache.h"
#include "designer/code/syntax_memo_model.h"
#include "support/test_support.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace qlx::designer;

namespace {

// The codes of a line as digits, for readable expectations.
std::string CodesOf(TqlxSyntaxCache &cache, const QStringList &lines, int line) {
  // Codes are read only after the analysis has come as far as this line, counted from 0. The lines
  // above are passed too, since a comment opened there decides how this one starts.
  cache.Analyse(lines, line);
  std::string digits;
  for (char code : cache.Codes(line))
    digits += char('0' + code);
  return digits;
}

// Each digit stands for one character: "if x then s := 'a' { c }" gives 44 for "if", 3 for a
// blank, 1 for "x", 4444 for "then", 11 for ":=", 555 for the string with its quotes and 3
// throughout the comment. Numbers give 6. An unknown language has no keywords, so "if" is 11
// there.
TEST(SyntaxCache, CodesPerDialect) {
  const struct {
    const char *language;
    QStringList lines;
    int line;
    const char *codes;
  } cases[] = {
      {"PascalScript", {"if x then s := 'a' { c }"}, 0, "443134444313113555333333"},
      {"PascalScript", {"x := $1F; // end"}, 0, "1311366613333333"},
      {"C++Script", {"while (a) return 0x10; /* if */"}, 0, "4444431113444444366661333333333"},
      // Keywords of C++Script are case-sensitive.
      {"C++Script", {"WHILE"}, 0, "11111"},
      {"JScript", {"var s = \"if\";"}, 0, "4443131355551"},
      {"BasicScript", {"if a then ' if", "rem x"}, 1, "33333"},
      {"SQL", {"select * from t -- x"}, 0, "44444431344443133333"},
      {"sql", {"SELECT \"a\" where"}, 0, "4444443555344444"},
      // A block comment opened above goes on over the lines below.
      {"PascalScript", {"a { one", "two", "three } b"}, 1, "333"},
      {"PascalScript", {"a { one", "two", "three } b"}, 2, "333333331"},
      // National letters are word characters: no keyword, one plain run.
      {"PascalScript", {"čif if"}, 0, "111344"},
      {"Nope", {"if x"}, 0, "1131"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.lines.join(" | ").toStdString());
    // A new cache for each case keeps the language and the analysed lines of the case before out
    // of the result.
    TqlxSyntaxCache cache;
    cache.SetSyntaxLanguage(c.language);
    EXPECT_EQ(CodesOf(cache, c.lines, c.line), c.codes);
  }
}

TEST(SyntaxCache, EveryGrammarKeywordIsAKeyword) {
  if (QStandardPaths::findExecutable("xmllint").isEmpty())
    GTEST_SKIP() << "xmllint is not installed";
  const struct {
    const char *file;
    const char *language;
  } grammars[] = {{"pascal.xml", "PascalScript"}, {"cpp.xml", "C++Script"}, {"basic.xml", "BasicScript"},
                  {"js.xml", "JScript"}};
  for (const auto &grammar : grammars) {
    QProcess xmllint;
    // The keywords are the names of the child elements, so the query selects elements and not
    // their text.
    xmllint.start("xmllint", {"--xpath", "//parser/keywords/*", qlx::test::SourcePath("src/script/grammars/") +
                                                                     grammar.file});
    // This fails when the tool does not start or takes longer than 30 seconds.
    ASSERT_TRUE(xmllint.waitForFinished(30000));
    const QStringList elements = QString::fromUtf8(xmllint.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // Without a minimum count, empty output would let the loop below pass without checking a word.
    ASSERT_GT(elements.size(), 10) << grammar.file;
    TqlxSyntaxCache cache;
    cache.SetSyntaxLanguage(grammar.language);
    for (QString element : elements) {
      // An element printed as "<begin/>" becomes "begin".
      const QString word = element.remove('<').remove("/>").trimmed();
      EXPECT_TRUE(cache.IsKeyword(word)) << grammar.language << " " << word.toStdString();
    }
  }
}

TEST(SyntaxCache, GrammarSettingsItLeavesOutKeepTheirValues) {
  // One cache goes through all the switches, so a prefix or keyword left from the previous
  // language would show.
  TqlxSyntaxCache cache;
  cache.SetSyntaxLanguage("SQL"); // hexadecimal prefix "0x"
  cache.SetSyntaxLanguage("PascalScript");
  EXPECT_EQ(CodesOf(cache, {"$1F"}, 0), "666");
  cache.SetSyntaxLanguage("SQL");
  EXPECT_FALSE(cache.IsKeyword("downto"));
  EXPECT_TRUE(cache.IsKeyword("SELECT"));
}

TEST(SyntaxCache, IncrementalCacheEqualsAFreshAnalysis) {
  const QStringList script{"procedure P(Sender: TqlxComponent);", "begin", "  { a comment", "    over lines }",
                           "  s := 'text' + IntToStr(12);", "end;", "", "begin", "  if a then P(nil); // x",
                           "end."};
  // Most pieces open or close a comment or string, so one insertion can change the codes of many
  // lines below it.
  const QStringList pieces{"{", "}", "'", "begin", " ", "x", "\r\n", "12", "(*", "*)", "//"};
  // The fixed seed repeats the same edits in every run, which makes a failing step reproducible.
  QRandomGenerator random(37);
  TqlxSyntaxMemoModel model;
  model.SetSyntaxLanguage("PascalScript");
  model.AssignLines(script);
  for (int step = 0; step < 300; ++step) {
    const int line = int(random.bounded(model.LineCount())) + 1;
    // Columns run from 1 to the length plus 2, one beyond the caret's place at the line's end, so
    // edits behind the text occur too.
    const int column = int(random.bounded(int(model.Lines()[line - 1].size()) + 2)) + 1;
    model.SetCaret(column, line);
    if (random.bounded(3) == 0)
      model.KeyDown(Qt::Key_Backspace, Qt::NoModifier);
    else
      model.InsertText(pieces[int(random.bounded(int(pieces.size())))]);
    // The view analyses up to a random last visible line.
    model.LineCodes(int(random.bounded(model.LineCount())));
    // Comparing only at every tenth step lets several edits and partial analyses pile up first.
    if (step % 10 != 0)
      continue;
    const int last = model.LineCount() - 1;
    TqlxSyntaxCache fresh;
    fresh.SetSyntaxLanguage("PascalScript");
    fresh.Analyse(model.Lines(), last);
    // The random call above may have stopped short of the end; this brings the model's cache to
    // the last line before its codes are compared.
    model.LineCodes(last);
    for (int i = 0; i <= last; ++i)
      ASSERT_EQ(model.Syntax().Codes(i), fresh.Codes(i)) << "step " << step << " line " << i << ": "
                                                         << model.Lines().join("\n").toStdString();
  }
}

} // namespace
