// The grammar walk: golden intermediate programs per construct and dialect,
// compile errors with their texts and positions, dialect lines, used units and
// the limits on nesting.
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_utils.h"
#include "script/il_parser.h"
#include "script/xml_document.h"
#include "script_run_support.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using qlx::test::FixturePath;
using qlx::test::IntermediateProgram;
using qlx::test::ReadFile;
using qlx::test::TScriptHost;
using qlx::test::WriteFile;

const char *DialectOfSuffix(const QString &suffix) {
  if (suffix == "cpp")
    return "C++Script";
  if (suffix == "bas")
    return "BasicScript";
  if (suffix == "js")
    return "JScript";
  return "PascalScript";
}

// Each source under script/il has its intermediate program beside it (name.pas
// and name.pas.il). QLX_UPDATE_GOLDEN=1 rewrites them after a deliberate change.
TEST(IntermediateProgramTest, GoldenProgramsPerConstructAndDialect) {
  const QDir folder(FixturePath("script/il"));
  const bool update = qEnvironmentVariableIsSet("QLX_UPDATE_GOLDEN");
  int checked = 0;
  for (const QFileInfo &file : folder.entryInfoList({"*.pas", "*.cpp", "*.bas", "*.js"}, QDir::Files, QDir::Name)) {
    const std::string program = IntermediateProgram(ReadFile(file.filePath()), DialectOfSuffix(file.suffix()));
    const QString golden = file.filePath() + ".il";
    if (update)
      WriteFile(golden, program);
    EXPECT_EQ(ReadFile(golden), program) << file.fileName().toStdString();
    ++checked;
  }
  EXPECT_EQ(checked, 12);
}

struct TErrorCase {
  const char *dialect;
  const char *source;
  const char *error; // "line:col: text"; empty when the source compiles
};

class CompileErrorTest : public ::testing::TestWithParam<TErrorCase> {};

TEST_P(CompileErrorTest, TextAndPosition) {
  const TErrorCase &c = GetParam();
  TScriptHost host(c.dialect);
  host.Compile(c.source);
  EXPECT_EQ(host.CompileError(), c.error) << c.source;
}

const std::string kDeepBrackets = "begin x := " + std::string(300, '(') + "1" + std::string(300, ')') + " end.";

INSTANTIATE_TEST_SUITE_P(
    Walk, CompileErrorTest,
    ::testing::Values(
        // The final "." closes a PascalScript program; what follows it is not read.
        TErrorCase{"PascalScript", "begin x := 1 end", "2:1: '.' expected"},
        TErrorCase{"PascalScript", "var x: Integer; begin x := 1 end. whatever } follows", ""},
        // x alone is a call; the statement list ends at "=", where END reports.
        TErrorCase{"PascalScript", "begin x = 1; end.", "1:9: ';' expected"},
        // The identifier the next var declaration lacks is forgiven by the loop.
        TErrorCase{"PascalScript", "var a: Integer;\nbegin a := 1 end.", ""},
        TErrorCase{"PascalScript", "var a: Integer\nbegin end.", "2:1: ';' expected"},
        TErrorCase{"PascalScript", "var a: Boolean; begin if a then end.", ""},
        TErrorCase{"PascalScript", "begin if a then end.", "1:11: Undeclared identifier: 'a'"},
        TErrorCase{"PascalScript", "begin if a b := 1 end.", "1:12: 'THEN' expected"},
        TErrorCase{"PascalScript", "begin s := #99999999999 end.", "1:24: '99999999999' is not a valid integer value"},
        TErrorCase{"C++Script", "{ x = 1 }", "1:9: ';' expected"},
        TErrorCase{"C++Script", "int x; { x = 1; } anything", ""},
        TErrorCase{"JScript", "if x > 1) y = 2;", "1:4: '(' expected"},
        // A program that stops matching before the end of its text.
        TErrorCase{"JScript", "x = 1;\n}\ny = 2;", "2:1: Statement expected"},
        TErrorCase{"JScript", "x = 1; ) y = 2;", "1:8: Statement expected"},
        TErrorCase{"BasicScript", "x = 1\nNext\ny = 2\n", "2:1: End of line expected"},
        TErrorCase{"BasicScript", "End If\n", "1:1: End of line expected"},
        TErrorCase{"BasicScript", "x = 1 y\n", "1:7: End of line expected"},
        TErrorCase{"BasicScript", "", ""},
        TErrorCase{"BasicScript", "' a comment only\n\n", ""},
        TErrorCase{"JScript", "// nothing\n", ""}));

// Nesting beyond the compiler's limits is an error, not a stack overflow.
TEST(IntermediateProgramTest, NestingTooDeepIsACompileError) {
  TScriptHost host;
  EXPECT_FALSE(host.Compile(kDeepBrackets));
  EXPECT_TRUE(QString::fromStdString(host.CompileError()).endsWith(": Nesting too deep")) << host.CompileError();
}

TEST(IntermediateProgramTest, DeepButAllowedNestingCompilesAndRuns) {
  std::string ifs;
  for (int i = 0; i < 100; ++i)
    ifs += "if x > 0 then ";
  const std::string source = "var x: Integer; begin x := " + std::string(150, '(') + "2" + std::string(150, ')') + "; " +
                             ifs + "x := x + 1; WriteLn(x) end.";
  TScriptHost host;
  ASSERT_TRUE(host.CompileAndRun(source)) << host.CompileError();
  EXPECT_EQ(host.Output(), "3\n");
}

