// The picture cache: entries that end where the next begins or at their
// segment's end, several segments, memory and file segments, the XML form,
// and indexes outside the cache.
#include "platform/graphics/jpeg_image.h"
#include "platform/rtl/exceptions.h"
#include "report/document/picture_cache.h"
#include "report/objects/picture_view.h"
#include "report/xml/xml_item.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <limits>

using qlx::test::FixturePath;
using qlx::test::ReadFile;

namespace {

AnsiString Fixture(const char *name) { return ReadFile(FixturePath(QString::fromLatin1(name))); }

// Picture objects loaded from fixtures; the JPEG keeps the very bytes it was
// read from, which shows exactly where a restored entry ends.
struct CacheFixture : testing::Test {
  CacheFixture() {
    Load(png, "graphics/small_rgba8.png");
    Load(jpeg, "report/pictures/tiny.jpg");
    Load(bmp, "report/pictures/tiny.bmp");
  }
  // The ASSERT needs a function that returns void and cannot stand in a constructor, which is why
  // loading is a helper of its own. A result of 0 means that the picture was read.
  static void Load(TqlxPictureView &view, const char *fixture) {
    TMemoryStream stream(Fixture(fixture));
    ASSERT_EQ(view.LoadPictureFromStream(stream, true), 0u) << fixture;
  }
  // A view without a JPEG gives empty bytes, so a wrong picture shows up as a failed comparison
  // and not as a null access.
  static const AnsiString &JpegBytes(TqlxPictureView &view) {
    auto *image = dynamic_cast<TJPEGImage *>(view.Picture()->Graphic());
    static const AnsiString none;
    return image ? image->Data() : none;
  }
  static QString GraphicClass(const TqlxPictureView &view) {
    // A view with no graphic gives "none", which is what the test of indexes outside the cache
    // looks for.
    TGraphic *graphic = view.Picture()->Graphic();
    return graphic ? graphic->ClassName() : QString("none");
  }
  TqlxPictureView png{nullptr}, jpeg{nullptr}, bmp{nullptr}, restored{nullptr};
};

TEST_F(CacheFixture, EntriesRunToTheNextEntryOrTheSegmentEnd) {
  TqlxPictureCache cache;
  cache.StorePicture(&png);
  cache.StorePicture(&jpeg);
  cache.StorePicture(&bmp);
  // Indexes count from 1, which leaves 0 free to mean that a view has no entry.
  EXPECT_EQ(png.ImageIndex(), 1);
  EXPECT_EQ(jpeg.ImageIndex(), 2);
  EXPECT_EQ(bmp.ImageIndex(), 3);
  ASSERT_EQ(cache.SegmentCount(), 1);

  // Entry 2 has the bitmap's bytes right behind it in the same segment, so equal bytes prove that
  // reading stopped at its end.
  restored.SetImageIndex(2);
  cache.RestorePicture(&restored);
  EXPECT_EQ(JpegBytes(restored), Fixture("report/pictures/tiny.jpg"))
      << "a decoder reading to the end sees only its entry";
  // The two outer entries: 1 ends where the JPEG begins, while 3 has no successor and ends with
  // the segment.
  for (int index : {1, 3}) {
    restored.SetImageIndex(index);
    cache.RestorePicture(&restored);
    EXPECT_EQ(GraphicClass(restored), index == 1 ? "TPNGObject" : "TBitmap");
  }

  // Storing after a restore still appends at the end.
  TqlxPictureView again(nullptr);
  Load(again, "report/pictures/tiny.jpg");
  // The restores above read from this same segment. Writing where they stopped would overwrite or
  // split entries, so the store must go to the end first.
  cache.StorePicture(&again);
  restored.SetImageIndex(4);
  cache.RestorePicture(&restored);
  EXPECT_EQ(JpegBytes(restored), Fixture("report/pictures/tiny.jpg"));
}

TEST_F(CacheFixture, FullSegmentsTakeNoFurtherEntries) {
  TqlxPictureCache cache(100); // the JPEG alone fills a segment
  cache.StorePicture(&jpeg);
  cache.StorePicture(&bmp);
  cache.StorePicture(&png);
  cache.StorePicture(&jpeg);
  ASSERT_EQ(cache.SegmentCount(), 3);
  const TqlxCacheList &entries = cache.Entries();
  // The limit is checked before an entry is added, not after: the JPEG may pass 100 bytes, but
  // nothing follows it. The bitmap opens segment 1 and ends at 78, below the limit, so the PNG
  // still goes there. That fills it, and the second JPEG opens segment 2.
  EXPECT_EQ(entries[0].Segment, 0);
  EXPECT_EQ(entries[1].Segment, 1) << "the JPEG filled the first segment";
  EXPECT_EQ(entries[2].Segment, 1) << "78 bytes of bitmap leave room";
  EXPECT_EQ(entries[2].Offset, 78);
  EXPECT_EQ(entries[3].Segment, 2);

  // The next entry lies in another segment at offset 0, so its offset cannot serve as the end of
  // this one; the segment's size must.
  restored.SetImageIndex(1);
  cache.RestorePicture(&restored);
  EXPECT_EQ(JpegBytes(restored), Fixture("report/pictures/tiny.jpg")) << "the last entry of its segment";
  restored.SetImageIndex(3);
  cache.RestorePicture(&restored);
  EXPECT_EQ(GraphicClass(restored), "TPNGObject");
}

TEST_F(CacheFixture, XmlFormRoundTripsIntoOneSegment) {
  // The small limit spreads the three pictures over several segments, so writing has to gather
  // entries across them.
  TqlxPictureCache cache(100);
  for (TqlxPictureView *view : {&png, &jpeg, &bmp})
    cache.StorePicture(view);
  ASSERT_GT(cache.SegmentCount(), 1);
  TqlxXMLItem element;
  // The old child must be gone after the write, hence a count of 3 and not 4.
  element.Add()->SetName("stale");
  cache.WriteToXML(&element);
  ASSERT_EQ(element.Count(), 3);
  EXPECT_EQ(element.Items(0)->Name(), "item");
  EXPECT_EQ(element.Items(0)->Prop("stream").substr(0, 16), "89504E470D0A1A0A") << "upper-case hexadecimal";
  // Two digits stand for one byte, so the text is twice as long as the file.
  EXPECT_EQ(element.Items(1)->Prop("stream").size(), 2 * Fixture("report/pictures/tiny.jpg").size());

  element.Items(2)->SetName("anything"); // every child counts, whatever its name
  // The default limit is large enough for the three entries, so the copy needs one segment where
  // the source had more.
  TqlxPictureCache copy;
  copy.ReadFromXML(&element);
  ASSERT_EQ(copy.Count(), 3);
  EXPECT_EQ(copy.SegmentCount(), 1);
  // Offsets differ between the two caches, so the entries are compared by writing the copy out
  // again.
  TqlxXMLItem rewritten;
  copy.WriteToXML(&rewritten);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(rewritten.Items(i)->Prop("stream"), element.Items(i)->Prop("stream")) << i;
  restored.SetImageIndex(2);
  copy.RestorePicture(&restored);
  EXPECT_EQ(JpegBytes(restored), Fixture("report/pictures/tiny.jpg"));
}

TEST_F(CacheFixture, BadHexadecimalRaisesAndLeavesTheCacheEmpty) {
  TqlxPictureCache cache;
  // An entry from before the read shows that a failed read drops old contents as well as the valid
  // first child.
  cache.StorePicture(&png);
  TqlxXMLItem element;
  element.Add()->SetProp("stream", "0A0B");
  // Z is no hexadecimal digit, so this child fails after the first one has been read.
  element.Add()->SetProp("stream", "0AZZ");
  EXPECT_THROW(cache.ReadFromXML(&element), EConvertError);
  EXPECT_EQ(cache.Count(), 0);
  EXPECT_EQ(cache.SegmentCount(), 0);
}

TEST_F(CacheFixture, IndexesOutsideTheCacheClearThePicture) {
  TqlxPictureCache cache;
  cache.StorePicture(&png);
  // A prepared file may name any number; the limits take no arithmetic past them.
  for (int index : {0, -1, 2, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
    // A picture is loaded before each round, so "none" shows that it was cleared and not that it
    // was never there.
    Load(restored, "report/pictures/tiny.bmp");
    restored.SetImageIndex(index);
    cache.RestorePicture(&restored);
    EXPECT_EQ(GraphicClass(restored), "none") << index;
  }
  TqlxPictureView empty(nullptr);
  // An old index must not survive storing: left at 5, it could later point to some other picture's
  // entry.
  empty.SetImageIndex(5);
  cache.StorePicture(&empty);
  EXPECT_EQ(empty.ImageIndex(), 0);
  EXPECT_EQ(cache.Count(), 1) << "no graphic costs no entry";
}

// A graphic that writes a little and then fails.
class TFailingGraphic : public TGraphic {
public:
  int Width() const override { return 1; }
  int Height() const override { return 1; }
  void SetWidth(int) override {}
  void SetHeight(int) override {}
  // Not being empty makes the cache treat this as a picture worth storing, so it gets as far as
  // saving.
  bool Empty() const override { return false; }
  void Draw(TCanvas &, const TRect &) override {}
  void LoadFromStream(TStream &) override {}
  void SaveToStream(TStream &stream) override {
    // These seven bytes reach the stream before the exception, so the cache is left with a partly
    // written entry to deal with.
    stream.WriteString("partial");
    throw EWriteError("disk full");
  }
};

TEST_F(CacheFixture, AGraphicThatFailsToSaveLeavesNoEntry) {
  TqlxPictureCache cache;
  cache.StorePicture(&png);
  TqlxPictureView failing(nullptr);
  failing.Picture()->SetGraphic(std::make_unique<TFailingGraphic>());
  // The write error reaches the caller unchanged; the cache does not swallow it.
  EXPECT_THROW(cache.StorePicture(&failing), EWriteError);
  EXPECT_EQ(failing.ImageIndex(), 0);
  cache.StorePicture(&jpeg);
  // The failed picture used up no number: the PNG is 1 and the JPEG comes next.
  EXPECT_EQ(jpeg.ImageIndex(), 2);
  cache.RestorePicture(&png);
  EXPECT_EQ(GraphicClass(png), "TPNGObject") << "the first entry ends where the JPEG begins";
  cache.RestorePicture(&jpeg);
  // An exact match shows that none of the bytes written before the failure belong to the JPEG's
  // entry.
  EXPECT_EQ(JpegBytes(jpeg), Fixture("report/pictures/tiny.jpg"));
}

TEST_F(CacheFixture, FileSegmentsLiveInTheTempDirUntilCleared) {
  qlx::test::ScratchDir scratch;
  // A long folder path is used whole.
  const QString folder = scratch.Path() + "/" + QString(70, 'f') + "/segments";
  ASSERT_TRUE(QDir().mkpath(folder));
  // The JPEG alone fills a segment of this size, so the PNG opens a second file after both
  // settings have been changed.
  TqlxPictureCache cache(100);
  cache.SetTempDir(folder);
  cache.SetUseFileCache(true);
  cache.StorePicture(&jpeg);
  cache.SetUseFileCache(false); // ignored once a segment exists
  // The folder change comes too late as well: both files are expected in the first folder.
  cache.SetTempDir(scratch.Path());
  cache.StorePicture(&png);
  EXPECT_TRUE(cache.UseFileCache());
  ASSERT_EQ(cache.TempFiles().size(), 2);
  for (const QString &file : cache.TempFiles()) {
    EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(folder).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith("qxPic")) << file.toStdString();
  }
  // The file holds the picture's bytes with nothing added, and they are on disk while the cache is
  // still in use.
  EXPECT_EQ(QFileInfo(cache.TempFiles()[0]).size(), Int64(Fixture("report/pictures/tiny.jpg").size()));

  restored.SetImageIndex(1);
  cache.RestorePicture(&restored);
  EXPECT_EQ(JpegBytes(restored), Fixture("report/pictures/tiny.jpg"));

  // The names are copied because they are needed after Clear, to check that the files are gone.
  const QStringList files = cache.TempFiles();
  cache.Clear();
  for (const QString &file : files)
    EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
  EXPECT_EQ(cache.Count(), 0);
}

TEST(SegmentStream, ReportedEndBoundsSizeSeeksAndReads) {
  TqlxMemoryStream stream;
  stream.WriteString("0123456789");
  // Ends the stream at 6 for its users although ten bytes were written; the last four stay stored
  // but out of reach.
  stream.SetReportedEnd(6);
  stream.SetPosition(2);
  EXPECT_EQ(stream.Size(), 6);
  // From position 2 up to the reported end at 6 there are four bytes.
  EXPECT_EQ(stream.ReadRemaining(), "2345");
  // The seek counts from the reported end: 6 - 2 is 4, where the real end would give 8.
  EXPECT_EQ(stream.Seek(-2, soEnd), 4);
  char buffer[8] = {};
  // Eight bytes are asked for at position 4, but only those at 4 and 5 lie before the end.
  EXPECT_EQ(stream.Read(buffer, 8), 2);
  // Lifting the bound brings back all ten bytes, so setting it cut nothing off.
  stream.SetReportedEnd(TqlxReportedEnd::None);
  EXPECT_EQ(stream.Size(), 10);
}

} // namespace
