// Barcode objects on a page, exported by qx-report without a window: turned by
// 0, 90, 180 and 270 degrees and set to another symbology by the report's
// script, they are read back from the PDF (rasterised by pdftoppm) and from
// the JPEG export. Zoomed by fractions, they still scan at any resolution.
#include "objects/barcode/barcode_decoding.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace qlx::test;

const QStringList Expected = {"12345670", "4006381333931", "Turned 0", "Turned 180", "Turned 270", "Turned 90"};

QStringList Sorted(QStringList list) {
  list.sort();
  return list;
}

TEST(BarcodeExport, PdfAndJpegPagesScan) {
  if (!HaveTool("pdftoppm") || !HaveTool("zbarimg"))
    GTEST_SKIP() << "pdftoppm (poppler-utils) or zbarimg (zbar-tools) is not installed";
  QTemporaryDir dir;
  const QString pdf = dir.filePath("labels.pdf");
  const auto run = RunTool(ReportDriverPath(), {FixturePath("objects/barcodes.qx3"), "--errors", "--export", "pdf", pdf});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  ASSERT_EQ(RunTool("pdftoppm", {"-r", "192", "-png", "-singlefile", pdf, dir.filePath("page")}).exitCode, 0);
  QString why;
  const auto fromPdf = barcode::DecodeFile(dir.filePath("page.png"), "zbarimg", {"-q", "--raw"}, why);
  ASSERT_TRUE(fromPdf) << why.toStdString();
  EXPECT_EQ(Sorted(*fromPdf), Expected);

  const QString jpeg = dir.filePath("labels.jpg");
  const auto image = RunTool(ReportDriverPath(), {FixturePath("objects/barcodes.qx3"), "--export", "jpeg", jpeg});
  ASSERT_EQ(image.exitCode, 0) << image.err;
  const auto fromJpeg = barcode::DecodeFile(dir.filePath("labels.1.jpg"), "zbarimg", {"-q", "--raw"}, why);
  ASSERT_TRUE(fromJpeg) << why.toStdString();
  EXPECT_EQ(Sorted(*fromJpeg), Expected);
}

// A module of 1.5 or 2.5 units must not become uneven whole pixels in the
// PDF's picture of the barcode, whatever resolution the page is read at.
TEST(BarcodeExport, ZoomedBarcodesScanFromThePdfAtEveryResolution) {
  if (!HaveTool("pdftoppm") || !HaveTool("zbarimg"))
    GTEST_SKIP() << "pdftoppm (poppler-utils) or zbarimg (zbar-tools) is not installed";
  QTemporaryDir dir;
  const QString pdf = dir.filePath("zoomed.pdf");
  const auto run =
      RunTool(ReportDriverPath(), {FixturePath("objects/barcodes_zoomed.qx3"), "--errors", "--export", "pdf", pdf});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  const QStringList expected = {"4006381333931", "9780201379624", "Parcel 1.5", "SHELF-2.5", "Turned 1.5"};
  for (const char *dpi : {"150", "300", "600"}) {
    const QString page = dir.filePath(QString("page%1").arg(dpi));
    ASSERT_EQ(RunTool("pdftoppm", {"-r", dpi, "-png", "-singlefile", pdf, page}).exitCode, 0);
    QString why;
    const auto decoded = barcode::DecodeFile(page + ".png", "zbarimg", {"-q", "--raw"}, why);
    ASSERT_TRUE(decoded) << why.toStdString();
    EXPECT_EQ(Sorted(*decoded), expected) << dpi << " dpi";
  }
}

} // namespace
