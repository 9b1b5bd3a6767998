// BMP reading and writing: round trips in every pixel format, files of other
// writers, run-length data, and malformed files that must fail cleanly.
#include "platform/graphics/bitmap.h"
#include "platform/graphics/bmp_codec.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// Appends the low 16 bits with the low byte first, as BMP stores numbers: 300 (0x012C) becomes 2C
// 01.
void Put16(std::string &out, int v) {
  out += char(v & 0xFF);
  out += char((v >> 8) & 0xFF);
}
// Negative values come out in two's complement: -2 becomes FE FF FF FF. Bits above the 32nd are
// dropped.
void Put32(std::string &out, long long v) {
  Put16(out, int(v & 0xFFFF));
  Put16(out, int((v >> 16) & 0xFFFF));
}

// A BMP file with an info header whose fields a test may set to anything.
struct BmpSpec {
  // The defaults make a valid 2 by 2 image, so when a test changes a field, the refusal can be put
  // down to that change.
  long long width = 2;
  long long height = 2;
  int bits = 8;
  int planes = 1;
  long long compression = 0;
  long long colorsUsed = 2;
  long long headerSize = 40;
  long long dataOffset = -1; // -1: right after the palette
  long long sizeImage = 0;
  // The length is given because the data contains zero bytes, at which a plain string literal
  // would end. Two entries of four bytes: black and white.
  std::string palette = std::string("\0\0\0\0\xFF\xFF\xFF\0", 8);
  // Rows are padded to a multiple of four bytes, so two pixels of 8 bits take four bytes and the
  // two rows take eight.
  std::string pixels = std::string("\x00\x01\0\0\x01\x00\0\0", 8);
};

// The info header is written with 40 bytes whatever headerSize claims, and the file size is the
// true one, so a false field stays the only thing wrong.
std::string MakeBmp(const BmpSpec &s) {
  std::string info;
  Put32(info, s.headerSize);
  Put32(info, s.width);
  Put32(info, s.height);
  Put16(info, s.planes);
  Put16(info, s.bits);
  Put32(info, s.compression);
  Put32(info, s.sizeImage);
  Put32(info, 0);
  Put32(info, 0);
  Put32(info, s.colorsUsed);
  Put32(info, 0);
  // With the default palette of 8 bytes the pixels begin at 14 + 40 + 8 = 62.
  long long offset = s.dataOffset >= 0 ? s.dataOffset : 14 + 40 + (long long)s.palette.size();
  std::string file = "BM";
  Put32(file, 14 + (long long)info.size() + (long long)s.palette.size() + (long long)s.pixels.size());
  Put32(file, 0);
  Put32(file, offset);
  return file + info + s.palette + s.pixels;
}

TBmpImage Read(const std::string &bytes) {
  TMemoryStream stream(bytes);
  return ReadBmp(stream);
}

std::string Save(TBitmap &bitmap) {
  TMemoryStream stream;
  bitmap.SaveToStream(stream);
  return stream.Bytes();
}

// Qt's decoder gives a second opinion that does not depend on the code under test. The common
// 32-bit format lets pixels be compared whatever the file's format.
QImage Decoded(const std::string &bytes) {
  return QImage::fromData(QByteArray::fromStdString(bytes), "BMP").convertToFormat(QImage::Format_RGB32);
}

// Only EInvalidGraphic is turned into text, so another exception fails the test. The text for an
// accepted file matches none of the expected reasons, so wrong acceptance fails too.
std::string ReasonOf(const std::string &bytes) {
  try {
    Read(bytes);
  } catch (const EInvalidGraphic &e) {
    return e.Message().toStdString();
  }
  return "accepted";
}

} // namespace

