// Icons: the image chosen from the directory, BMP and PNG images with their
// transparency, kept bytes, bounded directory checks.
#include "picture_samples.h"

#include "platform/graphics/icon_codec.h"
#include "platform/graphics/icon_image.h"
#include "platform/graphics/jpeg_image.h"
#include "platform/graphics/png_image.h"

#include <gtest/gtest.h>

using namespace qlx::test;

// Checks how an icon file becomes one picture. TIcon keeps the file's bytes and shows the entry
// picked by ChooseIconEntry, while ReadIconFile and DecodeIconImage give access to the other
// entries by index. Saving and assigning to another icon pass the kept bytes on unchanged, whereas
// other picture classes receive the decoded pixels. Damaged directories and images must raise and
// leave the icon empty.
TEST(IconImage, ShowsThe32PixelImageWithItsAlpha) {
  const std::string file = GraphicsFixture("three_images.ico");
  TIcon icon;
  TMemoryStream in(file + "after the icon");
  icon.LoadFromStream(in);
  // Reading stops where the icon ends, leaving the text that follows in the stream.
  EXPECT_EQ(in.Position(), Int64(file.size()));
  ASSERT_EQ(icon.Width(), 32);
  ASSERT_EQ(icon.Height(), 32);
  EXPECT_EQ(icon.Image(), PatternImage(32, 32, true));
  TMemoryStream out;
  icon.SaveToStream(out);
  EXPECT_EQ(out.Bytes(), file);

  // The other images decode too: the 4-bit one with its mask, the PNG one.
  TMemoryStream again(file);
  TIconFile parsed = ReadIconFile(again);
  ASSERT_EQ(parsed.entries.size(), 3u);
  QImage png = DecodeIconImage(parsed, 2);
  EXPECT_EQ(png, PatternImage(48, 48, true));
  QImage small = DecodeIconImage(parsed, 0);
  ASSERT_EQ(small.size(), QSize(16, 16));
  EXPECT_EQ(qAlpha(small.pixel(0, 0)), 0); // masked: left half of the top row
  EXPECT_EQ(qAlpha(small.pixel(7, 0)), 0);
  EXPECT_EQ(small.pixel(8, 0), qRgba(127, 64, 128, 255)); // palette entry 8
  EXPECT_EQ(small.pixel(3, 5), qRgba(127, 64, 128, 255)); // (3 + 5) % 16 = 8

  // Other picture classes take the icon's pixels: transparency too where they have it.
  TPNGObject asPng;
  asPng.Assign(&icon);
  ASSERT_EQ(asPng.Image().size(), QSize(32, 32));
  // Alpha may differ by 1 from the pattern, so this compares within a tolerance and not exactly.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      ASSERT_NEAR(qAlpha(asPng.Image().pixel(x, y)), qAlpha(PatternPixel(x, y, true)), 1) << x << "," << y;
  TJPEGImage jpeg;
  jpeg.Assign(&icon);
  EXPECT_EQ(jpeg.Image().pixel(0, 0), qRgb(255, 255, 255)); // alpha 0 shows the white behind

  TIcon copy;
  copy.Assign(&icon);
  EXPECT_EQ(copy.Data(), file);
  // An icon can't be resized, but setting the width it already has is accepted.
  EXPECT_THROW(copy.SetWidth(16), EInvalidGraphic);
  EXPECT_NO_THROW(copy.SetWidth(32));
}

TEST(IconImage, ChoosesTheEntryNearest32Pixels) {
  struct Case {
    std::vector<std::pair<int, int>> sizesAndBits;
    int expected;
  } cases[] = {
      {{{16, 8}, {32, 4}, {32, 32}, {48, 32}}, 2},
      {{{16, 32}, {48, 32}}, 0},
      {{{256, 32}, {64, 8}}, 1},
  };
  // Distance from 32 decides first, then colour depth. Case one has two 32-pixel entries, and 32
  // bits beat 4. In case two 16 and 48 are equally far, and the first, smaller one wins. In case
  // three 64 is 32 away and 256 is 224 away, so 64 wins despite its 8 bits.
  for (const Case &c : cases) {
    std::vector<TIconEntry> entries;
    for (auto [size, bits] : c.sizesAndBits)
      entries.push_back({size, size, bits, 0, 0});
    EXPECT_EQ(ChooseIconEntry(entries), c.expected);
  }
}

TEST(IconImage, MalformedDirectoriesAndImagesRaise) {
  const std::string file = GraphicsFixture("masked.ico");
  // The 6-byte header and a single 16-byte directory entry come before the image, which starts at
  // byte 22.
  const std::size_t image = 6 + 16;
  auto patched = [&](std::size_t at, uint32_t value) {
    std::string bytes = file;
    // This overwrites four bytes, so a patch at image + 12 sets two 16-bit fields at once: 1 plane
    // in the low half and the bit count in the high half.
    PutLittleEndian32(bytes, at, value);
    return bytes;
  };
  std::string cursor = file;
  cursor[2] = 2;
  std::string manyImages = file;
  // The count field now says 65535, a directory of 65535 * 16 bytes that the file can't hold.
  manyImages[4] = char(0xFF), manyImages[5] = char(0xFF);
  struct Case {
    const char *name;
    std::string bytes;
    const char *message;
  } cases[] = {
      {"cursor", cursor, "resource type 2"},
      {"no images", std::string("\0\0\1\0\0\0", 6), "lists no image"},
      {"directory beyond the data", manyImages, "directory of 65535 images"},
      {"image beyond the data", patched(6 + 8, 0x7FFFFFFF), "outside the"},
      {"image inside the directory", patched(6 + 12, 2), "outside the"},
      {"odd double height", patched(image + 8, 31), "twice the image height"},
      {"huge width", patched(image + 4, 1 << 20), ""},
      {"unknown header size", patched(image, 30), "header size 30"},
      {"bad bit count", patched(image + 12, 1 | (7 << 16)), "7 bits per pixel"},
  };
  TIcon icon;
  for (const Case &c : cases) {
    ExpectRefused(icon, c.bytes, "Icon image is not valid: ", c.message, c.name);
    EXPECT_TRUE(icon.Empty()) << c.name;
  }
}
