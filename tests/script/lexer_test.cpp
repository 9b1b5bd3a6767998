// Tests of the script tokenizer under each dialect's settings: numbers, strings,
// character codes, comments, identifiers, line ends and position texts.
#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "script/grammar.h"
#include "script/lexer.h"
#include "script/names.h"
#include "script/xml_document.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A lexer set up from the registered grammar of a dialect.
std::unique_ptr<TvnParser> DialectLexer(const AnsiString &dialect) {
  auto lexer = std::make_unique<TvnParser>();
  TvnXMLDocument grammar;
  LoadLanguageGrammar(dialect, grammar);
  bool declarationsRequired = true;
  ApplyGrammarSettings(*lexer, *grammar.Root()->FindItem("parser"), declarationsRequired);
  return lexer;
}

// Reads the text the way the code editor colours it and lists every token as
// "kind text@line:col"; kinds: num, str, kw, id, ch, eol, and "?" for a
// character no reader takes (skipped by one).
std::string Tokens(TvnParser &lexer, const AnsiString &text) {
  lexer.SetText(text);
  std::string out;
  for (;;) {
    lexer.SkipSpaces();
    if (lexer.Position() > lexer.Size())
      break;
    const AnsiString at = "@" + lexer.SourcePosText();
    AnsiString token;
    AnsiString item;
    if (lexer.ReadLineEnd())
      item = "eol" + at;
    else if (!(token = lexer.GetNumber()).empty())
      item = "num " + token + at;
    else if (!(token = lexer.GetString()).empty())
      item = "str " + token + at;
    else if (!(token = lexer.GetWord()).empty())
      item = (lexer.IsKeyword(token) ? "kw " : "id ") + token + at;
    else if (!(token = lexer.GetChar()).empty())
      item = "ch " + token + at;
    else {
      item = "? " + AnsiString(1, lexer.Text()[std::size_t(lexer.Position() - 1)]) + at;
      lexer.SetPosition(lexer.Position() + 1);
    }
    out += (out.empty() ? "" : " | ") + item;
  }
  return out;
}

struct TokenCase {
  const char *dialect;
  AnsiString text;
  std::string tokens;
};

TEST(LexerTest, TokensOfEachDialect) {
  const TokenCase cases[] = {
      // Numbers: a sign is never part of one; an incomplete fraction or exponent ends it.
      {"PascalScript", "1..5", "num 1@1:1 | ch .@1:2 | ch .@1:3 | num 5@1:4"},
      {"PascalScript", "1.5 1e5 1e 2.5E-3 $1F -7", "num 1.5@1:1 | num 1e5@1:5 | num 1@1:9 | id e@1:10 | "
                                                    "num 2.5E-3@1:12 | num $1F@1:19 | ch -@1:23 | num 7@1:24"},
      {"C++Script", "0x1F 0x1f.5 0xg", "num $1F@1:1 | num $1f.5@1:6 | ? 0@1:13 | id xg@1:14"},
      {"BasicScript", "&H10 0x10", "ch &@1:1 | id H10@1:2 | num $10@1:6"},
      // Strings: doubled quotes, character codes, parts joined into one literal.
      {"PascalScript", "'It''s' 'a'#13#10'b' #65#$42 ''", "str 'It's'@1:1 | str 'a\r\nb'@1:9 | str 'AB'@1:22 | str ''@1:30"},
      {"PascalScript", "'open\r\nx", "ch '@1:1 | id open@1:2 | id x@2:1"},
      {"PascalScript", "#x", "ch #@1:1 | id x@1:2"},
      {"C++Script", "\"a\\tb\" \"\\x41\\X42\" \"a\"\"b\" \"\\\"q\\\\\" \"\\n\\R\"",
       "str 'atb'@1:1 | str 'AB'@1:8 | str 'ab'@1:19 | str '\"q\\'@1:26 | str '\n\r'@1:34"},
      {"C++Script", "\"\\x\" \"tab\there\" #0x41", "str ''@1:1 | str 'tab\there'@1:6 | str 'A'@1:17"},
      {"C++Script", "\"broken\\x41\r\n", "ch \"@1:1 | id broken@1:2 | ch \\@1:8 | id x41@1:9"},
      {"BasicScript", "\"say \"\"hi\"\"\"", "str 'say \"hi\"'@1:1"},
      // Keywords: case-insensitive except in C++Script.
      {"PascalScript", "begin Begin BEGIN beginning", "kw begin@1:1 | kw Begin@1:7 | kw BEGIN@1:13 | id beginning@1:19"},
      {"C++Script", "if IF If", "kw if@1:1 | id IF@1:4 | id If@1:7"},
      {"JScript", "Var x", "kw Var@1:1 | id x@1:5"},
      // Comments of every kind.
      {"PascalScript", "a // line\r\nb { block\r\n } c (* other *) d", "id a@1:1 | id b@2:1 | id c@3:4 | id d@3:18"},
      {"PascalScript", "a { never closed", "id a@1:1"},
      {"PascalScript", "a {", "id a@1:1 | ch {@1:3"},
      {"C++Script", "a /* x */ b // y\r\nc", "id a@1:1 | id b@1:11 | id c@2:1"},
      {"JScript", "a /* x\r\n */ b", "id a@1:1 | id b@2:5"},
      {"BasicScript", "a /\\ hidden /\\ b", "id a@1:1 | id b@1:16"},
      // BasicScript: line ends are tokens; a comment keeps them unless it begins its line.
      {"BasicScript", "x = 1 ' note\r\ny", "id x@1:1 | ch =@1:3 | num 1@1:5 | eol@1:13 | id y@2:1"},
      {"BasicScript", "' whole line\r\ny", "id y@2:1"},
      {"BasicScript", "  ' indented\r\ny", "eol@1:13 | id y@2:1"},
      {"BasicScript", "rem whole line\r\nremaining = 0\r\n", "id remaining@2:1 | ch =@2:11 | num 0@2:13 | eol@2:14"},
      {"BasicScript", "x = 1 rem note\r\nremove\r\n", "id x@1:1 | ch =@1:3 | num 1@1:5 | eol@1:15 | id remove@2:1 | eol@2:7"},
      {"BasicScript", "REM upper\r\n", "kw REM@1:1 | id upper@1:5 | eol@1:10"},
      {"BasicScript", "x = _\r\n  1\r\n", "id x@1:1 | ch =@1:3 | num 1@2:3 | eol@2:4"},
      {"BasicScript", "_abc _ ' c\r\nd", "id abc@1:2 | id d@2:1"},
      {"BasicScript", "a\r\n\r\n\r\nb", "id a@1:1 | eol@1:2 | id b@4:1"},
      // Punctuation is one character at a time.
      {"JScript", "a==b!=c", "id a@1:1 | ch =@1:2 | ch =@1:3 | id b@1:4 | ch !@1:5 | ch =@1:6 | id c@1:7"},
  };
  for (const TokenCase &c : cases) {
    auto lexer = DialectLexer(c.dialect);
    EXPECT_EQ(Tokens(*lexer, c.text), c.tokens) << c.dialect << ": " << c.text;
  }
}

