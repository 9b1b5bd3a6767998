// Playing metafile records: WMF and EMF pictures made here record by record
// are drawn mapped from their frame onto the target with their pens,
// brushes and fonts; damaged data never reads beyond its bytes.
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/metafile_player.h"
#include "platform/graphics/recording_surface.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QRegularExpression>
#include <QStringList>

#include <random>

namespace {

// Little-endian records of a metafile.
class TMetaBytes {
public:
  TMetaBytes &U16(int v) {
    bytes_.append(char(v & 255)).append(char((v >> 8) & 255));
    return *this;
  }
  TMetaBytes &U32(quint32 v) { return U16(int(v & 0xFFFF)).U16(int(v >> 16)); }
  TMetaBytes &Text(const QByteArray &text) {
    bytes_ += text;
    return *this;
  }
  // A WMF record: its size in words, its function, its parameters (words).
  TMetaBytes &Wmf(int function, std::initializer_list<int> words, const QByteArray &tail = {}) {
    U32(quint32(3 + words.size() + tail.size() / 2)).U16(function);
    for (int w : words)
      U16(w);
    return Text(tail);
  }
  // An EMF record: its type, its size, its parameters (32-bit values).
  TMetaBytes &Emf(quint32 type, std::initializer_list<qint32> values, const QByteArray &tail = {}) {
    U32(type).U32(quint32(8 + 4 * values.size() + tail.size()));
    for (qint32 v : values)
      U32(quint32(v));
    return Text(tail);
  }
  const QByteArray &Bytes() const { return bytes_; }
  std::string_view View() const { return std::string_view(bytes_.constData(), size_t(bytes_.size())); }

private:
  QByteArray bytes_;
};

QByteArray Utf16(const QString &text) {
  QByteArray bytes;
  for (QChar c : text)
    bytes.append(char(c.unicode() & 255)).append(char(c.unicode() >> 8));
  return bytes;
}

// A placeable WMF of 1000 x 500 units in a frame of the same size.
QByteArray SampleWmf() {
  TMetaBytes wmf;
  wmf.U32(0x9AC6CDD7).U16(0).U16(0).U16(0).U16(1000).U16(500).U16(1000).U32(0);
  quint16 sum = 0;
  for (int i = 0; i < 10; ++i)
    sum ^= quint16(uchar(wmf.Bytes()[2 * i]) | (uchar(wmf.Bytes()[2 * i + 1]) << 8));
  wmf.U16(sum);
  wmf.U16(1).U16(9).U16(0x0300).U32(0).U16(3).U32(0).U16(0);
  QByteArray face("Arial");
  face.resize(32, '\0');
  wmf.Wmf(0x020B, {0, 0})                        // SETWINDOWORG
      .Wmf(0x020C, {500, 1000})                  // SETWINDOWEXT (height, width)
      .Wmf(0x02FA, {0, 10, 0, 0x00FF, 0})        // pen: solid, 10 wide, red
      .Wmf(0x012D, {0})                          // SELECTOBJECT
      .Wmf(0x02FC, {0, 0, 0x00FF, 0})            // brush: solid, blue
      .Wmf(0x012D, {1})                          //
      .Wmf(0x041B, {300, 500, 100, 100})         // RECTANGLE (bottom, right, top, left)
      .Wmf(0x0214, {0, 0})                       // MOVETO
      .Wmf(0x0213, {500, 1000})                  // LINETO
      .Wmf(0x0324, {3, 0, 0, 500, 0, 500, 250})  // POLYGON
      .Wmf(0x02FB, {quint16(-100), 0, 0, 0, 700, 0, 0, 0, 0}, face) // font: 100 high, bold
      .Wmf(0x012D, {2})                          //
      .Wmf(0x0209, {0xFF00, 0})                  // SETTEXTCOLOR green
      .Wmf(0x0102, {1})                          // SETBKMODE transparent
      .Wmf(0x0521, {2, 'H' | ('i' << 8), 400, 100}) // TEXTOUT "Hi" at 100, 400
      .Wmf(0, {});
  return wmf.Bytes();
}

// An EMF of 1 x 0.5 inch (96 x 48 pixels of its device) whose logical units
// are a tenth of a pixel.
QByteArray SampleEmf() {
  TMetaBytes body;
  body.Emf(17, {8})                                                      // SETMAPMODE anisotropic
      .Emf(9, {960, 480})                                                // SETWINDOWEXTEX
      .Emf(11, {96, 48})                                                 // SETVIEWPORTEXTEX
      .Emf(38, {1, 0, 20, 0, 0x00FF00})                                  // CREATEPEN 1: 20 wide, green
      .Emf(37, {1})                                                      // SELECTOBJECT
      .Emf(37, {qint32(0x80000005)})                                     // NULL_BRUSH
      .Emf(42, {0, 0, 480, 240})                                         // ELLIPSE
      .Emf(87, {0, 0, 0, 0, 3}, QByteArray("\x00\x00\x00\x00\xC0\x03\x00\x00\xC0\x03\xE0\x01", 12)) // POLYLINE16
      ;
  QByteArray font = Utf16("Arial");
  font.resize(64, '\0');
  TMetaBytes lf;
  lf.U32(quint32(-120)).U32(0).U32(0).U32(0).U32(400).U32(0x01000000).U32(0); // charset 1
  body.Emf(82, {2}, lf.Bytes() + font)                                   // EXTCREATEFONTINDIRECTW 2
      .Emf(37, {2})
      .Emf(22, {24})                                                     // SETTEXTALIGN baseline
      .Emf(84, {0, 0, 0, 0, 1, 0, 0,                                     // bounds, mode, scales (as bits)
                100, 200, 2, 76, 0, 0, 0, 0, 0, 80},                     // text: at, count, offsets...
           Utf16("Ok") + QByteArray("\x32\x00\x00\x00\x3C\x00\x00\x00", 8)) // dx 50, 60
      .Emf(14, {0, 16, 20});
  TMetaBytes emf;
  emf.U32(1).U32(88).U32(0).U32(0).U32(95).U32(47);   // type, size, bounds
  emf.U32(0).U32(0).U32(2540).U32(1270);              // frame (0.01 mm)
  emf.U32(0x464D4520).U32(0x10000).U32(quint32(88 + body.Bytes().size())).U32(0);
  emf.U16(0).U16(0).U32(0).U32(0).U32(0);             // handles, reserved, description, palette
  emf.U32(960).U32(960).U32(254).U32(254);            // device pixels and millimetres
  return emf.Bytes() + body.Bytes();
}

// A bottom-up 24-bit DIB of 4 x 2 pixels (rows padded to 12 bytes).
QByteArray SampleDib() {
  TMetaBytes dib;
  dib.U32(40).U32(4).U32(2).U16(1).U16(24).U32(0).U32(24).U32(0).U32(0).U32(0).U32(0);
  return dib.Bytes() + QByteArray(24, '\x40');
}

// A WMF whose STRETCHDIB draws the whole bitmap into (100, 50)-(300, 150) of
// a 1000 x 500 window.
QByteArray BitmapWmf() {
  TMetaBytes wmf;
  wmf.U16(1).U16(9).U16(0x0300).U32(0).U16(0).U32(0).U16(0);
  wmf.Wmf(0x020B, {0, 0}).Wmf(0x020C, {500, 1000});
  wmf.Wmf(0x0F43, {0x0020, 0x00CC, 0, 2, 4, 0, 0, 100, 200, 50, 100}, SampleDib()).Wmf(0, {});
  return wmf.Bytes();
}

// The sample EMF with a STRETCHDIBITS of the bitmap's right half (2 x 2) at
// (10, 20), 30 x 40 of its device pixels.
QByteArray BitmapEmf() {
  QByteArray emf = SampleEmf();
  const quint32 fixed = 8 + 72; // the record header and its parameters
  TMetaBytes record;
  record.Emf(81, {0, 0, 0, 0, 100, 200, 2, 0, 2, 2, qint32(fixed), 40, qint32(fixed + 40), 24, 0, 0x00CC0020, 300, 400},
             SampleDib());
  return emf.insert(emf.size() - 20, record.Bytes()); // before the end-of-file record
}

QStringList Play(const QByteArray &data, const TRect &target, bool *drawn = nullptr) {
  auto surface = std::make_unique<TRecordingSurface>();
  TRecordingSurface *recorder = surface.get();
  TCanvas canvas(std::move(surface));
  canvas.Pen()->SetColor(clPurple);
  const bool played = PlayMetafile(canvas, std::string_view(data.constData(), size_t(data.size())), target);
  if (drawn)
    *drawn = played;
  EXPECT_EQ(canvas.Pen()->Color(), clPurple) << "the canvas gets its tools back";
  return recorder->Lines();
}

// An EMF of 96 x 96 pixels of its device (at 96 dpi) holding body, whose
// logical units are those pixels.
QByteArray MetafilePixelEmf(const TMetaBytes &body) {
  TMetaBytes emf;
  emf.U32(1).U32(88).U32(0).U32(0).U32(95).U32(95);   // type, size, bounds
  emf.U32(0).U32(0).U32(2540).U32(2540);              // frame (0.01 mm)
  emf.U32(0x464D4520).U32(0x10000).U32(quint32(88 + body.Bytes().size() + 20)).U32(0);
  emf.U16(0).U16(0).U32(0).U32(0).U32(0);             // handles, reserved, description, palette
  emf.U32(960).U32(960).U32(254).U32(254);            // device pixels and millimetres
  TMetaBytes end;
  end.Emf(14, {0, 16, 20});
  return emf.Bytes() + body.Bytes() + end.Bytes();
}

// Short points as the records' 16-bit pairs.
QByteArray MetafileShortPoints(std::initializer_list<std::pair<int, int>> points) {
  TMetaBytes bytes;
  for (auto [x, y] : points)
    bytes.U16(x).U16(y);
  return bytes.Bytes();
}

// Red shapes on a 96 x 96 picture: a square ring, a path closed by a curve,
// a rectangle clipped while the state is saved, one after the restore, a
// painted region, and a clip left in place at the end.
QByteArray ShapesPathsAndClipsEmf() {
  TMetaBytes body;
  body.Emf(39, {1, 0, 0x0000FF, 0})         // CREATEBRUSHINDIRECT 1: solid red
      .Emf(37, {1})                         // SELECTOBJECT
      .Emf(37, {qint32(0x80000008)})        // NULL_PEN
      // A square ring: the inner square is a hole.
      .Emf(91, {0, 0, 0, 0, 2, 8, 4, 4},
           MetafileShortPoints({{8, 8}, {40, 8}, {40, 40}, {8, 40}, {16, 16}, {32, 16}, {32, 32}, {16, 32}}))
      // A path: a straight edge closed by a curve bulging to x = 80.
      .Emf(59, {})                                                        // BEGINPATH
      .Emf(27, {56, 8})                                                   // MOVETOEX
      .Emf(88, {0, 0, 0, 0, 3}, MetafileShortPoints({{88, 8}, {88, 40}, {56, 40}})) // POLYBEZIERTO16
      .Emf(61, {})                                                        // CLOSEFIGURE
      .Emf(60, {})                                                        // ENDPATH
      .Emf(62, {0, 0, 0, 0})                                              // FILLPATH
      // The bottom half clipped to its left half while the state is saved.
      .Emf(33, {})                                // SAVEDC
      .Emf(30, {0, 48, 48, 96})                   // INTERSECTCLIPRECT
      .Emf(43, {0, 48, 96, 64})                   // RECTANGLE
      .Emf(34, {-1})                              // RESTOREDC
      .Emf(43, {0, 84, 96, 96})                   // RECTANGLE, unclipped again
      // A region of one rectangle painted with the brush.
      .Emf(74, {0, 0, 0, 0, 48, 32, 1, 1, 16, 60, 66, 70, 76, 60, 66, 70, 76})
      // A clip left in place at the end.
      .Emf(30, {0, 0, 1, 1});
  return MetafilePixelEmf(body);
}

} // namespace


