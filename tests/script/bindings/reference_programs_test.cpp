// Programs that use string lists, memory streams and ini files print what the
// same program compiled by Free Pascal prints (its Classes and IniFiles units
// follow the platform's rules); qx-script runs them, so the driver's bindings
// are checked too. Each program's comment lists where it avoids a difference.
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using namespace qlx::test;

QString ProgramFolder() { return FixturePath("script/bindings"); }

std::vector<std::string> Programs() {
  std::vector<std::string> names;
  for (const QString &name : QDir(ProgramFolder()).entryList({"*.pas"}, QDir::Files, QDir::Name))
    names.push_back(name.toStdString());
  return names;
}

class ReferenceProgramTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ReferenceProgramTest, PrintsWhatFreePascalPrints) {
  const QString program = ProgramFolder() + "/" + QString::fromStdString(GetParam());
  const std::string body = ReadFile(program);
  ScratchDir pascalFolder, scriptFolder;
  const std::string pascalConst = "const TempDir = '" + pascalFolder.Path().toStdString() + "';\n";
  const QString reference = pascalFolder.File("reference_" + QFileInfo(program).completeBaseName() + ".pp");
  WriteFile(reference, ReadFile(ProgramFolder() + "/fpc_prelude.inc") + pascalConst + body);
  std::string expected, why;
  if (!RunPascalProgram(reference, {}, expected, why))
    GTEST_SKIP() << why;
  ASSERT_FALSE(expected.empty());

  const QString script = scriptFolder.File("program.pas");
  WriteFile(script, "const TempDir = '" + scriptFolder.Path().toStdString() + "';\n" + body);
  qputenv("LC_ALL", "C");
  const ToolResult run = RunTool(ScriptDriverPath(), {script});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, expected);
}

INSTANTIATE_TEST_SUITE_P(Programs, ReferenceProgramTest, ::testing::ValuesIn(Programs()),
                         [](const ::testing::TestParamInfo<std::string> &info) {
                           return info.param.substr(0, info.param.find('.'));
                         });

TEST(ReferenceProgramTest, AreThere) { EXPECT_EQ(Programs().size(), 3u); }

} // namespace

namespace {

// The driver offers the report model too, and a program's own names hide the
// library's (its "sum" is no clash with the SUM aggregate).
TEST(QxScriptDriver, RunsReportModelScriptsWhoseNamesHideLibraryNames) {
  ScratchDir folder;
  const QString script = folder.File("report.pas");
  WriteFile(script, "var sum: Integer; r: TqlxReport; p: TqlxReportPage;\n"
                    "begin sum := 40 + 2; r := TqlxReport.Create(nil); p := TqlxReportPage.Create(r);\n"
                    "  p.Name := 'Page1'; WriteLn(r.FindObject('Page1').ClassName); WriteLn(sum) end.\n");
  const ToolResult run = RunTool(ScriptDriverPath(), {script});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "TqlxReportPage\n42\n");
}

} // namespace
