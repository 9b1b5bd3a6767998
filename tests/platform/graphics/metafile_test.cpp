// Metafiles: size from the header, kept bytes, played records or the
// placeholder, the picture data form, header and record checks.
#include "picture_samples.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/metafile.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/recording_surface.h"

#include <gtest/gtest.h>

using namespace qlx::test;

// Loads metafile fixtures, patches or damages their bytes, and checks what TMetafile reports,
// saves and draws. Drawing goes through StretchDraw onto a TRecordingSurface, which logs its calls
// as text, so expected pictures are lists of lines. The RecordedMetafile tests fill the metafile
// through a TMetafileCanvas instead of from a file. Patches use fixed offsets, so a changed
// fixture needs those offsets checked again.
TEST(Metafile, SizeComesFromTheHeaderAndTheBytesStay) {
  for (const char *kind : {"emf", "wmf"}) {
    const std::string file = GraphicsFixture(std::string(kind) == "emf" ? "frame.emf" : "placeable.wmf");
    TMetafile metafile;
    // The extra bytes follow the file as in a larger stream; loading has to stop at the file's
    // end, which the position check shows.
    TMemoryStream in(file + "more");
    metafile.LoadFromStream(in);
    EXPECT_EQ(in.Position(), Int64(file.size())) << kind;
    EXPECT_EQ(metafile.Enhanced(), std::string(kind) == "emf");
    EXPECT_EQ(metafile.Width(), 96) << kind;
    EXPECT_EQ(metafile.Height(), 48) << kind;
    TMemoryStream out;
    metafile.SaveToStream(out);
    EXPECT_EQ(out.Bytes(), file) << kind;

    // A new size is written into the header, so that it is saved too.
    metafile.SetWidth(192);
    metafile.SetHeight(24);
    TMetafile reloaded;
    // Loading the resized bytes afresh proves that 192 x 24 is in the header; the equal length
    // shows that nothing was added.
    TMemoryStream resized(metafile.Data());
    reloaded.LoadFromStream(resized);
    EXPECT_EQ(reloaded.Width(), 192) << kind;
    EXPECT_EQ(reloaded.Height(), 24) << kind;
    EXPECT_EQ(reloaded.Data().size(), file.size());
  }
}

// frame.emf holds a rectangle of 10 x 10 of its 96 x 48 pixels.
TEST(Metafile, PlaysItsRecordsOrDrawsACrossedFrameWhenNothingPlays) {
  std::string file = GraphicsFixture("frame.emf");
  for (const bool playable : {true, false}) {
    // Offset 0x6C is 108, where the first record after the header begins. The patch stays in file,
    // so the playable round has to come first.
    if (!playable)
      file[0x6C] = 70; // the rectangle becomes a comment
    TMetafile metafile;
    TMemoryStream in(file);
    metafile.LoadFromStream(in);
    auto surface = std::make_unique<TRecordingSurface>();
    TRecordingSurface *recording = surface.get();
    TCanvas canvas(std::move(surface));
    canvas.Pen()->SetColor(clRed);
    canvas.Brush()->SetColor(clYellow);
    // The target is 96 x 48, the metafile's own size, so the rectangle from 0,0 to 10,10 is only
    // moved, to 10,20. It keeps the metafile's black and white, not the canvas's red and yellow.
    // The placeholder is drawn after the clip is restored, and its diagonals end at 105,67 because
    // the edges 106 and 68 lie outside.
    canvas.StretchDraw(Rect(10, 20, 106, 68), &metafile);
    if (playable)
      EXPECT_EQ(recording->Lines(), QStringList({"SaveClip", "IntersectClipRect 10,20,106,68",
                                                 "Rectangle 10,20,20,30 pen(clBlack 1 psSolid) brush(clWhite bsSolid)",
                                                 "RestoreClip"}));
    else
      EXPECT_EQ(recording->Lines(),
                QStringList({"SaveClip", "IntersectClipRect 10,20,106,68", "RestoreClip",
                             "Rectangle 10,20,106,68 pen(clGray 1 psSolid) brush(bsClear)",
                             "Line 10,20 -> 105,67 pen(clGray 1 psSolid)", "Line 10,67 -> 105,20 pen(clGray 1 psSolid)"}));
    EXPECT_EQ(canvas.Pen()->Color(), clRed); // the canvas's tools are given back
    EXPECT_EQ(canvas.Brush()->Color(), clYellow);
    EXPECT_EQ(canvas.Brush()->Style(), bsSolid);
  }
}

