// Pictures: loading by content, the format registry, the template data form, copies.
#include "platform/graphics/picture.h"
#include "platform/rtl/binary_property_stream.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

// Makes bitmap files in memory and takes them through TPicture: loaded by content, written as
// template data, read back, copied and streamed as a property. Template data is a length byte and
// class name, then a length and the file; damaged forms must raise without harming a picture
// already loaded. One test adds a format to the registry that the lookups share and has to remove
// it again.
std::string BitmapBytes(int width, int height, TColor colour) {
  TBitmap bitmap;
  bitmap.SetSize(width, height);
  bitmap.Canvas()->Brush()->SetColor(colour);
  bitmap.Canvas()->FillRect(Rect(0, 0, width, height));
  TMemoryStream stream;
  bitmap.SaveToStream(stream);
  return stream.Bytes();
}

} // namespace

TEST(Picture, LoadsByContentWhateverTheFileIsCalled) {
  qlx::test::ScratchDir dir;
  // Bitmap bytes under a JPEG name: the cast below succeeds only if the content, not the
  // extension, picks the format.
  qlx::test::WriteFile(dir.File("photo.jpg"), BitmapBytes(5, 3, clRed));
  TPicture picture;
  int changes = 0;
  picture.SetOnChange([&](TPicture *) { ++changes; });
  picture.LoadFromFile(dir.File("photo.jpg"));
  ASSERT_NE(dynamic_cast<TBitmap *>(picture.Graphic()), nullptr);
  EXPECT_EQ(picture.Width(), 5);
  EXPECT_EQ(picture.Height(), 3);
  EXPECT_EQ(changes, 1);
  picture.Bitmap()->Canvas()->SetPixels(0, 0, clBlue); // a change of the graphic reaches the picture
  EXPECT_EQ(changes, 2);

  qlx::test::WriteFile(dir.File("notes.xyz"), "just some text, no picture");
  try {
    picture.LoadFromFile(dir.File("notes.xyz"));
    FAIL() << "unknown content loaded";
  } catch (const EInvalidGraphic &e) {
    EXPECT_EQ(e.Message(), QString("Unknown picture file extension (.xyz)"));
  }
  EXPECT_EQ(picture.Width(), 5); // a failed load keeps the picture

  // Starts with BM and is longer than the 14 bytes a bitmap needs, but has no usable header. The
  // picture loaded earlier, 5 wide, must survive this too.
  qlx::test::WriteFile(dir.File("broken.bmp"), "BM but nothing else of a bitmap");
  EXPECT_THROW(picture.LoadFromFile(dir.File("broken.bmp")), EInvalidGraphic);
  EXPECT_EQ(picture.Width(), 5);

  TMemoryStream unknown(std::string("\x89PNG-like but unregistered"));
  EXPECT_THROW(picture.LoadFromStream(unknown), EInvalidGraphic);
}

TEST(Picture, FormatsAreTriedByPriorityAndMinimumSize) {
  // A loose signature, like the icon test's, must not shadow the bitmap's.
  TGraphicFormat loose;
  loose.className = "TLooseGraphic";
  loose.extension = "lse";
  loose.priority = 90;
  // The minimum size is checked apart from matches, which would accept 4 bytes: the same head is
  // found with 6 bytes and refused with 5.
  loose.minimumSize = 6;
  loose.matches = [](const QByteArray &head) { return head.size() >= 4 && head[2] == 0 && head[3] == 0; };
  loose.create = [] { return std::make_unique<TBitmap>(); };
  RegisterGraphicFormat(loose);
  std::string bitmap = BitmapBytes(2, 2, clRed);
  TMemoryStream bitmapStream(bitmap);
  EXPECT_EQ(FindGraphicFormatByContent(bitmapStream)->className, "TBitmap");
  // Looking at the first bytes must not consume them, so that a reader can start from the same
  // place.
  EXPECT_EQ(bitmapStream.Position(), 0);
  TMemoryStream looseStream(std::string("\x01\x02\0\0\x05\x06", 6));
  EXPECT_EQ(FindGraphicFormatByContent(looseStream)->className, "TLooseGraphic");
  TMemoryStream tooShort(std::string("\x01\x02\0\0\x05", 5));
  EXPECT_EQ(FindGraphicFormatByContent(tooShort), nullptr);
  TMemoryStream shortBitmap(std::string("BM\0\0", 4)); // fewer than the 14 bytes a bitmap needs
  EXPECT_EQ(FindGraphicFormatByContent(shortBitmap), nullptr);
  EXPECT_EQ(FindGraphicFormatByExtension(".LSE")->className, "TLooseGraphic");
  // The registry outlives this test; left in, the format would be offered to later lookups in the
  // same run.
  UnregisterGraphicFormat("TLooseGraphic");
  EXPECT_EQ(FindGraphicFormatByExtension("lse"), nullptr);
  EXPECT_EQ(FindGraphicFormatByClass("tbitmap")->extension, "bmp");
}

