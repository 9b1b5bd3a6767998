// The JPEG export: a file per page or one tall image, at the chosen
// resolution, cropped to the objects and in black and white, read back by an
// independent decoder.
#include "export/image/image_export.h"

#include "platform/rtl/string_lists.h"
#include "report/data/report_options.h"
#include "report/document/custom_preview_pages.h"
#include "report/document/report.h"
#include "report/objects/line_view.h"
#include "report/objects/memo_view.h"
#include "report/objects/picture_view.h"
#include "report/objects/report_page.h"
#include "support/test_support.h"
#include "export/export_pages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

namespace {

struct TDecoded {
  std::string kind; // "P5" grey or "P6" colour
  int width = 0, height = 0;
  std::string pixels;
};

// The picture as djpeg decodes it.
TDecoded Decode(const QString &fileName) {
  TDecoded decoded;
  const auto result = qlx::test::RunTool("djpeg", {"-pnm", fileName});
  if (result.exitCode != 0)
    return decoded;
  std::istringstream in(result.out);
  int maximum = 0;
  in >> decoded.kind >> decoded.width >> decoded.height >> maximum;
  in.get();
  decoded.pixels = result.out.substr(std::size_t(in.tellg()));
  return decoded;
}

// The resolution a JFIF file states in its APP0 segment: units (1 dots per
// inch, 0 none) and the horizontal and vertical density.
std::tuple<int, int, int> JfifDensity(const QString &fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    return {-1, 0, 0};
  const QByteArray head = file.read(18);
  if (head.size() < 18 || !head.startsWith("\xFF\xD8\xFF\xE0") || head.mid(6, 5) != QByteArray("JFIF", 5))
    return {-1, 0, 0};
  const auto byte = [&](int i) { return int(static_cast<unsigned char>(head[i])); };
  return {byte(13), byte(14) << 8 | byte(15), byte(16) << 8 | byte(17)};
}

class JPEGExportTest : public ::testing::Test {
protected:
  JPEGExportTest() : filter(TqlxCustomExportFilter::Unregistered{}) {
    report.EngineOptions().SetNewSilentMode(simSilent);
    filter.SetReport(&report);
    filter.SetFileName(dir.filePath("out.jpg"));
  }
  void SetUp() override {
    if (!qlx::test::HaveTool("djpeg"))
      GTEST_SKIP() << "djpeg (Debian's libjpeg-turbo-progs) is not installed";
  }
  // A page of widthMm x heightMm with a black box at (10, 10) of 50 x 20 pixels.
  TqlxReportPage *NewPage(double widthMm = 210, double heightMm = 297) {
    pages.push_back(std::make_unique<TqlxReportPage>(nullptr));
    TqlxReportPage *page = pages.back().get();
    page->SetSizeAndDimensions(256, widthMm, heightMm);
    auto *memo = new TqlxMemoView(page); // the page owns it
    memo->SetParent(page);
    memo->SetBounds(10, 10, 50, 20);
    memo->SetColor(clBlack);
    return page;
  }
  void Export() {
    ASSERT_TRUE(qlx::test::ExportPages(filter, pages));
    ASSERT_EQ(report.Errors().Count(), 0) << report.Errors().Text().toStdString();
  }

  QTemporaryDir dir;
  TqlxReport report;
  TqlxJPEGExport filter;
  std::vector<std::unique_ptr<TqlxReportPage>> pages;
};

TEST_F(JPEGExportTest, AFilePerPageAtTheChosenResolution) {
  const struct {
    int dpi, width, height;
  } cases[] = {{96, 794, 1123}, {192, 1588, 2246}, {48, 397, 562}};
  for (const auto &c : cases) {
    pages.clear();
    for (int i = 0; i < 3; ++i)
      NewPage();
    filter.SetDpi(c.dpi);
    Export();
    for (int page = 1; page <= 3; ++page) {
      const TDecoded image = Decode(dir.filePath(QStringLiteral("out.%1.jpg").arg(page)));
      EXPECT_EQ(image.kind, "P6");
      EXPECT_EQ((std::pair{image.width, image.height}), (std::pair{c.width, c.height})) << c.dpi;
      // Printed or placed in a document, the image keeps the page's size.
      EXPECT_EQ(JfifDensity(dir.filePath(QStringLiteral("out.%1.jpg").arg(page))), std::make_tuple(1, c.dpi, c.dpi));
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("out.jpg")));
  }
}