TEST(MetafilePlayer, AWmfIsDrawnFromItsWindowOntoTheTarget) {
  bool drawn = false;
  const QStringList lines = Play(SampleWmf(), Rect(10, 20, 210, 120), &drawn);
  EXPECT_TRUE(drawn);
  const QString all = lines.join('\n');
  EXPECT_EQ(lines.value(1), "IntersectClipRect 10,20,210,120") << all.toStdString();
  EXPECT_TRUE(lines.contains("Rectangle 30,40,110,80 pen(clRed 2 psSolid) brush(clBlue bsSolid)")) << all.toStdString();
  EXPECT_TRUE(lines.contains("Line 10,20 -> 210,120 pen(clRed 2 psSolid)")) << all.toStdString();
  EXPECT_TRUE(all.contains("Polygon 10,20 110,20 110,70 ")) << all.toStdString();
  EXPECT_TRUE(all.contains("TextOut 30,100 \"Hi\" font(\"Arial\" -20 [fsBold] clLime)")) << all.toStdString();
}

TEST(MetafilePlayer, EightBitTextIsReadInItsFontsCodePage) {
  TMetaBytes wmf;
  wmf.U16(1).U16(9).U16(0x0300).U32(0).U16(0).U32(0).U16(0);
  QByteArray face("Arial");
  face.resize(32, '\0');
  wmf.Wmf(0x020B, {0, 0}).Wmf(0x020C, {100, 100});
  const struct {
    int charset;
    QByteArray bytes;
    const char *text;
  } cases[] = {{204, "\xC0\xC1", "\u0410\u0411"}, {161, "\xC0\xC1", "\u0390\u0391"}, {0, "\xC0\xC1", "\u00C0\u00C1"}};
  for (const auto &c : cases) {
    TMetaBytes text = wmf;
    text.Wmf(0x02FB, {quint16(-20), 0, 0, 0, 400, 0, c.charset << 8, 0, 0}, face) // font in that character set
        .Wmf(0x012D, {0})
        .Wmf(0x0521, {2, uchar(c.bytes[0]) | (uchar(c.bytes[1]) << 8), 10, 10}) // TEXTOUT
        .Wmf(0, {});
    const QString all = Play(text.Bytes(), Rect(0, 0, 100, 100)).join('\n');
    EXPECT_TRUE(all.contains("\"" + QString::fromUtf8(c.text) + "\"")) << c.charset << all.toStdString();
  }
}

