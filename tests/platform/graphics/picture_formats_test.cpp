// Pictures recognise every registered format by its first bytes, and every
// format's reader turns truncated or damaged files into EInvalidGraphic.
#include "picture_samples.h"

#include "platform/graphics/bitmap.h"
#include "platform/graphics/jpeg_image.h"
#include "platform/graphics/picture.h"

#include <gtest/gtest.h>
#include <random>
#include <zlib.h>

using namespace qlx::test;

namespace {

struct TSample {
  QString className;
  std::string bytes;
};

std::string BitmapFile() {
  TBitmap bitmap;
  bitmap.SetSize(6, 4);
  TMemoryStream stream;
  bitmap.SaveToStream(stream);
  return stream.Bytes();
}

std::string JpegFile() {
  TJPEGImage jpeg;
  jpeg.SetImage(GradientImage(24, 16));
  return jpeg.Data();
}

// One file of every format.
std::vector<TSample> Samples() {
  return {{"TBitmap", BitmapFile()},
          {"TJPEGImage", JpegFile()},
          {"TPNGObject", GraphicsFixture("pattern_rgba8.png")},
          {"TPNGObject", GraphicsFixture("pattern_rgba8-interlaced.png")},
          {"TIcon", GraphicsFixture("three_images.ico")},
          {"TMetafile", GraphicsFixture("frame.emf")},
          {"TMetafile", GraphicsFixture("placeable.wmf")}};
}

// Gives every whole chunk of a damaged PNG its right CRC again, so that the
// damage reaches the checks behind the CRC and the decoder.
void FixPngCrcs(std::string &bytes) {
  std::size_t at = 8;
  while (at + 12 <= bytes.size()) {
    const auto *p = reinterpret_cast<const uchar *>(bytes.data()) + at;
    const std::size_t length = (std::size_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
    if (length > bytes.size() - at - 12)
      return;
    const uint32_t crc = uint32_t(crc32(0, p + 4, uInt(length + 4)));
    for (int i = 0; i < 4; ++i)
      bytes[at + 8 + length + i] = char(crc >> (24 - 8 * i));
    at += 12 + length;
  }
}

// Loads bytes into picture; true when it loaded, false when it raised
// EInvalidGraphic. Any other exception fails the test.
bool TryLoad(TPicture &picture, const std::string &bytes, const std::string &what) {
  TMemoryStream stream(bytes);
  try {
    picture.LoadFromStream(stream);
    return true;
  } catch (const EInvalidGraphic &) {
    return false;
  } catch (const std::exception &e) {
    ADD_FAILURE() << what << ": " << e.what();
    return false;
  }
}

} // namespace

TEST(PictureFormats, PicturesLoadEveryFormatByContent) {
  const std::vector<TSample> samples = Samples();
  for (const TSample &sample : samples) {
    TPicture picture;
    TMemoryStream stream(sample.bytes);
    picture.LoadFromStream(stream);
    ASSERT_NE(picture.Graphic(), nullptr);
    EXPECT_EQ(picture.Graphic()->ClassName(), sample.className);
    EXPECT_GT(picture.Width(), 0) << sample.className.toStdString();
    // Saving gives the same file back, and the template form reads back as well.
    TMemoryStream saved;
    picture.SaveToStream(saved);
    EXPECT_EQ(saved.Bytes(), sample.bytes) << sample.className.toStdString();
    TMemoryStream data;
    picture.WriteData(data);
    data.SetPosition(0);
    TPicture copy;
    copy.ReadData(data);
    EXPECT_EQ(data.Position(), data.Size()) << sample.className.toStdString();
    EXPECT_EQ(copy.Graphic()->ClassName(), sample.className);
    EXPECT_EQ(copy.Width(), picture.Width());
    // A copy of the picture is a graphic of the same class with the same file.
    TPicture assigned;
    assigned.Assign(&picture);
    ASSERT_NE(assigned.Graphic(), picture.Graphic());
    EXPECT_EQ(assigned.Graphic()->ClassName(), sample.className);
    TMemoryStream copied;
    assigned.SaveToStream(copied);
    EXPECT_EQ(copied.Bytes(), sample.bytes) << sample.className.toStdString();
  }
}

TEST(PictureFormats, SignatureTestsFollowTheirOrderAndMinimumSizes) {
  struct Case {
    const char *name;
    std::string head;
    const char *className; // nullptr: none
  } cases[] = {
      {"JPEG start", std::string("\xFF\xD8", 2), "TJPEGImage"},
      {"one byte", std::string("\xFF", 1), nullptr},
      {"PNG signature", std::string("\x89PNG\r\n\x1A\n", 8), "TPNGObject"},
      {"PNG signature cut", std::string("\x89PNG\r\n\x1A", 7), nullptr},
      {"placeable metafile", std::string("\xD7\xCD\xC6\x9A", 4) + std::string(18, 'x'), "TMetafile"},
      {"placeable metafile, 21 bytes", std::string("\xD7\xCD\xC6\x9A", 4) + std::string(17, 'x'), nullptr},
      {"enhanced metafile", std::string(40, 'x') + " EMF" + std::string(56, 'x'), "TMetafile"},
      {"enhanced metafile, 99 bytes", std::string(40, 'x') + " EMF" + std::string(55, 'x'), nullptr},
      {"icon, type 1", std::string("\0\0\1\0\1\0", 6), "TIcon"},
      {"bytes 2 and 3 zero", std::string("ab\0\0cd", 6), "TIcon"},
      {"bytes 2 and 3 zero, 5 bytes", std::string("ab\0\0c", 5), nullptr},
      {"cursor", std::string("\0\0\2\0\1\0", 6), nullptr},
      {"bitmap before icon", std::string("BM\0\0", 4) + std::string(10, '\0'), "TBitmap"},
  };
  for (const Case &c : cases) {
    TMemoryStream stream(c.head);
    const TGraphicFormat *format = FindGraphicFormatByContent(stream);
    EXPECT_EQ(format ? format->className : QString("none"), c.className ? QString(c.className) : QString("none")) << c.name;
  }
  for (const char *extension : {"jpg", "png", "emf", "ico"})
    EXPECT_NE(FindGraphicFormatByExtension(extension), nullptr) << extension;
}

TEST(PictureFormats, EveryTruncationRaisesAndKeepsThePicture) {
  const std::vector<TSample> samples = Samples();
  TPicture picture;
  TMemoryStream first(samples[0].bytes);
  picture.LoadFromStream(first);
  for (const TSample &sample : samples) {
    // Every prefix of a small file, or about 600 spread over a larger one.
    const std::size_t step = std::max<std::size_t>(1, sample.bytes.size() / 600);
    int loaded = 0;
    for (std::size_t length = 0; length < sample.bytes.size(); length += step)
      if (TryLoad(picture, sample.bytes.substr(0, length), sample.className.toStdString() + " cut at " + std::to_string(length)))
        ++loaded;
    EXPECT_EQ(loaded, 0) << sample.className.toStdString();
    EXPECT_EQ(picture.Graphic()->ClassName(), "TBitmap");
    EXPECT_EQ(picture.Width(), 6);
  }
}

TEST(PictureFormats, DamagedBytesNeverCrashTheReaders) {
  const std::vector<TSample> samples = Samples();
  std::mt19937 random(20240611);
  for (const TSample &sample : samples) {
    for (int round = 0; round < 150; ++round) {
      std::string bytes = sample.bytes;
      const int flips = 1 + int(random() % 4);
      for (int i = 0; i < flips; ++i) {
        // Mostly in the headers, where lengths and sizes are.
        const std::size_t limit = random() % 2 ? std::min<std::size_t>(bytes.size(), 128) : bytes.size();
        bytes[random() % limit] = char(random());
      }
      if (sample.className == "TPNGObject")
        FixPngCrcs(bytes);
      TPicture picture;
      if (TryLoad(picture, bytes, sample.className.toStdString() + " round " + std::to_string(round))) {
        EXPECT_GT(picture.Width(), 0);
        TMemoryStream saved;
        picture.SaveToStream(saved);
      }
    }
  }
}
