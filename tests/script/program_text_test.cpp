// Program text: characters the system code page lacks survive from the
// script's lines into its string values in every dialect, while text the page
// holds is the page's bytes and behaves as it always did.
#include "platform/rtl/code_pages.h"
#include "script/program_text.h"
#include "script_run_support.h"

#include <gtest/gtest.h>

namespace {

using qlx::test::TScriptHost;

// Checks how Unicode source text passes through the engine's byte strings. The first tests convert
// text directly with WideToProgramText and ProgramTextToWide; the later ones compile and run whole
// scripts in a TScriptHost and compare the printed output or the error place. U makes the QString
// inputs from UTF-8 literals.
QString U(const char *utf8) { return QString::fromUtf8(utf8); }

TEST(ProgramTextTest, TextTheCodePageHoldsIsTheCodePagesBytes) {
  for (const char *text : {"", "begin WriteLn('Größe € ÿ?') end.", "x := #1 + '?'", "\t\r\n\x7F\xC2\x81"}) {
    EXPECT_EQ(WideToProgramText(U(text)), WideToSystem(U(text))) << text;
    EXPECT_EQ(ProgramTextToWide(WideToProgramText(U(text))), U(text)) << text;
  }
}

TEST(ProgramTextTest, EveryCharacterComesBackAsWritten) {
  // The hard cases are an emoji that takes two UTF-16 units, a literal U+0001 followed by 041F,
  // which must not come back as the one character U+041F, and half of a surrogate pair.
  const QString texts[] = {
      U("Ελλάδα"), U("'Привет' + 'мир'"), U("東京 Größe"), U("emoji \xF0\x9F\x98\x80 end"),
      QString::fromUtf16(u"\u0001041F between \u0001"), QStringLiteral("lone ") + QChar(0xD800) + QStringLiteral(" half"),
  };
  for (const QString &text : texts) {
    const AnsiString program = WideToProgramText(text);
    // None of the texts contains a question mark, so one found here would be a replacement for a
    // lost character.
    EXPECT_EQ(program.find('?'), AnsiString::npos) << text.toStdString();
    EXPECT_EQ(ProgramTextToWide(program), text) << text.toStdString();
  }
  // A marker byte without its four digits is an ordinary character.
  EXPECT_EQ(ProgramTextToWide("a\x01" "12z"), QString::fromUtf16(u"a\u000112z"));
}

struct TQuotedDialect {
  const char *name;
  const char *before;
  const char *after;
  QChar quote;
  const char *equals;
};

constexpr TQuotedDialect kQuotedDialects[] = {
    {"PascalScript", "begin WriteLn(", ") end.", u'\'', " = "},
    {"C++Script", "{ WriteLn(", "); }", u'"', " == "},
    {"BasicScript", "WriteLn(", ")\n", u'"', " = "},
    {"JScript", "WriteLn(", ");", u'"', " == "},
};

// The line WriteLn prints for expression in the dialect; ' stands for its
// quote and " = " for its equality.
std::string Printed(const TQuotedDialect &dialect, const char *expression) {
  TScriptHost host(dialect.name);
  // Quotes and equality are replaced in the expression only; before and after are already written
  // in the dialect.
  const QString text = QString(dialect.before) + U(expression).replace(u'\'', dialect.quote).replace(" = ", dialect.equals) + dialect.after;
  if (!host.CompileAndRun(text.toStdString()))
    return "compile error " + host.CompileError();
  // The error prefixes make a failed script differ from the expected output and show its reason.
  return host.RunError().isEmpty() ? host.Output() : "run error " + host.RunError().toStdString();
}

TEST(ProgramTextTest, StringsOfEveryDialectKeepCharactersTheCodePageLacks) {
  const struct {
    const char *expression;
    const char *expected;
  } cases[] = {
      {"'Ελλάδα'", "Ελλάδα"},
      {"'Привет' + ' ' + '東京'", "Привет 東京"},
      {"Length('Привет')", "6"},
      {"Copy('Привет', 2, 3)", "рив"},
      {"UpperCase('ελλάδα')", "ΕΛΛΆΔΑ"},
      {"Pos('в', 'Привет')", "4"},
      {"'Ελλάδα' = 'Ελλάδα'", "True"},
      {"'Ελλάδα' = 'Ελλάδε'", "False"},
      {"CompareText('ΑΒΓ', 'αβγ')", "0"},
      // Latin-1 text reads as it always did.
      {"'Größe ÿ€'", "Größe ÿ€"},
      {"Length('é€')", "2"},
      {"Ord('é')", "233"},
      {"Ord('€')", "128"},
      {"Chr(233) + Chr(128)", "é€"},
  };
  // Each expression runs in all four dialects, and WriteLn adds the newline.
  for (const TQuotedDialect &dialect : kQuotedDialects)
    for (const auto &c : cases)
      EXPECT_EQ(Printed(dialect, c.expression), std::string(c.expected) + "\n") << dialect.name << ": " << c.expression;
}

TEST(ProgramTextTest, ACharacterCodeOfOneStaysApartFromTheTextAfterIt) {
  TScriptHost host;
  // The string is a, character 1 and four digits, so its length is 6 and the four characters from
  // position 3 are 041F. Read as a marker, character 1 and the digits would shrink to one letter.
  ASSERT_TRUE(host.CompileAndRun("begin WriteLn(Length('a'#1'041F')); WriteLn(Copy('a'#1'041F', 3, 4)) end."))
      << host.CompileError();
  EXPECT_EQ(host.Output(), "6\n041F\n");
}

TEST(ProgramTextTest, ABackslashBeforeSuchACharacterStandsForIt) {
  TScriptHost host("JScript");
  // The script sees "\Ж\x41" + "Ж\"", so the unknown escape gives Ж while \x41 still gives A.
  ASSERT_TRUE(host.CompileAndRun("WriteLn(\"\\Ж\\x41\" + \"Ж\\\"\");")) << host.CompileError();
  EXPECT_EQ(host.Output(), "ЖAЖ\"\n");
}

TEST(ProgramTextTest, CompileErrorsCountCharactersInTheirColumn) {
  // Both names have six letters, but the Greek one takes more bytes. Column 23 is the bracket
  // right after x, and it must be the same for both.
  for (const char *source : {"begin\n  WriteLn('Ellada' + x);\nend.", "begin\n  WriteLn('Ελλάδα' + x);\nend."}) {
    TScriptHost host;
    EXPECT_FALSE(host.Compile(source));
    EXPECT_EQ(host.Script().ErrorPlace(), "2:23") << source;
  }
}

} // namespace
