// PNG pictures: files made by an independent writer, our encoder checked by
// independent readers, transparency, kept bytes, the chunk checks.
#include "picture_samples.h"

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/png_codec.h"
#include "platform/graphics/png_image.h"
#include "platform/graphics/qt_surface.h"

#include <gtest/gtest.h>
#include <zlib.h>

using namespace qlx::test;

namespace {

// Builds one chunk the way the file stores it: length, four-letter type, data, CRC, with both
// numbers big-endian. A length of 13 becomes the bytes 0, 0, 0, 13. The length counts the data
// alone.
std::string Chunk(const char *type, const std::string &data) {
  std::string out;
  const uint32_t length = uint32_t(data.size());
  out += {char(length >> 24), char(length >> 16), char(length >> 8), char(length)};
  out += std::string(type, 4) + data;
  // The CRC covers type and data but not the length, so it starts four bytes in. This must run
  // before the CRC bytes are appended.
  uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef *>(out.data() + 4), uInt(4 + data.size())));
  out += {char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc)};
  return out;
}

// The 13 data bytes of an IHDR. The three zeros at the end are compression method, filter method
// and no interlacing. Nothing is checked here, so tests can ask for impossible sizes and depths.
std::string Header(uint32_t width, uint32_t height, int depth, int colorType) {
  return std::string{char(width >> 24), char(width >> 16), char(width >> 8), char(width),
                     char(height >> 24), char(height >> 16), char(height >> 8), char(height),
                     char(depth), char(colorType), 0, 0, 0};
}

std::string Deflated(const std::string &raw) {
  // compressBound gives the worst case for the buffer; compress then overwrites size with the
  // length it really used, and the resize below cuts off the unused tail.
  uLongf size = compressBound(uLong(raw.size()));
  std::string out(size, '\0');
  compress(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(raw.data()), uLong(raw.size()));
  out.resize(size);
  return out;
}

// A grey 8-bit PNG of width x height whose image data holds rawRows bytes.
std::string GreyPng(uint32_t width, uint32_t height, std::size_t rawBytes) {
  // Each row of the raw data needs a filter byte before its pixels, so an honest 4 x 3 picture
  // takes 3 * 5 = 15 bytes. The byte count is a separate argument so that a header can promise
  // more than the data holds.
  return std::string(PngSignature, 8) + Chunk("IHDR", Header(width, height, 8, 0)) +
         Chunk("IDAT", Deflated(std::string(rawBytes, '\0'))) + Chunk("IEND", "");
}

// Decodes bytes through a fresh object, so no earlier picture can influence the result. The
// returned QImage shares its pixels and outlives the object.
QImage Loaded(const std::string &bytes) {
  TPNGObject png;
  TMemoryStream stream(bytes);
  png.LoadFromStream(stream);
  return png.Image();
}

} // namespace

TEST(PngImage, DecodesFilesOfAnIndependentWriter) {
  struct Case {
    const char *kind;
    // The expected pixel at x, y.
    std::function<QRgb(int, int)> pixel;
  } cases[] = {
      {"rgba8", [](int x, int y) { return PatternPixel(x, y, true); }},
      {"rgba8-interlaced", [](int x, int y) { return PatternPixel(x, y, true); }},
      {"rgb8", [](int x, int y) { return PatternPixel(x, y, false); }},
      {"gray16", [](int x, int y) {
         // 16-bit grey (red << 8 | green) scaled to 8 bits.
         QRgb p = PatternPixel(x, y, false);
         // Dividing by 257 maps 65535 to exactly 255. Red 1 and green 2 give 258, which rounds to
         // 1.
         int v = qRound(((qRed(p) << 8) | qGreen(p)) / 257.0);
         return qRgb(v, v, v);
       }},
      {"palette-trns", [](int x, int y) {
         // Entries without a tRNS value are opaque, which the fourth one checks. Pixel (1, 0)
         // takes entry 1, green at alpha 128.
         static const QRgb palette[] = {qRgba(255, 0, 0, 255), qRgba(0, 255, 0, 128), qRgba(0, 0, 255, 0),
                                        qRgba(10, 20, 30, 255)}; // tRNS covers the first three
         return palette[(x + y) % 4];
       }},
  };
  for (const Case &c : cases) {
    QImage image = Loaded(GraphicsFixture((std::string("pattern_") + c.kind + ".png").c_str()));
    ASSERT_EQ(image.size(), QSize(13, 9)) << c.kind;
    // Only pictures that carry transparency are expected with an alpha channel; the grey and plain
    // RGB ones must come out as RGB32.
    const bool transparent = std::string(c.kind).starts_with("rgba") || std::string(c.kind) == "palette-trns";
    EXPECT_EQ(image.format(), transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32) << c.kind;
    // Counting gives one failure per file instead of up to 117.
    int mismatches = 0;
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 13; ++x) {
        QRgb got = image.pixel(x, y), want = c.pixel(x, y);
        // Fully transparent pixels have no colour to compare.
        if (qAlpha(want) == 0 ? qAlpha(got) != 0 : got != want)
          ++mismatches;
      }
    EXPECT_EQ(mismatches, 0) << c.kind;
  }
}

