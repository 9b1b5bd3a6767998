// Objects far outside their page: every export ends within a bound set by the
// paper.
#include "support/resource_bounds.h"
#include "support/test_support.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using qlx::test::FixturePath;
using qlx::test::RunMeasured;

// The driver under the sanitizers needs a few hundred megabytes of its own;
// the faults these bounds catch took gigabytes or never ended.
constexpr double kCpuSeconds = 20;
constexpr double kMaxRssMb = 1000;
constexpr int kCpuLimit = 120;

TEST(HostilePages, ObjectsFarOffThePageAreCutAtItsEdge) {
  QTemporaryDir dir;
  for (const char *format : {"txt", "xml", "html", "pdf"}) {
    SCOPED_TRACE(format);
    const QString out = dir.filePath(QString("far.") + format);
    const auto run = RunMeasured(QLX_REPORT_DRIVER, {FixturePath("hostile/far_objects.qx3"), "--export", format, out},
                                 kCpuLimit);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_LT(run.cpuSeconds, kCpuSeconds);
    EXPECT_LT(run.maxRssMb, kMaxRssMb);
    EXPECT_LT(QFileInfo(out).size(), 1 << 20);
  }
  // The text grid ends at the paper's edge: the object beyond it is left out,
  // the tall ones keep their first line.
  EXPECT_EQ(qlx::test::ReadFile(dir.filePath("far.txt")), "near\r\ntall" + std::string(25, ' ') + "endless\r\n\f");
}

} // namespace