TEST(Bmp, EveryPixelFormatRoundTripsAndQtReadsWhatIsWritten) {
  struct Case {
    TPixelFormat format;
    int bits;
    std::vector<TColor> colours;
  } cases[] = {
      {pf1bit, 1, {clBlack, clWhite}},
      {pf4bit, 4, {clBlack, clWhite, clRed, clBlue, clLime}},
      {pf8bit, 8, {clBlack, clWhite, clRed, clBlue, 0x123456, 0x7F7F7F}},
      {pf15bit, 16, {clBlack, clWhite, clRed, clAqua}},
      {pf16bit, 16, {clBlack, clWhite, clRed, clAqua}},
      {pf24bit, 24, {clBlack, 0x123456, 0xFEDCBA, clWhite}},
      {pf32bit, 32, {clBlack, 0x123456, 0xFEDCBA, clWhite}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.bits);
    TBitmap bitmap;
    bitmap.SetSize(13, 7); // an odd width exercises the row padding
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 13; ++x)
        bitmap.Canvas()->SetPixels(x, y, c.colours[(x * 3 + y) % c.colours.size()]);
    // Converting comes after drawing, so the colours must survive it. The table therefore lists
    // for each format only colours that it can hold exactly.
    bitmap.SetPixelFormat(c.format);
    std::string bytes = Save(bitmap);
    // 54 is the size of the two headers, 14 + 40. Ending here on a shorter result also keeps the
    // index 28 below within the data.
    ASSERT_GT(bytes.size(), 54u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    // The bit count lies 14 bytes into the info header, at 14 + 14 = 28. It is at most 32, so its
    // low byte is enough.
    EXPECT_EQ(int(uchar(bytes[28])), c.bits);

    TBitmap loaded;
    TMemoryStream stream(bytes);
    loaded.LoadFromStream(stream);
    // The 15 and 16 bit formats both store 16 bits per pixel, so the reader has to tell them apart
    // by more than the bit count.
    EXPECT_EQ(loaded.PixelFormat(), c.format);
    QImage independent = Decoded(bytes);
    ASSERT_EQ(independent.size(), QSize(13, 7));
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 13; ++x) {
        TColor expected = c.colours[(x * 3 + y) % c.colours.size()];
        ASSERT_EQ(QColorToColor(QColor(loaded.Image().pixel(x, y))), expected) << x << "," << y;
        // Qt widens 5-bit channels by shifting; compare what 5 bits can hold.
        QRgb other = independent.pixel(x, y);
        // Dropping 3 of 8 bits leaves the 5 that were stored: full red reads as 248 or 255
        // depending on the widening, and both give 31.
        int shift = c.bits == 16 ? 3 : 0;
        ASSERT_EQ(QColorToColor(QColor(qRed(other) >> shift, qGreen(other) >> shift, qBlue(other) >> shift)),
                  QColorToColor(QColor(qRed(ColorToQColor(expected).rgb()) >> shift,
                                       qGreen(ColorToQColor(expected).rgb()) >> shift,
                                       qBlue(ColorToQColor(expected).rgb()) >> shift)))
            << x << "," << y;
      }
    // Saving the loaded bitmap must give the same bytes, which also covers header fields that the
    // pixel checks do not see.
    EXPECT_EQ(Save(loaded), bytes);
  }
}

TEST(Bmp, ReadsFilesWrittenByQt) {
  QImage source(9, 5, QImage::Format_RGB32);
  // A black and white chequerboard loses nothing when converted to one bit per pixel, so one
  // source serves all the formats.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 9; ++x)
      source.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
  for (QImage::Format format : {QImage::Format_Mono, QImage::Format_Indexed8, QImage::Format_RGB32, QImage::Format_RGB888}) {
    SCOPED_TRACE(int(format));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(source.convertToFormat(format).save(&buffer, "BMP"));
    TBmpImage read = Read(bytes.toStdString());
    ASSERT_EQ(read.image.size(), source.size());
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 9; ++x)
        ASSERT_EQ(read.image.pixel(x, y) | 0xFF000000, source.pixel(x, y)) << x << "," << y;
  }
}