// Our own decoder reads the bytes first, then outside tools do, since an encoder and decoder
// sharing one mistake would still agree with each other.
TEST(PngImage, IndependentReadersAcceptWhatWeWrite) {
  const QImage source = PatternImage(21, 11, true);
  TPNGObject png;
  png.SetImage(source);
  const std::string bytes = png.Data();
  EXPECT_EQ(Loaded(bytes), source);

  ScratchDir dir;
  WriteFile(dir.File("ours.png"), bytes);
  // A missing pngfix drops just this check, while a missing script environment skips the rest of
  // the test.
  if (HaveTool("pngfix")) {
    ToolResult check = RunTool("pngfix", {dir.File("ours.png")});
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
  }
  std::string raw, why;
  if (!RunFixtureScript({"png-decode"}, bytes, raw, why))
    GTEST_SKIP() << why;
  // The script answers with a text line of width, height and bytes per pixel, followed by the raw
  // pixels, which may themselves contain newline bytes. Only the first newline is therefore a
  // separator.
  ASSERT_EQ(raw.substr(0, raw.find('\n')), "21 11 4");
  const std::string pixels = raw.substr(raw.find('\n') + 1);
  ASSERT_EQ(pixels.size(), 21u * 11 * 4);
  int mismatches = 0;
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 21; ++x) {
      // Read as unsigned, because a plain char above 127 could turn negative. Pixel (2, 1) starts
      // at byte (21 + 2) * 4 = 92.
      const auto *p = reinterpret_cast<const uchar *>(pixels.data()) + (y * 21 + x) * 4;
      if (qRgba(p[0], p[1], p[2], p[3]) != PatternPixel(x, y, true))
        ++mismatches;
    }
  EXPECT_EQ(mismatches, 0);
}

TEST(PngImage, KeepsBytesStopsAtIendAndDrawsBlended) {
  const std::string file = GraphicsFixture("small_rgba8.png");
  TPNGObject png;
  TMemoryStream in(file + "next picture");
  png.LoadFromStream(in);
  // Loading must leave the stream just behind IEND, so that whatever follows the picture can still
  // be read.
  EXPECT_EQ(in.Position(), Int64(file.size()));
  TMemoryStream out;
  png.SaveToStream(out);
  // An unchanged picture is saved with the very bytes it was loaded from, not encoded anew.
  EXPECT_EQ(out.Bytes(), file);

  QImage white(4, 3, QImage::Format_RGB32);
  white.fill(Qt::white);
  {
    TCanvas canvas(MakeImageSurface(&white));
    canvas.Draw(0, 0, &png);
  }
  // Pixel (0, 0) has alpha 0 and leaves the white; (3, 2) has alpha 64.
  EXPECT_EQ(white.pixel(0, 0), qRgb(255, 255, 255));
  const QRgb blended = white.pixel(3, 2), pattern = PatternPixel(3, 2, true);
  // Source over white: a red of 100 gives (100 * 64 + 255 * 191) / 255 = 216. The tolerance of 2
  // allows for different rounding in the blend.
  EXPECT_NEAR(qRed(blended), (qRed(pattern) * 64 + 255 * 191) / 255, 2);

  png.SetWidth(6);
  EXPECT_EQ(qAlpha(png.Image().pixel(5, 0)), 0); // new pixels are transparent
  EXPECT_EQ(png.Image().pixel(1, 1), PatternPixel(1, 1, true));
  // After a change the kept bytes no longer match the picture, so Data must deliver a new encoding
  // with the new width.
  EXPECT_EQ(Loaded(png.Data()).width(), 6);

  TBitmap bitmap;
  bitmap.SetSize(3, 3);
  TPNGObject fromBitmap;
  fromBitmap.Assign(&bitmap);
  EXPECT_EQ(fromBitmap.Image().format(), QImage::Format_RGB32);
  EXPECT_EQ(fromBitmap.Image().pixel(2, 2), qRgb(255, 255, 255));
}

