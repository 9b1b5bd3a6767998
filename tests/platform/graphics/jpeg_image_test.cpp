// JPEG pictures: encoding and decoding against libjpeg's own tools, kept bytes,
// quality and grey settings, the template data form, malformed files.
#include "picture_samples.h"

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/jpeg_codec.h"
#include "platform/graphics/jpeg_image.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/recording_surface.h"

#include <gtest/gtest.h>

using namespace qlx::test;

namespace {

// Checks JPEG pictures from pixels to bytes and back, both within the library and against cjpeg
// and djpeg. Encoded and DecodedJpeg each run a fresh TJPEGImage through a stream, while Ppm and
// FromPpm convert images for the command line tools; tests that need a tool are skipped when it is
// absent. TJPEGImage holds pixels and file bytes together: loaded bytes are returned as they came
// until the pixels or the quality change, and then Data encodes again. As the format is lossy,
// decoded pixels are compared within a tolerance.
std::string Encoded(const QImage &image, int quality = 90) {
  TJPEGImage jpeg;
  jpeg.SetImage(image);
  jpeg.SetCompressionQuality(quality);
  TMemoryStream stream;
  jpeg.SaveToStream(stream);
  return stream.Bytes();
}

// A binary PPM (P6) of image, the input format of cjpeg and the output of djpeg.
std::string Ppm(const QImage &image) {
  std::string out = "P6\n" + std::to_string(image.width()) + " " + std::to_string(image.height()) + "\n255\n";
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      QRgb p = image.pixel(x, y);
      // Three raw bytes per pixel with no row padding, as P6 expects after its text header.
      out += {char(qRed(p)), char(qGreen(p)), char(qBlue(p))};
    }
  return out;
}

QImage FromPpm(const std::string &ppm) {
  QImage image;
  image.loadFromData(reinterpret_cast<const uchar *>(ppm.data()), int(ppm.size()), "PPM");
  // Brings the result to the 32-bit format that JPEG decoding also yields.
  return image.convertToFormat(QImage::Format_RGB32);
}

QImage DecodedJpeg(const std::string &bytes) {
  TJPEGImage jpeg;
  TMemoryStream stream(bytes);
  jpeg.LoadFromStream(stream);
  return jpeg.Image();
}

} // namespace

TEST(JpegImage, RoundTripKeepsPixelsCloserAtHigherQuality) {
  const QImage source = GradientImage(64, 48);
  struct Case {
    int quality;
    int tolerance;
  } cases[] = {{30, 40}, {90, 12}, {100, 4}};
  // Starts at 0 so that the first quality passes the size check; after that each file must be
  // larger than the one before.
  std::size_t previousSize = 0;
  for (const Case &c : cases) {
    std::string bytes = Encoded(source, c.quality);
    // Stops the test here on a short result, since bytes.size() - 2 below would wrap around for an
    // empty string.
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(uchar(bytes[0]), 0xFF);
    EXPECT_EQ(uchar(bytes[1]), 0xD8);
    EXPECT_EQ(uchar(bytes[bytes.size() - 2]), 0xFF); // ends with EOI
    EXPECT_EQ(uchar(bytes[bytes.size() - 1]), 0xD9);
    EXPECT_GT(bytes.size(), previousSize) << "quality " << c.quality;
    previousSize = bytes.size();
    QImage decoded = DecodedJpeg(bytes);
    EXPECT_EQ(decoded.format(), QImage::Format_RGB32);
    EXPECT_LE(MaxChannelDifference(decoded, source), c.tolerance) << "quality " << c.quality;
  }
}