TEST(Metafile, PictureDataLengthCountsItself) {
  const std::string file = GraphicsFixture("placeable.wmf");
  TPicture picture;
  TMemoryStream in(file);
  picture.LoadFromStream(in);
  ASSERT_NE(dynamic_cast<TMetafile *>(picture.Graphic()), nullptr);
  TMemoryStream data;
  picture.WriteData(data);
  // Length byte 9 and nine letters make the first 10 bytes. The length after them is the file size
  // plus 4, for the field itself.
  EXPECT_EQ(data.Bytes(), std::string("\x09TMetafile", 10) + LittleEndian32(uint32_t(file.size() + 4)) + file);
  TPicture copy;
  data.SetPosition(0);
  copy.ReadData(data);
  EXPECT_EQ(copy.Width(), 96);

  TMetafile empty;
  // A length of 4 covers just the field, so no file follows and the metafile stays empty without
  // raising.
  TMemoryStream emptyData(std::string("\x04\0\0\0", 4));
  empty.ReadData(emptyData);
  EXPECT_TRUE(empty.Empty());
}

TEST(Metafile, MalformedHeadersAndRecordsRaise) {
  const std::string emf = GraphicsFixture("frame.emf"), wmf = GraphicsFixture("placeable.wmf");
  auto patched = [](std::string bytes, std::size_t at, uint32_t value) {
    PutLittleEndian32(bytes, at, value);
    return bytes;
  };
  std::string badChecksum = wmf;
  badChecksum[20] ^= 1;
  struct Case {
    const char *name;
    std::string bytes;
    const char *message;
  } cases[] = {
      {"EMF size beyond the data", patched(emf, 48, 1 << 30), "the header gives 1073741824 bytes"},
      {"EMF header size too small", patched(emf, 4, 40), "header size 40"},
      {"EMF record of size 0", patched(emf, 108 + 4, 0), "has the size 0"},
      {"EMF record past the end", patched(emf, 108 + 4, 4000), "has the size 4000"},
      {"EMF without end record", patched(emf, 108 + 24, 99), "without an end-of-file record"},
      {"EMF inverted frame", patched(emf, 32, uint32_t(-5000)), "width"},
      {"WMF checksum", badChecksum, "checksum"},
      {"WMF zero units per inch", [&] {
         std::string b = wmf; // 1440 units per inch become 0; the checksum follows
         b[14] = b[15] = 0;
         // The checksum is the XOR of the header words before it. 1440 is 0x05A0, stored as A0 05,
         // so XORing those bytes in takes its share out. Otherwise the checksum would be wrong too
         // and could hide the units error.
         b[20] = char(b[20] ^ 0xA0), b[21] = char(b[21] ^ 0x05);
         return b;
       }(), "0 units per inch"},
      {"WMF size beyond the data", patched(wmf, 22 + 6, 1 << 20), "the header gives 1048576 words"},
      {"WMF record of size 0", patched(wmf, 40, 0), "has 0 bytes"},
      {"WMF cut before the end record", wmf.substr(0, wmf.size() - 6), ""},
  };
  // One metafile serves every case, so a refused load must leave nothing behind for the next.
  TMetafile metafile;
  for (const Case &c : cases) {
    ExpectRefused(metafile, c.bytes, "Metafile is not valid: ", c.message, c.name);
    EXPECT_TRUE(metafile.Empty()) << c.name;
  }
}