TEST(Picture, TemplateDataIsClassNameLengthAndFile) {
  TPicture picture;
  TMemoryStream empty;
  picture.WriteData(empty);
  // An empty picture is a class name of length 0, with no length field after it.
  EXPECT_EQ(empty.Bytes(), std::string(1, '\0'));

  std::string bitmap = BitmapBytes(3, 2, clGreen);
  TMemoryStream source(bitmap);
  picture.LoadFromStream(source);
  TMemoryStream data;
  picture.WriteData(data);
  std::string expected = std::string("\x07TBitmap", 8);
  uint32_t size = uint32_t(bitmap.size());
  // Here the length is the file's size alone, low byte first; the field's own 4 bytes are not
  // counted.
  expected += std::string{char(size), char(size >> 8), char(size >> 16), char(size >> 24)} + bitmap;
  EXPECT_EQ(data.Bytes(), expected);

  TPicture copy;
  data.SetPosition(0);
  copy.ReadData(data);
  EXPECT_EQ(copy.Bitmap()->Canvas()->Pixels(2, 1), clGreen);

  // The damage differs by entry: FF FF 00 00 claims 65535 bytes where 2 follow, FF FF FF FF is -1
  // as a signed number, and the last name promises 7 letters but has 4.
  struct Case {
    const char *name;
    std::string bytes;
  } bad[] = {
      {"unknown class", std::string("\x08TNoSuchG", 9)},
      {"length beyond the data", std::string("\x07TBitmap\xFF\xFF\0\0BM", 14)},
      {"negative length", std::string("\x07TBitmap\xFF\xFF\xFF\xFF", 12)},
      {"truncated class name", std::string("\x07TBit", 5)},
  };
  for (const Case &c : bad) {
    TMemoryStream stream(c.bytes);
    EXPECT_ANY_THROW(copy.ReadData(stream)) << c.name;
    EXPECT_EQ(copy.Width(), 3) << c.name;
  }
}

// Template data no format reads raises its error as before but is written
// back as it was, through copies too, until the picture changes.
TEST(Picture, UnreadableTemplateDataIsWrittenBackUntilThePictureChanges) {
  const std::string unreadable[] = {
      std::string("\x08TNoSuchG\x01\x02", 11),
      std::string("\x07TBitmap\xFF\xFF\0\0BM", 14),
      std::string("\x07TBit", 5),
  };
  for (const std::string &bytes : unreadable) {
    TPicture picture;
    TMemoryStream stream(bytes);
    // The failed read leaves no graphic but keeps the raw bytes, so that writing gives back what
    // came in.
    EXPECT_ANY_THROW(picture.ReadData(stream));
    EXPECT_EQ(picture.Graphic(), nullptr);
    TMemoryStream written;
    picture.WriteData(written);
    EXPECT_EQ(written.Bytes(), bytes);

    TPicture copy;
    copy.Assign(&picture);
    TMemoryStream defined;
    TWriter writer(defined);
    // Kept bytes count as content: an empty picture streams no property, but this one does, and
    // the picture whose read raises must keep them in turn.
    writer.WriteDefinedProperties(&copy);
    defined.SetPosition(0);
    TReader reader(defined);
    TPicture fromDefined;
    EXPECT_ANY_THROW(reader.ReadProperty(&fromDefined));
    TMemoryStream copied;
    fromDefined.WriteData(copied);
    EXPECT_EQ(copied.Bytes(), bytes);

    TMemoryStream source(BitmapBytes(2, 2, clRed));
    // Both changes drop the kept bytes: the load puts a real bitmap in their place, and
    // Assign(nullptr) leaves the single zero byte of an empty picture.
    picture.LoadFromStream(source);
    TMemoryStream replaced;
    picture.WriteData(replaced);
    EXPECT_EQ(replaced.Bytes().substr(0, 8), std::string("\x07TBitmap", 8));
    copy.Assign(nullptr);
    TMemoryStream emptied;
    copy.WriteData(emptied);
    EXPECT_EQ(emptied.Bytes(), std::string(1, '\0'));
  }
}

TEST(Picture, CopiesAreDeepAndBitmapReplacesOtherContent) {
  TPicture original;
  TMemoryStream source(BitmapBytes(4, 4, clRed));
  original.LoadFromStream(source);
  TPicture copy;
  copy.Assign(&original);
  copy.Bitmap()->Canvas()->SetPixels(0, 0, clBlue);
  EXPECT_EQ(original.Bitmap()->Canvas()->Pixels(0, 0), clRed);
  EXPECT_NE(copy.Graphic(), original.Graphic());

  TPicture fromGraphic;
  fromGraphic.SetGraphic(original.Graphic());
  EXPECT_EQ(fromGraphic.Width(), 4);
  fromGraphic.Assign(nullptr);
  // Checked before Bitmap() is called, which gives back an empty bitmap even where the picture had
  // no graphic.
  EXPECT_EQ(fromGraphic.Graphic(), nullptr);
  EXPECT_TRUE(fromGraphic.Bitmap()->Empty());
}

TEST(Picture, StreamsThroughTheBinaryPropertyStreamAsData) {
  TPicture picture;
  TMemoryStream source(BitmapBytes(2, 3, clMaroon));
  picture.LoadFromStream(source);
  TMemoryStream stream;
  TWriter writer(stream);
  writer.WriteDefinedProperties(&picture);
  stream.SetPosition(0);
  TReader reader(stream);
  EXPECT_EQ(reader.ReadPropName(), "Data");
  // ReadPropName has moved past the name, which ReadProperty reads for itself, so the stream goes
  // back to the start.
  stream.SetPosition(0);
  TPicture copy;
  reader.ReadProperty(&copy);
  EXPECT_EQ(copy.Height(), 3);
  EXPECT_EQ(copy.Bitmap()->Canvas()->Pixels(1, 2), clMaroon);

  TPicture empty; // nothing to stream for an empty picture
  TMemoryStream none;
  TWriter emptyWriter(none);
  emptyWriter.WriteDefinedProperties(&empty);
  EXPECT_EQ(none.Size(), 0);
}