TEST(JpegImage, DecodesWhatLibjpegsEncoderWrites) {
  if (!HaveTool("cjpeg"))
    GTEST_SKIP() << "cjpeg (libjpeg-turbo-progs) is not installed";
  const QImage source = GradientImage(40, 24);
  for (QStringList options : {QStringList{"-quality", "95"}, QStringList{"-quality", "95", "-progressive"},
                              QStringList{"-quality", "95", "-grayscale"}}) {
    ToolResult made = RunTool("cjpeg", options, Ppm(source));
    ASSERT_EQ(made.exitCode, 0) << made.err;
    QImage decoded = DecodedJpeg(made.out);
    // A one-component file decodes to equal red, green and blue, so it is compared with the grey
    // version of the source.
    const QImage expected = options.contains("-grayscale") ? GrayscaleImage(source) : source;
    EXPECT_LE(MaxChannelDifference(decoded, expected), 10) << options.join(' ').toStdString();
    TJpegInfo info = ReadJpegInfo(made.out.data(), Int64(made.out.size()));
    EXPECT_EQ(info.progressive, options.contains("-progressive"));
    EXPECT_EQ(info.components, options.contains("-grayscale") ? 1 : 3);
  }
}

TEST(JpegImage, RefusesProgressiveFilesWithEndlessScans) {
  if (!HaveTool("cjpeg"))
    GTEST_SKIP() << "cjpeg (libjpeg-turbo-progs) is not installed";
  ToolResult made = RunTool("cjpeg", {"-progressive"}, Ppm(GradientImage(16, 16)));
  ASSERT_EQ(made.exitCode, 0) << made.err;
  // The first scan (the DC coefficients) repeated: each repetition decodes as
  // the first did and makes the decoder walk the image again.
  const std::string &file = made.out;
  // FF DA is the start-of-scan marker.
  const std::size_t scanStart = file.find("\xFF\xDA");
  ASSERT_NE(scanStart, std::string::npos);
  // Skips the marker and the scan header, whose big-endian length counts its own two bytes. A
  // length of 12, as for a scan of three components, puts the start of the coded data 14 bytes
  // after scanStart.
  std::size_t scanEnd = scanStart + 2 + ((uchar(file[scanStart + 2]) << 8) | uchar(file[scanStart + 3]));
  // Coded data ends at the first real marker. FF 00 is a stuffed data byte and FF D0 to FF D7 are
  // restart markers inside the scan; masking with F8 maps those eight to D0, so both kinds are
  // passed over.
  while (scanEnd + 1 < file.size() &&
         !(uchar(file[scanEnd]) == 0xFF && file[scanEnd + 1] != 0 && (uchar(file[scanEnd + 1]) & 0xF8) != 0xD0))
    ++scanEnd;
  std::string endless = file.substr(0, scanEnd);
  // 1100 copies on top of the scans already in the file go well past the limit of 1000.
  for (int i = 0; i < 1100; ++i)
    endless += file.substr(scanStart, scanEnd - scanStart);
  endless += file.substr(scanEnd);
  TJPEGImage jpeg;
  ExpectRefused(jpeg, endless, "JPEG image is not valid: ", "more than 1000 scans", "1100 repeated scans");
}

TEST(JpegImage, LibjpegsDecoderReadsWhatWeWrite) {
  if (!HaveTool("djpeg"))
    GTEST_SKIP() << "djpeg (libjpeg-turbo-progs) is not installed";
  // 33 is 4 * 8 + 1 and 17 is 2 * 8 + 1, so the last column and row fall in blocks that are mostly
  // padding.
  const QImage source = GradientImage(33, 17); // sizes that are no multiples of the block size
  ToolResult decoded = RunTool("djpeg", {"-pnm"}, Encoded(source, 95));
  ASSERT_EQ(decoded.exitCode, 0) << decoded.err;
  EXPECT_LE(MaxChannelDifference(FromPpm(decoded.out), source), 10);
}