TEST(LexerTest, LfOnlyTextLexesLikeCrLfTextOnceNormalised) {
  EXPECT_EQ(NormalizeLineEnds("a\nb\rc\r\nd\n\n"), "a\r\nb\r\nc\r\nd\r\n\r\n");
  const AnsiString crlf = "x = 1 ' note\r\nIf x Then\r\n  y = _\r\n  2\r\nEnd If\r\n";
  AnsiString lf = crlf;
  for (std::size_t at; (at = lf.find('\r')) != AnsiString::npos;)
    lf.erase(at, 1);
  auto lexer = DialectLexer("BasicScript");
  const std::string expected = Tokens(*lexer, crlf);
  EXPECT_NE(Tokens(*lexer, lf), expected); // raw LF-only text loses its line ends
  EXPECT_EQ(Tokens(*lexer, NormalizeLineEnds(lf)), expected);
}

TEST(LexerTest, NationalCharactersInIdentifiersAndKeywords) {
  auto lexer = DialectLexer("PascalScript");
  EXPECT_EQ(Tokens(*lexer, "\xE9t\xE9"), "? \xE9@1:1 | id t@1:2 | ? \xE9@1:3");
  lexer->IncludeIdentifierChars(128, 255);
  lexer->AddKeyword("f\xFCr");
  EXPECT_EQ(Tokens(*lexer, "\xE9t\xE9 := F\xDCR"), "id \xE9t\xE9@1:1 | ch :@1:5 | ch =@1:6 | kw F\xDCR@1:8");

  // Names fold by the system code page: in 1252 0xE9 is e-acute (upper 0xC9),
  // in 1251 it is the Cyrillic small i (upper 0xC9 too), 0xFF is y-diaeresis in
  // 1252 (upper 0x9F) but the Cyrillic small ya in 1251 (upper 0xDF).
  EXPECT_TRUE(SameName("\xE9t\xE9", "\xC9T\xC9"));
  EXPECT_EQ(UpperName("a\xFF"), "A\x9F");
  const int saved = SystemCodePage();
  SetSystemCodePage(1251);
  EXPECT_EQ(UpperName("a\xFF"), "A\xDF");
  SetSystemCodePage(saved);
  EXPECT_LT(CompareNames("abc", "ABD"), 0);
  EXPECT_EQ(CompareNames("ABC", "abc"), 0);
}