TEST(PngImage, MalformedFilesRaiseWithTheReason) {
  const std::string good = GreyPng(4, 3, 3 * 5);
  // The unaltered file has to load, otherwise the refusals below would prove nothing about the
  // alterations.
  ASSERT_EQ(Loaded(good).size(), QSize(4, 3));
  std::string badCrc = good;
  // The offset is 8 bytes of signature, 8 of length and type, and 13 of header data.
  badCrc[8 + 8 + 13] ^= 1; // first byte of IHDR's CRC
  const std::string signature(PngSignature, 8);
  // Fits a 4 x 3 grey picture exactly, so in the cases with a bad header the header alone is at
  // fault.
  const std::string idat = Chunk("IDAT", Deflated(std::string(15, '\0')));
  // The cut at 33 keeps the signature and the whole 25-byte IHDR chunk; the 12 bytes dropped in
  // the last case are an empty IEND. ABCD counts as critical because its first letter is a
  // capital.
  struct Case {
    const char *name;
    std::string bytes;
    const char *message;
  } cases[] = {
      {"no signature", "\x89PNX\r\n\x1A\n" + good.substr(8), "signature"},
      {"wrong CRC", badCrc, "CRC of chunk IHDR"},
      {"IDAT first", signature + idat + Chunk("IEND", ""), "first chunk is IDAT"},
      {"bad bit depth", signature + Chunk("IHDR", Header(4, 3, 3, 0)) + idat + Chunk("IEND", ""), "bit depth 3"},
      {"unknown colour type", signature + Chunk("IHDR", Header(4, 3, 8, 5)) + idat + Chunk("IEND", ""), "colour type 5"},
      {"palette image without PLTE", signature + Chunk("IHDR", Header(4, 3, 8, 3)) + idat + Chunk("IEND", ""), "PLTE"},
      {"zero width", signature + Chunk("IHDR", Header(0, 3, 8, 0)) + idat + Chunk("IEND", ""), "empty"},
      {"oversize", signature + Chunk("IHDR", Header(100000, 100000, 8, 0)) + idat + Chunk("IEND", ""), "too large"},
      {"lying size", GreyPng(400, 300, 15), "the image data holds 15 bytes"},
      {"no image data", signature + Chunk("IHDR", Header(4, 3, 8, 0)) + Chunk("IEND", ""), "no IDAT"},
      {"damaged deflate data", signature + Chunk("IHDR", Header(4, 3, 8, 0)) + Chunk("IDAT", "\x78\x9C\xFF\xFF\xFF") + Chunk("IEND", ""), "deflate"},
      {"unknown critical chunk", signature + Chunk("IHDR", Header(4, 3, 8, 0)) + Chunk("ABCD", "x") + idat + Chunk("IEND", ""), "critical chunk ABCD"},
      {"chunk longer than the data", good.substr(0, 33) + std::string("\x7F\xFF\xFF\xFFIDAT", 8) + std::string(20, 'x'), "claims 2147483647 bytes"},
      {"no IEND", good.substr(0, good.size() - 12), "before IEND"},
  };
  TPNGObject png;
  // This picture must survive every refused load: the width is checked after each case, so a
  // failed load may not leave a half-read picture behind.
  png.SetImage(PatternImage(2, 2, false));
  for (const Case &c : cases) {
    ExpectRefused(png, c.bytes, "PNG image is not valid: ", c.message, c.name);
    EXPECT_EQ(png.Width(), 2) << c.name;
  }
}
