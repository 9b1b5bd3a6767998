/*
 * Draws barcodes into images and has command-line tools read them back, so that tests can compare
 * a symbol with what other programs make of it. Zbar and ZXing save the image and share
 * DecodeFile, while ZintModules fetches a reference pattern in the same 1 and 0 notation that
 * PatternModules builds from a barcode's elements. If a tool is not installed, the result has no
 * value and why says so; an empty list means the tool ran but printed nothing usable.
 */
#include "objects/barcode/barcode_decoding.h"

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "support/test_support.h"

namespace qlx::test::barcode {

QImage RenderBarcode(TqlxBarcode &barcode, int pixelsPerModule, bool showText) {
  const int width = barcode.Width() * pixelsPerModule;
  // Ten modules of white on each side, 30 pixels at 3 per module, because readers need a quiet
  // zone to find the symbol's edges.
  const int quiet = 10 * pixelsPerModule;
  const int height = 60 * pixelsPerModule;
  TBitmap bitmap;
  bitmap.SetSize(width + 2 * quiet, height + 2 * quiet);
  TCanvas *canvas = bitmap.Canvas();
  canvas->Brush()->SetColor(clWhite);
  canvas->FillRect(Rect(0, 0, bitmap.Width(), bitmap.Height()));
  barcode.DrawBarcode(*canvas, Rect(quiet, quiet, quiet + width, quiet + height), showText);
  return bitmap.Image();
}

std::optional<QStringList> DecodeFile(const QString &file, const QString &tool, const QStringList &options,
                                      QString &why) {
  if (!HaveTool(tool)) {
    why = tool + " is not installed (tools/install-deps installs it)";
    return std::nullopt;
  }
  const ToolResult result = RunTool(tool, options + QStringList{file});
  QStringList lines = QString::fromUtf8(result.out).split('\n', Qt::SkipEmptyParts);
  return lines;
}

namespace {

QString SaveImage(const QImage &image, const ScratchDir &dir) {
  const QString file = dir.File("symbol.png");
  image.save(file);
  return file;
}

} // namespace

std::optional<QStringList> Zbar(const QImage &image, const QStringList &options, QString &why) {
  ScratchDir dir;
  return DecodeFile(SaveImage(image, dir), "zbarimg", QStringList{"-q", "--raw"} + options, why);
}

std::optional<QStringList> ZXing(const QImage &image, const QString &format, QString &why) {
  ScratchDir dir;
  const auto lines = DecodeFile(SaveImage(image, dir), "ZXingReader", {"-format", format, "-1"}, why);
  if (!lines)
    return lines;
  // The file name, the format and the quoted text per symbol; keep the text.
  QStringList texts;
  for (const QString &line : *lines) {
    const qsizetype from = line.indexOf('"'), to = line.lastIndexOf('"');
    // Cutting from the first to the last quote keeps quotes inside the text. A line without a pair
    // gives an empty string, so the list still has one entry per line.
    texts << (from < 0 || to <= from ? QString() : line.mid(from + 1, to - from - 1));
  }
  return texts;
}

std::optional<QStringList> ZintModules(const QStringList &options, const QString &data, QString &why) {
  if (!HaveTool("zint")) {
    why = "zint is not installed (tools/install-deps installs it)";
    return std::nullopt;
  }
  const ToolResult result = RunTool("zint", options + QStringList{"--dump", "-d", data});
  QStringList rows;
  for (const QString &line : QString::fromUtf8(result.out).split('\n', Qt::SkipEmptyParts)) {
    // Each hex digit stands for four modules, with leading zeros kept: 5 gives 0101, not 101.
    QString bits;
    for (const QString &group : line.split(' ', Qt::SkipEmptyParts))
      for (QChar hex : group)
        bits += QString::number(QString(hex).toInt(nullptr, 16), 2).rightJustified(4, '0');
    rows << bits;
  }
  return rows;
}

QString PatternModules(TqlxBarcode &barcode, const QString &pattern) {
  QString modules;
  for (QChar element : pattern) {
    // Letters sort above digits, so "D" counts as a bar too: at width 4 it gives 1111, while "2"
    // at width 3 gives 000.
    const bool bar = element.unicode() >= u'5';
    modules += QString(barcode.ElementWidth(element), bar ? u'1' : u'0');
  }
  return modules;
}

} // namespace qlx::test::barcode
