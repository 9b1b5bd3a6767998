// Tests of the built-in dialect grammars against their tables (item by item),
// their well-formedness, and the grammar registry.
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "script/grammar_registry.h"
#include "script/messages.h"
#include "script/script.h"
#include "script/xml_document.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <sstream>

namespace {

// A grammar element reduced to what matters: name, attributes and children.
struct Node {
  std::string name;
  // The map sorts by name, so the order in which attributes are written does not count in a
  // comparison.
  std::map<std::string, std::string> attrs;
  // Kept in document order, which does count: trees are compared child by child.
  std::vector<Node> children;
};

// Attributes of a raw attribute text: name="value" pairs separated by blanks.
std::map<std::string, std::string> ParseAttributes(const AnsiString &text) {
  // Reads one pair per round and leaves i just behind its closing quote. Blank text gives an empty
  // map.
  std::map<std::string, std::string> attrs;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ')
      ++i;
    if (i >= text.size())
      break;
    const std::size_t eq = text.find("=\"", i);
    // A missing equals sign is passed on as npos, so the single check below covers both that case
    // and a missing closing quote.
    const std::size_t close = eq == AnsiString::npos ? eq : text.find('"', eq + 2);
    if (close == AnsiString::npos) {
      ADD_FAILURE() << "malformed attribute text: " << text;
      // The scan cannot find its place again after malformed text, so it stops and returns the
      // pairs read so far.
      break;
    }
    const std::string name = text.substr(i, eq - i);
    EXPECT_EQ(attrs.count(name), 0u) << "attribute written twice: " << text;
    // Unescaping comes after the closing quote has been located, so an escaped quote inside the
    // value cannot end it early. For a="xy", eq is 1 and close is 5, which gives the 2 characters
    // from position 3.
    attrs[name] = ScriptXMLUnescape(text.substr(eq + 2, close - eq - 2));
    i = close + 1;
  }
  return attrs;
}

// Converts the element and, by recursion, everything below it, so both sides of the comparison
// have the same form.
Node FromXml(const TvnXMLItem &item) {
  Node node{item.Name(), ParseAttributes(item.Text()), {}};
  for (int i = 0; i < item.Count(); ++i)
    node.children.push_back(FromXml(*item.Items(i)));
  return node;
}

// Reads the rule notation of the tables: items separated by ";" (or "|" inside
// a switch), containers with children in parentheses, attributes in brackets.
class NotationReader {
public:
  explicit NotationReader(const std::string &text) : text_(text) {}

  // Reads at least one item and stops at the first character that is not the separator, leaving it
  // for the caller to judge. An empty list therefore raises an error in Word.
  std::vector<Node> Items(char separator) {
    std::vector<Node> items{Item()};
    while (Skip() && text_[pos_] == separator) {
      ++pos_;
      items.push_back(Item());
    }
    return items;
  }

  // Blanks at the end do not count as remaining text.
  bool AtEnd() { return !Skip(); }

private:
  // Returns whether a character is left after the blanks. The other methods call it before looking
  // at text_[pos_], which keeps the access within the text.
  bool Skip() {
    while (pos_ < text_.size() && text_[pos_] == ' ')
      ++pos_;
    return pos_ < text_.size();
  }

  std::string Word() {
    Skip();
    const std::size_t start = pos_;
    while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_'))
      ++pos_;
    // Nothing was consumed, so the text does not match the notation here. Raising an error keeps a
    // typing mistake in the tables from passing as an empty name.
    if (start == pos_)
      throw std::runtime_error("word expected at " + text_.substr(start));
    return text_.substr(start, pos_ - start);
  }

  // Quoted text is optional: without an opening quote the method returns false, leaves value alone
  // and moves past blanks at most. There is no escape for a quote inside the text.
  bool Quoted(std::string &value) {
    if (!Skip() || text_[pos_] != '"')
      return false;
    const std::size_t close = text_.find('"', pos_ + 1);
    value = text_.substr(pos_ + 1, close - pos_ - 1);
    pos_ = close + 1;
    return true;
  }

  void Expect(char c) {
    if (!Skip() || text_[pos_] != c)
      throw std::runtime_error(std::string("'") + c + "' expected at " + text_.substr(pos_));
    ++pos_;
  }