TEST(MetafilePlayer, AnEmfIsDrawnThroughItsMappingFromItsFrame) {
  bool drawn = false;
  const QStringList lines = Play(SampleEmf(), Rect(0, 0, 192, 96), &drawn);
  EXPECT_TRUE(drawn);
  const QString all = lines.join('\n');
  EXPECT_TRUE(lines.contains("Ellipse 0,0,96,48 pen(clLime 4 psSolid) brush(bsClear)")) << all.toStdString();
  EXPECT_TRUE(all.contains("Polyline 0,0 192,0 192,96")) << all.toStdString();
  EXPECT_TRUE(all.contains("\"Ok\" font(\"Arial\" -24 [] clBlack) dx=10,12")) << all.toStdString();
}

TEST(MetafilePlayer, BitmapsAreStretchedFromTheirSourceIntoTheirPlace) {
  const QStringList wmfLines = Play(BitmapWmf(), Rect(0, 0, 200, 100));
  EXPECT_TRUE(wmfLines.filter("DrawImage 20,10,60,30 4x2").size() == 1) << wmfLines.join('\n').toStdString();
  const QStringList emfLines = Play(BitmapEmf(), Rect(0, 0, 192, 96));
  EXPECT_TRUE(emfLines.filter("DrawImage 20,40,80,120 2x2").size() == 1) << emfLines.join('\n').toStdString();
}