TEST_F(JPEGExportTest, OneImageHoldsThePagesUpToItsHeightLimit) {
  filter.SetFilePerPage(false);
  for (int i = 0; i < 3; ++i)
    NewPage(20, 297);
  Export();
  TDecoded image = Decode(dir.filePath("out.jpg"));
  EXPECT_EQ((std::pair{image.width, image.height}), (std::pair{76, 3 * 1123}));
  for (int i = 0; i < 27; ++i)
    NewPage(20, 297);
  // The image is written cut at the limit, and the export says so.
  ASSERT_TRUE(qlx::test::ExportPages(filter, pages));
  EXPECT_EQ(report.Errors().Text().trimmed(), "The image is cut at 30000 pixels: 321 pixels and 3 more pages did not "
                                              "fit; export one file per page to keep them");
  image = Decode(dir.filePath("out.jpg"));
  EXPECT_EQ((std::pair{image.width, image.height}), (std::pair{76, 30000}));
}

TEST_F(JPEGExportTest, CroppingKeepsTheObjectsButNotTheBackground) {
  filter.SetCropImages(true);
  TqlxReportPage *page = NewPage();
  auto *background = new TqlxPictureView(page);
  background->SetParent(page);
  background->SetName("_pagebackground");
  background->SetBounds(0, 0, 794, 1123);
  background->SetColor(clYellow);
  auto *second = new TqlxMemoView(page);
  second->SetParent(page);
  second->SetBounds(100, 60, 40, 30);
  second->SetColor(clBlack);
  Export();
  const TDecoded image = Decode(dir.filePath("out.1.jpg"));
  // From (10, 10) to (140, 90), one pixel more each way.
  EXPECT_EQ((std::pair{image.width, image.height}), (std::pair{131, 81}));
}

// A line drawn up or to the left is stored with a negative width or height;
// the crop must keep all of it, not only the part between its stored corners.
TEST_F(JPEGExportTest, CroppingKeepsLinesDrawnUpOrLeft) {
  filter.SetCropImages(true);
  TqlxReportPage *page = NewPage();
  auto *line = new TqlxLineView(page);
  line->SetParent(page);
  line->SetDiagonal(true);
  line->SetBounds(300, 200, -200, -150);
  Export();
  const TDecoded image = Decode(dir.filePath("out.1.jpg"));
  // From (10, 10) to (300, 200), one pixel more each way.
  EXPECT_EQ((std::pair{image.width, image.height}), (std::pair{291, 191}));
}

TEST_F(JPEGExportTest, MonochromeImagesAreGreyAndBlackOrWhite) {
  filter.SetMonochrome(true);
  filter.SetJPEGQuality(100);
  TqlxReportPage *page = NewPage(50, 50);
  auto *light = new TqlxMemoView(page);
  light->SetParent(page);
  light->SetBounds(100, 100, 50, 50);
  light->SetColor(clSilver); // light grey turns white, the black box stays black
  Export();
  const TDecoded image = Decode(dir.filePath("out.1.jpg"));
  ASSERT_EQ(image.kind, "P5");
  auto at = [&](int x, int y) { return int(std::uint8_t(image.pixels[std::size_t(y * image.width + x)])); };
  EXPECT_LT(at(30, 20), 20);
  EXPECT_GT(at(120, 120), 235);
  EXPECT_GT(at(5, 5), 235);
}