  // The parts come in a fixed order: a word, then optionally a quoted text, children in
  // parentheses and attributes in brackets. Items and Item call each other, which is how nested
  // containers are read.
  Node Item() {
    Node node;
    node.name = Word();
    std::string text;
    if (Quoted(text))
      node.attrs["text"] = text;
    if (Skip() && text_[pos_] == '(') {
      ++pos_;
      // The separator depends on the container itself, not on what surrounds it, so a sequence
      // inside a switch goes back to ";".
      const bool isSwitch = node.name == "switch" || node.name == "optionalswitch";
      node.children = Items(isSwitch ? '|' : ';');
      Expect(')');
    }
    if (Skip() && text_[pos_] == '[') {
      ++pos_;
      // The comma is consumed in the loop condition; ++pos_ is never zero there, so it does not
      // end the loop.
      do
        Attribute(node);
      while (Skip() && text_[pos_] == ',' && ++pos_);
      Expect(']');
    }
    return node;
  }

  // Translates the short words of the tables into the attributes of the XML grammar. "no skip"
  // becomes skip="0", and "add" takes a word and optionally a quoted text, which goes to addtext.
  void Attribute(Node &node) {
    const std::string word = Word();
    std::string value;
    if (word == "add") {
      node.attrs["add"] = Word();
      if (Quoted(value))
        node.attrs["addtext"] = value;
    } else if (word == "node") {
      // A word starting with "err" is kept whole as the value. The test is on the prefix, so it
      // has to come after the words that are matched in full above it and would also catch a new
      // word beginning with these letters.
      node.attrs["node"] = Word();
    } else if (word.rfind("err", 0) == 0) {
      node.attrs["err"] = word;
    } else if (word == "term") {
      node.attrs["term"] = "1";
    } else if (word == "no") {
      if (Word() != "skip")
        throw std::runtime_error("'no skip' expected");
      node.attrs["skip"] = "0";
    } else if (word == "skip") {
      node.attrs["skip"] = "1";
    } else if (word == "opt") {
      node.attrs["opt"] = "1";
    } else {
      throw std::runtime_error("unknown attribute " + word);
    }
  }

  std::string text_;
  std::size_t pos_ = 0;
};

// The expected content of one grammar: its first two children, parser and types, and then the
// rules in table order.
struct DialectTables {
  Node parser{"parser", {}, {}};
  Node types{"types", {}, {}};
  std::vector<Node> rules;
  std::size_t keywordCount = 0;
};

Node RuleFromRow(const std::string &row) {
  // | name [node N] | items |
  const std::size_t split = row.find(" | ", 2);
  // Positions skip the leading "| ", and the body length leaves out the 3 characters of the
  // divider and the closing " |". For "| Foo | A;B |" the split is at 5, the head is "Foo" and the
  // body is the 3 characters from position 8. A row has to end exactly in " |".
  const std::string head = row.substr(2, split - 2);
  const std::string body = row.substr(split + 3, row.size() - split - 5);
  Node rule;
  // " [node " is 7 characters long and the closing bracket is one more: "Foo [node Bar]" has 14
  // characters and the bracket text at 3, which leaves 14 - 3 - 8 = 3 for "Bar".
  const std::size_t bracket = head.find(" [node ");
  rule.name = head.substr(0, bracket);
  if (bracket != std::string::npos)
    rule.attrs["node"] = head.substr(bracket + 7, head.size() - bracket - 8);
  // The reader cannot return an empty list, so a rule without items has a marker of its own.
  if (body != "(nothing)") {
    NotationReader reader(body);
    rule.children = reader.Items(';');
    // Items stops quietly at an unexpected character; this check turns such a leftover into an
    // error.
    if (!reader.AtEnd())
      throw std::runtime_error("trailing text in " + row);
  }
  return rule;
}

// Reads the fixture line by line. The first word selects the kind of line, and lines between
// "dialect" and "end" go to the dialect opened last.
std::map<std::string, DialectTables> ReadTables() {
  std::map<std::string, DialectTables> dialects;
  std::istringstream in(qlx::test::ReadFile(qlx::test::SourcePath("tools/grammars/grammar_tables.txt")));
  DialectTables *current = nullptr;
  // Keywords and errors may be spread over several lines, so they are collected aside and attached
  // at "end". They are cleared at each "dialect" line, or the next dialect would inherit them.
  Node keywords{"keywords", {}, {}};
  Node errors{"errors", {}, {}};
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#')
      continue;
    const std::size_t blank = line.find(' ');
    const std::string head = line.substr(0, blank);
    const std::string rest = blank == std::string::npos ? "" : line.substr(blank + 1);
    if (head == "dialect") {
      // The pointer stays valid while more dialects are added, since a std::map does not move its
      // elements.
      current = &dialects[rest];
      keywords.children.clear();
      errors.children.clear();
    } else if (head == "end") {
      // Both go behind the settings, keywords first. The comparison is by position, so the
      // grammars must have the same order.
      current->parser.children.push_back(keywords);
      current->parser.children.push_back(errors);
      current->keywordCount = keywords.children.size();
      current = nullptr;
    } else if (head == "setting") {
      const std::size_t at = rest.find(' ');
      current->parser.children.push_back({rest.substr(0, at), {{"text", rest.substr(at + 1)}}, {}});
    } else if (head == "keywords") {
      std::istringstream words(rest);
      for (std::string word; words >> word;)
        keywords.children.push_back({word, {}, {}});
    } else if (head == "error") {
      const std::size_t at = rest.find(' ');
      errors.children.push_back({rest.substr(0, at), {{"text", rest.substr(at + 1)}}, {}});
    } else if (head == "type") {
      const std::size_t at = rest.find(' ');
      current->types.children.push_back({rest.substr(0, at), {{"type", rest.substr(at + 1)}}, {}});
    } else if (head == "|") {
      current->rules.push_back(RuleFromRow(line));
    } else {
      // An unknown line is an error, because a skipped one would quietly weaken the comparison.
      throw std::runtime_error("unexpected fixture line: " + line);
    }
  }
  return dialects;
}