TEST(MetafilePlayer, ArcsGoCounterClockwiseFromTheStartRayToTheEndRay) {
  // In a window of 100 x 100 units shown at the same size: a pie from the
  // east to the north of a circle round (50, 50), and an open arc all round.
  TMetaBytes wmf;
  wmf.U16(1).U16(9).U16(0x0300).U32(0).U16(0).U32(0).U16(0);
  wmf.Wmf(0x020B, {0, 0}).Wmf(0x020C, {100, 100});
  wmf.Wmf(0x081A, {0, 50, 50, 100, 100, 100, 0, 0});   // PIE: end ray, start ray, box (backwards)
  wmf.Wmf(0x0817, {50, 100, 50, 100, 100, 100, 0, 0}); // ARC starting and ending at the east
  wmf.Wmf(0, {});
  const QStringList lines = Play(wmf.Bytes(), Rect(0, 0, 100, 100));
  const QStringList pies = lines.filter("Polygon "), arcs = lines.filter("Polyline ");
  ASSERT_EQ(pies.size(), 1) << lines.join('\n').toStdString();
  ASSERT_EQ(arcs.size(), 1) << lines.join('\n').toStdString();
  const QStringList pie = pies[0].split(' ').filter(QRegularExpression("^\\d+,\\d+$"));
  EXPECT_EQ(pie.front(), "50,50") << "the centre first";
  EXPECT_EQ(pie[1], "100,50");
  EXPECT_EQ(pie.back(), "50,0");
  for (const QString &point : pie) {
    const int x = point.section(',', 0, 0).toInt(), y = point.section(',', 1, 1).toInt();
    EXPECT_TRUE(x >= 50 && y <= 50) << "the north-east quarter only: " << point.toStdString();
  }
  const QStringList arc = arcs[0].split(' ').filter(QRegularExpression("^\\d+,\\d+$"));
  EXPECT_GT(arc.size(), 60) << "a whole turn";
  EXPECT_EQ(arc.front(), arc.back());
  EXPECT_TRUE(arc.contains("0,50") && arc.contains("50,100")) << arcs[0].toStdString();
}

