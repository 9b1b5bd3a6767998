// The Qt surface on a vector device: text reaches a PDF as text in a font
// embedded once, lines as lines, and nothing as a picture.
#include "platform/graphics/canvas.h"
#include "platform/graphics/qt_surface.h"
#include "support/test_support.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// What a poppler tool prints for the file, or why it failed.
QString PopplerOutput(const QString &program, const QStringList &arguments) {
  const qlx::test::ToolResult result = qlx::test::RunTool(program, arguments);
  if (result.exitCode != 0)
    return QStringLiteral("%1 failed: %2").arg(program, QString::fromStdString(result.err));
  return QString::fromStdString(result.out);
}

} // namespace

TEST(CanvasOnPdfWriter, TextStaysTextInOneEmbeddedFontOverPages) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("canvas.pdf"));
  {
    QPdfWriter writer(path);
    writer.setResolution(96);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    TCanvas canvas(std::make_unique<TQtSurface>(&writer, TQtSurface::CapsOf(writer, true)));
    canvas.Font()->SetName(QStringLiteral("Arial"));
    canvas.Font()->SetSize(10);
    canvas.Brush()->SetStyle(bsClear);
    for (int page = 0; page < 3; ++page) {
      if (page > 0)
        writer.newPage(); // with the painter still active: ending it would end the document
      canvas.TextOut(40, 40, QStringLiteral("Customer list page %1").arg(page + 1));
      TRect cell = Rect(40, 70, 300, 90);
      canvas.ExtTextOut(40, 70, ETO_CLIPPED, &cell, QStringLiteral("Žluťoučký кінь γράμμα"));
      canvas.MoveTo(40, 100);
      canvas.LineTo(700, 100);
    }
  }

  const QString text = PopplerOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
  EXPECT_TRUE(text.contains(QStringLiteral("Customer list page 1"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Customer list page 3"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Žluťoučký кінь γράμμα"))) << text.toStdString();

  // One font object (the header and a line per font), embedded, shared by the pages.
  const QStringList fonts = PopplerOutput(QStringLiteral("pdffonts"), {path}).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(fonts.size(), 3) << fonts.join('\n').toStdString();
  EXPECT_TRUE(fonts[2].contains(QStringLiteral(" yes "))) << fonts[2].toStdString();

  const QStringList images = PopplerOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path}).split('\n', Qt::SkipEmptyParts);
  EXPECT_EQ(images.size(), 2) << images.join('\n').toStdString(); // the header only
}