std::string DescribeTokens(const std::map<std::string, std::string> &attrs) {
  std::string text;
  for (const auto &[name, value] : attrs)
    text += " " + name + "=\"" + value + "\"";
  return text;
}

// Compares two trees; reports the first difference with its path.
void ExpectSameTree(const Node &actual, const Node &expected, const std::string &path) {
  const std::string here = path + "/" + expected.name;
  // These checks come before the loop because an ASSERT leaves this function at once: the children
  // are indexed only when both sides have the same number of them.
  ASSERT_EQ(actual.name, expected.name) << "at " << path;
  ASSERT_EQ(DescribeTokens(actual.attrs), DescribeTokens(expected.attrs)) << "attributes at " << here;
  ASSERT_EQ(actual.children.size(), expected.children.size()) << "child count at " << here;
  for (std::size_t i = 0; i < expected.children.size(); ++i) {
    ExpectSameTree(actual.children[i], expected.children[i], here + "[" + std::to_string(i) + "]");
    // A fatal failure ends just the call in which it happens, so the callers have to look for it,
    // or they would go on reporting after the first difference.
    if (testing::Test::HasFatalFailure())
      return;
  }
}

const char *const kDialects[] = {"PascalScript", "C++Script", "BasicScript", "JScript"};

TEST(GrammarTest, EachGrammarMatchesItsTablesItemByItem) {
  const auto tables = ReadTables();
  ASSERT_EQ(tables.size(), 4u);
  // Fixed counts check the fixture itself: a keyword or rule lost from the tables and from the
  // grammar alike would otherwise go unnoticed.
  const std::map<std::string, std::size_t> keywordCounts{
      {"PascalScript", 40}, {"C++Script", 19}, {"BasicScript", 40}, {"JScript", 22}};
  const std::map<std::string, std::size_t> ruleCounts{
      {"PascalScript", 48}, {"C++Script", 47}, {"BasicScript", 47}, {"JScript", 42}};
  for (const char *dialect : kDialects) {
    SCOPED_TRACE(dialect);
    const DialectTables &expected = tables.at(dialect);
    EXPECT_EQ(expected.keywordCount, keywordCounts.at(dialect)); // the fixture itself
    ASSERT_EQ(expected.rules.size(), ruleCounts.at(dialect));

    TvnXMLDocument doc;
    TMemoryStream stream(GetLanguageGrammar(dialect));
    doc.LoadFromStream(stream);
    const Node actual = FromXml(*doc.Root());
    ASSERT_EQ(actual.name, "language");
    EXPECT_EQ(DescribeTokens(actual.attrs), DescribeTokens({{"text", dialect}}));
    // The first two children are the parser and the types, and the rest are rules. The check has
    // to be fatal because the children are indexed below.
    ASSERT_EQ(actual.children.size(), 2 + expected.rules.size()) << "rule count";
    ExpectSameTree(actual.children[0], expected.parser, "language");
    ExpectSameTree(actual.children[1], expected.types, "language");
    for (std::size_t i = 0; i < expected.rules.size(); ++i) {
      ExpectSameTree(actual.children[2 + i], expected.rules[i], "language");
      if (HasFatalFailure())
        return;
    }
  }
}

TEST(GrammarTest, EachGrammarIsWellFormedXml) {
  if (!qlx::test::HaveTool("xmllint"))
    GTEST_SKIP() << "xmllint is not installed";
  qlx::test::ScratchDir dir;
  for (const char *dialect : kDialects) {
    // The plus signs are taken out of the file name, so C++Script is written to CScript.xml.
    const QString file = dir.File(QString::fromLatin1(dialect).remove('+') + ".xml");
    qlx::test::WriteFile(file, GetLanguageGrammar(dialect));
    // With --noout the tool prints no document, and the exit code tells whether the text could be
    // parsed.
    const auto result = qlx::test::RunTool("xmllint", {"--noout", file});
    EXPECT_EQ(result.exitCode, 0) << dialect << ": " << result.err;
  }
}