TEST(JpegImage, LoadedBytesAreSavedBackUntilThePixelsOrTheQualityChange) {
  const std::string original = Encoded(GradientImage(20, 10), 75);
  TJPEGImage jpeg;
  int changes = 0;
  jpeg.SetOnChange([&](TGraphic *) { ++changes; });
  TMemoryStream in(original + "trailing bytes are read with the picture");
  jpeg.LoadFromStream(in);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(jpeg.Width(), 20);
  EXPECT_EQ(jpeg.Height(), 10);
  // Unlike an icon, a JPEG takes everything up to the end of the stream, and the extra bytes are
  // saved back too.
  EXPECT_EQ(in.Position(), in.Size());
  // The file was encoded at 75, but loading doesn't take a quality from it.
  EXPECT_EQ(jpeg.CompressionQuality(), TJPEGImage::DefaultCompressionQuality);

  TMemoryStream out;
  jpeg.SaveToStream(out);
  EXPECT_EQ(out.Bytes(), original + "trailing bytes are read with the picture");

  jpeg.SetCompressionQuality(20); // encoded again at the new quality
  // Changing the quality drops the kept bytes, so Data now returns a fresh encoding without the
  // trailing text, smaller at 20 than at 75.
  EXPECT_LT(jpeg.Data().size(), original.size());
  EXPECT_EQ(DecodedJpeg(jpeg.Data()).size(), QSize(20, 10));

  TJPEGImage copy;
  copy.Assign(&jpeg);
  EXPECT_EQ(copy.Data(), jpeg.Data());
  EXPECT_EQ(copy.CompressionQuality(), 20);

  // Valid qualities run from 1 to 100; a refused value leaves the current one in place.
  for (int bad : {0, 101, -5}) {
    EXPECT_THROW(jpeg.SetCompressionQuality(bad), EInvalidGraphic) << bad;
    EXPECT_EQ(jpeg.CompressionQuality(), 20);
  }
}

TEST(JpegImage, GrayscaleDecodesGreyAndEncodesOneComponent) {
  const std::string colour = Encoded(PatternImage(16, 16, false), 90);
  TJPEGImage jpeg;
  // Set before loading, so the colour file is decoded to grey. The setting affects the pixels here
  // and not the kept bytes.
  jpeg.SetGrayscale(true);
  TMemoryStream in(colour);
  jpeg.LoadFromStream(in);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      QRgb p = jpeg.Image().pixel(x, y);
      ASSERT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) << x << "," << y;
    }
  EXPECT_EQ(jpeg.Data(), colour); // the colour data is kept

  TJPEGImage grey;
  grey.SetGrayscale(true);
  grey.SetImage(GradientImage(24, 24));
  const AnsiString &bytes = grey.Data();
  EXPECT_EQ(ReadJpegInfo(bytes.data(), Int64(bytes.size())).components, 1);
}

TEST(JpegImage, TakesBitmapsKeepsPixelsOnResizeAndDraws) {
  TBitmap bitmap;
  bitmap.SetSize(12, 8);
  bitmap.Canvas()->Brush()->SetColor(clRed);
  bitmap.Canvas()->FillRect(Rect(0, 0, 12, 8));
  TJPEGImage jpeg;
  jpeg.Assign(&bitmap);
  EXPECT_EQ(jpeg.Width(), 12);
  EXPECT_LE(MaxChannelDifference(DecodedJpeg(jpeg.Data()), bitmap.Image()), 8);

  // Widening keeps the old pixels at the left and fills the new columns, 12 to 19, with white. The
  // changed pixels also make Data encode again.
  jpeg.SetWidth(20);
  EXPECT_EQ(jpeg.Width(), 20);
  EXPECT_EQ(jpeg.Image().pixel(19, 0), qRgb(255, 255, 255));
  // Exactly 255, because Image still holds the pixels that were assigned and not a decoded copy.
  EXPECT_EQ(qRed(jpeg.Image().pixel(0, 0)), 255);
  EXPECT_EQ(DecodedJpeg(jpeg.Data()).width(), 20);
  // 16384 * 16384 is over 268 million pixels. The refusal must come before the picture is touched,
  // so the width stays 20.
  EXPECT_THROW(jpeg.SetSize(1 << 14, 1 << 14), EInvalidGraphic);
  EXPECT_EQ(jpeg.Width(), 20);

  auto surface = std::make_unique<TRecordingSurface>();
  // The canvas takes ownership of the surface, so the plain pointer has to be fetched before the
  // move; it is valid as long as the canvas lives.
  TRecordingSurface *recording = surface.get();
  TCanvas canvas(std::move(surface));
  canvas.StretchDraw(Rect(5, 5, 45, 25), &jpeg);
  ASSERT_EQ(recording->Lines().size(), 1);
  EXPECT_TRUE(recording->Lines()[0].startsWith("DrawImage 5,5,45,25 20x8")) << recording->Lines()[0].toStdString();

  TBitmap back;
  back.Assign(&jpeg); // any graphic draws onto a bitmap
  EXPECT_EQ(back.Width(), 20);
  EXPECT_EQ(back.Canvas()->Pixels(19, 7), clWhite);
}

