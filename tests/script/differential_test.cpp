// Scripts run by qx-script print what independent implementations print for
// the same program: PascalScript programs against Free Pascal, JScript
// programs against Node.js (on the common ground of the two languages, with a
// prelude that gives Node the library functions the programs call), and one
// program written in all four dialects against the lines it must print.
#include "script_run_support.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using qlx::test::FixturePath;
using qlx::test::HaveTool;
using qlx::test::ReadFile;
using qlx::test::RunQxScript;
using qlx::test::RunTool;
using qlx::test::ScratchDir;
using qlx::test::ToolResult;
using qlx::test::WriteFile;

QString CorpusFolder(const char *name) { return FixturePath(QString("script/differential/") + name); }

std::vector<std::string> CorpusFiles(const char *folder, const char *pattern) {
  std::vector<std::string> names;
  for (const QString &name : QDir(CorpusFolder(folder)).entryList({pattern}, QDir::Files, QDir::Name))
    names.push_back(name.toStdString());
  return names;
}

std::string TestName(const ::testing::TestParamInfo<std::string> &info) {
  std::string name = info.param.substr(0, info.param.find('.'));
  for (char &c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)))
      c = '_';
  return name;
}

// What qx-script prints for the file; a failure (exit code not 0) is reported.
std::string ScriptOutput(const QString &file) {
  const ToolResult run = RunQxScript({file});
  EXPECT_EQ(run.exitCode, 0) << file.toStdString() << ": " << run.err;
  return run.out;
}

class PascalCorpusTest : public ::testing::TestWithParam<std::string> {};

TEST_P(PascalCorpusTest, PrintsWhatFreePascalPrints) {
  if (!HaveTool("fpc"))
    GTEST_SKIP() << "fpc (Free Pascal) is not installed: the PascalScript corpus has no reference";
  const QString script = CorpusFolder("pascal") + "/" + QString::fromStdString(GetParam());
  // Free Pascal gets the units and the exception helpers the script library provides; the
  // prefix keeps a program named like a unit (math) from being taken for that unit.
  ScratchDir folder;
  const QString reference = folder.File("corpus_" + QFileInfo(script).completeBaseName() + ".pp");
  WriteFile(reference, ReadFile(CorpusFolder("fpc_prelude.inc")) + ReadFile(script));
  std::string expected;
  std::string why;
  ASSERT_TRUE(qlx::test::RunPascalProgram(reference, {}, expected, why)) << why;
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(ScriptOutput(script), expected);
}

INSTANTIATE_TEST_SUITE_P(Corpus, PascalCorpusTest, ::testing::ValuesIn(CorpusFiles("pascal", "*.pas")), TestName);

TEST(PascalCorpusTest, IsThere) { EXPECT_GE(CorpusFiles("pascal", "*.pas").size(), 30u); }

class JScriptCorpusTest : public ::testing::TestWithParam<std::string> {};

TEST_P(JScriptCorpusTest, PrintsWhatNodePrints) {
  if (!HaveTool("node"))
    GTEST_SKIP() << "node (Node.js) is not installed: the JScript corpus has no reference";
  const QString script = CorpusFolder("jscript") + "/" + QString::fromStdString(GetParam());
  ScratchDir folder;
  const QString reference = folder.File("reference.js");
  WriteFile(reference, ReadFile(CorpusFolder("node_prelude.js")) + ReadFile(script));
  const ToolResult node = RunTool("node", {reference});
  ASSERT_EQ(node.exitCode, 0) << node.err;
  ASSERT_FALSE(node.out.empty());
  EXPECT_EQ(ScriptOutput(script), node.out);
}

INSTANTIATE_TEST_SUITE_P(Corpus, JScriptCorpusTest, ::testing::ValuesIn(CorpusFiles("jscript", "*.js")), TestName);

TEST(DialectCorpusTest, OneProgramInEveryDialectPrintsTheSameLines) {
  const std::string expected = "55\n110\n012\none hundred ten\ncaught oops\nboth\n";
  int dialects = 0;
  for (const std::string &name : CorpusFiles("dialects", "same.*")) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ScriptOutput(CorpusFolder("dialects") + "/" + QString::fromStdString(name)), expected);
    ++dialects;
  }
  EXPECT_EQ(dialects, 4);
}

} // namespace
