// The OLE object: the stored bytes kept byte for byte, the cached picture of
// compound files drawn by size mode, and damaged files that show nothing
// and say why.
#include "objects/ole/ole_view.h"

#include "compound_file_builder.h"
#include "objects/ole/compound_file.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/recording_surface.h"
#include "platform/rtl/streams.h"
#include "support/seeded_mutator.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using qlx::test::BuildCompoundFile;
using qlx::test::DibPresentation;

// A red 4 x 2 bitmap of an object twice as wide as high (96 x 48 pixels).
QByteArray WideObject() {
  // The literals are split after the hex escape because C would be read as a further hex digit of
  // "\x01C". The extent is in hundredths of a millimetre: 2540 is 25.4 mm, one inch, hence 96
  // pixels, and 1270 gives 48.
  return BuildCompoundFile({{"\x01" "CompObj", QByteArray(20, 'c')},
                            {"\x02" "OlePres000", DibPresentation(4, 2, qRgb(255, 0, 0), 2540, 1270)}});
}

// Builds a whole report around one object. The property data is a length byte 3, the name, the
// byte 0x0A, a four-byte length in the machine's byte order, then the object's bytes, all as
// upper-case hex. With empty bytes the attribute is left out altogether.
QString Template(const QByteArray &oleBytes) {
  QString object = "<TqlxOLEView Name=\"Ole1\" Left=\"0\" Top=\"0\" Width=\"100\" Height=\"50\"";
  if (!oleBytes.isEmpty()) {
    QByteArray data = "\x03OLE\x0A";
    const quint32 length = quint32(oleBytes.size());
    data.append(reinterpret_cast<const char *>(&length), 4).append(oleBytes);
    object += " PropData=\"" + QString::fromLatin1(data.toHex().toUpper()) + "\"";
  }
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><TqlxReport><TqlxReportPage Name=\"Page1\" PaperWidth=\"210\" "
         "PaperHeight=\"297\" PaperSize=\"9\"><TqlxReportTitle Name=\"Title1\" Left=\"0\" Top=\"20\" Width=\"700\" "
         "Height=\"60\">" +
         object + "/></TqlxReportTitle></TqlxReportPage></TqlxReport>";
}

// Draws the view on a fresh recording canvas and returns the image and line calls in their order;
// other calls are dropped, so callers can test how the result begins. The canvas takes ownership
// of the surface, so the raw recorder pointer is good only as long as the canvas lives.
QStringList Drawn(TqlxOLEView &view) {
  TDeviceCaps caps;
  caps.width = caps.height = 300;
  auto surface = std::make_unique<TRecordingSurface>(caps);
  TRecordingSurface *recorder = surface.get();
  TCanvas canvas(std::move(surface));
  view.Draw(&canvas, 1, 1, 0, 0);
  QStringList images;
  for (const QString &line : recorder->Lines())
    if (line.startsWith("DrawImage") || line.startsWith("Line"))
      images << line;
  return images;
}

} // namespace

TEST(OleView, ACompoundFilesBitmapPresentationIsDrawnBySizeMode) {
  const QByteArray bytes = WideObject();
  // The system's Python, which has python3-olefile.
  const QString python = QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  // An independent reader confirms that the builder's file is well formed, so that a failure
  // further down points to the view and not to the test data. Without Python or olefile this part
  // is passed over and the rest still runs.
  if (qlx::test::HaveTool(python)) {
    qlx::test::ScratchDir dir;
    qlx::test::WriteFile(dir.File("object.cfb"), bytes.toStdString());
    const auto check = qlx::test::RunTool(
        python, {"-c", "import olefile,sys; f=olefile.OleFileIO(sys.argv[1]); print(sorted(map('/'.join, "
                          "f.listdir())))",
                    dir.File("object.cfb")});
    if (check.err.find("No module named") == std::string::npos) {
      EXPECT_EQ(check.out, "['\\x01CompObj', '\\x02OlePres000']\n") << check.err;
    }
  }
  TqlxOLEView view(nullptr);
  view.SetOleBytes(QByteArray("HEAD", 4) + bytes); // the container's own header first
  ASSERT_EQ(view.OleContainer()->Presentation().kind, qlx::ole::TOlePresentation::Bitmap);
  // Column 3 and row 1 are the last ones of the 4 x 2 bitmap, so a picture decoded short or with
  // the wrong row padding would show up here.
  EXPECT_EQ(view.OleContainer()->Presentation().image.pixel(3, 1), qRgb(255, 0, 0));
  // The bounds are deliberately of another shape than the object, 1:2 against 2:1. Without a size
  // mode set, the picture fills them whole, from 10,10 to 110,210.
  view.SetBounds(10, 10, 100, 200);
  EXPECT_TRUE(Drawn(view).join('\n').startsWith("DrawImage 10,10,110,210")) << Drawn(view).join('\n').toStdString();
  // Scaling keeps 96:48, so a width of 100 gives a height of 50. Of the 200 pixels of height 150
  // are left over, half of them above: the top is 10 + 75 = 85 and the bottom 135.
  view.SetSizeMode(fsmScale);
  EXPECT_TRUE(Drawn(view).join('\n').startsWith("DrawImage 10,85,110,135")) << "full width, centred";
}

