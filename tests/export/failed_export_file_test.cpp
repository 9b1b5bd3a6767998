// An export whose pages raise an error loses nothing: it leaves no partial
// file at the chosen path, and a file already there keeps its bytes.
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using qlx::test::ReadFile;
using qlx::test::WriteFile;

TEST(FailedExportFile, LeavesNoNewFileAndKeepsTheOldOne) {
  QTemporaryDir dir;
  // Paper so wide that a character page of it is refused, and a picture too
  // tall to be made: both fail on the first page.
  std::string wide = ReadFile(qlx::test::FixturePath("hostile/far_objects.qx3"));
  const std::string paper = R"(PaperWidth="100")";
  wide.replace(wide.find(paper), paper.size(), R"(PaperWidth="1e300")");
  WriteFile(dir.filePath("wide.qx3"), wide);
  WriteFile(dir.filePath("tall.qx3"), R"(<?xml version="1.0" encoding="utf-8"?>
<TqlxReport ScriptLanguage="PascalScript" ScriptText.Text="begin&#13;&#10;end.">
  <TqlxReportPage Name="Page1" PaperWidth="100" PaperHeight="100" PaperSize="256">
    <TqlxGradientView Name="Huge" Left="0" Top="0" Width="50" Height="1e9" BeginColor="255" EndColor="16711680"/>
  </TqlxReportPage>
</TqlxReport>
)");
  const std::string earlier = "the file of an earlier export\n";
  const std::pair<const char *, const char *> cases[] = {{"wide.qx3", "txt"}, {"wide.qx3", "dmp"}, {"tall.qx3", "pdf"}};
  for (const auto &[report, format] : cases) {
    const QString out = dir.filePath(QStringLiteral("out.") + format);
    for (const bool existing : {false, true}) {
      SCOPED_TRACE(std::string(format) + (existing ? " over an existing file" : " to a new path"));
      if (existing)
        WriteFile(out, earlier);
      const auto run = qlx::test::RunTool(qlx::test::ReportDriverPath(), {dir.filePath(report), "--export", format, out});
      EXPECT_EQ(run.exitCode, 7) << run.err;
      if (existing)
        EXPECT_EQ(ReadFile(out), earlier);
      else
        EXPECT_FALSE(QFileInfo::exists(out));
    }
  }
  // Nor is a temporary file left beside them.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).join(' ').toStdString(), "out.dmp out.pdf out.txt tall.qx3 wide.qx3");
}

} // namespace