TEST(LexerTest, PositionTexts) {
  TvnParser lexer;
  lexer.SetText("ab\r\ncd\n\nx");
  const struct {
    int position;
    const char *text;
  } cases[] = {{1, "1:1"}, {3, "1:3"}, {4, "1:4"}, {5, "2:1"}, {7, "2:3"}, {8, "3:1"}, {9, "4:1"}};
  for (const auto &c : cases) {
    lexer.SetPosition(c.position);
    EXPECT_EQ(lexer.SourcePosText(), c.text) << c.position;
  }
  EXPECT_EQ(lexer.PositionOfPoint(1, 1), 1);
  EXPECT_EQ(lexer.PositionOfPoint(2, 2), 6);
  EXPECT_EQ(lexer.PositionOfPoint(1, 4), 9);
  EXPECT_EQ(lexer.PositionOfPoint(1, 5), -1);
  EXPECT_EQ(lexer.PositionOfPoint(1, 0), -1);
}

TEST(LexerTest, FailingReadersLeaveThePositionAfterTheirSkip) {
  TvnParser lexer;
  lexer.SetText("  { c } abc");
  EXPECT_EQ(lexer.GetNumber(), "");
  EXPECT_EQ(lexer.Position(), 9);
  EXPECT_EQ(lexer.GetString(), "");
  EXPECT_EQ(lexer.Position(), 9);
  EXPECT_EQ(lexer.GetChar(), "");
  EXPECT_EQ(lexer.Position(), 9);
  EXPECT_EQ(lexer.GetWord(), "abc");

  lexer.AddKeyword("begin");
  lexer.SetText("begin x");
  EXPECT_EQ(lexer.GetIdent(), ""); // a keyword is no identifier, but it is consumed
  EXPECT_EQ(lexer.Position(), 6);
  EXPECT_EQ(lexer.GetIdent(), "x");
}

TEST(LexerTest, ReportFieldTokens) {
  const struct {
    AnsiString text;
    AnsiString token;
    int stop;
  } cases[] = {
      {"Customers.\"Name\">rest", "Customers.\"Name\"", 17},
      {"a<b>[c]d>e", "a<b>[c]d", 9},
      {"\"x>y\" 'it\"s'>", "\"x>y\" 'it\"s'", 13},
      {"Sum(<x>)]", "Sum(<x>)", 9},
      {"never closed", "never closed", 13},
      {"", "", 1},
  };
  for (const auto &c : cases) {
    TvnParser lexer;
    lexer.SetText(c.text);
    EXPECT_EQ(lexer.GetBracketedToken(), c.token) << c.text;
    EXPECT_EQ(lexer.Position(), c.stop) << c.text;
  }
}

TEST(LexerTest, SettingsDefaultsAndCaseSensitivity) {
  auto lexer = DialectLexer("C++Script");
  ASSERT_TRUE(lexer->CaseSensitive());
  lexer->SetDefaults(); // dialect switch: the defaults keep case sensitivity
  EXPECT_TRUE(lexer->CaseSensitive());
  EXPECT_FALSE(lexer->IsKeyword("if"));
  EXPECT_EQ(Tokens(*lexer, "{ c } (* d *) // e\r\n'q'"), "str 'q'@2:1");

  lexer->SetCommentBlock1("");
  lexer->SetCommentBlock2("");
  EXPECT_EQ(Tokens(*lexer, "{a}"), "ch {@1:1 | id a@1:2 | ch }@1:3");

  bool declarationsRequired = true;
  TvnXMLDocument grammar;
  LoadLanguageGrammar("JScript", grammar);
  ApplyGrammarSettings(*lexer, *grammar.Root()->FindItem("parser"), declarationsRequired);
  EXPECT_FALSE(declarationsRequired);
  LoadLanguageGrammar("PascalScript", grammar);
  ApplyGrammarSettings(*lexer, *grammar.Root()->FindItem("parser"), declarationsRequired);
  EXPECT_FALSE(declarationsRequired); // nothing sets the flag again
}

TEST(LexerTest, CharacterCodeBeyondTheIntegerRangeIsAnError) {
  TvnParser lexer;
  lexer.SetText("#99999999999");
  try {
    lexer.GetString();
    ADD_FAILURE() << "no error";
  } catch (const EConvertError &e) {
    EXPECT_EQ(e.Message(), "'99999999999' is not a valid integer value");
  }
  lexer.SetText("#2147483647#321");
  EXPECT_EQ(lexer.GetString(), "'\xFF" "A'");
}

} // namespace