TEST(IntermediateProgramTest, ADialectLineSwitchesTheDialectAndKeepsTheLineCount) {
  TScriptHost basic("PascalScript");
  ASSERT_TRUE(basic.CompileAndRun("#language BasicScript\nx = 2\nWriteLn(x * 3)\n")) << basic.CompileError();
  EXPECT_EQ(basic.Output(), "6\n");
  EXPECT_FALSE(basic.Compile("#language BasicScript\nx = \n"));
  EXPECT_EQ(basic.CompileError(), "2:5: Expression expected");

  // JScript allowed undeclared names; the dialect line keeps that.
  TScriptHost script("JScript");
  ASSERT_TRUE(script.CompileAndRun("#  Language  PascalScript  \nbegin y := 7; WriteLn(y) end.")) << script.CompileError();
  EXPECT_EQ(script.Output(), "7\n");

  TScriptHost unknown;
  try {
    unknown.Compile("#language Klingon\nbegin end.");
    FAIL() << "an unknown dialect compiled";
  } catch (const Exception &e) {
    EXPECT_EQ(e.Message(), "Language 'Klingon' not found");
  }
}

TEST(IntermediateProgramTest, ReportFieldsBecomeCallsOfGet) {
  const std::string program = IntermediateProgram("begin v := <Customers.\"Name\"> end.", "PascalScript");
  EXPECT_NE(program.find("<node text=\"Get\""), std::string::npos) << program;
  EXPECT_NE(program.find("<string text=\"'Customers.&#34;Name&#34;'\""), std::string::npos) << program;
}

// Units come from OnGetUnit here; each is pulled in once (names compare
// case-insensitively), in the reverse order of the clause, and runs before the
// program that uses it.
TEST(UsedUnitTest, UnitsArePulledInOnceRunFirstAndShareTheirGlobals) {
  TScriptHost host;
  std::vector<std::string> asked;
  host.Script().SetOnGetUnit([&](TvnScript *, const AnsiString &name, AnsiString &text) {
    asked.push_back(name);
    if (SameText(QString::fromStdString(name), "a.pas"))
      text = "uses 'b.pas'; var fromA: Integer; begin fromA := 1; WriteLn('a') end.";
    else if (name == "b.pas")
      text = "var fromB: Integer; begin fromB := 2; WriteLn('b') end.";
  });
  ASSERT_TRUE(host.CompileAndRun("uses 'a.pas', 'b.pas', 'A.PAS';\nbegin WriteLn(fromA + fromB) end."))
      << host.CompileError();
  EXPECT_EQ(asked, (std::vector<std::string>{"A.PAS", "b.pas"}));
  EXPECT_EQ(host.Output(), "b\na\n3\n");
}

TEST(UsedUnitTest, ErrorsOfUnitsNameTheUnit) {
  qlx::test::ScratchDir folder;
  WriteFile(folder.File("broken.pas"), "var x: Integer;\nbegin x := end.");
  TScriptHost host;
  host.Script().UnitSearchPaths().Clear();
  host.Script().UnitSearchPaths().Add(folder.Path());
  EXPECT_FALSE(host.Compile("uses 'broken.pas';\nbegin end."));
  EXPECT_EQ(host.CompileError(), "2:12: Expression expected");
  EXPECT_EQ(host.Script().ErrorUnitName(), "broken.pas");

  // A unit that is nowhere is a compile error naming it, not an exception.
  EXPECT_FALSE(host.Compile("begin end;\n"));
  EXPECT_FALSE(host.Compile("uses\n  'missing.pas';\nbegin end."));
  EXPECT_EQ(host.CompileError(), "2:16: Unit 'missing.pas' not found"); // after the name, like other errors at a token
  EXPECT_EQ(host.Script().ErrorUnitName(), "");
}

} // namespace

namespace {

// A host may hand over a unit already translated: its intermediate program is
// built in place of the unit's source walk.
TEST(UsedUnitTest, AnIntermediateUnitFromTheHostIsBuiltInsteadOfTheSource) {
  const std::string translated =
      IntermediateProgram("var shared: Integer; begin shared := 5; WriteLn('from il') end.", "PascalScript");
  TScriptHost host;
  host.Script().SetOnGetUnit([](TvnScript *, const AnsiString &, AnsiString &text) {
    text = "begin WriteLn('from source') end.";
  });
  host.Script().SetOnGetILUnit([&](TvnScript *, const AnsiString &name, AnsiString &text) {
    if (name == "u.pas")
      text = translated;
  });
  ASSERT_TRUE(host.CompileAndRun("uses 'u.pas';\nbegin WriteLn(shared * 2) end.")) << host.CompileError();
  EXPECT_EQ(host.Output(), "from il\n10\n");

  TScriptHost broken;
  broken.Script().SetOnGetUnit([](TvnScript *, const AnsiString &, AnsiString &text) { text = "begin end."; });
  broken.Script().SetOnGetILUnit([](TvnScript *, const AnsiString &, AnsiString &text) { text = "<program><var"; });
  EXPECT_FALSE(broken.Compile("uses 'u.pas';\nbegin end."));
  EXPECT_NE(broken.CompileError(), "");
}

// With national identifier characters on, names may use the characters 128 to 255.
TEST(IntermediateProgramTest, NationalCharactersInNamesWhenSwitchedOn) {
  const std::string source = "var Gr\xC3\xB6\xC3\x9F" "e: Integer;\nbegin Gr\xC3\xB6\xC3\x9F" "e := 3; WriteLn(Gr\xC3\xB6\xC3\x9F" "e) end.";
  TScriptHost plain;
  EXPECT_FALSE(plain.Compile(source));
  TScriptHost national;
  national.Script().SetNationalIdentChars(true);
  ASSERT_TRUE(national.CompileAndRun(source)) << national.CompileError();
  EXPECT_EQ(national.Output(), "3\n");
}

} // namespace
