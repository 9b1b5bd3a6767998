// The qx-script driver: its dialect choice, its output and its exit codes,
// which the differential tests and the benchmark rely on.
#include "script_run_support.h"
#include "support/unset_environment.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using qlx::test::RunQxScript;
using qlx::test::ScopedEnvironment;
using qlx::test::ScratchDir;
using qlx::test::ToolResult;
using qlx::test::WriteFile;

bool HasLine(const std::string &text, const std::string &line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

TEST(QxScriptTest, ACleanRunWritesNothingToStandardError) {
  // Root shells, containers and cron jobs have no runtime folder.
  const qlx::test::UnsetEnvironment noRuntimeDir("XDG_RUNTIME_DIR");
  ScratchDir folder;
  WriteFile(folder.File("a.pas"), "begin WriteLn('quiet') end.");
  const ToolResult run = RunQxScript({folder.File("a.pas")});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "quiet\n");
  EXPECT_EQ(run.err, "");
}

TEST(QxScriptTest, RunsTheDialectOfTheExtensionOrOfTheOption) {
  ScratchDir folder;
  WriteFile(folder.File("a.js"), "var x = 2; WriteLn(x * 21);");
  WriteFile(folder.File("b.bas"), "WriteLn(\"basic\")\n");
  WriteFile(folder.File("c.cpp"), "{ WriteLn(\"c\" + \"pp\"); }");
  WriteFile(folder.File("d.txt"), "begin WriteLn('pascal'); WriteLn(Null); WriteLn(1.5) end.");
  WriteFile(folder.File("e.pas"), "WriteLn(\"chosen\");");
  const struct {
    QStringList arguments;
    std::string output;
  } cases[] = {
      {{folder.File("a.js")}, "42\n"},
      {{folder.File("b.bas")}, "basic\n"},
      {{folder.File("c.cpp")}, "cpp\n"},
      {{folder.File("d.txt")}, "pascal\n\n1.5\n"},
      {{folder.File("e.pas"), "--language", "JScript"}, "chosen\n"},
  };
  for (const auto &c : cases) {
    const ToolResult run = RunQxScript(c.arguments);
    EXPECT_EQ(run.exitCode, 0) << c.arguments.join(' ').toStdString() << ": " << run.err;
    EXPECT_EQ(run.out, c.output) << c.arguments.join(' ').toStdString();
  }
}

TEST(QxScriptTest, ExitCodesTellUsageCompileAndRunTimeErrorsApart) {
  ScratchDir folder;
  WriteFile(folder.File("compile.pas"), "var x: Integer;\nbegin\n  x := 'text'\nend.");
  WriteFile(folder.File("runtime.pas"), "begin WriteLn('before'); RaiseException('went wrong'); WriteLn('after') end.");
  WriteFile(folder.File("unit.pas"), "uses 'missing_unit.pas';\nbegin end.");

  ToolResult run = RunQxScript({folder.File("compile.pas")});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(HasLine(run.err, "3:14: Incompatible types: 'Integer', 'String'")) << run.err;
  EXPECT_EQ(run.out, "");

  run = RunQxScript({folder.File("runtime.pas")});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(run.out, "before\n");
  EXPECT_TRUE(HasLine(run.err, "went wrong")) << run.err;

  run = RunQxScript({folder.File("unit.pas")});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(HasLine(run.err, "1:24: Unit 'missing_unit.pas' not found")) << run.err;

  EXPECT_EQ(RunQxScript({folder.File("nothing.pas")}).exitCode, 1);
  EXPECT_EQ(RunQxScript({}).exitCode, 1);
  EXPECT_EQ(RunQxScript({folder.File("runtime.pas"), "--bogus"}).exitCode, 1);
  run = RunQxScript({folder.File("runtime.pas"), "--language", "Klingon"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(HasLine(run.err, "Language 'Klingon' not found")) << run.err;
}

// The dynamic loader lists every library it loads (LD_DEBUG=files): a script
// that uses only the language loads nothing of Qt but its core, nor the
// database and printing clients; one that measures text runs with the bindings
// and brings the platform plugin.
TEST(QxScriptTest, OnlyWhatTheScriptUsesIsLoaded) {
  ScratchDir folder;
  WriteFile(folder.File("plain.pas"), "begin WriteLn('plain') end.");
  WriteFile(
      folder.File("text.pas"),
      "var b: TBitmap;\nbegin\n  b := TBitmap.Create;\n  WriteLn(b.Canvas.TextWidth('Wide') > 0);\n  b.Free\nend.");
  const ScopedEnvironment platform("QT_QPA_PLATFORM", QByteArray("offscreen"));
  const ScopedEnvironment loaderLog("LD_DEBUG", QByteArray("files"));

  ToolResult run = RunQxScript({folder.File("plain.pas")});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "plain\n");
  for (const char *library : {"libQt6Gui.so", "libQt6Widgets.so", "libpq.so", "libodbc.so", "libsqlite3.so",
                              "libcups.so", "libcrypto.so", "libqoffscreen"})
    EXPECT_EQ(run.err.find(library), std::string::npos) << library;

  run = RunQxScript({folder.File("text.pas")});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "True\n");
  EXPECT_NE(run.err.find("libqoffscreen"), std::string::npos);
}

// qx-script runs a script itself only when the language and its built-in
// library account for every name in it; a name left open (a variable a
// dialect declares on first use, a name inside with over a variant) may be one
// a binding gives a meaning, and such a script runs with the bindings.
TEST(QxScriptTest, ANameABindingMayMeanIsGivenThatMeaning) {
  ScratchDir folder;
  const struct {
    const char *file;
    const char *text;
    std::string output;
  } cases[] = {
      {"read.js", "WriteLn(clRed);", "255\n"},
      {"read.bas", "WriteLn(clRed)\n", "255\n"},
      {"dialect.pas", "#language JScript\nWriteLn(clBlue);", "16711680\n"},
      {"with.pas", "var v: Variant;\nbegin\n  v := 5;\n  with v do WriteLn(clRed)\nend.", "255\n"},
      {"class.pas", "var l: TStringList;\nbegin l := TStringList.Create; l.Add('x'); WriteLn(l.Count); l.Free end.",
       "1\n"},
  };
  for (const auto &c : cases) {
    WriteFile(folder.File(c.file), c.text);
    const ToolResult run = RunQxScript({folder.File(c.file)});
    EXPECT_EQ(run.exitCode, 0) << c.file << ": " << run.err;
    EXPECT_EQ(run.out, c.output) << c.file;
  }
}

// Without qx-script-full beside it, a script that needs the bindings fails
// with the reason; one that needs only the language still runs.
TEST(QxScriptTest, AScriptThatNeedsTheBindingsFailsClearlyWithoutTheFullDriver) {
  ScratchDir folder;
  const QString alone = folder.File("qx-script");
  ASSERT_TRUE(QFile::copy(qlx::test::ScriptDriverPath(), alone));
  WriteFile(folder.File("plain.pas"), "begin WriteLn('plain') end.");
  WriteFile(folder.File("class.pas"), "var l: TStringList; begin l := TStringList.Create; l.Free end.");

  ToolResult run = qlx::test::RunTool(alone, {folder.File("plain.pas")});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "plain\n");

  run = qlx::test::RunTool(alone, {folder.File("class.pas")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("cannot start"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("qx-script-full"), std::string::npos) << run.err;
}

} // namespace
