// Page and band columns from a template: a count that would make columns
// narrower than a pixel is an error line, read in bounded time and memory, and
// the report is built with the columns it had.
#include "support/resource_bounds.h"
#include "support/test_support.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using qlx::test::FixturePath;
using qlx::test::RunMeasured;

TEST(ColumnBounds, ColumnsBeyondThePaperAreErrorLines) {
  struct Case {
    const char *fixture;
    const char *errors;
  } cases[] = {
      {"hostile/page_columns.qx3", "Page1: 2147483647 columns would be narrower than a pixel\n"},
      {"hostile/band_columns.qx3", "MasterData1: 2147483647 columns would be narrower than a pixel\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.fixture);
    const auto run = RunMeasured(qlx::test::ReportDriverPath(), {FixturePath(c.fixture), "--errors", "--dump"}, 120);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), c.errors);
    EXPECT_LT(run.cpuSeconds, 20);
    EXPECT_LT(run.maxRssMb, 1000);
  }
}

TEST(ColumnBounds, BandColumnsAtTheIntegerLimitsStayOnThePage) {
  const auto run = RunMeasured(qlx::test::ReportDriverPath(), {FixturePath("hostile/band_columns.qx3"), "--dump"}, 120);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Both bands print their rows one below the other at the page's left edge.
  const QStringList lines = QString::fromStdString(run.out).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 11) << run.out;
  EXPECT_EQ(lines[0], "page 1 378x378");
  for (const QString &line : lines.mid(1))
    EXPECT_EQ(line.split(' ', Qt::SkipEmptyParts).value(1), "0.00") << line.toStdString();
  for (const char *row : {"\"1\\n\"", "\"3\\n\"", "\"other 2\\n\""})
    EXPECT_NE(run.out.find(row), std::string::npos) << row << "\n" << run.out;
}

} // namespace