TEST(OleView, AMetafilePresentationIsPlayed) {
  // A plain WMF of 200 x 100 units filled by a red rectangle.
  const QByteArray wmf = QByteArray::fromHex(
      "010009000003280000000100000000000000050000000b0200000000050000000c026400c80007000000fc020000ff00000000"
      "00040000002d010000070000001b046400c80000000000030000000000");
  TqlxOLEView view(nullptr);
  view.SetOleBytes(qlx::test::BuildCompoundFile(
      {{"\x01" "CompObj", QByteArray(20, 'c')}, {"\x02" "OlePres000", qlx::test::PresentationStream(3, wmf, 2540, 1270)}}));
  ASSERT_EQ(view.OleContainer()->Presentation().kind, qlx::ole::TOlePresentation::Metafile);
  view.SetBounds(10, 10, 100, 50);
  auto surface = std::make_unique<TRecordingSurface>(TDeviceCaps{});
  TRecordingSurface *recorder = surface.get();
  TCanvas canvas(std::move(surface));
  view.Draw(&canvas, 1, 1, 0, 0);
  // The metafile's 200 x 100 units land on bounds of 100 x 50 pixels, so its rectangle is halved
  // and moved to 10,10, which puts its far corner at 110,60.
  EXPECT_TRUE(recorder->Lines().contains("Rectangle 10,10,110,60 pen(clBlack 1 psSolid) brush(clRed bsSolid)"))
      << recorder->Lines().join('\n').toStdString();
}

TEST(OleView, FittingKeepsTheAspectAndAZeroExtentDrawsNothing) {
  struct Case {
    TRect rect;
    int width, height;
    TRect fitted;
  };
  // The smaller of the two ratios decides. For 96 x 48 in 100 x 200 it is 100/96, giving 100 x 50
  // with 75 free above and below; the second case is the same turned on its side. The third shows
  // that a small object is enlarged, 20 x 10 to 100 x 50. A zero width or height gives an empty
  // rectangle.
  const Case cases[] = {
      {Rect(0, 0, 100, 200), 96, 48, Rect(0, 75, 100, 125)},
      {Rect(0, 0, 200, 100), 48, 96, Rect(75, 0, 125, 100)},
      {Rect(5, 5, 105, 55), 20, 10, Rect(5, 5, 105, 55)},
      {Rect(0, 0, 100, 100), 0, 50, Rect(0, 0, 0, 0)},
      {Rect(0, 0, 100, 100), 50, 0, Rect(0, 0, 0, 0)},
  };
  for (const Case &c : cases)
    EXPECT_EQ(TqlxOLEView::FitRect(c.rect, c.width, c.height), c.fitted) << c.width << "x" << c.height;
}

TEST(OleView, TheStoredBytesSurviveLoadSaveCopyAndPreparedPages) {
  const QByteArray bytes = QByteArray("HEAD", 4) + WideObject();
  qlx::test::ScratchDir dir;
  const QString file = dir.File("ole.qx3"), prepared = dir.File("ole.qp3");
  qlx::test::WriteFile(file, Template(bytes).toStdString());
  TMemoryStream xml(Template(bytes).toStdString());
  TqlxOLEView view(nullptr);
  {
    // Cuts the object's element out of the report to load it by itself. The first "/>" after its
    // start is its own end, since its attributes hold nothing but names, numbers and hex digits;
    // the 2 keeps those two characters in the cut.
    const std::string text = Template(bytes).toStdString();
    const size_t start = text.find("<TqlxOLEView"), end = text.find("/>", start) + 2;
    TMemoryStream object("<?xml version=\"1.0\"?>" + text.substr(start, end - start));
    view.LoadFromStream(object);
  }
  EXPECT_EQ(view.OleContainer()->Bytes(), bytes);
  TqlxOLEView copy(nullptr);
  copy.Assign(&view);
  EXPECT_EQ(copy.OleContainer()->Bytes(), bytes);
  TMemoryStream saved;
  view.SaveToStream(saved);
  EXPECT_NE(saved.Bytes().find(bytes.toHex().toUpper().toStdString()), std::string::npos);

  // The same template goes through the report driver in a process of its own. The prepared file
  // must hold the same run of hex digits, the four bytes before the compound file included.
  const auto run = qlx::test::RunTool(qlx::test::ReportDriverPath(), {file, "--errors", "--prepared", prepared});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(qlx::test::ReadFile(prepared).find(bytes.toHex().toUpper().toStdString()), std::string::npos);

  TqlxOLEView empty(nullptr);
  TMemoryStream none;
  empty.SaveToStream(none);
  EXPECT_EQ(none.Bytes().find("PropData"), std::string::npos) << "no object, no \"OLE\"";
}

TEST(OleView, DamagedCompoundFilesShowNothingAndSayWhy) {
  const QByteArray good = WideObject();
  // The cuts fall in different structures: after 8 bytes just the signature is left, 511 is one
  // byte short of the header, 700 and 1100 end inside the first and second sector after it, and
  // the last cut takes 100 bytes off the final sector. SetBytes reports the failure as a non-empty
  // text and still keeps the bytes.
  for (const qsizetype length : {qsizetype(8), qsizetype(511), qsizetype(700), qsizetype(1100), good.size() - 100}) {
    TOleContainer container;
    EXPECT_FALSE(container.SetBytes(good.left(length)).isEmpty()) << length;
    EXPECT_EQ(container.Bytes(), good.left(length)) << "kept as they are";
  }
  // The result of SetBytes is ignored on purpose: a mutated file may be refused or may still be
  // readable. The view is drawn as well, because a file that parses can still carry a damaged
  // picture or extent that matters first when scaling and painting.
  const std::vector<std::string> failures = qlx::test::FuzzReader({good.toStdString()}, 400, 45, {}, [](const std::string &bytes) {
    TOleContainer container;
    container.SetBytes(QByteArray::fromStdString(bytes));
    TqlxOLEView view(nullptr);
    view.SetOleBytes(QByteArray::fromStdString(bytes));
    view.SetSizeMode(fsmScale);
    view.SetBounds(0, 0, 50, 50);
    Drawn(view);
  });
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(failures.empty()) << failures.front();
}