TEST(JpegImage, PictureDataIsLengthAndFile) {
  const std::string file = Encoded(GradientImage(8, 8));
  TPicture picture;
  TMemoryStream in(file);
  picture.LoadFromStream(in);
  ASSERT_NE(dynamic_cast<TJPEGImage *>(picture.Graphic()), nullptr);

  TMemoryStream data;
  picture.WriteData(data);
  // The class name comes first with a length byte, 0x0A for its 10 letters, then the file size as
  // 32 little-endian bits, then the file itself.
  EXPECT_EQ(data.Bytes(), std::string("\x0ATJPEGImage", 11) + LittleEndian32(uint32_t(file.size())) + file);

  TPicture copy;
  // Writing left the position at the end, so it is rewound for reading.
  data.SetPosition(0);
  copy.ReadData(data);
  ASSERT_NE(dynamic_cast<TJPEGImage *>(copy.Graphic()), nullptr);
  EXPECT_EQ(static_cast<TJPEGImage *>(copy.Graphic())->Data(), file);

  // The length field claims 255 bytes but 2 follow. The explicit 17 (11 + 4 + 2) is needed because
  // the literal contains zero bytes.
  TMemoryStream lying(std::string("\x0ATJPEGImage\xFF\x00\x00\x00\xFF\xD8", 17));
  EXPECT_THROW(copy.ReadData(lying), EInvalidGraphic);
  // The failed read leaves the earlier 8-pixel picture in place.
  EXPECT_EQ(copy.Width(), 8);
  TMemoryStream none(std::string("\x0ATJPEGImage\0\0\0\0", 15)); // length 0: an empty image
  copy.ReadData(none);
  ASSERT_NE(copy.Graphic(), nullptr);
  EXPECT_TRUE(copy.Graphic()->Empty());
}

TEST(JpegImage, MalformedFilesRaiseAndKeepThePicture) {
  const std::string good = Encoded(GradientImage(16, 16));
  // The frame header's size fields: find the SOF0 marker.
  const std::size_t sof = good.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  // Offsets from the marker: two bytes of marker, two of length and one of precision, then height
  // and width, each big-endian. 30000 is 0x7530 and is written as 75 30.
  auto withSize = [&](int width, int height) {
    std::string bytes = good;
    bytes[sof + 5] = char(height >> 8), bytes[sof + 6] = char(height);
    bytes[sof + 7] = char(width >> 8), bytes[sof + 8] = char(width);
    return bytes;
  };
  struct Case {
    const char *name;
    std::string bytes;
    const char *message; // part of the message; empty for any
  } cases[] = {
      {"no bytes", "", "the data has 0 bytes"},
      {"only the start marker", std::string("\xFF\xD8", 2), ""},
      {"garbage after the start", std::string("\xFF\xD8garbage that is no marker"), ""},
      {"oversize frame", withSize(30000, 30000), "the size 30000 x 30000 is too large"},
      {"zero width", withSize(0, 16), ""},
      {"lying size, data too short", withSize(2000, 2000), ""},
      {"cut in the middle", good.substr(0, good.size() / 2), ""},
      {"cut before EOI", good.substr(0, good.size() - 2), ""},
  };
  TJPEGImage jpeg;
  // A known 5 x 5 picture, so that the width shows after each refusal that the old content
  // survived.
  jpeg.SetImage(GradientImage(5, 5));
  for (const Case &c : cases) {
    ExpectRefused(jpeg, c.bytes, "JPEG image is not valid: ", c.message, c.name);
    EXPECT_EQ(jpeg.Width(), 5) << c.name;
  }
  EXPECT_THROW(EncodeJpeg(QImage(), 90), EInvalidGraphic);
  // The frame header stores sizes in 16 bits, so 70000 is beyond the largest possible width of
  // 65535.
  EXPECT_THROW(EncodeJpeg(QImage(70000, 1, QImage::Format_RGB32), 90), EInvalidGraphic);
}