TEST_F(JPEGExportTest, NoFileNameExportsNothingAndWriteErrorsAreReported) {
  filter.SetFileName({});
  EXPECT_FALSE(filter.BeginExport());
  // A folder that does not exist stops the export before its first page.
  filter.SetFileName(dir.filePath("missing/out.jpg"));
  NewPage(20, 20);
  EXPECT_FALSE(filter.BeginExport());
  ASSERT_EQ(report.Errors().Count(), 1);
  EXPECT_TRUE(report.Errors().Text().contains("missing/out.jpg\". No such folder"));
  EXPECT_FALSE(QFile::exists(dir.filePath("missing")));

  // A page too large for a bitmap at this resolution is reported and left out.
  report.Errors().Clear();
  filter.SetFileName(dir.filePath("big.jpg"));
  filter.SetDpi(2400);
  ASSERT_TRUE(filter.BeginExport());
  TqlxReportPage *page = NewPage();
  filter.BeginPage(page, 1);
  for (TqlxComponent *object : page->AllObjects())
    filter.ExportView(object);
  filter.EndPage(page, 1);
  filter.EndExport();
  EXPECT_EQ(report.Errors().Count(), 1);
  EXPECT_FALSE(QFile::exists(dir.filePath("big.1.jpg")));
}

// Only the pages the range selects get files, so only their names can stop
// the export: a read-only "out.2.jpg" is no obstacle to one page.
TEST(JPEGExportRange, OnlyTheFilesOfTheSelectedPagesAreChecked) {
  if (!qlx::test::HaveTool("djpeg"))
    GTEST_SKIP() << "djpeg (Debian's libjpeg-turbo-progs) is not installed";
  TqlxReport report;
  report.EngineOptions().SetNewSilentMode(simSilent);
  ASSERT_TRUE(report.LoadFromFile(qlx::test::FixturePath("engine/paging.qx3"), true));
  ASSERT_TRUE(report.Prepare(true)) << report.Errors().Text().toStdString();
  ASSERT_EQ(report.PreviewPages()->PageCount(), 2);
  const struct {
    const char *range;
    bool exported;
  } cases[] = {{"1", true}, {"2", true}, {"", false}, {"1-2", false}, {"2,1", false}};
  for (const auto &c : cases) {
    QTemporaryDir dir;
    QFile locked(dir.filePath("out.2.jpg"));
    ASSERT_TRUE(locked.open(QIODevice::WriteOnly));
    locked.close();
    locked.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    TqlxJPEGExport filter(TqlxCustomExportFilter::Unregistered{});
    filter.SetShowDialog(false);
    filter.SetShowProgress(false);
    filter.SetFileName(dir.filePath("out.jpg"));
    filter.PageRange = c.range;
    report.Errors().Clear();
    EXPECT_EQ(report.PreviewPages()->ExportTo(&filter), c.exported) << c.range;
    EXPECT_EQ(report.Errors().Count(), c.exported ? 0 : 1) << c.range;
    EXPECT_EQ(QFile::exists(dir.filePath("out.1.jpg")), c.exported) << c.range;
    EXPECT_EQ(Decode(dir.filePath("out.1.jpg")).kind, c.exported ? "P6" : "") << c.range;
  }
  // A range beyond the last page writes nothing, so no name stands in its way.
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir("out.1.jpg"));
  TqlxJPEGExport filter(TqlxCustomExportFilter::Unregistered{});
  filter.SetShowDialog(false);
  filter.SetShowProgress(false);
  filter.SetFileName(dir.filePath("out.jpg"));
  filter.PageRange = "3-5";
  report.Errors().Clear();
  EXPECT_FALSE(report.PreviewPages()->ExportTo(&filter));
  // The range is refused for itself, not for the name in the way.
  EXPECT_TRUE(report.Errors().Text().contains("3-5")) << report.Errors().Text().toStdString();
  EXPECT_FALSE(report.Errors().Text().contains("out.1.jpg")) << report.Errors().Text().toStdString();
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"out.1.jpg"});
}

} // namespace
