// Objects far outside their page or beyond any device, paper of hostile size,
// and image options that make no picture: every export ends within a bound
// set by the paper, or with a clear error.
#include "support/resource_bounds.h"
#include "support/test_support.h"

#include <QDir>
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
  for (const char *format : {"txt", "xml", "html", "pdf", "jpeg"}) {
    SCOPED_TRACE(format);
    const QString out = dir.filePath(QString("far.") + format);
    const auto run = RunMeasured(qlx::test::ReportDriverPath(), {FixturePath("hostile/far_objects.qx3"), "--export", format, out},
                                 kCpuLimit);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_LT(run.cpuSeconds, kCpuSeconds);
    EXPECT_LT(run.maxRssMb, kMaxRssMb);
    EXPECT_LT(QFileInfo(out).size(), 1 << 20);
  }
  // The text grid ends at the paper's edge: the object beyond it is left out,
  // the tall ones keep their first line.
  EXPECT_EQ(qlx::test::ReadFile(dir.filePath("far.txt")), "near\r\ntall" + std::string(25, ' ') + "endless\r\n\f");
  // The dot-matrix grid too: frames and lines far longer than the page are
  // drawn as far as its edge.
  const QString printed = dir.filePath("far.prn");
  const auto run = RunMeasured(qlx::test::ReportDriverPath(),
                               {FixturePath("hostile/far_dot_matrix.qx3"), "--export", "dmp", printed}, kCpuLimit);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_LT(run.cpuSeconds, kCpuSeconds);
  EXPECT_LT(run.maxRssMb, kMaxRssMb);
  const std::string text = qlx::test::ReadFile(printed);
  EXPECT_EQ(text.substr(0, 6), "near\r\n");
  EXPECT_LT(text.size(), 4096u);
}

// On paper of hostile width the far object is on the page: a character grid
// out to it (or, for the printer, as wide as the paper) would take gigabytes,
// so the page is refused.
TEST(HostilePages, ACharacterPageOutToAFarObjectOnEndlessPaperIsRefused) {
  QTemporaryDir dir;
  std::string wide = qlx::test::ReadFile(FixturePath("hostile/far_objects.qx3"));
  const std::string paper = R"(PaperWidth="100")";
  wide.replace(wide.find(paper), paper.size(), R"(PaperWidth="1e300")");
  qlx::test::WriteFile(dir.filePath("wide.qx3"), wide);
  const std::pair<const char *, const char *> cases[] = {
      {"txt", "A page of 76695855 x 49 characters is too large to be written"},
      {"dmp", "A page of 55924054 x 23 characters is too large to be written"},
  };
  for (const auto &[format, message] : cases) {
    SCOPED_TRACE(format);
    const auto run = RunMeasured(qlx::test::ReportDriverPath(),
                                 {dir.filePath("wide.qx3"), "--export", format, dir.filePath(QString("wide.") + format)},
                                 kCpuLimit);
    EXPECT_EQ(run.exitCode, 7);
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    EXPECT_LT(run.cpuSeconds, kCpuSeconds);
    EXPECT_LT(run.maxRssMb, kMaxRssMb);
  }
}

// A prepared page 2,147 km tall: the text grid is as tall as what the page
// holds, not as the paper.
TEST(HostilePages, ATextPageIsAsTallAsItsObjectsNotAsItsPaper) {
  QTemporaryDir dir;
  const QString out = dir.filePath("tall.txt");
  const auto run = RunMeasured(
      qlx::test::ReportDriverPath(), {"--load-prepared", FixturePath("hostile/kilometres_tall_page.qp3"), "--export", "txt", out},
      kCpuLimit);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_LT(run.cpuSeconds, kCpuSeconds);
  EXPECT_LT(run.maxRssMb, kMaxRssMb);
  EXPECT_EQ(qlx::test::ReadFile(out), "\f");
}

TEST(HostilePages, ImageOptionsThatMakeNoPictureAreRefused) {
  QTemporaryDir dir;
  for (const char *dpi : {"0", "-96"}) {
    const auto run = RunMeasured(qlx::test::ReportDriverPath(),
                                 {FixturePath("hostile/far_objects.qx3"), "--export", "jpeg", dir.filePath("p.jpg"),
                                  "--option", QString("Dpi=") + dpi},
                                 kCpuLimit);
    EXPECT_EQ(run.exitCode, 7) << dpi;
    EXPECT_NE(run.err.find("The image resolution must be positive; " + std::string(dpi) + " dpi is not"),
              std::string::npos)
        << run.err;
  }
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(HostilePages, AnImageCutAtItsHeightLimitSaysSo) {
  // 8000 mm of paper are 30,236 pixels at 96 dpi.
  QTemporaryDir dir;
  const auto run = RunMeasured(qlx::test::ReportDriverPath(),
                               {FixturePath("hostile/tall_page.qx3"), "--export", "jpeg", dir.filePath("tall.jpg"),
                                "--option", "FilePerPage=False", "--option", "CropImages=False"},
                               kCpuLimit);
  EXPECT_EQ(run.exitCode, 7);
  EXPECT_NE(run.err.find("The image is cut at 30000 pixels: 236 pixels and 0 more pages did not fit"),
            std::string::npos)
      << run.err;
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("tall.jpg")));
}

// A gradient is exported as a picture of the object: one of a size at the
// integer limit or a billion pixels tall takes no arithmetic past the limit
// and no gigabytes. The PDF refuses it by name; the grid exports report it
// and go on with the rest of the page.
TEST(HostilePages, PicturesOfObjectsBeyondAnyDeviceAreRefused) {
  struct Case {
    const char *size, *format;
    int exitCode;
    const char *message;
  };
  const Case cases[] = {
      {R"(Width="2147483647" Height="50")", "pdf", 7, "The picture of Huge of 268435457 x 51 pixels cannot be made"},
      {R"(Width="50" Height="1e9")", "pdf", 7, "The picture of Huge of 51 x 268435457 pixels cannot be made"},
      {R"(Width="2147483647" Height="50")", "html", 0, ""},
      {R"(Width="2147483647" Height="50")", "xml", 0, ""},
  };
  QTemporaryDir dir;
  for (const Case &test : cases) {
    SCOPED_TRACE(std::string(test.size) + " " + test.format);
    const QString report = dir.filePath("huge.qx3");
    qlx::test::WriteFile(report, std::string(R"(<?xml version="1.0" encoding="utf-8"?>
<TqlxReport ScriptLanguage="PascalScript" ScriptText.Text="begin&#13;&#10;end.">
  <TqlxReportPage Name="Page1" PaperWidth="100" PaperHeight="100" PaperSize="256">
    <TqlxGradientView Name="Huge" Left="0" Top="0" )") + test.size + R"( BeginColor="255" EndColor="16711680"/>
  </TqlxReportPage>
</TqlxReport>
)");
    const auto run = RunMeasured(qlx::test::ReportDriverPath(),
                                 {report, "--export", test.format, dir.filePath(QString("huge.") + test.format)}, kCpuLimit);
    EXPECT_EQ(run.exitCode, test.exitCode) << run.err;
    EXPECT_NE(run.err.find(test.message), std::string::npos) << run.err;
    EXPECT_LT(run.maxRssMb, kMaxRssMb);
  }
}

} // namespace
