// qx-report on prepared reports: loading, saving again (compressed) and the dump.
#include "engine/prepared/page_dump.h"
#include "prepared_fixture.h"
#include "support/resource_bounds.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using qlx::test::RunTool;
using qlx::test::ScratchDir;
using qlx::test::TPreparedFixture;

TEST(PreparedDriver, LoadsSavesAndDumpsPreparedReports) {
  ScratchDir dir;
  TPreparedFixture f;
  f.Build(3);
  const QString in = dir.File("in.qp3"), out = dir.File("out.qp3");
  f.Pages().SaveToFile(in);

  const qlx::test::ToolResult dumped =
      RunTool(qlx::test::ReportDriverPath(), {"--load-prepared", in, "--prepared", out, "--compress", "--dump"});
  ASSERT_EQ(dumped.exitCode, 0) << dumped.err;
  EXPECT_EQ(QString::fromStdString(dumped.out), DumpPreparedPages(f.Pages()));
  if (qlx::test::HaveTool("gzip")) {
    EXPECT_EQ(RunTool("gzip", {"-t", out}).exitCode, 0);
  }
  EXPECT_EQ(RunTool(qlx::test::ReportDriverPath(), {"--load-prepared", out, "--dump"}).out, dumped.out);

  qlx::test::WriteFile(in, qlx::test::ReadFile(in).substr(0, 100));
  const qlx::test::ToolResult corrupt = RunTool(qlx::test::ReportDriverPath(), {"--load-prepared", in, "--dump"});
  EXPECT_EQ(corrupt.exitCode, 5);
  EXPECT_NE(corrupt.err.find("Invalid file format"), std::string::npos) << corrupt.err;
}

namespace {

// 1 MB of prepared pages that unpack to 1 GB once took 2 GB to read: a member
// that unpacks far beyond its size stops at the bound with a clear error.
TEST(PreparedDriver, APreparedFileThatUnpacksFarBeyondItsSizeIsRefused) {
  const auto run = qlx::test::RunMeasured(
      qlx::test::ReportDriverPath(), {"--load-prepared", qlx::test::FixturePath("hostile/blank_bomb.qp3"), "--dump"}, 120);
  EXPECT_EQ(run.exitCode, 5);
  EXPECT_NE(run.err.find("Stream decompress error"), std::string::npos) << run.err;
  EXPECT_LT(run.cpuSeconds, 20);
  EXPECT_LT(run.maxRssMb, 1000);
}

} // namespace
