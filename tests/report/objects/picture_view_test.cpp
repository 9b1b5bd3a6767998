// Picture objects: format detection from stream content (with the blob
// header), fitting into the object as drawn, AutoSize, loading from files and
// blob fields, the hand-over to prepared pictures and the template form.
#include "platform/graphics/canvas.h"
#include "platform/graphics/recording_surface.h"
#include "platform/rtl/exceptions.h"
#include "report/data/data_set.h"
#include "report/objects/picture_view.h"
#include "report/objects/prepared_pictures.h"
#include "run_report_support.h"
#include "support/test_support.h"

#include "report/resources/image_list_probe.h"
#include "report/resources/resources.h"

#include <gtest/gtest.h>

#include <QFile>

using qlx::test::FixturePath;
using qlx::test::ReadFile;

namespace {

// Returns the whole fixture as one byte string, so that tests can put bytes before it or cut it
// short before it goes into a memory stream.
AnsiString PictureFixture(const char *name) { return ReadFile(FixturePath(QString::fromLatin1(name))); }

// The 8-byte header blob fields may put before a picture: the words 1 and 256
// and the length of what follows.
AnsiString BlobHeader(quint32 length) {
  // The length 4 is given because the literal holds zero bytes; without it the string would end
  // after the first byte.
  AnsiString header("\x01\x00\x00\x01", 4);
  // Appends the length low byte first: 300 (0x12C) becomes 2C 01 00 00. The count covers what
  // follows and leaves out the 8 header bytes themselves.
  for (int i = 0; i < 4; ++i)
    header += char(length >> (8 * i));
  return header;
}

// Gives "none" when the picture holds no graphic, so tests can compare an emptied picture and a
// loaded one in the same way, without a null check of their own.
QString GraphicClass(const TqlxPictureView &view) {
  TGraphic *graphic = view.Picture()->Graphic();
  return graphic ? graphic->ClassName() : QString("none");
}

// Replaces the graphic through the view's own picture object, the way a user's change arrives.
// AutoSize and PictureChanged are expected to react to this path. The bitmap is a local that is
// gone on return, so it goes through Assign.
void GivePicture(TqlxPictureView &view, int width, int height) {
  TBitmap bitmap;
  bitmap.SetSize(width, height);
  view.Picture()->Assign(&bitmap);
}

// A report whose prepared pictures number what they are given.
class TPictureReport : public qlx::test::TRunReport, public IqlxPreparedPictures {
public:
  // Numbers start at 1, which keeps them apart from the 0 a view writes when it has no store to go
  // to. The counter also tells tests how many times a picture was handed over.
  void CachePicture(TqlxPictureView *picture) override { picture->SetImageIndex(++cached); }
  int cached = 0;
};

// A data set with one blob field, "Photo", and one plain field, "Name".
class TPictureBlobDataSet : public TqlxUserDataSet {
public:
  using TqlxUserDataSet::TqlxUserDataSet;
  bool IsBlobField(const QString &field) override { return field == "Photo"; }
  // A field other than "Photo" leaves the target stream untouched, so asking for it yields no
  // bytes rather than an error.
  void CopyBlobTo(const QString &field, TStream &target) override {
    if (field == "Photo")
      target.WriteString(blob);
  }
  // Public so that a test can swap the content between two FetchData calls on the same view.
  AnsiString blob;
};

// --- Format detection ---------------------------------------------------------------------

TEST(PictureDetection, EachFormatIsRecognisedByItsFirstBytes) {
  struct Case {
    const char *fixture;
    const char *graphicClass;
  } cases[] = {
      {"report/pictures/tiny.bmp", "TBitmap"},     {"report/pictures/tiny.jpg", "TJPEGImage"},
      {"graphics/small_rgba8.png", "TPNGObject"},  {"graphics/placeable.wmf", "TMetafile"},
      {"graphics/frame.emf", "TMetafile"},         {"graphics/masked.ico", "TIcon"},
      {"report/pictures/blob_header.bin", "TPNGObject"}, // a PNG behind the 8-byte blob header
  };
  for (const Case &c : cases) {
    TqlxPictureView view(nullptr);
    TMemoryStream stream(PictureFixture(c.fixture));
    stream.SetPosition(stream.Size()); // FromStart reads from the start wherever the stream is
    // 0 is the result for a loaded picture; content that no format claims gives
    // InvalidPictureFormat instead of raising.
    EXPECT_EQ(view.LoadPictureFromStream(stream, true), 0u) << c.fixture;
    EXPECT_EQ(GraphicClass(view), c.graphicClass) << c.fixture;
    // A width above zero shows that the content was really decoded and not just that an object of
    // the right class was created.
    EXPECT_GT(view.Picture()->Width(), 0) << c.fixture;
  }
}

TEST(PictureDetection, BlobHeaderIsSkippedOnlyWhenItsLengthMatches) {
  const AnsiString png = PictureFixture("graphics/small_rgba8.png");
  TqlxPictureView view(nullptr);
  // The header's length equals the bytes after it, so detection starts at byte 8, on the PNG
  // signature.
  TMemoryStream withHeader(BlobHeader(quint32(png.size())) + png);
  EXPECT_EQ(view.LoadPictureFromStream(withHeader, true), 0u);
  EXPECT_EQ(GraphicClass(view), "TPNGObject");

  // One byte too many in the length, so these 8 bytes do not count as a blob header. Detection
  // then sees 01 00 00 01 at byte 0; bytes 2 and 3 are 00 01, which the loose icon test does not
  // accept either.
  TMemoryStream wrongLength(BlobHeader(quint32(png.size() + 1)) + png);
  EXPECT_EQ(view.LoadPictureFromStream(wrongLength, true), TqlxPictureView::InvalidPictureFormat)
      << "read from byte 0, where no format starts";
  // The view still held the PNG from the first load, so "none" proves that the second load removed
  // it.
  EXPECT_EQ(GraphicClass(view), "none") << "an unrecognised stream clears the picture";
}

TEST(PictureDetection, UnknownOrEmptyContentClearsThePicture) {
  // The third content has the two letters a bitmap starts with and nothing more. It must be
  // refused like plain text, not raise from a decoder.
  for (const AnsiString &content : {AnsiString("plain text, no picture"), AnsiString(), AnsiString("BM")}) {
    TqlxPictureView view(nullptr);
    // The view gets a picture first; on a new view "none" would prove nothing about clearing.
    GivePicture(view, 4, 4);
    TMemoryStream stream(content);
    EXPECT_EQ(view.LoadPictureFromStream(stream, true), TqlxPictureView::InvalidPictureFormat) << content;
    EXPECT_EQ(GraphicClass(view), "none") << content;
  }
}

TEST(PictureDetection, LooseIconTestCatchesTheRestAndDecodeErrorsKeepThePicture) {
  // Bytes 2 and 3 are 00 00 (or 01 00) and no earlier test matches: an icon,
  // which then fails to decode.
  for (const char *content : {"\x07\x07\x00\x00\x09\x09\x09\x09", "\x07\x07\x01\x00\x09\x09\x09\x09"}) {
    TqlxPictureView view(nullptr);
    GivePicture(view, 4, 4);
    // The length 8 is needed because the content holds zero bytes at index 2 or 3, where a plain
    // literal would end.
    TMemoryStream stream(AnsiString(content, 8));
    // Recognised but undecodable content raises, while unrecognised content returns a code. The
    // two also differ in what they leave behind: here the 4x4 bitmap stays, there the picture is
    // emptied.
    EXPECT_THROW(view.LoadPictureFromStream(stream, true), EInvalidGraphic);
    EXPECT_EQ(GraphicClass(view), "TBitmap") << "a failed decode leaves the picture as it was";
  }
}

TEST(PictureDetection, TruncatedPicturesLoadOrRaiseCleanly) {
  for (const char *fixture : {"report/pictures/tiny.bmp", "report/pictures/tiny.jpg", "graphics/small_rgba8.png",
                              "graphics/placeable.wmf", "graphics/frame.emf", "graphics/masked.ico"}) {
    const AnsiString whole = PictureFixture(fixture);
    // Steps by a fortieth of the file, at least one byte so that a file under 40 bytes still
    // advances. A file of 1000 bytes is cut at 0, 25, 50 and so on up to 975; the whole file is
    // not among the cuts.
    for (std::size_t length = 0; length < whole.size(); length += std::max<std::size_t>(1, whole.size() / 40)) {
      // A cut picture followed by unrelated bytes: loaded, refused or raised, never a crash.
      TMemoryStream stream(whole.substr(0, length) + AnsiString(64, '\xEE'));
      TqlxPictureView view(nullptr);
      // A load that returns is accepted with either result. If it raises, the new view must still
      // be empty, because a failed decode may not leave half a picture. An exception outside the
      // Exception family is not caught here and fails the test.
      try {
        view.LoadPictureFromStream(stream, true);
      } catch (const Exception &) {
        EXPECT_EQ(GraphicClass(view), "none") << fixture << " cut at " << length;
      }
    }
  }
}

TEST(PictureDetection, FromTheCurrentPositionWhenNotFromStart) {
  const AnsiString png = PictureFixture("graphics/small_rgba8.png");
  TMemoryStream stream(AnsiString("leading bytes") + png);
  TqlxPictureView view(nullptr);
  // 13 is the length of "leading bytes", so the stream stands on the first byte of the PNG.
  stream.SetPosition(13);
  EXPECT_EQ(view.LoadPictureFromStream(stream, false), 0u);
  EXPECT_EQ(GraphicClass(view), "TPNGObject");
  // The same position again, but FromStart goes back to byte 0, where the text stands, and nothing
  // is recognised.
  stream.SetPosition(13);
  EXPECT_EQ(view.LoadPictureFromStream(stream, true), TqlxPictureView::InvalidPictureFormat);

  // A blob header in the middle of a stream counts the bytes after it.
  TMemoryStream embedded(AnsiString("leading bytes") + BlobHeader(quint32(png.size())) + png);
  // The header's length has to be compared with what remains after the header, not with the size
  // of the stream, which here also includes the 13 leading bytes.
  embedded.SetPosition(13);
  EXPECT_EQ(view.LoadPictureFromStream(embedded, false), 0u);
}

// --- Drawing ---------------------------------------------------------------------------

struct PictureDrawing : testing::Test {
  // The canvas takes over the surface, so the raw pointer is kept first to read the recorded lines
  // later; it is valid as long as the canvas holds that surface. The bounds put the object at
  // 10,10 to 110,110, the numbers the expected rectangles build on.
  PictureDrawing() {
    auto surface = std::make_unique<TRecordingSurface>();
    recorder = surface.get();
    canvas.SetSurface(std::move(surface));
    view.SetBounds(10, 10, 100, 100);
  }
  // Clears the recorder first, so the result holds the lines of this one drawing and a test can
  // draw repeatedly with changed settings.
  QStringList Draw(double scale = 1) {
    recorder->Clear();
    view.Draw(&canvas, scale, scale, 0, 0);
    return recorder->Lines();
  }
  // The rectangle the picture was drawn into.
  QString PictureRect(double scale = 1) {
    for (const QString &line : Draw(scale))
      if (line.startsWith("DrawImage "))
        return line.section(' ', 1, 1);
    return "not drawn";
  }
  TCanvas canvas;
  TRecordingSurface *recorder = nullptr;
  TqlxPictureView view{nullptr};
};

TEST_F(PictureDrawing, StretchedPicturesKeepTheirAspectRatioAtTheTopOrCentred) {
  // A 200x100 picture in the 100x100 object is halved to 100x50, so it ends at y 60. Centred, the
  // 50 spare units are split and it starts at 10 + 25 = 35. Without the aspect ratio it fills the
  // object, and centring has nothing left to move.
  struct Case {
    int width, height;
    bool keepAspect, center;
    const char *rect;
  } cases[] = {
      {200, 100, true, false, "10,10,110,60"},  {200, 100, true, true, "10,35,110,85"},
      {100, 200, true, false, "10,10,60,110"},  {100, 200, true, true, "35,10,85,110"},
      {200, 100, false, false, "10,10,110,110"}, {200, 100, false, true, "10,10,110,110"},
  };
  for (const Case &c : cases) {
    GivePicture(view, c.width, c.height);
    view.SetKeepAspectRatio(c.keepAspect);
    view.SetCenter(c.center);
    EXPECT_EQ(PictureRect().toStdString(), c.rect) << c.width << "x" << c.height << " " << c.keepAspect << c.center;
  }
}

TEST_F(PictureDrawing, UnstretchedPicturesKeepTheirSizeInsideAClip) {
  // Twice as wide as the object, so at its own size it reaches x 210, past the object's edge at
  // 110. This is why the drawing must be clipped and the clip restored afterwards.
  GivePicture(view, 200, 50);
  view.SetStretched(false);
  QStringList lines = Draw();
  // Stops the test here on another count, since the lines are read by index below.
  ASSERT_EQ(lines.size(), 5) << lines.join('\n').toStdString();
  EXPECT_EQ(lines[0].toStdString(), "FillRect 10,10,110,110 brush(clWhite bsSolid)");
  EXPECT_EQ(lines[1].toStdString(), "SaveClip");
  EXPECT_EQ(lines[2].toStdString(), "IntersectClipRect 10,10,110,110");
  EXPECT_TRUE(lines[3].startsWith("DrawImage 10,10,210,60 ")) << lines[3].toStdString();
  EXPECT_EQ(lines[4].toStdString(), "RestoreClip");

  view.SetCenter(true);
  // Centring may move the left edge outside the object: 10 + (100 - 200) / 2 = -40, and the top is
  // 10 + (100 - 50) / 2 = 35.
  EXPECT_EQ(PictureRect().toStdString(), "-40,35,160,85");
  // At scale 2 the object spans 20 to 220 and the picture is 400x100, so it starts at 20 + (200 -
  // 400) / 2 = -80 and 20 + (200 - 100) / 2 = 70.
  EXPECT_EQ(PictureRect(2).toStdString(), "-80,70,320,170") << "its own size scales with the drawing";
}

TEST_F(PictureDrawing, HighQualityAndPrintingDrawThroughASmoothedBitmap) {
  GivePicture(view, 20, 20);
  // Each call draws anew, so it reflects the settings of that moment.
  auto drawnImage = [&] { return Draw().filter("DrawImage").join('\n').toStdString(); };
  EXPECT_EQ(drawnImage().find("halftone"), std::string::npos) << drawnImage();
  view.SetHightQuality(true);
  EXPECT_NE(drawnImage().find("halftone"), std::string::npos) << drawnImage();
  // Switched off again so that printing alone has to bring the smoothing.
  view.SetHightQuality(false);
  view.SetIsPrinting(true);
  EXPECT_NE(drawnImage().find("halftone"), std::string::npos) << drawnImage();
}

TEST_F(PictureDrawing, NoPictureDrawsBackgroundAndFrameOnly) {
  // With no graphic there is neither a clip nor a DrawImage line; the frame is still drawn after
  // the background.
  view.Frame()->SetTyp(TqlxFrameTypes{ftTop});
  EXPECT_EQ(Draw().join('\n').toStdString(),
            "FillRect 10,10,110,110 brush(clWhite bsSolid)\nLine 10,10 -> 110,10 pen(clBlack 1 psSolid cap=square)");
}

TEST(PictureView, AnEmptyPictureShowsAPlaceholderInTheDesignerOnly) {
  for (bool designing : {true, false}) {
    SCOPED_TRACE(designing ? "designing" : "not designing");
    TqlxPictureView view(nullptr);
    view.SetBounds(10, 20, 60, 40);
    view.SetIsDesigning(designing);
    auto bitmap = qlx::test::WhiteCanvasBitmap(100, 100);
    view.Draw(bitmap->Canvas(), 1, 1, 0, 0);
    const QImage &drawn = bitmap->Image();
    // Looks for the list image one pixel right of and two below the object's corner at 10,20, and
    // expects it exactly when designing.
    EXPECT_EQ(qlx::test::ShowsListImage(drawn, 11, 22, qlxResources().ObjectButtonsList(), 3), designing);
  }
}

// --- State ---------------------------------------------------------------------------

TEST(PictureView, AutoSizeFollowsThePicture) {
  TqlxPictureView view(nullptr);
  view.SetBounds(0, 0, 10, 10);
  view.SetAutoSize(true);
  EXPECT_EQ(view.Width(), 10) << "no graphic, no size change";
  GivePicture(view, 30, 20);
  EXPECT_EQ(view.Width(), 30);
  EXPECT_EQ(view.Height(), 20);
  view.SetAutoSize(false);
  GivePicture(view, 5, 5);
  EXPECT_EQ(view.Width(), 30);
  // Turning AutoSize on measures the picture already there, so the 5x5 bitmap set while it was off
  // takes effect now.
  view.SetAutoSize(true);
  EXPECT_EQ(view.Width(), 5);
}

TEST(PictureView, ChangedPicturesGoToPreparedPicturesOnce) {
  TPictureReport report;
  auto *view = new TqlxPictureView(&report);
  TqlxPictureView reference(nullptr);
  GivePicture(*view, 4, 4);
  // Assigning to the view's picture raises this flag. WriteDiff uses it to decide whether to hand
  // the picture over, and lowers it afterwards.
  EXPECT_TRUE(view->PictureChanged());
  EXPECT_EQ(view->WriteDiff(&reference), " ImageIndex=\"1\"");
  // The second call writes the number it already has. Without the flag each written page would
  // store the same picture again.
  EXPECT_EQ(view->WriteDiff(&reference), " ImageIndex=\"1\"");
  EXPECT_EQ(report.cached, 1) << "an unchanged picture is not cached again";
  EXPECT_FALSE(view->PictureChanged());
  GivePicture(*view, 8, 8);
  EXPECT_TRUE(view->WriteDiff(&reference).ends_with(" ImageIndex=\"2\""));
  EXPECT_EQ(report.cached, 2);

  // This view has no report, hence no store: the index stays 0 and the flag stays up.
  TqlxPictureView alone(nullptr);
  GivePicture(alone, 4, 4);
  EXPECT_EQ(alone.WriteDiff(&reference), " ImageIndex=\"0\"");
  EXPECT_TRUE(alone.PictureChanged()) << "kept for when there is a store";
}

TEST(PictureView, FileLinkExpandsExpressionsAndMapsWindowsPaths) {
  qlx::test::ScratchDir dir;
  // The copy is named pic3.png because the expression in the link, [1+2], evaluates to 3.
  ASSERT_TRUE(QFile::copy(FixturePath("graphics/small_rgba8.png"), dir.File("pic3.png")));
  qlx::test::TRunReport report;
  auto *view = new TqlxPictureView(&report);
  view->SetFileLink(dir.Path() + "/pic[1+2].png");
  view->FetchData();
  EXPECT_EQ(GraphicClass(*view), "TPNGObject");
  // FetchData expands the link for loading without writing the result back, so the expression can
  // give another file at the next fetch.
  EXPECT_EQ(view->FileLink(), dir.Path() + "/pic[1+2].png") << "the link itself stays";

  // Turns every slash into a backslash and changes the case of the file name, but leaves the case
  // of the directory as it is.
  view->SetFileLink(QString(dir.Path() + "/PIC3.PNG").replace('/', '\\'));
  // Emptied first, or the PNG of the previous fetch would make the check pass.
  view->Picture()->Assign(nullptr);
  view->FetchData();
  EXPECT_EQ(GraphicClass(*view), "TPNGObject") << "backslashes and another case find the file";

  // A missing file empties the picture without an error, unlike a file that exists but cannot be
  // decoded.
  view->SetFileLink(dir.Path() + "/missing.png");
  view->FetchData();
  EXPECT_EQ(GraphicClass(*view), "none");
}

TEST(PictureView, BlobFieldsLoadThroughDetectionOtherFieldsChangeNothing) {
  qlx::test::TRunReport report;
  auto *data = new TPictureBlobDataSet(&report);
  data->SetName("Staff");
  auto *view = new TqlxPictureView(&report);
  view->SetDataSet(data);
  view->SetDataField("Photo");
  const AnsiString png = PictureFixture("graphics/small_rgba8.png");
  data->blob = BlobHeader(quint32(png.size())) + png;
  view->FetchData();
  EXPECT_EQ(GraphicClass(*view), "TPNGObject");

  view->SetDataField("Name");
  // If the plain field were read as a picture, this text would be unrecognised and clear the PNG.
  // The PNG that stays shows that no load took place.
  data->blob = "not a picture";
  view->FetchData();
  EXPECT_EQ(GraphicClass(*view), "TPNGObject");
}

// A picture file or blob that cannot be decoded stops the report with an
// error that names the object (and the file), not only what was wrong.
TEST(PictureView, UndecodablePicturesNameTheObjectInTheirError) {
  qlx::test::ScratchDir dir;
  const AnsiString png = PictureFixture("graphics/small_rgba8.png");
  // 60 bytes keep the PNG signature, so the content is recognised and the failure comes from the
  // decoder.
  qlx::test::WriteFile(dir.File("cut.png"), png.substr(0, 60));
  qlx::test::WriteFile(dir.File("pic.gif"), "GIF89a");
  qlx::test::TRunReport report;
  auto *data = new TPictureBlobDataSet(&report);
  auto *view = new TqlxPictureView(&report);
  view->SetName("Photo1");
  const struct {
    QString fileLink;
    AnsiString blob;
    QString start; // of the error
  } cases[] = {
      {dir.File("cut.png"), {}, "Photo1: " + dir.File("cut.png") + ": PNG image is not valid: "},
      {dir.File("pic.gif"), {}, "Photo1: " + dir.File("pic.gif") + ": Unknown picture file extension (.gif)"},
      {{}, png.substr(0, 60), "Photo1: PNG image is not valid: "},
  };
  for (const auto &c : cases) {
    view->SetFileLink(c.fileLink);
    // The view is reused, so each case sets one source and resets the other: a file link goes
    // without a data set, and a blob without a link.
    view->SetDataSet(c.fileLink.isEmpty() ? data : nullptr);
    view->SetDataField(c.fileLink.isEmpty() ? "Photo" : "");
    data->blob = c.blob;
    try {
      view->FetchData();
      // Without this a fetch that raised nothing would pass unnoticed.
      ADD_FAILURE() << "no error for " << c.start.toStdString();
    } catch (const EInvalidGraphic &e) {
      // Compares the beginning alone; what follows it is not pinned here.
      EXPECT_TRUE(e.Message().startsWith(c.start)) << e.Message().toStdString();
    }
  }
}

TEST(PictureView, TemplateCarriesThePictureOrOnlyItsEntryNumber) {
  TqlxPictureView original(nullptr);
  TMemoryStream png(PictureFixture("graphics/small_rgba8.png"));
  original.LoadPictureFromStream(png, true);
  original.SetImageIndex(7);

  TMemoryStream full;
  original.SaveToStream(full);
  // The index was set to 7 but is left out, since a template by default carries the picture
  // itself.
  EXPECT_EQ(full.Bytes().find("ImageIndex"), std::string::npos);
  EXPECT_NE(full.Bytes().find(" Picture."), std::string::npos) << full.Bytes();
  TqlxPictureView copy(nullptr);
  // Saving leaves the stream at its end, so it has to be rewound before loading.
  full.SetPosition(0);
  copy.LoadFromStream(full);
  ASSERT_EQ(GraphicClass(copy), "TPNGObject");
  EXPECT_EQ(copy.Picture()->Width(), original.Picture()->Width());

  // The two flags are independent: one drops the picture data, the other adds the number, and both
  // are needed for a template that holds the number alone.
  original.SetPictureStored(false);
  original.SetImageIndexStored(true);
  TMemoryStream indexOnly;
  original.SaveToStream(indexOnly);
  EXPECT_NE(indexOnly.Bytes().find("ImageIndex=\"7\""), std::string::npos) << indexOnly.Bytes();
  EXPECT_EQ(indexOnly.Bytes().find(" Picture."), std::string::npos) << indexOnly.Bytes();
}

// Picture data of the template that no format reads loads as no picture
// without an error, and saving writes it back as it was, until the user gives
// the object another picture.
TEST(PictureView, UndecodableTemplateDataIsSavedBackUnchanged) {
  TqlxPictureView original(nullptr);
  TMemoryStream png(PictureFixture("graphics/small_rgba8.png"));
  original.LoadPictureFromStream(png, true);
  TMemoryStream saved;
  original.SaveToStream(saved);
  // The picture's bytes in the template, hexadecimal, start with the PNG signature.
  std::string damaged = saved.Bytes();
  const std::size_t signature = damaged.find("89504E470D0A1A0A");
  ASSERT_NE(signature, std::string::npos) << damaged;
  // Overwrites 8 hexadecimal digits, the first 4 bytes of the signature, with as many zeros. The
  // length stays the same, so the rest of the template still reads as before.
  damaged.replace(signature, 8, "00000000");

  TqlxPictureView loaded(nullptr);
  TMemoryStream template_(damaged);
  loaded.LoadFromStream(template_);
  EXPECT_EQ(GraphicClass(loaded), "none");
  TMemoryStream resaved;
  loaded.SaveToStream(resaved);
  EXPECT_EQ(resaved.Bytes(), damaged);

  TqlxPictureView copy(nullptr);
  // The bytes kept for saving belong to the picture, not to the view, so they must travel with it
  // although it has no graphic.
  copy.SetPicture(loaded.Picture());
  TMemoryStream copied;
  copy.SaveToStream(copied);
  EXPECT_EQ(copied.Bytes(), damaged);

  // A real picture replaces the kept bytes. Were they still written, the reloaded view would come
  // up empty instead of with a bitmap 5 wide.
  GivePicture(loaded, 5, 4);
  TMemoryStream replaced;
  loaded.SaveToStream(replaced);
  TqlxPictureView reloaded(nullptr);
  replaced.SetPosition(0);
  reloaded.LoadFromStream(replaced);
  EXPECT_EQ(GraphicClass(reloaded), "TBitmap");
  EXPECT_EQ(reloaded.Picture()->Width(), 5);
}

} // namespace
