// The GIF writer: its fixed layout, and pictures that an independent decoder
// reads back pixel for pixel.
#include "export/image/gif_writer.h"

#include "platform/graphics/bitmap.h"
#include "support/test_support.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The offsets follow from the blocks before them: 13 bytes of header, 768 bytes of colour table
// (256 entries of three bytes), an 8-byte extension and an 11-byte comment, which puts the image
// descriptor at 13 + 768 + 19. The table's contents are not checked. The explicit lengths are
// needed because the expected bytes contain zeros, at which a plain C string would end.
TEST(GifWriter, OneWhitePixelHasTheFixedLayout) {
  QImage white(1, 1, QImage::Format_RGB32);
  white.fill(Qt::white);
  const QByteArray gif = EncodeGIF(white);
  EXPECT_TRUE(gif.startsWith(QByteArray("GIF89a\x01\x00\x01\x00\xE7\x00\x00", 13)));
  EXPECT_EQ(gif.mid(13 + 768, 8), QByteArray("\x21\xF9\x04\x00\x00\x00\x00\x00", 8));
  EXPECT_EQ(gif.mid(13 + 768 + 8, 11), QByteArray("\x21\xFE\x07Quillax\x00", 11));
  EXPECT_EQ(gif.mid(13 + 768 + 19, 11), QByteArray("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x08", 11));
  EXPECT_EQ(gif.back(), '\x3B');
}

// A picture of width x height in up to colours colours, with long runs and
// noise so that the code table fills and is cleared again.
QImage Pattern(int width, int height, int colours) {
  QImage image(width, height, QImage::Format_RGB32);
  // The fixed seed gives the same picture on every run, so a failure can be repeated; the unsigned
  // arithmetic wraps by definition.
  std::uint32_t seed = 12345;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      seed = seed * 1103515245u + 12345u;
      // Blocks of 7 by 5 pixels whose column and row numbers add up to a multiple of 3 get noise,
      // the others a regular pattern. colours is a divisor and must not be zero.
      const int index = (x / 7 + y / 5) % 3 == 0 ? int((seed >> 16) % std::uint32_t(colours)) : (x * y) % colours;
      // 37 is odd, so indexes below 256 all get different reds: index 7 gives 259 % 256 = 3.
      // Distinct indexes thus stay distinct colours.
      image.setPixel(x, y, qRgb(index * 37 % 256, index * 11 % 256, index * 5 % 256));
    }
  return image;
}

// A Python that has Pillow: Debian's own, or the one on PATH.
QString PythonWithPillow() {
  for (const QString &python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")})
    if (qlx::test::RunTool(python, {"-c", "import PIL"}).exitCode == 0)
      return python;
  // The empty name tells the caller to skip its test.
  return {};
}

TEST(GifWriter, IndependentDecoderReadsThePixelsBack) {
  const QString python = PythonWithPillow();
  if (python.isEmpty())
    GTEST_SKIP() << "Pillow (Debian's python3-pil) is not installed";
  QTemporaryDir dir;
  // No case has more than 255 colours, so each picture fits a 256-entry table and can be compared
  // exactly. The widths also name the files and have to differ.
  const struct {
    int width, height, colours;
  } cases[] = {{1, 1, 1}, {3, 2, 2}, {257, 131, 200}, {600, 400, 255}};
  for (const auto &c : cases) {
    TBitmap bitmap;
    bitmap.SetImage(Pattern(c.width, c.height, c.colours));
    const QString file = dir.filePath(QStringLiteral("p%1.gif").arg(c.width));
    SaveBitmapAsGIF(file, bitmap);
    const auto result = qlx::test::RunTool(
        python, {"-c", "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1]).convert('RGB')\n"
                          "print(im.size[0], im.size[1])\nsys.stdout.buffer.write(im.tobytes())",
                    file});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::size_t header = result.out.find('\n') + 1;
    EXPECT_EQ(result.out.substr(0, header), std::to_string(c.width) + " " + std::to_string(c.height) + "\n");
    const QImage expected = bitmap.Image().convertToFormat(QImage::Format_RGB888);
    std::string pixels;
    // Scan lines are padded to a multiple of four bytes, so only width * 3 bytes of each are
    // taken: at width 257 that is 771 of 772.
    for (int y = 0; y < expected.height(); ++y)
      pixels.append(reinterpret_cast<const char *>(expected.constScanLine(y)), std::size_t(expected.width()) * 3);
    // Comparing inside EXPECT_TRUE keeps a failure from printing both strings, which are 720000
    // bytes long for the largest picture.
    EXPECT_TRUE(result.out.substr(header) == pixels) << c.width << "x" << c.height;
  }
}

} // namespace