TEST(Bmp, RunLengthDataDecodesRunsAbsoluteRunsMovesAndLineEnds) {
  BmpSpec spec;
  spec.width = 6;
  spec.height = 3;
  spec.compression = 1; // RLE8
  spec.colorsUsed = 3;
  spec.palette = std::string("\0\0\0\0\xFF\xFF\xFF\0\0\0\xFF\0", 12);
  // Bottom row: 3 x index 2, then the absolute run 1 0 1; line end. Middle row:
  // move 2 right and 1 up, then 2 x index 1 on the top row; end of bitmap.
  spec.pixels = std::string("\x03\x02\x00\x03\x01\x00\x01\x00\x00\x00\x00\x02\x02\x01\x02\x01\x00\x01", 18);
  TBmpImage read = Read(MakeBmp(spec));
  auto row = [&](int y) {
    std::string text;
    for (int x = 0; x < 6; ++x)
      text += char('0' + read.image.pixelIndex(x, y));
    return text;
  };
  // Rows are stored from the bottom up, so the first one decoded is y = 2. The absolute run of
  // three bytes is followed by a padding byte, which must be skipped and not taken for a command.
  EXPECT_EQ(row(2), "222101");
  EXPECT_EQ(row(1), "000000");
  // The move starts at the left of the middle row and lands at x = 2 of the top row, where the run
  // of two sets columns 2 and 3. Skipped pixels are expected to be index 0.
  EXPECT_EQ(row(0), "001100");
  // Qt leaves the pixels that a move skips undefined; compare the ones the runs set.
  QImage independent = Decoded(MakeBmp(spec));
  for (QPoint p : {QPoint(0, 2), QPoint(2, 2), QPoint(3, 2), QPoint(4, 2), QPoint(5, 2), QPoint(2, 0), QPoint(3, 0)})
    EXPECT_EQ(read.image.pixel(p) | 0xFF000000, independent.pixel(p)) << p.x() << "," << p.y();
}

TEST(Bmp, TruncatedFilesFailCleanlyAtEveryLength) {
  TBitmap bitmap;
  bitmap.SetSize(5, 4);
  bitmap.SetPixelFormat(pf8bit);
  std::string bytes = Save(bitmap);
  // The full length is left out because the complete file is valid and would be accepted.
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    std::string reason = ReasonOf(bytes.substr(0, length));
    // Searching backwards from position 0 can match only at the start, so this checks for a
    // prefix.
    EXPECT_EQ(reason.rfind("Bitmap image is not valid: ", 0), 0u) << length << ": " << reason;
  }
}

TEST(Bmp, LyingHeadersAreRefusedWithTheReason) {
  struct Case {
    const char *name;
    std::function<void(BmpSpec &)> lie;
    // A part of the message is enough, but it shows which check refused the file. For example,
    // 1000 by 1000 passes the size limit and fails for lack of data, while 60000 by 60000 is
    // stopped by the limit itself.
    const char *reason;
  } cases[] = {
      {"size beyond the data", [](BmpSpec &s) { s.width = 1000, s.height = 1000; }, "the pixel data needs"},
      {"negative width", [](BmpSpec &s) { s.width = -2; }, "empty or negative"},
      {"most negative height", [](BmpSpec &s) { s.height = -2147483648LL; }, "too large"},
      {"huge but plausible size", [](BmpSpec &s) { s.width = 60000, s.height = 60000; }, "too large"},
      {"palette beyond the bits", [](BmpSpec &s) { s.colorsUsed = 1000; }, "palette colours"},
      {"palette beyond the data", [](BmpSpec &s) { s.colorsUsed = 200; }, "the palette of 200 colours needs"},
      {"data offset beyond the file", [](BmpSpec &s) { s.dataOffset = 100000; }, "the pixel data needs"},
      {"data offset inside the headers", [](BmpSpec &s) { s.dataOffset = 20; }, "lies inside the headers"},
      {"unknown header size", [](BmpSpec &s) { s.headerSize = 200; }, "unknown header size"},
      {"no planes", [](BmpSpec &s) { s.planes = 0; }, "0 colour planes"},
      {"odd bit count", [](BmpSpec &s) { s.bits = 7; }, "7 bits per pixel"},
      {"embedded JPEG", [](BmpSpec &s) { s.compression = 4; }, "compression 4"},
      {"RLE stored top-down", [](BmpSpec &s) { s.compression = 1, s.height = -2; }, "top-down"},
      {"RLE size beyond the data", [](BmpSpec &s) { s.compression = 1, s.sizeImage = 5000; }, "the pixel data needs"},
      {"RLE run beyond the data", [](BmpSpec &s) { s.compression = 1, s.pixels = std::string("\x00\x09\x01", 3); },
       "ends inside a run"},
  };
  for (const Case &c : cases) {
    // A fresh spec for each case keeps one lie from leaking into the next.
    BmpSpec spec;
    c.lie(spec);
    std::string reason = ReasonOf(MakeBmp(spec));
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
  }
  EXPECT_EQ(ReasonOf("PK\3\4 not a bitmap at all....."), "Bitmap image is not valid: the data does not start with \"BM\"");
}