// Runs each test on a registry of its own and restores the standard one after.
class GrammarRegistryTest : public testing::Test {
protected:
  // The order matters: the old registry has to go before a new one is created, and the standard
  // grammars need one to register in.
  void SetUp() override {
    qlx::script::FreeGrammarRegistry();
    qlx::script::CreateGrammarRegistry();
    qlx::script::RegisterStandardGrammars();
  }
  // Runs the set-up again, so that replaced or added languages do not reach other tests in the
  // same process.
  void TearDown() override { SetUp(); }
};

TEST_F(GrammarRegistryTest, ListsTheDialectsInRegistrationOrder) {
  EXPECT_EQ(GetLanguageList(), (std::vector<AnsiString>{"PascalScript", "C++Script", "BasicScript", "JScript"}));
  // A name starting with "@" can be looked up, regardless of case, but is left out of the list,
  // which stays at four entries.
  RegisterLanguage("@Hidden", "<?xml version=\"1.0\"?><language/>");
  EXPECT_EQ(GetLanguageGrammar("@hidden"), "<?xml version=\"1.0\"?><language/>");
  EXPECT_EQ(GetLanguageList().size(), 4u);
}

// Names match regardless of case. The replaced entry keeps its place and its first spelling, so
// the list still starts with "PascalScript".
TEST_F(GrammarRegistryTest, RegisteringAKnownNameReplacesItsGrammar) {
  RegisterLanguage("pascalscript", "replaced");
  EXPECT_EQ(GetLanguageGrammar("PASCALSCRIPT"), "replaced");
  EXPECT_EQ(GetLanguageList().front(), "PascalScript");
  EXPECT_EQ(GetLanguageList().size(), 4u);
}

// Compiles are served from the grammar read before, until the dialect is
// registered again with another grammar.
TEST_F(GrammarRegistryTest, ACompileUsesTheGrammarTheDialectHasNow) {
  // Makes a new script for each call, so whatever carries over from one compile to the next lies
  // outside the script object.
  const auto compiles = [](const char *text) {
    TvnScript script(nullptr);
    script.AddRTTI();
    script.SetSyntaxType("PascalScript");
    script.Lines().SetText(text);
    return script.Compile();
  };
  const char *const pascal = "var x: Integer; begin x := 1 end.";
  const char *const js = "var x = 1;";
  EXPECT_TRUE(compiles(pascal));
  EXPECT_FALSE(compiles(js));
  // Puts the JScript grammar under the Pascal name. The two sources then swap their results, which
  // a grammar kept from the earlier compile would not allow.
  RegisterLanguage("PascalScript", GetLanguageGrammar("JScript"));
  EXPECT_TRUE(compiles(js));
  EXPECT_FALSE(compiles(pascal));
  RegisterLanguage("PascalScript", "<?xml version=\"1.0\"?><language><broken></language>");
  // The registered text has an unclosed element. A grammar that cannot be read raises an
  // exception, whereas a source that does not fit its grammar makes Compile return false.
  EXPECT_THROW(compiles(pascal), Exception);
  qlx::script::RegisterStandardGrammars();
  EXPECT_TRUE(compiles(pascal));
}

TEST_F(GrammarRegistryTest, UnknownDialectRaisesTheMessage) {
  try {
    GetLanguageGrammar("Cobol");
    ADD_FAILURE() << "no error";
  } catch (const Exception &e) {
    EXPECT_EQ(e.Message(), "Language 'Cobol' not found");
  }
  // Messages are shared by the process, so the original text is kept here and put back at the end.
  // The checks in between are not fatal, so a failed one does not skip that step.
  const QString saved = ScriptMessage(SLangNotFound);
  SetScriptMessage(SLangNotFound, "Jezik '%s' nije pronaden");
  try {
    GetLanguageGrammar("Cobol");
    ADD_FAILURE() << "no error";
  } catch (const Exception &e) {
    EXPECT_EQ(e.Message(), "Jezik 'Cobol' nije pronaden");
  }
  // A translation whose directive does not fit the name still names the language.
  SetScriptMessage(SLangNotFound, "Jezik %d nije pronaden");
  try {
    GetLanguageGrammar("Cobol");
    ADD_FAILURE() << "no error";
  } catch (const Exception &e) {
    // %d cannot take a text, so the message is expected unformatted, with a blank and the language
    // name added behind it.
    EXPECT_EQ(e.Message(), "Jezik %d nije pronaden Cobol");
  }
  SetScriptMessage(SLangNotFound, saved);
}

} // namespace