TEST(MetafilePlayer, NothingToPlayOrDamagedDataNeverReadsBeyondItsBytes) {
  bool drawn = true;
  TMetaBytes empty;
  empty.U16(1).U16(9).U16(0x0300).U32(0).U16(0).U32(0).U16(0).Wmf(0, {});
  EXPECT_TRUE(Play(empty.Bytes(), Rect(0, 0, 10, 10), &drawn).size() <= 3);
  EXPECT_FALSE(drawn) << "a plain WMF without drawing";
  Play("not a metafile at all", Rect(0, 0, 10, 10), &drawn);
  EXPECT_FALSE(drawn);

  std::mt19937 random(45);
  for (const QByteArray &sample : {SampleWmf(), SampleEmf(), BitmapWmf(), BitmapEmf(), ShapesPathsAndClipsEmf()}) {
    for (qsizetype length = 0; length < sample.size(); ++length)
      Play(sample.left(length), Rect(0, 0, 100, 50));
    for (int round = 0; round < 300; ++round) {
      QByteArray damaged = sample;
      for (int i = 0; i < 4; ++i)
        damaged[qsizetype(random() % quint32(damaged.size()))] = char(random());
      // A copy of exactly its own size, so that a read past the end is seen by the sanitizers.
      Play(QByteArray(damaged.constData(), damaged.size()), Rect(0, 0, 100, 50));
    }
  }
}

TEST(MetafilePlayer, HolesCurvesPathsRegionsAndClipsDrawAsTheyShould) {
  const QByteArray emf = ShapesPathsAndClipsEmf();
  TBitmap bitmap;
  bitmap.SetSize(96, 96);
  TCanvas &canvas = *bitmap.Canvas();
  canvas.Brush()->SetColor(clWhite);
  canvas.FillRect(Rect(0, 0, 96, 96));
  ASSERT_TRUE(PlayMetafile(canvas, std::string_view(emf.constData(), size_t(emf.size())), Rect(0, 0, 96, 96)));
  const struct {
    int x, y;
    TColor colour;
    const char *what;
  } pixels[] = {
      {12, 12, clRed, "the ring"},          {24, 24, clWhite, "the hole"},
      {62, 24, clRed, "inside the curve"},  {84, 24, clWhite, "beyond the curve"},
      {24, 56, clRed, "inside the clip"},   {72, 56, clWhite, "clipped away"},
      {72, 90, clRed, "after the restore"}, {65, 71, clRed, "the painted region"},
  };
  for (const auto &pixel : pixels)
    EXPECT_EQ(canvas.Pixels(pixel.x, pixel.y), pixel.colour) << pixel.what;
  EXPECT_EQ(canvas.ClipRect(), Rect(0, 0, 96, 96)) << "the canvas gets its clip back";
}
