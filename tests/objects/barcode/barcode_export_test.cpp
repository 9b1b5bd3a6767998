// Barcode objects on a page, exported by qx-report without a window: turned by
// 0, 90, 180 and 270 degrees and set to another symbology by the report's
// script, they are read back from the PDF (rasterised by pdftoppm) and from
// the JPEG export.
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

} // namespace