// What a metafile canvas draws is played back scaled from the metafile's
// frame into the target, clipped to it, in the pens and fonts it was drawn
// with; the target canvas keeps its own tools and clip.
TEST(RecordedMetafile, PlaysItsDrawingScaledIntoTheTarget) {
  TMetafile metafile;
  // The frame of 50 x 20 is played into 100 x 40, a factor of 2 both ways: pen width 2 becomes 4,
  // font height -10 becomes -20, and the point 49,19 lands on 198,138.
  metafile.SetWidth(50);
  metafile.SetHeight(20);
  {
    TMetafileCanvas canvas(&metafile, 0);
    canvas.Pen()->SetColor(clBlue);
    canvas.Pen()->SetWidth(2);
    canvas.Brush()->SetColor(clRed);
    canvas.Rectangle(0, 0, 10, 10);
    canvas.MoveTo(0, 19);
    canvas.LineTo(49, 19);
    canvas.SaveClip();
    canvas.IntersectClipRect(Rect(0, 0, 25, 20));
    canvas.Font()->SetName("Arial");
    canvas.Font()->SetHeight(-10);
    canvas.SetBackgroundMode(bmTransparent);
    const int dx[] = {3, 3, 4};
    canvas.ExtTextOut(20, 5, 0, nullptr, "abc", dx);
    // The recording keeps the clip it saved unbalanced on purpose.
    canvas.SaveClip();
  }
  EXPECT_FALSE(metafile.Empty());
  auto surface = std::make_unique<TRecordingSurface>();
  TRecordingSurface *recording = surface.get();
  TCanvas target(std::move(surface));
  target.Pen()->SetColor(clGreen);
  target.StretchDraw(Rect(100, 100, 200, 140), &metafile);
  // The first save belongs to playing itself; the other two were recorded without a RestoreClip,
  // so playback has to close them or the target would stay clipped.
  EXPECT_EQ(recording->Lines().join('\n').toStdString(),
            "SaveClip\n"
            "IntersectClipRect 100,100,200,140\n"
            "Rectangle 100,100,120,120 pen(clBlue 4 psSolid) brush(clRed bsSolid)\n"
            "Line 100,138 -> 198,138 pen(clBlue 4 psSolid)\n"
            "SaveClip\n"
            "IntersectClipRect 100,100,150,140\n"
            "TextOut 140,110 \"abc\" font(\"Arial\" -20 [] clWindowText) dx=6,6,8\n"
            "SaveClip\n"
            "RestoreClip\n"
            "RestoreClip\n"
            "RestoreClip");
  EXPECT_EQ(target.Pen()->Color(), clGreen);
  EXPECT_EQ(target.Surface()->SavedClipCount(), 0);
}

TEST(RecordedMetafile, SizeFromTheDrawingSharedByAssignAndNeverSavedEmpty) {
  TMetafile metafile;
  auto canvas = std::make_unique<TMetafileCanvas>(&metafile, 0);
  // No size was set, so it comes from the far edges of the drawing, counted from 0: 30 x 12, not
  // the ellipse's own 25 x 7.
  canvas->Ellipse(5, 5, 30, 12);
  EXPECT_EQ(metafile.Width(), 30);
  EXPECT_EQ(metafile.Height(), 12);
  TMetafile copy;
  copy.Assign(&metafile);
  EXPECT_FALSE(copy.Empty());
  EXPECT_EQ(copy.Width(), 30);
  TMemoryStream out;
  // A recording has no file bytes, so both calls raise, and they must do so before the first byte
  // is written.
  EXPECT_THROW(metafile.SaveToStream(out), EInvalidGraphic);
  EXPECT_THROW(copy.WriteData(out), EInvalidGraphic);
  EXPECT_EQ(out.Size(), 0);

  // A metafile that goes before its canvas leaves the canvas drawing into nothing.
  auto gone = std::make_unique<TMetafile>();
  TMetafileCanvas orphan(gone.get(), 0);
  gone.reset();
  orphan.Rectangle(0, 0, 5, 5);

  // A loaded file replaces the recording.
  const std::string file = GraphicsFixture("frame.emf");
  TMemoryStream in(file);
  // The canvas is still attached here; the width turns from the recording's 30 to the file's 96,
  // and saving works again.
  metafile.LoadFromStream(in);
  EXPECT_EQ(metafile.Width(), 96);
  TMemoryStream saved;
  metafile.SaveToStream(saved);
  EXPECT_EQ(saved.Bytes(), file);
  EXPECT_THROW(TMetafileCanvas(nullptr, 0), EInvalidGraphic);
}