TEST(Bmp, AFailedLoadKeepsTheBitmapAndReadingStopsBehindTheFile) {
  TBitmap bitmap;
  bitmap.SetSize(3, 2);
  bitmap.Canvas()->SetPixels(0, 0, clRed);
  std::string good = Save(bitmap);
  // Cutting the last four bytes leaves the headers whole, so the load fails only at the pixel
  // data. The bitmap must still hold its old size and pixels.
  TMemoryStream bad(good.substr(0, good.size() - 4));
  EXPECT_THROW(bitmap.LoadFromStream(bad), EInvalidGraphic);
  EXPECT_EQ(bitmap.Width(), 3);
  EXPECT_EQ(bitmap.Canvas()->Pixels(0, 0), clRed);

  TMemoryStream two(good + good + "tail");
  TBitmap first, second;
  first.LoadFromStream(two);
  // The reader must stop exactly at the end of the first file, or the second load would start in
  // the wrong place and the tail would not be left over.
  EXPECT_EQ(two.Position(), Int64(good.size()));
  second.LoadFromStream(two);
  EXPECT_EQ(two.ReadRemaining(), "tail");
}

TEST(Bmp, SizesKeepPixelsAndRefuseAbsurdValues) {
  TBitmap bitmap;
  EXPECT_TRUE(bitmap.Empty());
  bitmap.Canvas()->Rectangle(0, 0, 5, 5); // drawing on an empty bitmap does nothing
  bitmap.SetSize(4, 4);
  bitmap.Canvas()->SetPixels(1, 1, clBlue);
  bitmap.SetWidth(8);
  EXPECT_EQ(bitmap.Canvas()->Pixels(1, 1), clBlue);
  // The columns added by widening are white, while the blue pixel keeps its place.
  EXPECT_EQ(bitmap.Canvas()->Pixels(7, 3), clWhite);
  // 100000 by 100000 is ten thousand million pixels, more than a 32-bit product can hold.
  EXPECT_THROW(bitmap.SetSize(100000, 100000), EInvalidGraphic);
  EXPECT_THROW(bitmap.SetHeight(-1), EInvalidGraphic);
  // The refused sizes left the bitmap as it was, with the width set before them.
  EXPECT_EQ(bitmap.Width(), 8);
  // Until a colour is set, the transparent one is taken from the bottom left pixel, here y = 3 of
  // 4 rows. Setting a colour also switches the mode to tmFixed.
  EXPECT_EQ(bitmap.TransparentColor(), bitmap.Canvas()->Pixels(0, 3));
  bitmap.SetTransparentColor(clLime);
  EXPECT_EQ(bitmap.TransparentMode(), tmFixed);
  EXPECT_EQ(bitmap.TransparentColor(), clLime);
}
